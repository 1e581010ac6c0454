#include "shell/WindowP.h"

#include "platform/desktop/FileManager.h"
#include "platform/desktop/FolderChooser.h"
#include "platform/desktop/MessageBox.h"
#include "platform/desktop/Paths.h"
#include "platform/desktop/Relauncher.h"
#include "shell/App.h"
#include "shell/DefaultPosition.h"
#include "shell/MenuBar1.h"
#include "shell/SecondaryWindowMenus.h"
#include "shell/PositionCheck.h"
#include "shell/SettingsFile.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

namespace {

enum class TextSize { Default, Twelve };

// Names a control, places it by window coordinates inside its parent and
// sets its text size.
template <typename Control>
Control *Make(QWidget *window, QWidget *parent, const char *name, QRect place, TextSize size)
{
    auto *control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(place.translated(-parent->mapTo(window, QPoint(0, 0))));
    if (size == TextSize::Twelve) {
        QFont font = control->font();
        font.setPointSize(12);
        control->setFont(font);
    }
    return control;
}

QPushButton *MakeButton(QWidget *window, QWidget *parent, const char *name, QRect place,
                        const QString &caption, TextSize size)
{
    auto *button = Make<QPushButton>(window, parent, name, place, size);
    button->setText(caption);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QLineEdit *MakeField(QWidget *window, QWidget *parent, const char *name, QRect place)
{
    auto *field = Make<QLineEdit>(window, parent, name, place, TextSize::Default);
    field->setFocusPolicy(Qt::ClickFocus);
    return field;
}

QLabel *MakeLabel(QWidget *window, QWidget *parent, const char *name, QRect place,
                  const QString &text)
{
    auto *label = Make<QLabel>(window, parent, name, place, TextSize::Twelve);
    label->setText(text);
    return label;
}

} // namespace

WindowP &WindowP::Instance()
{
    static QPointer<WindowP> instance;
    if (!instance)
        instance = new WindowP;
    return *instance;
}

WindowP::WindowP()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    Layout();
    CreateControls();
    ShowMenuBar();
    Timer1->start();
    Timer2->start();
    CheckBoxA2_Open();
    Event_Open();
}

void WindowP::Layout()
{
    setObjectName(QStringLiteral("WindowP"));
    setWindowTitle(QStringLiteral("Preferences"));
    setFixedSize(680, 480);
}

void WindowP::CreateControls()
{
    TabPanel1 = Make<QTabWidget>(this, this, "TabPanel1", {40, 30, 600, 370}, TextSize::Twelve);
    TabPanel1->addTab(new QWidget, QStringLiteral("Settings"));
    TabPanel1->addTab(new QWidget, QStringLiteral("System files"));
    TabPanel1->setFocusPolicy(Qt::NoFocus);

    OpenButton = MakeButton(this, this, "OpenButton", {70, 115, 76, 20}, QStringLiteral("Open"),
                            TextSize::Twelve);
    OpenButton->setToolTip(QStringLiteral("Click to open the system folder"));

    GroupBox3 = Make<QGroupBox>(this, this, "GroupBox3", {70, 80, 145, 130}, TextSize::Twelve);
    GroupBox3->setTitle(QStringLiteral("Window position"));
    GroupBox3->setToolTip(QStringLiteral(
        "Control the position of each window.  If you set each of the horizontal and vertical "
        "positions to 0, then the application window will open at the top left corner of the "
        "desktop.  Other windows will follow accordingly."));
    StaticText3 = MakeLabel(this, GroupBox3, "StaticText3", {100, 112, 20, 22}, QStringLiteral("H:"));
    StaticText4 = MakeLabel(this, GroupBox3, "StaticText4", {100, 137, 20, 22}, QStringLiteral("V:"));
    PushButton1 = MakeButton(this, GroupBox3, "PushButton1", {109, 172, 66, 20},
                             QStringLiteral("Default"), TextSize::Twelve);
    ExFieldA1 = MakeField(this, GroupBox3, "ExFieldA1", {130, 112, 50, 22});
    ExFieldA1->setAlignment(Qt::AlignCenter);

    StaticText2 = MakeLabel(this, this, "StaticText2", {70, 345, 540, 20},
                            QStringLiteral("Some changes may take effect after a restart"));
    StaticText2->setAlignment(Qt::AlignCenter);
    QPalette green = StaticText2->palette();
    green.setColor(QPalette::WindowText, QColor(0, 128, 0));
    StaticText2->setPalette(green);

    CheckBoxA1 = Make<QCheckBox>(this, this, "CheckBoxA1", {70, 224, 180, 22}, TextSize::Twelve);
    CheckBoxA1->setText(QStringLiteral("Run update notification"));
    CheckBoxA1->setToolTip(QStringLiteral(
        "Check this box if you want to run the update notification function automatically when "
        "the application starts up"));
    CheckBoxA1->setEnabled(false);
    CheckBoxA1->setFocusPolicy(Qt::NoFocus);

    ExFieldA2 = MakeField(this, this, "ExFieldA2", {130, 137, 50, 22});
    ExFieldA2->setAlignment(Qt::AlignCenter);

    AddressField = MakeField(this, this, "AddressField", {185, 85, 415, 22});
    AddressField->setEnabled(false);
    SystemText1 = MakeLabel(this, this, "SystemText1", {70, 85, 115, 22},
                            QStringLiteral("Application folder:"));

    GroupBox4 = Make<QGroupBox>(this, this, "GroupBox4", {255, 80, 350, 130}, TextSize::Twelve);
    GroupBox4->setTitle(QStringLiteral("Default export folder"));
    DefaultFieldA1 = MakeField(this, GroupBox4, "DefaultFieldA1", {345, 125, 240, 22});
    DefaultFieldA1->setEnabled(false);
    StaticText7 = Make<QLabel>(this, GroupBox4, "StaticText7", {273, 125, 70, 22}, TextSize::Default);
    StaticText7->setText(QStringLiteral("Location:"));
    OpenButton1 = MakeButton(this, GroupBox4, "OpenButton1", {435, 155, 76, 20},
                             QStringLiteral("Show"), TextSize::Default);
    OpenButton1->setToolTip(QStringLiteral("Click to open the specified default export folder"));
    SetButton1 = MakeButton(this, GroupBox4, "SetButton1", {345, 155, 76, 20},
                            QStringLiteral("Set"), TextSize::Default);
    SetButton1->setToolTip(QStringLiteral("Click to set a default export folder"));

    CheckBoxA2 = Make<QCheckBox>(this, this, "CheckBoxA2", {70, 250, 200, 22}, TextSize::Twelve);
    CheckBoxA2->setText(QStringLiteral("Require restart"));
    CheckBoxA2->setFocusPolicy(Qt::NoFocus);

    CloseButton1 = MakeButton(this, this, "CloseButton1", {302, 430, 76, 20},
                              QStringLiteral("Close"), TextSize::Twelve);

    EditFieldA1 = MakeField(this, this, "EditFieldA1", {-40, 230, 30, 22});
    EditFieldA1->setVisible(false);
    EditFieldA2 = MakeField(this, this, "EditFieldA2", {-40, 258, 30, 22});
    EditFieldA2->setVisible(false);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(250);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(250);

    OkayField0 = MakeField(this, this, "OkayField0", {40, 430, 20, 22});
    OkayField0->setToolTip(QStringLiteral("For CloseButton1"));
    OkayField0->setVisible(false);

    // The tab panel shows the selected page's controls; all sit on the window.
    settingsPage = {GroupBox3, ExFieldA2, GroupBox4, CheckBoxA1, CheckBoxA2, StaticText2};
    systemFilesPage = {SystemText1, AddressField, OpenButton};
    ShowPage(0);

    connect(OpenButton, &QPushButton::clicked, this, &WindowP::OpenButton_Action);
    connect(PushButton1, &QPushButton::clicked, this, &WindowP::PushButton1_Action);
    connect(CheckBoxA1, &QCheckBox::toggled, this, &WindowP::CheckBoxA1_Action);
    connect(OpenButton1, &QPushButton::clicked, this, &WindowP::OpenButton1_Action);
    connect(SetButton1, &QPushButton::clicked, this, &WindowP::SetButton1_Action);
    connect(CheckBoxA2, &QCheckBox::toggled, this, &WindowP::CheckBoxA2_Action);
    connect(CloseButton1, &QPushButton::clicked, this, &WindowP::CloseButton1_Action);
    connect(Timer1, &QTimer::timeout, this, &WindowP::Timer1_Action);
    connect(Timer2, &QTimer::timeout, this, &WindowP::Timer2_Action);
    connect(TabPanel1, &QTabWidget::currentChanged, this, &WindowP::ShowPage);
}

// The shared menus sit on top and the controls below them keep their places
// relative to one another, as in every other window.
void WindowP::ShowMenuBar()
{
    MenuBar1 &menus = MenuBar1::Shared();
    QMenuBar *bar = menus.CreateBarFor(this);
    const int barHeight = bar->sizeHint().height();
    for (QWidget *control : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (control != bar)
            control->move(control->pos() + QPoint(0, barHeight));
    }
    bar->setGeometry(0, 0, width(), barHeight);
    setFixedSize(width(), height() + barHeight);
    menus.SetEnableMenuItems(this, SecondaryWindowEnableMenuItems);
}

void WindowP::ShowPage(int page)
{
    for (QWidget *control : std::as_const(settingsPage))
        control->setVisible(page == 0);
    for (QWidget *control : std::as_const(systemFilesPage))
        control->setVisible(page == 1);
}

void WindowP::Event_Open()
{
    const QString folder = TheApp().dFdr;
    AddressField->setText(folder);
    AddressField->setToolTip(folder);
}

void WindowP::CheckBoxA2_Open()
{
    CheckBoxA2->setToolTip(QStringLiteral("If enabled, closing Preferences will automatically relaunch ")
                           + TheApp().AppTitle
                           + QStringLiteral(" to make sure that all new settings will reflected"));
}

void WindowP::Timer1_Action()
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const bool left = IsValidEdge(ExFieldA1->text(), 0, available.width());
    const bool top = IsValidEdge(ExFieldA2->text(), 99, available.height());
    OkayField0->setText(left && top ? QStringLiteral("1") : QStringLiteral("0"));
}

void WindowP::Timer2_Action()
{
    const QString okay = OkayField0->text();
    CloseButton1->setEnabled(!okay.isEmpty() && okay != QLatin1String("0"));
}

void WindowP::PushButton1_Action()
{
    const QPoint position = DefaultMainWindowPosition(*TheApp().MainWindow());
    ExFieldA1->setText(QString::number(position.x()));
    ExFieldA2->setText(QString::number(position.y()));
}

void WindowP::CheckBoxA1_Action()
{
    EditFieldA1->setText(CheckBoxA1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void WindowP::CheckBoxA2_Action()
{
    EditFieldA2->setText(CheckBoxA2->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void WindowP::SetButton1_Action()
{
    const QString current = DefaultFieldA1->text();
    const QString start = NamesExistingItem(current) ? current : DesktopFolder();
    MyFolder = InstalledFolderChooser().Choose(
        QStringLiteral("Seleting a default export folder..."),
        QStringLiteral("The export destination will automatically point to this folder"),
        QStringLiteral("Select"), start);
    if (MyFolder.isEmpty())
        return;
    const QString path = QFileInfo(MyFolder).absoluteFilePath();
    DefaultFieldA1->setText(path);
    DefaultFieldA1->setToolTip(path);
}

// The export folder opens like the data folder does; a settings file may name
// an item that is no folder, which is only revealed, never started.
void WindowP::OpenButton1_Action()
{
    const QString path = DefaultFieldA1->text();
    if (!NamesExistingItem(path))
        return;
    if (QFileInfo(path).isDir())
        InstalledFileManager().OpenFolder(path);
    else
        InstalledFileManager().ShowItem(path);
}

void WindowP::OpenButton_Action()
{
    const QString folder = TheApp().dFdr;
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        InstalledFileManager().OpenFolder(folder);
}

void WindowP::CloseButton1_Action()
{
    CheckBoxA1_Action();
    CheckBoxA2_Action();
    RecordSettings();
    if (QWidget *main = TheApp().MainWindow())
        main->show();
    hide();
    if (EditFieldA2->text() == QLatin1String("1")) {
        InstalledRelauncher().Launch(QDir(ResourcesFolder()).filePath(QStringLiteral("Relaunch.app")));
        TheApp().Quit(0);
    }
}

void WindowP::RecordSettings()
{
    const QString file = TheApp().dFdr2;
    if (!WriteSettingsFile(file, {ExFieldA1->text(), ExFieldA2->text(), EditFieldA1->text(),
                                  DefaultFieldA1->text(), EditFieldA2->text()}))
        MsgBox(QStringLiteral("The settings could not be saved.\n\n") + file);
}

// The window has no close box: only "Close" leaves it.
void WindowP::closeEvent(QCloseEvent *event)
{
    event->ignore();
}
