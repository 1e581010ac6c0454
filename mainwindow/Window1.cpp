#include "mainwindow/Window1.h"

#include "mainwindow/Canvas.h"
#include "mainwindow/TabPanel.h"
#include "mainwindow/UpDownArrows.h"
#include "mainwindow/UpdateChecker.h"
#include "platform/desktop/PictureLoader.h"
#include "player/ScriptItems.h"
#include "player/ScriptReplies.h"
#include "shell/LinkLabel.h"
#include "shell/MenuBar1.h"
#include "shell/Toolbar1.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>

#include <limits>

namespace {

enum class Kind {
    HttpClient,
    Toolbar,
    Label,
    Link,
    PushButton,
    BevelButton,
    TabPanel,
    TextField,
    ListBox,
    Canvas,
    GroupBox,
    CheckBox,
    PopupMenu,
    UpDownArrows,
    MoviePlayer,
    Timer,
};

// Where a control lies: on the window itself, on a page of the tab panel, or
// inside the control of that name.
constexpr const char *OnWindow = "";
constexpr const char *OnPage1 = "#1";
constexpr const char *OnPage2 = "#2";

// One member of the window. The place is always in content coordinates, also
// for controls inside a group box or on a canvas. A list's headings, a pop-up
// menu's rows and the tab panel's pages are separated by tabs in the text.
struct ControlRecord
{
    Kind kind;
    const char *name;
    const char *parent;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    const char *text = "";
    const char *help = "";
    int textSize = 0; // 0: the toolkit's default size
    bool enabled = true;
    bool visible = true;
    const char *picture = "";
    int period = 0; // a timer's period in ms
};

constexpr ControlRecord Timer(const char *name, int period)
{
    return {Kind::Timer, name, OnWindow, 0, 0, 0, 0, "", "", 0, true, true, "", period};
}

constexpr bool Invisible = false;
constexpr bool Disabled = false;

// Every member in the order the window creates it. A parent comes before the
// controls inside it.
const ControlRecord Members[] = {
    {Kind::HttpClient, "UpdateCheck", OnWindow},
    {Kind::Toolbar, "Toolbar1", OnWindow}, // in the window's toolbar area, hidden until the opening
    {Kind::Link, "StaticText1", OnWindow, 5, 558, 140, 20, "Pellidor", "Click to go to developer's website", 11},
    {Kind::PushButton, "PrefButton1", OnWindow, 5, -52, 76, 20, "Preferences", "", 0, true, Invisible},
    {Kind::TabPanel, "TabPanel1", OnWindow, 10, 5, 740, 550, "Create/Edit\tSave/Export", "", 12},

    // Page "Create/Edit"
    {Kind::TextField, "NameFieldA1", OnPage1, 285, 40, 180, 22, "", "", 12, Disabled},
    {Kind::ListBox, "ListboxA1", OnPage1, 20, 40, 180, 455, "Watermarks", "", 12},
    {Kind::Label, "StaticTextA1", OnPage1, 220, 40, 65, 22, "Name:", "", 12},
    {Kind::Label, "StaticTextA2", OnPage1, 220, 70, 65, 22, "Text:", "", 12},
    {Kind::Canvas, "CanvasA1", OnPage1, 20, 494, 180, 24, "", "", 0, true, true, "AddDelete.png"},
    {Kind::Canvas, "CanvasA2", "CanvasA1", 21, 495, 32, 22, "", "Click to create a new preset", 0, true, true, "AppAdd1.png"},
    {Kind::Canvas, "CanvasA3", "CanvasA1", 52, 495, 32, 22, "", "Click to delete the selected preset", 0, true, true, "AppRemove1.png"},
    {Kind::GroupBox, "GroupBoxA1", OnPage1, 220, 180, 520, 365, "Settings", "", 12, Disabled},
    {Kind::Label, "StaticTextA12", "GroupBoxA1", 250, 235, 140, 22, "Text foreground color: ", "", 11},
    {Kind::Label, "StaticTextA13", "GroupBoxA1", 250, 260, 140, 22, "Text background color: ", "", 11},
    {Kind::Label, "StaticTextA15", "GroupBoxA1", 250, 285, 140, 22, "Track dimensions: ", "", 11},
    {Kind::TextField, "ValueFieldA1", "GroupBoxA1", 410, 210, 46, 22, "0", "", 12},
    {Kind::BevelButton, "ColorButtonA2", "GroupBoxA1", 410, 235, 46, 22},
    {Kind::BevelButton, "ColorButtonA3", "GroupBoxA1", 410, 260, 46, 22},
    {Kind::TextField, "ValueFieldA3", "GroupBoxA1", 410, 285, 46, 22, "480", "", 12},
    {Kind::TextField, "ValueFieldA4", "GroupBoxA1", 476, 285, 46, 22, "60", "", 12},
    {Kind::Label, "StaticTextA16", "GroupBoxA1", 250, 310, 140, 22, "Track position: ", "", 11},
    {Kind::TextField, "ValueFieldA6", "GroupBoxA1", 476, 310, 46, 22, "0", "", 12},
    {Kind::TextField, "ValueFieldA5", "GroupBoxA1", 410, 310, 46, 22, "0", "", 12},
    {Kind::CheckBox, "CheckBoxA3", "GroupBoxA1", 565, 210, 120, 22, "Keyed", "", 11},
    {Kind::CheckBox, "CheckBoxA4", "GroupBoxA1", 565, 235, 120, 22, "Text shadow", "", 11},
    {Kind::TextField, "ValueFieldA10", "GroupBoxA1", 651, 285, 46, 22, "0", "", 0, true, Invisible},
    {Kind::TextField, "ValueFieldA9", "GroupBoxA1", 585, 285, 46, 22, "0", "", 0, true, Invisible},
    {Kind::PopupMenu, "PopupMenuA1", "GroupBoxA1", 410, 411, 220, 20, "- Choose one -\tLeft\tCenter\tRight", "", 12},
    {Kind::Label, "StaticTextA17", "GroupBoxA1", 250, 410, 140, 22, "Text alignment: ", "", 11},
    {Kind::UpDownArrows, "UpDownArrows1", "GroupBoxA1", 460, 209, 13, 23},
    {Kind::TextField, "ValueFieldA11", "GroupBoxA1", 585, 260, 35, 22, "0", "0 (transparency) to 255 (opaque)", 0, true, Invisible},
    {Kind::UpDownArrows, "UpDownArrows2", "GroupBoxA1", 625, 259, 13, 23, "", "", 0, true, Invisible},
    {Kind::Label, "StaticTextX1", "GroupBoxA1", 456, 285, 20, 22, "x", "", 12},
    {Kind::Label, "StaticTextX2", "GroupBoxA1", 456, 310, 20, 22, ",", "", 12},
    {Kind::Label, "StaticTextA19", "GroupBoxA1", 250, 385, 140, 22, "Text font: ", "", 11},
    {Kind::PopupMenu, "PopupMenuA3", "GroupBoxA1", 410, 386, 220, 20, "", "", 12},
    {Kind::PopupMenu, "PopupMenuA2", "GroupBoxA1", 410, 336, 220, 20,
     "- Choose one -\tDither copy\tNo dither copy\tBlend\tTransparent\tStraight alpha\t"
     "Premultiplied white alpha\tPremultiplied black alpha\tStraight alpha blend\tComposition",
     "", 12},
    {Kind::Label, "StaticTextA18", "GroupBoxA1", 250, 335, 140, 22, "Transparency mode: ", "", 11},
    {Kind::TextField, "ValueFieldA2", "GroupBoxA1", 410, 360, 46, 22, "12", "", 12},
    {Kind::Label, "StaticTextA151", "GroupBoxA1", 250, 360, 140, 22, "Text size: ", "", 11},
    {Kind::CheckBox, "CheckBoxAT1", "GroupBoxA1", 410, 440, 85, 20, "Flip H", "", 12},
    {Kind::CheckBox, "CheckBoxAT2", "GroupBoxA1", 505, 440, 85, 20, "Flip V", "", 12},
    {Kind::CheckBox, "CheckBoxAT3", "GroupBoxA1", 410, 465, 85, 20, "Rotate L", "", 12},
    {Kind::CheckBox, "CheckBoxAT4", "GroupBoxA1", 505, 465, 85, 20, "Rotate R", "", 12},
    {Kind::CheckBox, "CheckBoxAT5", "GroupBoxA1", 600, 440, 110, 20, "Rotate Angle", "", 12},
    {Kind::TextField, "ValueFieldA13", "GroupBoxA1", 600, 465, 40, 22, "0", "", 12, true, Invisible},
    {Kind::UpDownArrows, "UpDownArrows3", "GroupBoxA1", 644, 465, 13, 23, "", "", 0, true, Invisible},
    {Kind::PushButton, "SaveButtonA1", "GroupBoxA1", 502, 505, 72, 20, "Save", "", 12},
    {Kind::PushButton, "ApplyButtonA1", "GroupBoxA1", 402, 505, 72, 20, "Apply", "", 12},
    {Kind::UpDownArrows, "UpDownArrows4", "GroupBoxA1", 460, 359, 13, 23},
    {Kind::Canvas, "CanvasA4", OnPage1, 610, 40, 100, 100, "",
     "Drag and drop a sample movie file (3GP, 3GP2, DV, M4V, MOV, MP4) as Preview", 0, true, true, "Dropbox_movie.png"},
    {Kind::Canvas, "CanvasA5", OnPage1, 285, 100, 295, 60, "", "", 0, true, true, "BackgroundA5.png"},
    {Kind::Label, "StaticTextA3", "CanvasA5", 300, 115, 265, 40, "No preview movie selected", "", 12},
    {Kind::PushButton, "SetButtonA1", OnPage1, 20, 525, 76, 20, "Set",
     "Click to add the selected watermark track to the preview movie", 12, Disabled},
    {Kind::CheckBox, "CheckBoxA1", OnPage1, 475, 40, 80, 22, "Edit", "Click to edit the selected watermark profile", 11, Disabled},
    {Kind::CheckBox, "CheckBoxA2", OnPage1, 610, 142, 100, 22, "Set last", "Click to set the last movie as Preview", 11, Disabled},
    {Kind::Label, "StaticTextA10", OnPage1, 250, 210, 140, 22, "Track transparency: ", "", 11},
    {Kind::TextField, "TextFieldA1", OnPage1, 285, 70, 295, 22, "", "", 12, Disabled},

    // Page "Save/Export"
    {Kind::ListBox, "ListboxB1", OnPage2, 20, 45, 720, 240, " \t Movie\tFile path\tDuration\tWidth\tHeight", "", 12},
    {Kind::PushButton, "ShowButtonB1", OnPage2, 200, 292, 76, 20, "Show", "Click to show the selected file", 12, Disabled},
    {Kind::CheckBox, "CheckBoxB1", OnPage2, 20, 292, 160, 20, "Select/Deselect all", "", 12},
    {Kind::PushButton, "RemoveButtonB1", OnPage2, 290, 292, 76, 20, "Remove", "Click to remove the selected file", 12, Disabled},
    {Kind::PushButton, "ClearButtonB1", OnPage2, 380, 292, 76, 20, "Clear", "Click to clear the list", 12, Disabled},
    {Kind::PopupMenu, "PopupMenuB1", OnPage2, 20, 335, 200, 20, "", "", 12},
    {Kind::GroupBox, "GroupBox1", OnPage2, 20, 365, 720, 142, "", "", 12},
    {Kind::Label, "StaticTextB1", "GroupBox1", 40, 375, 100, 22, "Keyed: ", "", 12},
    {Kind::Label, "StaticTextB2", "GroupBox1", 40, 400, 100, 22, "Text shadow: ", "", 12},
    {Kind::Label, "StaticTextB3", "GroupBox1", 40, 425, 100, 22, "Horizontal flip: ", "", 12},
    {Kind::Label, "StaticTextB4", "GroupBox1", 40, 450, 100, 22, "Vertical flip: ", "", 12},
    {Kind::Label, "StaticTextB5", "GroupBox1", 40, 475, 100, 22, "Rotation: ", "", 12},
    {Kind::Label, "StaticTextB12", "GroupBox1", 235, 400, 150, 22, "Text background color: ", "", 12},
    {Kind::Label, "StaticTextB11", "GroupBox1", 235, 375, 150, 22, "Text foreground color: ", "", 12},
    {Kind::Label, "StaticTextB21", "GroupBox1", 475, 375, 120, 22, "Track dimensions: ", "", 12},
    {Kind::Label, "StaticTextB22", "GroupBox1", 475, 400, 120, 22, "Track position: ", "", 12},
    {Kind::Label, "StaticTextB24", "GroupBox1", 475, 450, 120, 22, "Text alignment: ", "", 12},
    {Kind::Label, "StaticTextB23", "GroupBox1", 475, 425, 120, 22, "Text size: ", "", 12},
    {Kind::Label, "TextFieldB1", "GroupBox1", 150, 375, 50, 22, "", "", 12, Disabled},
    {Kind::Label, "TextFieldB2", "GroupBox1", 150, 400, 50, 22, "", "", 12, Disabled},
    {Kind::Label, "TextFieldB3", "GroupBox1", 150, 425, 50, 22, "", "", 12, Disabled},
    {Kind::Label, "TextFieldB4", "GroupBox1", 150, 450, 50, 22, "", "", 12, Disabled},
    {Kind::Label, "TextFieldB5", "GroupBox1", 150, 475, 120, 22, "", "", 12, Disabled},
    {Kind::Label, "TextFieldB21", "GroupBox1", 600, 375, 100, 22, "", "", 12, Disabled},
    {Kind::Label, "TextFieldB22", "GroupBox1", 600, 400, 100, 22, "", "", 12, Disabled},
    {Kind::Label, "TextFieldB23", "GroupBox1", 600, 425, 50, 22, "", "", 12, Disabled},
    {Kind::Label, "TextFieldB24", "GroupBox1", 600, 450, 50, 22, "", "", 12, Disabled},
    {Kind::Canvas, "CanvasColorB12x", "GroupBox1", 390, 400, 50, 22, "", "", 0, true, true, "ColorFrame.png"},
    {Kind::Canvas, "CanvasColorB11", "GroupBox1", 391, 376, 48, 20},
    {Kind::Canvas, "CanvasColorB12", "GroupBox1", 391, 401, 48, 20},
    {Kind::BevelButton, "SaveBevelB1", OnPage2, 342, 520, 76, 22, "", "Click to batch-save watermarked movies", 0, Disabled, true, "Save.png"},
    {Kind::TextField, "TextFieldB0", OnPage2, 235, 333, 505, 22, "", "", 12, Disabled},
    {Kind::Canvas, "CanvasColorB11x", OnPage2, 390, 375, 50, 22, "", "", 0, true, true, "ColorFrame.png"},
    {Kind::PushButton, "CloseButtonA1", OnPage1, 124, 525, 76, 20, "Close", "Click to close Preview", 12, Disabled},

    // Hidden state and routines, on no page, outside the content area or invisible
    {Kind::PushButton, "UpdateButton1", OnWindow, 93, -52, 76, 20, "Update", "Updating watermark list", 0, true, Invisible},
    {Kind::MoviePlayer, "MoviePlayerA1", OnWindow, 770, 40, 100, 100},
    Timer("TimerA1", 500),
    {Kind::TextField, "AddressField1", OnWindow, 468, 650, 80, 22, "", "", 0, true, Invisible},
    {Kind::TextField, "TimeField1", OnWindow, 378, 650, 80, 22, "", "", 0, true, Invisible},
    {Kind::TextField, "DateField1", OnWindow, 288, 650, 80, 22, "", "", 0, true, Invisible},
    {Kind::TextField, "OpenFieldA1", OnWindow, 220, 650, 20, 22, "", "Checking to see if Preview is open", 0, true, Invisible},
    {Kind::PushButton, "TrackUpdateA1", OnWindow, 181, -52, 80, 20, "TUpdate",
     "Counting the number of tracks and see which track is what"},
    {Kind::TextField, "OpenFieldA2", OnWindow, 245, 650, 20, 22, "", "Checking to see if QuickTime has opened Preview", 0, true, Invisible},
    {Kind::TextField, "ColorFieldA1c", OnWindow, 900, 260, 60, 22, "0", "", 0, true, Invisible},
    {Kind::TextField, "ColorFieldA1b", OnWindow, 835, 260, 60, 22, "65535", "", 0, true, Invisible},
    {Kind::TextField, "ColorFieldA1a", OnWindow, 770, 260, 60, 22, "65535", "", 0, true, Invisible},
    {Kind::TextField, "ColorFieldA2c", OnWindow, 900, 285, 60, 22, "65535", "", 0, true, Invisible},
    {Kind::TextField, "ColorFieldA2b", OnWindow, 835, 285, 60, 22, "0", "", 0, true, Invisible},
    {Kind::TextField, "ColorFieldA2a", OnWindow, 770, 285, 60, 22, "0", "", 0, true, Invisible},
    {Kind::TextField, "ColorFieldA2d", OnWindow, 965, 285, 60, 22, "0", "", 0, true, Invisible},
    {Kind::TextField, "ColorFieldA2e", OnWindow, 1030, 285, 60, 22, "0", "", 0, true, Invisible},
    {Kind::TextField, "ColorFieldA2f", OnWindow, 1095, 285, 60, 22, "255", "", 0, true, Invisible},
    {Kind::TextField, "ColorFieldA3c", OnWindow, 900, 310, 60, 22, "13107", "", 0, true, Invisible},
    {Kind::TextField, "ColorFieldA3b", OnWindow, 835, 310, 60, 22, "13107", "", 0, true, Invisible},
    {Kind::TextField, "ColorFieldA3a", OnWindow, 770, 310, 60, 22, "13107", "", 0, true, Invisible},
    {Kind::TextField, "ColorFieldA3d", OnWindow, 965, 310, 60, 22, "114", "", 0, true, Invisible},
    {Kind::TextField, "ColorFieldA3e", OnWindow, 1030, 310, 60, 22, "114", "", 0, true, Invisible},
    {Kind::TextField, "ColorFieldA3f", OnWindow, 1095, 310, 60, 22, "114", "", 0, true, Invisible},
    Timer("TimerA2", 1000),
    {Kind::PushButton, "TrackButton1", OnWindow, 6, 610, 60, 20, "Track1"},
    {Kind::PushButton, "TrackButton2", OnWindow, 6, 642, 60, 20, "Track2"},
    {Kind::PushButton, "TrackButton3", OnWindow, 6, 674, 60, 20, "Track3"},
    {Kind::PushButton, "TrackButton4", OnWindow, 6, 706, 60, 20, "Track4"},
    {Kind::PushButton, "TrackButton5", OnWindow, 6, 738, 60, 20, "Track5"},
    {Kind::TextField, "ValueFieldA7", OnWindow, 770, 410, 46, 22, "2", "", 0, Disabled, Invisible},
    {Kind::TextField, "ValueFieldA12", OnWindow, 770, 385, 46, 22, "Helvetica", "", 0, Disabled, Invisible},
    {Kind::TextField, "ValueFieldA8", OnWindow, 770, 335, 46, 22, "5", "", 0, Disabled, Invisible},
    {Kind::TextField, "IndexField1", OnWindow, 195, 650, 20, 22, "", "", 0, true, Invisible},
    Timer("TimerB1", 1000),
};

// The value fields hold numbers and centre them.
const char *const ValueFields[] = {"ValueFieldA1", "ValueFieldA2", "ValueFieldA3", "ValueFieldA4",
                                   "ValueFieldA5", "ValueFieldA6", "ValueFieldA13"};

// The only Tab stops, in Tab order.
const char *const TabStops[] = {"ValueFieldA1", "ValueFieldA3", "ValueFieldA4",
                                "ValueFieldA5", "ValueFieldA6", "ValueFieldA2"};

// Gives every row of the batch list the same height.
class FixedRowHeight : public QStyledItemDelegate
{
public:
    FixedRowHeight(int rowHeight, QObject *parent) : QStyledItemDelegate(parent), rowHeight(rowHeight) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), rowHeight};
    }

private:
    int rowHeight;
};

// Text sizes are in pixels, like the places, so that captions fit their
// controls whatever the screen's resolution.
void SetTextSize(QWidget &control, int size)
{
    QFont font = control.font();
    font.setPixelSize(size);
    control.setFont(font);
}

void SetUpListBox(QTreeWidget &list, const QStringList &headings)
{
    list.setColumnCount(headings.size());
    list.setHeaderLabels(headings);
    list.setRootIsDecorated(false);
    list.setItemsExpandable(false);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setDragEnabled(false);
    list.setSortingEnabled(false);
    list.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list.header()->setSectionsMovable(false);
    list.header()->setSectionsClickable(false);
}

} // namespace

Window1 &Window1::Instance()
{
    static Window1 *const window = new Window1;
    return *window;
}

Window1::Window1()
{
    Layout();
    CreateControls();
    SetKindProperties();
    SetKeyboardFocus();
    AddHandlers();
    AddMenuHandlers();
    // The window is visible from its creation.
    show();
}

bool Window1::Press(const QString &routine)
{
    auto *button = Find<QPushButton>(routine);
    if (button == nullptr)
        return false;
    button->click();
    return true;
}

void Window1::Layout()
{
    setWindowTitle(QString());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setMenuBar(MenuBar1::Shared().CreateBarFor(this));
    content = new QWidget(this);
    content->setFixedSize(760, 580);
    setCentralWidget(content);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void Window1::CreateControls()
{
    TabPanel *tabPanel = nullptr;
    auto parentOf = [&](const char *parent) -> QWidget * {
        const QString name = QString::fromLatin1(parent);
        if (name == QLatin1String(OnPage1))
            return tabPanel->Page(1);
        if (name == QLatin1String(OnPage2))
            return tabPanel->Page(2);
        if (name.isEmpty())
            return content;
        return Find<QWidget>(name);
    };

    for (const ControlRecord &member : Members) {
        const QString name = QString::fromLatin1(member.name);
        const QString text = QString::fromUtf8(member.text);
        if (member.kind == Kind::Toolbar) {
            auto *toolbar = new Toolbar1(this);
            // The toolbar stays for the whole run: no menu offers to hide it.
            toolbar->toggleViewAction()->setVisible(false);
            addToolBar(Qt::TopToolBarArea, toolbar);
            toolbar->hide();
            continue;
        }
        if (member.kind == Kind::HttpClient || member.kind == Kind::Timer) {
            QObject *object = nullptr;
            if (member.kind == Kind::HttpClient) {
                object = new UpdateChecker(this);
            } else {
                auto *timer = new QTimer(this);
                timer->setInterval(member.period);
                timer->start();
                object = timer;
            }
            object->setObjectName(name);
            continue;
        }

        QWidget *parent = parentOf(member.parent);
        QWidget *control = nullptr;
        switch (member.kind) {
        case Kind::Label:
            control = new QLabel(text, parent);
            break;
        case Kind::Link: {
            auto *link = new LinkLabel(parent);
            link->setText(text);
            control = link;
            break;
        }
        case Kind::PushButton:
            control = new QPushButton(text, parent);
            break;
        case Kind::BevelButton: {
            auto *button = new QPushButton(parent);
            if (*member.picture != '\0') {
                const QPixmap icon = PictureLoader::Resources().Picture(QString::fromLatin1(member.picture));
                button->setIcon(icon);
                button->setIconSize(icon.size());
            }
            control = button;
            break;
        }
        case Kind::TabPanel:
            control = tabPanel = new TabPanel(text.split(QLatin1Char('\t')), parent);
            break;
        case Kind::TextField: {
            auto *field = new QLineEdit(text, parent);
            // Text fields have no character limit; Qt's default would cut long texts.
            field->setMaxLength(std::numeric_limits<int>::max());
            control = field;
            break;
        }
        case Kind::ListBox: {
            auto *list = new QTreeWidget(parent);
            SetUpListBox(*list, text.split(QLatin1Char('\t')));
            control = list;
            break;
        }
        case Kind::Canvas: {
            auto *canvas = new Canvas(parent);
            if (*member.picture != '\0')
                canvas->SetBackdrop(PictureLoader::Resources().Picture(QString::fromLatin1(member.picture)));
            control = canvas;
            break;
        }
        case Kind::GroupBox:
            control = new QGroupBox(text, parent);
            break;
        case Kind::CheckBox:
            control = new QCheckBox(text, parent);
            break;
        case Kind::PopupMenu: {
            auto *popup = new QComboBox(parent);
            if (!text.isEmpty())
                popup->addItems(text.split(QLatin1Char('\t')));
            control = popup;
            break;
        }
        case Kind::UpDownArrows:
            control = new UpDownArrows(parent);
            break;
        case Kind::MoviePlayer:
            control = new QWidget(parent);
            break;
        case Kind::HttpClient:
        case Kind::Toolbar:
        case Kind::Timer:
            break;
        }

        control->setObjectName(name);
        if (member.textSize > 0)
            SetTextSize(*control, member.textSize);
        control->setGeometry(QRect(parent->mapFrom(content, QPoint(member.left, member.top)),
                                   QSize(member.width, member.height)));
        control->setToolTip(QString::fromUtf8(member.help));
        control->setEnabled(member.enabled);
        if (!member.visible)
            control->hide();
    }
}

void Window1::SetKindProperties()
{
    for (const char *name : ValueFields)
        Find<QLineEdit>(QString::fromLatin1(name))->setAlignment(Qt::AlignCenter);
    Find<LinkLabel>(QStringLiteral("StaticText1"))->SetLook(false, Qt::black);
    Find<QLabel>(QStringLiteral("StaticTextX1"))->setAlignment(Qt::AlignCenter);
    Find<QLabel>(QStringLiteral("StaticTextX2"))->setAlignment(Qt::AlignCenter);

    auto *previewCaption = Find<QLabel>(QStringLiteral("StaticTextA3"));
    previewCaption->setWordWrap(true);
    previewCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette white = previewCaption->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    previewCaption->setPalette(white);

    auto *presets = Find<QTreeWidget>(QStringLiteral("ListboxA1"));
    presets->header()->setStretchLastSection(true);
    presets->header()->setSectionResizeMode(QHeaderView::Fixed);

    // The file path column takes whatever width the other five leave.
    auto *batch = Find<QTreeWidget>(QStringLiteral("ListboxB1"));
    QHeaderView &columns = *batch->header();
    columns.setStretchLastSection(false);
    columns.setMinimumSectionSize(0);
    const int widths[] = {24, 140, 0, 90, 70, 70};
    for (int column = 0; column < 6; ++column) {
        columns.setSectionResizeMode(column, column == 2 ? QHeaderView::Stretch : QHeaderView::Interactive);
        if (widths[column] > 0)
            columns.resizeSection(column, widths[column]);
    }
    batch->setUniformRowHeights(true);
    batch->setItemDelegate(new FixedRowHeight(20, batch));

    // The frame of the foreground swatch belongs to the page, not to the
    // summary box that holds the swatch; below the box the swatch stays seen.
    Find<QWidget>(QStringLiteral("CanvasColorB11x"))->stackUnder(Find<QWidget>(QStringLiteral("GroupBox1")));
}

void Window1::SetKeyboardFocus()
{
    const QList<QWidget *> controls = content->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        if (!(control->focusPolicy() & Qt::TabFocus))
            continue;
        const bool takesClicks = qobject_cast<QLineEdit *>(control) || qobject_cast<QTreeWidget *>(control);
        control->setFocusPolicy(takesClicks ? Qt::ClickFocus : Qt::NoFocus);
    }
    QWidget *previous = nullptr;
    for (const char *name : TabStops) {
        auto *field = Find<QLineEdit>(QString::fromLatin1(name));
        field->setFocusPolicy(Qt::StrongFocus);
        if (previous != nullptr)
            setTabOrder(previous, field);
        previous = field;
    }
}

void Window1::AddHandlers()
{
    const std::pair<const char *, void (Window1::*)()> routines[] = {
        {"TrackUpdateA1", &Window1::TrackUpdateA1_Action}, {"TrackButton1", &Window1::TrackButton1_Action},
        {"TrackButton2", &Window1::TrackButton2_Action},   {"TrackButton3", &Window1::TrackButton3_Action},
        {"TrackButton4", &Window1::TrackButton4_Action},   {"TrackButton5", &Window1::TrackButton5_Action},
    };
    for (const auto &[name, handler] : routines)
        connect(Find<QPushButton>(QString::fromLatin1(name)), &QPushButton::clicked, this, handler);

    connect(Find<Toolbar1>(QStringLiteral("Toolbar1")), &Toolbar1::Action, this, &Window1::Toolbar1_Action);
    connect(Find<LinkLabel>(QStringLiteral("StaticText1")), &LinkLabel::MouseDown, this, &Window1::StaticText1_MouseDown);
    connect(Find<QPushButton>(QStringLiteral("PrefButton1")), &QPushButton::clicked, this, &Window1::PrefButton1_Action);
    connect(Find<TabPanel>(QStringLiteral("TabPanel1")), &TabPanel::Change, this, &Window1::TabPanel1_Change);
}

void Window1::TrackUpdateA1_Action()
{
    const int lastTextTrack = LastTextTrack(QTTrackType({}));
    if (lastTextTrack > 0)
        NthTrack = lastTextTrack;
}

void Window1::TrackButton1_Action()
{
    QTTextF1({QString::number(NthTrack)});
}

void Window1::TrackButton2_Action()
{
    QTTextF2({QString::number(NthTrack)});
}

void Window1::TrackButton3_Action()
{
    QTTextR1({QString::number(NthTrack)});
}

void Window1::TrackButton4_Action()
{
    QTTextR2({QString::number(NthTrack)});
}

void Window1::TrackButton5_Action()
{
    const QString angle = Find<QLineEdit>(QStringLiteral("ValueFieldA13"))->text().trimmed();
    QTTextR3({QString::number(NthTrack), angle});
}
