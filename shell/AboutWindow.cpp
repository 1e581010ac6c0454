#include "shell/AboutWindow.h"

#include "platform/desktop/BrowserOpener.h"
#include "platform/desktop/PictureLoader.h"
#include "platform/desktop/WindowPosition.h"
#include "shell/LinkLabel.h"
#include "shell/MakerHomePage.h"
#include "shell/SecondaryWindowMenus.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

QPointer<AboutWindow> AboutWindow::instance;

namespace {

// Controls are laid out in the window's content coordinates, also those
// inside the group box.
void Place(QWidget *content, QWidget *control, int left, int top, int width, int height)
{
    const QPoint parentOrigin = control->parentWidget()->mapTo(content, QPoint());
    control->setGeometry(QRect(QPoint(left, top) - parentOrigin, QSize(width, height)));
}

QLabel *NewLabel(QWidget *parent, const QString &name, bool bold)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPixelSize(12);
    font.setBold(bold);
    label->setFont(font);
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(colors);
    return label;
}

} // namespace

AboutWindow &AboutWindow::Show(QWidget &mainWindow, const QString &appTitle)
{
    if (!instance) {
        instance = new AboutWindow(mainWindow, appTitle);
        instance->show();
    }
    instance->raise();
    instance->activateWindow();
    return *instance;
}

AboutWindow *AboutWindow::Instance()
{
    return instance;
}

AboutWindow::AboutWindow(QWidget &mainWindow, const QString &appTitle)
    : mainWindow(&mainWindow)
{
    Layout();
    CreateControls();
    Event_Open(appTitle);
}

void AboutWindow::Layout()
{
    setObjectName(QStringLiteral("AboutWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *content = new QWidget(this);
    content->setFixedSize(ContentWidth, ContentHeight);
    setCentralWidget(content);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    UseSecondaryWindowMenus(*this);
}

void AboutWindow::CreateControls()
{
    QWidget *content = centralWidget();

    GroupBox1 = new QGroupBox(content);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Place(content, GroupBox1, 32, 36, 390, 380);

    StaticText1 = NewLabel(GroupBox1, QStringLiteral("StaticText1"), false);
    Place(content, StaticText1, 55, 250, 346, 20);

    StaticText2 = NewLabel(GroupBox1, QStringLiteral("StaticText2"), true);
    StaticText2->setText(QStringLiteral("Pellidor"));
    Place(content, StaticText2, 55, 295, 120, 20);

    Canvas1 = new QLabel(GroupBox1);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setFocusPolicy(Qt::NoFocus);
    Canvas1->setPixmap(PictureLoader::Resources().Picture(QStringLiteral("Icon_128.tif")));
    Place(content, Canvas1, 85, 80, 128, 128);

    StaticText0 = NewLabel(GroupBox1, QStringLiteral("StaticText0"), false);
    StaticText0->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    StaticText0->setWordWrap(true);
    Place(content, StaticText0, 245, 80, 145, 60);

    StaticText3 = new LinkLabel(GroupBox1);
    StaticText3->setObjectName(QStringLiteral("StaticText3"));
    QFont linkFont = StaticText3->font();
    linkFont.setPixelSize(12);
    StaticText3->setFont(linkFont);
    StaticText3->setText(MakerHomePage().toString());
    Place(content, StaticText3, 55, 315, 308, 20);
    StaticText3_Open();
    connect(StaticText3, &LinkLabel::MouseDown, this, &AboutWindow::StaticText3_MouseDown);

    CloseAbout = new QPushButton(QStringLiteral("Close"), content);
    CloseAbout->setObjectName(QStringLiteral("CloseAbout"));
    CloseAbout->setAutoDefault(false);
    CloseAbout->setDefault(false);
    Place(content, CloseAbout, 190, 445, 76, 20);
    connect(CloseAbout, &QPushButton::clicked, this, &AboutWindow::CloseAbout_Action);
}

void AboutWindow::StaticText3_Open()
{
    StaticText3->SetLook(true, QColor(0, 0, 0));
}

void AboutWindow::StaticText3_MouseDown()
{
    InstalledBrowserOpener().OpenUrl(MakerHomePage());
}

void AboutWindow::CloseAbout_Action()
{
    if (mainWindow) {
        mainWindow->show();
        mainWindow->raise();
        mainWindow->activateWindow();
    }
    close();
}

void AboutWindow::Event_Open(const QString &appTitle)
{
    setWindowTitle(QStringLiteral("About ") + appTitle);
    StaticText0->setText(windowTitle() + QStringLiteral("\n\nVersion ") + QCoreApplication::applicationVersion());
    StaticText1->setText(appTitle + QStringLiteral(" is programmed and distributed by"));

    // The half-difference of the widths is a real number; the left edge
    // drops the fraction of the sum.
    const QPoint main = ContentPosition(*mainWindow);
    const int left = static_cast<int>(main.x() + (mainWindow->width() - ContentWidth) / 2.0);
    adjustSize();
    MoveContentTo(*this, left, main.y() - 56);
}
