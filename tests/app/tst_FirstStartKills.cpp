#include "tests/support/RecordingMessageBox.h"
#include "tests/support/RecordingScriptRunner.h"

#include "app/Startup.h"
#include "mainwindow/Window1.h"
#include "platform/desktop/Paths.h"
#include "platform/scripts/ScriptNumbers.h"
#include "presets/PresetTable.h"
#include "shell/App.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <csignal>
#include <sys/prctl.h>

namespace {

// The calls that change the data folder or put it on the disk; each call of
// them on one of its items is a step at which a start can be killed.
const QStringList kStepCalls{"mkdir",     "openat", "write",  "pwrite64",  "fsync",
                             "fdatasync", "unlink", "rename", "renameat2", "ftruncate"};
const char *const kItems[] = {"",           "/.lock",     "/Preferences.txt",   "/Text",
                              "/Preview",   "/Tambrelix", "/Tambrelix-journal", "/.Tambrelix-new",
                              "/.Tambrelix-new-journal"};

// What a start that went through reaches, as StartAndReport prints it.
const QByteArray kCompleted = "boxes: \n"
                              "main window: Tambrelix, presets attached\n"
                              "presets: 0, then 1\n"
                              "items: .lock Preferences.txt Preview Tambrelix Text\n";

const char *const kStartAndReport = "--start-and-report";

QStringList Tree(const QString &folder)
{
    QStringList items;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        items.append(QDir(folder).relativeFilePath(it.next()));
    items.sort();
    return items;
}

// Starts as the program does on the data folder that XDG_DATA_HOME gives,
// with message boxes and scripts recorded, and prints what it reached: the
// boxes shown, the main window, whether a preset can be made, the items.
int StartAndReport(App &app)
{
    RecordingMessageBox boxes;
    RecordingScriptRunner runner;
    runner.Answer(ScriptNumber::OSVersion, "6.1.0");
    SetResourcesFolder(qEnvironmentVariable("TAMBRELIX_RESOURCES"));
    if (app.ClaimDataFolder() != App::DataFolderClaim::Claimed)
        boxes.texts.append("the data folder was not claimed");
    Startup(app);
    OpenApplication(app);
    Window1 &main = Window1::Instance();
    QTextStream out(stdout);
    out << "boxes: " << boxes.texts.join(" | ") << "\n";
    out << "main window: " << main.windowTitle()
        << (main.findChild<QObject *>("PresetList") ? ", presets attached" : ", no presets") << "\n";
    if (app.myDB2) {
        PresetTable table(*app.myDB2);
        const auto before = table.ListRows();
        table.InsertNew("made", "after", QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9)), 13);
        const auto after = table.ListRows();
        out << "presets: " << (before ? before->rows.size() : -1) << ", then " << (after ? after->rows.size() : -1)
            << "\n";
    }
    out << "items: " << Tree(app.dFdr).join(' ') << "\n";
    return 0;
}

// One step of a start: its call, and how many calls of that kind its
// process made up to it, this one included.
struct Step
{
    QString call;
    int count = 0;
};

// The traced start: the process's id and the steps it made, in order.
struct Trace
{
    qint64 process = 0;
    QList<Step> steps;
    bool killed = false;
    bool readSettings = false; // the start's last step in the data folder
};

Trace ReadTrace(const QString &path)
{
    QFile file(path);
    Trace trace;
    if (!file.open(QIODevice::ReadOnly))
        return trace;
    static const QRegularExpression call(QStringLiteral("^(\\d+)\\s+(\\w+)\\("));
    QHash<QString, int> counts;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const qint64 process = line.section(' ', 0, 0).toLongLong();
        if (!trace.process)
            trace.process = process;
        if (process != trace.process)
            continue;
        trace.readSettings = trace.readSettings || line.contains("Preferences.txt\", O_RDONLY");
        trace.killed = trace.killed || line.endsWith("+++ killed by SIGKILL +++");
        const QRegularExpressionMatch match = call.match(line);
        if (match.hasMatch() && kStepCalls.contains(match.captured(2)))
            trace.steps.append({match.captured(2), ++counts[match.captured(2)]});
    }
    return trace;
}

// Ends the traced program when the test leaves its scope, whichever way:
// strace, once ended, leaves its program running.
struct EndTraced
{
    QString tracePath;
    ~EndTraced()
    {
        const qint64 process = ReadTrace(tracePath).process;
        const QString program = QFileInfo(QStringLiteral("/proc/%1/exe").arg(process)).symLinkTarget();
        if (process > 0 && program.contains(QLatin1String("/bin/tambrelix")))
            ::kill(pid_t(process), SIGKILL);
    }
};

QProcessEnvironment StartEnvironment(const QString &dataHome)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", dataHome);
    environment.remove("TAMBRELIX_DB_KEY");
    return environment;
}

// Starts the built program on a new data folder under `dataHome`, traced:
// every call on the data folder's items is written to `tracePath`, and the
// `step` one, when given, is killed as it begins.
void StartTraced(QProcess &strace, const QString &dataHome, const QString &tracePath, const Step &step = {})
{
    const QString folder = QDir(dataHome).filePath("Tambrelix");
    QStringList arguments{"-f", "-qq", "-o", tracePath};
    for (const char *item : kItems)
        arguments << "-P" << folder + item;
    if (step.count > 0)
        arguments << "-e" << QStringLiteral("inject=%1:signal=KILL:when=%2").arg(step.call).arg(step.count);
    arguments << QDir(qEnvironmentVariable("TAMBRELIX_RESOURCES")).filePath("../bin/tambrelix");
    strace.setProcessEnvironment(StartEnvironment(dataHome));
    // A test that is killed or times out takes its programs with it.
    strace.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    strace.start(QStandardPaths::findExecutable("strace"), arguments);
}

} // namespace

class TestFirstStartKills : public QObject
{
    Q_OBJECT

private slots:
    // A first start killed before any one of its steps in the data folder
    // leaves a folder in which the next start reaches a working main window,
    // with its preset table, and makes what was missing. The steps are those
    // of a first start that went through.
    void aFirstStartKilledAtAnyStepIsCompletedByTheNext()
    {
        if (QStandardPaths::findExecutable("strace").isEmpty())
            QSKIP("strace is needed to kill the program at each of its steps");
        QList<Step> steps;
        {
            QTemporaryDir home;
            QProcess strace;
            const EndTraced end{home.filePath("trace")};
            StartTraced(strace, home.path(), home.filePath("trace"));
            QVERIFY(strace.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(ReadTrace(home.filePath("trace")).readSettings
                                         || strace.state() == QProcess::NotRunning,
                                     60000);
            QTest::qWait(500);
            const Trace trace = ReadTrace(home.filePath("trace"));
            if (trace.process == 0 || strace.state() == QProcess::NotRunning)
                QSKIP("strace cannot trace the program here");
            ::kill(pid_t(trace.process), SIGKILL);
            QVERIFY(strace.waitForFinished(60000));
            QCOMPARE(Tree(QDir(home.path()).filePath("Tambrelix")),
                     QStringList({".lock", "Preferences.txt", "Preview", "Tambrelix", "Text"}));
            steps = trace.steps;
        }
        QVERIFY2(steps.size() > 20, qPrintable(QString::number(steps.size())));

        for (const Step &step : std::as_const(steps)) {
            const QByteArray cut = QStringLiteral("killed at %1 number %2\n").arg(step.call).arg(step.count).toUtf8();
            QTemporaryDir home;
            QProcess strace;
            const EndTraced end{home.filePath("trace")};
            StartTraced(strace, home.path(), home.filePath("trace"), step);
            QVERIFY(strace.waitForFinished(60000));
            const Trace trace = ReadTrace(home.filePath("trace"));
            QVERIFY2(trace.killed && !trace.steps.isEmpty() && trace.steps.last().call == step.call
                         && trace.steps.last().count == step.count,
                     cut.constData());

            QProcess next;
            next.setProcessEnvironment(StartEnvironment(home.path()));
            next.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
            next.start(QCoreApplication::applicationFilePath(), {kStartAndReport});
            QVERIFY(next.waitForFinished(60000));
            QCOMPARE(cut + next.readAllStandardOutput(), cut + kCompleted);
        }
    }
};

int main(int argc, char *argv[])
{
    App app(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], kStartAndReport) == 0)
        return StartAndReport(app);
    TestFirstStartKills test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_FirstStartKills.moc"
