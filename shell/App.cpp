#include "shell/App.h"

#include "platform/desktop/DataFolderLock.h"
#include "platform/desktop/InstanceChannel.h"
#include "platform/desktop/MessageBox.h"
#include "platform/desktop/Paths.h"
#include "platform/desktop/WindowPosition.h"
#include "player/ScriptItems.h"
#include "player/ScriptReplies.h"
#include "shell/DefaultPosition.h"
#include "shell/Module1.h"
#include "shell/PresetDatabase.h"
#include "shell/SettingsFile.h"
#include "shell/WindowP.h"
#include "common/LeadingNumber.h"
#include "common/SyncToDisk.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QThread>

#include <cmath>
#include <limits>
#include <utility>

namespace {

App *theApp = nullptr;

constexpr int FailureExitCode = 1;

// The display name, which also names the data folder.
const QString kDisplayName = QStringLiteral("Tambrelix");

// How long a later start waits for the running program to answer: one that
// is busy (a long batch run) does not answer within it.
constexpr int kHandOverMilliseconds = 5000;
// How often it looks again at a program that does not listen yet.
constexpr int kHandOverPollMilliseconds = 100;

// A window edge from a settings line: its leading number, fraction dropped,
// kept within the range of a window coordinate.
qint32 EdgeFromText(const QString &text)
{
    const double value = std::trunc(LeadingNumber(text));
    if (!(value > std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    if (value > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    return qint32(value);
}

} // namespace

App::App(int &argc, char **argv)
    : QApplication(argc, argv)
{
    theApp = this;
    connect(this, &QGuiApplication::lastWindowClosed, this, &App::Event_Close);
}

App::~App()
{
    theApp = nullptr;
}

App &TheApp()
{
    Q_ASSERT(theApp);
    return *theApp;
}

bool App::Event_Open()
{
    setQuitOnLastWindowClosed(true);
    AppTitle = kDisplayName;
    if (!PrepareDataFolder())
        return false;
    MovePrebuiltDatabase();

    if (!OpenPresetDatabase())
        return false;
    ReadSettings();
    return true;
}

bool App::OpenPresetDatabase()
{
    myDB2 = std::make_unique<Database>();
    myDB2->SetEncryptionKey(PresetDatabaseKey());
    myDB2->SetDatabaseFile(DatabaseFile());
    if (!QFileInfo::exists(DatabaseFile()))
        return CreateDatabaseFile2();
    // A database that the key does not open is left as it is.
    if (!myDB2->Connect()) {
        DisplayDatabaseError2(false);
        Quit(FailureExitCode);
        return false;
    }
    // Older builds, stopped while they made the file, left it without its
    // table, where no preset could ever be made.
    if (!HasWmarkTable(*myDB2) && !myDB2->SQLExecute(WmarkCreateStatement())) {
        DisplayDatabaseError2(false);
        Quit(FailureExitCode);
        return false;
    }
    return true;
}

bool App::PrepareDataFolder()
{
    const QString base = ApplicationDataFolder();
    if (base.isEmpty()) {
        MsgBox(QStringLiteral("The data folder could not be found."));
        Quit(FailureExitCode);
        return false;
    }
    dFdr = QDir(base).filePath(AppTitle);
    switch (ClaimDataFolder()) {
    case DataFolderClaim::Claimed:
        break;
    case DataFolderClaim::HeldByAnother:
        if (const std::optional<int> code = HandOver()) {
            Quit(*code);
            return false;
        }
        break;
    case DataFolderClaim::Failed:
        MsgBox(claimFailure);
        Quit(FailureExitCode);
        return false;
    }
    const QDir folder(dFdr);
    dFdr2 = folder.filePath(QStringLiteral("Preferences.txt"));
    dFdr10 = folder.filePath(QStringLiteral("Text"));
    dFdr11 = folder.filePath(QStringLiteral("Preview"));
    // Whatever of the data folder is missing is made on every start, so that
    // the next start completes a first one that was cut short. What is there
    // stays as it is: the settings file is made empty only where none is.
    bool made = QFile(dFdr2).open(QIODevice::WriteOnly | QIODevice::NewOnly);
    made = folder.mkdir(QStringLiteral("Text")) || made;
    made = folder.mkdir(QStringLiteral("Preview")) || made;
    if (made) {
        SyncToDisk(dFdr);
        SyncToDisk(base);
    }
    return true;
}

App::DataFolderClaim App::ClaimDataFolder()
{
    const QString base = ApplicationDataFolder();
    if (base.isEmpty()) {
        claimFailure = QStringLiteral("The data folder could not be found.");
        return DataFolderClaim::Failed;
    }
    const QString folder = QDir(base).filePath(kDisplayName);
    if (dataFolderLock && claimedFolder == folder)
        return DataFolderClaim::Claimed;
    ReleaseDataFolder();
    claimedFolder = folder;

    // The lock lives in the folder, so a first start makes the folder first;
    // its items come with the application's opening.
    if (!QFileInfo::exists(folder))
        QDir().mkpath(folder);
    if (!QFileInfo(folder).isDir()) {
        claimFailure = QStringLiteral("The data folder could not be created.\n\n") + folder;
        return DataFolderClaim::Failed;
    }
    auto lock = std::make_unique<DataFolderLock>(folder);
    switch (lock->Take()) {
    case DataFolderLock::Result::Taken:
        break;
    case DataFolderLock::Result::HeldElsewhere:
        return DataFolderClaim::HeldByAnother;
    case DataFolderLock::Result::Failed:
        claimFailure = lock->ErrorString() + QStringLiteral("\n\n") + lock->ErrorItem();
        return DataFolderClaim::Failed;
    }
    dataFolderLock = std::move(lock);
    instanceChannel = std::make_unique<InstanceChannel>();
    connect(instanceChannel.get(), &InstanceChannel::ComeForwardAsked, this, &App::ComeForward);
    // Without the channel a later start cannot reach this one and says so.
    instanceChannel->Listen(folder);
    return DataFolderClaim::Claimed;
}

void App::ReleaseDataFolder()
{
    instanceChannel.reset();
    dataFolderLock.reset();
    claimedFolder.clear();
}

std::optional<int> App::HandOver()
{
    const QDeadlineTimer deadline(kHandOverMilliseconds);
    for (;;) {
        if (InstanceChannel::AskToComeForward(claimedFolder, int(deadline.remainingTime())))
            return 0;
        // A lock file this user cannot open tells nothing more on a later look.
        if (deadline.hasExpired() || !DataFolderLock::WhyUnreadable(claimedFolder).isEmpty())
            break;
        // The program that holds the folder may not listen yet, or may have
        // just ended: then the folder is this start's.
        switch (ClaimDataFolder()) {
        case DataFolderClaim::Claimed:
            return std::nullopt;
        case DataFolderClaim::Failed:
            MsgBox(claimFailure);
            return FailureExitCode;
        case DataFolderClaim::HeldByAnother:
            break;
        }
        QThread::msleep(kHandOverPollMilliseconds);
    }
    // A lock this user cannot read names no program: nothing may run at all.
    if (const QString why = DataFolderLock::WhyUnreadable(claimedFolder); !why.isEmpty()) {
        MsgBox(QStringLiteral("The data folder is locked, and whether a program runs on it cannot be told: its lock "
                              "file cannot be read, as ")
               + why + QStringLiteral(". Nothing in the data folder was changed.\n\n")
               + DataFolderLock::LockFile(claimedFolder));
        return FailureExitCode;
    }
    MsgBox(kDisplayName + QStringLiteral(" is already running."));
    return FailureExitCode;
}

void App::ComeForward()
{
    // The window the user works in: an open dialog, which waits for the user,
    // over the window it belongs to; else the Preferences window, which hides
    // the main window while it is open; else the main window.
    QWidget *dialog = activeModalWidget();
    QWidget *window = dialog && dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    const QWidgetList windows = topLevelWidgets();
    for (QWidget *candidate : windows) {
        if (!window && qobject_cast<WindowP *>(candidate) && candidate->isVisible())
            window = candidate;
    }
    if (!window)
        window = mainWindow && mainWindow->isVisible() ? mainWindow : activeWindow();
    for (auto it = windows.begin(); !window && it != windows.end(); ++it) {
        if ((*it)->isVisible() && (*it)->windowType() == Qt::Window)
            window = *it;
    }
    for (QWidget *each : {window, dialog}) {
        if (!each)
            continue;
        each->setWindowState(each->windowState() & ~Qt::WindowMinimized);
        each->raise();
    }
    if (QWidget *front = dialog ? dialog : window)
        front->activateWindow();
}

// On Mac OS X 10.6 a missing database is the bundle's pre-built one, moved in.
void App::MovePrebuiltDatabase()
{
    if (!IsMacOSX106(OSVersion({})) || QFileInfo::exists(DatabaseFile()))
        return;
    const QString prebuilt = QDir(ResourcesFolder()).filePath(QStringLiteral("Database/Tambrelix"));
    if (!QFile::rename(prebuilt, DatabaseFile()) && QFile::copy(prebuilt, DatabaseFile()))
        QFile::remove(prebuilt);
}

QString App::DatabaseFile() const
{
    return QDir(dFdr).filePath(AppTitle);
}

bool App::CreateDatabaseFile2()
{
    myDB2->SetEncryptionKey(PresetDatabaseKey());
    myDB2->SetDatabaseFile(DatabaseFile());
    // Made whole with its table, or not at all.
    if (!myDB2->CreateDatabaseFile({WmarkCreateStatement()})) {
        MsgBox(QStringLiteral("Database Error\n\nThere was an error when creating a database."));
        Quit(FailureExitCode);
        return false;
    }
    return true;
}

void App::DisplayDatabaseError2(bool rollback)
{
    DisplayDatabaseError(*myDB2, rollback);
}

void DisplayDatabaseError(Database &database, bool rollback)
{
    MsgBox(QStringLiteral("Database Error: ") + QString::number(database.ErrorCode())
           + QStringLiteral("\n\n") + database.ErrorMessage());
    if (rollback)
        database.Rollback();
}

void App::ReadSettings()
{
    // A missing or unreadable file leaves every window as it opened.
    SettingsLines lines{MyText01, MyText02, MyText03, MyText04, MyText05};
    if (!ReadSettingsFile(dFdr2, lines))
        return;
    MyText01 = lines[0];
    MyText02 = lines[1];
    MyText03 = lines[2];
    MyText04 = lines[3];
    MyText05 = lines[4];

    WindowP &preferences = WindowP::Instance();
    QString folder = DesktopFolder();
    // "0", like any other text that is no absolute path, names no folder.
    if (NamesExistingItem(MyText04))
        folder = QFileInfo(MyText04).absoluteFilePath();
    preferences.DefaultFieldA1->setText(folder);
    preferences.DefaultFieldA1->setToolTip(folder);

    Q_ASSERT(mainWindow);
    QWidget &main = *mainWindow;
    qint32 left = 0;
    qint32 top = 0;
    if (MyText01.isEmpty() && MyText02.isEmpty()) {
        const QPoint position = DefaultMainWindowPosition(main);
        left = position.x();
        top = position.y();
        preferences.ExFieldA1->setText(QString::number(left));
        preferences.ExFieldA2->setText(QString::number(top));
    } else {
        left = EdgeFromText(MyText01);
        top = EdgeFromText(MyText02);
        preferences.ExFieldA1->setText(MyText01);
        preferences.ExFieldA2->setText(MyText02);
    }
    MoveContentTo(main, left, top);
    MoveContentTo(preferences, left, top);
    Module1::WindowLeft = left;
    Module1::WindowTop = top;

    preferences.CheckBoxA1->setChecked(LeadingNumber(MyText03) == 1);
    preferences.CheckBoxA2->setChecked(LeadingNumber(MyText05) == 1);
}

void App::Event_Close()
{
    Quit(0);
}

void App::Event_NewDocument()
{
}

bool App::_FileNew_Action()
{
    Event_NewDocument();
    return false;
}

void App::Reset()
{
    ReleaseDataFolder();
    dFdr.clear();
    dFdr2.clear();
    dFdr10.clear();
    dFdr11.clear();
    AppTitle.clear();
    MyText01.clear();
    MyText02.clear();
    MyText03.clear();
    MyText04.clear();
    MyText05.clear();
    myDB2.reset();
    quitCode.reset();
}

void App::Quit(int exitCode)
{
    quitCode = exitCode;
    exit(exitCode);
}
