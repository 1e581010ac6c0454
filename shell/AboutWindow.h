#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>

class Canvas;
class LinkLabel;
class QGroupBox;
class QLabel;
class QPushButton;

// The About box: the icon, the program's name and version, its maker and a
// link to the maker's home page. One at most is open; it places itself above
// the main window, centred on it, and its Close button brings the main window
// back to the front.
class AboutWindow : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int ContentWidth = 456;
    static constexpr int ContentHeight = 500;

    // Shows the open About box, or opens a new one over mainWindow.
    static AboutWindow &Show(QWidget &mainWindow, const QString &appTitle);
    // The open About box, or nullptr.
    static AboutWindow *Instance();

private:
    AboutWindow(QWidget &mainWindow, const QString &appTitle);

    void Layout();
    void CreateControls();
    void StaticText3_Open();
    void StaticText3_MouseDown();
    void CloseAbout_Action();
    void Event_Open(const QString &appTitle);

    QPointer<QWidget> mainWindow;
    QGroupBox *GroupBox1 = nullptr;
    QLabel *StaticText1 = nullptr;
    QLabel *StaticText2 = nullptr;
    Canvas *Canvas1 = nullptr;
    QLabel *StaticText0 = nullptr;
    LinkLabel *StaticText3 = nullptr;
    QPushButton *CloseAbout = nullptr;

    static QPointer<AboutWindow> instance;
};
