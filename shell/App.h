#pragma once

#include "platform/database/Database.h"

#include <QApplication>
#include <QString>

#include <memory>
#include <optional>

class DataFolderLock;
class InstanceChannel;
class QMenuBar;
class QWidget;

// The application object: the display name, the data folder and its items,
// the preset database connection and the five settings values. Every part of
// the program reaches the one instance through TheApp().
class App : public QApplication
{
    Q_OBJECT

public:
    App(int &argc, char **argv);
    ~App() override;

    // Folder items are absolute paths; an empty text means unset.
    QString dFdr;   // the data folder
    QString dFdr2;  // its "Preferences.txt"
    QString AppTitle;
    QString MyText01; // settings line 1: the main window's left edge
    QString MyText02; // line 2: its top edge
    QString MyText03; // line 3: the update-check flag
    QString MyText04; // line 4: the default export folder
    QString MyText05; // line 5: the relaunch flag
    std::unique_ptr<Database> myDB2;
    QString dFdr10; // the data folder's "Text"
    QString dFdr11; // the data folder's "Preview"

    // The one menu bar that every window shows.
    void SetMenuBar(QMenuBar *menuBar) { menuBar1 = menuBar; }
    QMenuBar *MenuBar() const { return menuBar1; }

    // The main window, handed over by the program's assembly before the
    // opening, which places it from the settings.
    void SetMainWindow(QWidget *window) { mainWindow = window; }
    QWidget *MainWindow() const { return mainWindow; }

    // Back to how the application stands before its opening: no folders, no
    // settings, no database connection, no quit asked for. The menu bar and
    // the main window stay. For tests that open the application again.
    void Reset();

    // One program works on a data folder at a time. Claiming it takes the
    // folder's lock before anything in it is touched, making the folder on a
    // first start, and listens for later starts. Claimed again, the folder
    // that this program holds stays claimed.
    enum class DataFolderClaim { Claimed, HeldByAnother, Failed };
    DataFolderClaim ClaimDataFolder();
    // A later start's part, once the claim found the folder held: asks the
    // program that holds it to bring its window forward or, when it does not
    // answer, tells the user that it runs. Returns the exit status: 0 when
    // the running program took over, 1 when it could not be reached; none
    // when the holder ended meanwhile and the folder is claimed after all.
    std::optional<int> HandOver();

    // Prepares the data folder, opens or creates the preset database and reads
    // the settings. False when it stopped early, having asked to quit.
    bool Event_Open();
    void Event_Close();
    void Event_NewDocument();
    bool _FileNew_Action();

    // Shows the preset database's last error; rolls back after the box is
    // closed when asked to.
    void DisplayDatabaseError2(bool rollback);

    // Ends the event loop with the code. A failure quits with a non-zero code.
    void Quit(int exitCode);
    // The code that the last quit asked for, once one has.
    std::optional<int> QuitCode() const { return quitCode; }

private:
    bool PrepareDataFolder();
    void ReleaseDataFolder();
    // Brings the window the user works in forward for a later start: an
    // open dialog over the Preferences window or the main window.
    void ComeForward();
    void MovePrebuiltDatabase();
    bool OpenPresetDatabase();
    bool CreateDatabaseFile2();
    void ReadSettings();
    QString DatabaseFile() const;

    QMenuBar *menuBar1 = nullptr;
    QWidget *mainWindow = nullptr;
    std::optional<int> quitCode;
    std::unique_ptr<DataFolderLock> dataFolderLock;
    std::unique_ptr<InstanceChannel> instanceChannel;
    QString claimedFolder;   // the data folder the last claim was for
    QString claimFailure;    // why it failed, for the user
};

App &TheApp();

// Shows the last error of the database a handler worked on; rolls it back
// after the box is closed when asked to.
void DisplayDatabaseError(Database &database, bool rollback);
