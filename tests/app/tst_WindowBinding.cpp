#include "tests/support/BuiltResources.h"

#include "batch/ExportDialog.h"
#include "mainwindow/Window1.h"
#include "platform/database/Database.h"
#include "presets/PresetDialogs.h"
#include "presets/Window1a.h"
#include "shell/AboutWindow.h"
#include "shell/App.h"
#include "shell/WindowP.h"
#include "tracks/Window4.h"
#include "tracks/Window4b.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <functional>
#include <map>
#include <memory>

namespace {

// Set in a child run of this program: "window:control" names the window to
// build and the control to misname as it is built.
constexpr const char *MisnameVariable = "TAMBRELIX_TEST_MISNAME";

// Renames the first control of that name once the builder has named it and
// set its help, as a table with a mistyped name would have built it.
class Misnamer : public QObject
{
public:
    explicit Misnamer(QString name) : name(std::move(name)) { qApp->installEventFilter(this); }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::ToolTipChange && object->objectName() == name) {
            object->setObjectName(name + QStringLiteral("Misnamed"));
            qApp->removeEventFilter(this);
        }
        return false;
    }

private:
    QString name;
};

// What a window needs before it is built: the main window, made when first
// asked for, and a database that is never opened.
struct Owners
{
    Window1 &Main()
    {
        if (!main)
            main = std::make_unique<Window1>();
        return *main;
    }

    std::unique_ptr<Window1> main;
    Database database;
};

// Builds a window; `misname` is run once the owners are built, just before
// the window itself.
using Opener = std::function<void(Owners &, const std::function<void()> &misname)>;

const std::map<QString, Opener> &Openers()
{
    static const std::map<QString, Opener> openers{
        {"Window1", [](Owners &, auto &misname) { misname(); Window1 window; }},
        {"WindowP", [](Owners &, auto &misname) { misname(); WindowP::Instance(); }},
        {"AboutWindow",
         [](Owners &owners, auto &misname) {
             QWidget &main = owners.Main();
             misname();
             AboutWindow::Show(main, "Tambrelix");
         }},
        {"Window4", [](Owners &, auto &misname) { misname(); Window4::Instance(); }},
        {"Window4b",
         [](Owners &, auto &misname) {
             Window4 &editor = Window4::Instance();
             misname();
             Window4b::Instance(editor);
         }},
        {"Window2",
         [](Owners &owners, auto &misname) {
             Window1 &main = owners.Main();
             misname();
             Window2::Shared(main, owners.database);
         }},
        {"Window3",
         [](Owners &owners, auto &misname) {
             Window1 &main = owners.Main();
             misname();
             Window3::Shared(main, owners.database);
         }},
        {"Window1a",
         [](Owners &owners, auto &misname) {
             Window1 &main = owners.Main();
             misname();
             Window1a::Shared(main);
         }},
        {"ExportDialog", [](Owners &, auto &misname) { misname(); ExportDialog("/tmp/My Movie", {320, 240}); }},
    };
    return openers;
}

// The child run: builds the window with the control misnamed. Binding is
// expected to stop the program; returning reports that it did not.
int BuildWithMisnamedControl(const QString &request)
{
    const QString window = request.section(':', 0, 0);
    const QString control = request.section(':', 1);
    UseBuiltResources();
    TheApp().AppTitle = "Tambrelix";
    Owners owners;
    std::unique_ptr<Misnamer> misnamer;
    Openers().at(window)(owners, [&] { misnamer = std::make_unique<Misnamer>(control); });
    return 0;
}

} // namespace

// Every window reaches its controls through members bound once as it is
// built; a control whose name is wrong stops the program there, naming it.
class TestWindowBinding : public QObject
{
    Q_OBJECT

private slots:
    void aMisnamedControlStopsTheWindowAtBinding_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("kind");
        auto row = [](const char *window, const char *control, const char *kind) {
            QTest::newRow(window) << QString(window) << QString(control) << QString(kind);
        };
        row("Window1", "ValueFieldA12", "QLineEdit");
        row("WindowP", "DefaultFieldA1", "QLineEdit");
        row("AboutWindow", "CloseAbout", "QPushButton");
        row("Window4", "DeleteButton1", "QPushButton");
        row("Window4b", "UpDownArrows1", "UpDownArrows");
        row("Window2", "OkayButton1", "QPushButton");
        row("Window3", "DateField1", "QLineEdit");
        row("Window1a", "CancelButton1", "QPushButton");
        row("ExportDialog", "StaticText3", "QLabel");
    }

    void aMisnamedControlStopsTheWindowAtBinding()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, kind);
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(MisnameVariable, window + ":" + control);
        // The stop's message on the standard error, wherever the tests run.
        environment.insert("QT_FORCE_STDERR_LOGGING", "1");
        environment.insert("XDG_DATA_HOME", home.path());
        QProcess child;
        child.setProcessEnvironment(environment);
        // The stop is expected: no core file.
        child.setChildProcessModifier([] {
            const rlimit none{0, 0};
            setrlimit(RLIMIT_CORE, &none);
        });
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(60000));
        const QString errors = QString::fromUtf8(child.readAllStandardError());
        QVERIFY2(child.exitStatus() == QProcess::CrashExit, qPrintable("the window was built:\n" + errors));
        QVERIFY2(errors.contains(QString("The window has no %1 named \"%2\"").arg(kind, control)), qPrintable(errors));
    }
};

int main(int argc, char *argv[])
{
    App app(argc, argv);
    if (qEnvironmentVariableIsSet(MisnameVariable))
        return BuildWithMisnamedControl(qEnvironmentVariable(MisnameVariable));
    TestWindowBinding test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_WindowBinding.moc"
