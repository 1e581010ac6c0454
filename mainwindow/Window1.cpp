/*
 * Builds the program's main window from the Members table and ties its controls to the class's
 * named members. The constructor runs a fixed sequence. Layout creates the content area, and
 * CreateControls makes the update checker, the toolbar and then every table record in order.
 * FindControls binds each member to its control by name, and the property, focus and handler steps
 * then work through those members. Each step relies on the ones before it, because a member stays
 * null until it is bound and the content area must exist before anything is built into it.
 * Instance keeps one lazily created window for the whole program, and Press runs a hidden routine
 * button by its name.
 */
#include "mainwindow/Window1.h"

#include "mainwindow/UpdateChecker.h"
#include "platform/scripts/TextTrackItems.h"
#include "shell/DefaultPosition.h"
#include "shell/MenuBar1.h"
#include "shell/Toolbar1.h"
#include "widgets/Canvas.h"
#include "widgets/LinkLabel.h"
#include "widgets/TabPanel.h"
#include "widgets/UpDownArrows.h"
#include "widgets/WindowBuilder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>

namespace {

using I = TextTrackItem;

// The style editor starts from a new preset's values.
const char *NewPreset(TextTrackItem item)
{
    // Called for each NewPreset entry while Members is initialised, before any window is built.
    // Each such field's starting text is therefore the item info's newPreset text, the same for
    // every window created later.
    return InfoOf(item).newPreset;
}

// Every member in the order the window creates it. A parent comes before the
// controls inside it.
const ControlRecord Members[] = {
    {ControlKind::Link, "StaticText1", OnContent, 5, 558, 140, 20, "Pellidor", "Click to go to developer's website", 11},
    {ControlKind::PushButton, "PrefButton1", OnContent, 5, -52, 76, 20, "Preferences", "", 0, true, Invisible},
    {ControlKind::TabPanel, "TabPanel1", OnContent, 10, 5, 740, 550, "Create/Edit\tSave/Export", "", 12},

    // Page "Create/Edit"
    {ControlKind::TextField, "NameFieldA1", OnPage1, 285, 40, 180, 22, "", "", 12, Disabled},
    {ControlKind::ListBox, "ListboxA1", OnPage1, 20, 40, 180, 455, "Watermarks", "", 12},
    {ControlKind::Label, "StaticTextA1", OnPage1, 220, 40, 65, 22, "Name:", "", 12},
    {ControlKind::Label, "StaticTextA2", OnPage1, 220, 70, 65, 22, "Text:", "", 12},
    {ControlKind::Canvas, "CanvasA1", OnPage1, 20, 494, 180, 24, "", "", 0, true, true, "AddDelete.png"},
    {ControlKind::Canvas, "CanvasA2", "CanvasA1", 21, 495, 32, 22, "", "Click to create a new preset", 0, true, true, "AppAdd1.png"},
    {ControlKind::Canvas, "CanvasA3", "CanvasA1", 52, 495, 32, 22, "", "Click to delete the selected preset", 0, true, true, "AppRemove1.png"},
    {ControlKind::GroupBox, "GroupBoxA1", OnPage1, 220, 180, 520, 365, "Settings", "", 12, Disabled},
    {ControlKind::Label, "StaticTextA12", "GroupBoxA1", 250, 235, 140, 22, "Text foreground color: ", "", 11},
    {ControlKind::Label, "StaticTextA13", "GroupBoxA1", 250, 260, 140, 22, "Text background color: ", "", 11},
    {ControlKind::Label, "StaticTextA15", "GroupBoxA1", 250, 285, 140, 22, "Track dimensions: ", "", 11},
    {ControlKind::TextField, "ValueFieldA1", "GroupBoxA1", 410, 210, 46, 22, NewPreset(I::Transparency), "", 12},
    {ControlKind::BevelButton, "ColorButtonA2", "GroupBoxA1", 410, 235, 46, 22},
    {ControlKind::BevelButton, "ColorButtonA3", "GroupBoxA1", 410, 260, 46, 22},
    {ControlKind::TextField, "ValueFieldA3", "GroupBoxA1", 410, 285, 46, 22, NewPreset(I::Width), "", 12},
    {ControlKind::TextField, "ValueFieldA4", "GroupBoxA1", 476, 285, 46, 22, NewPreset(I::Height), "", 12},
    {ControlKind::Label, "StaticTextA16", "GroupBoxA1", 250, 310, 140, 22, "Track position: ", "", 11},
    {ControlKind::TextField, "ValueFieldA6", "GroupBoxA1", 476, 310, 46, 22, NewPreset(I::Top), "", 12},
    {ControlKind::TextField, "ValueFieldA5", "GroupBoxA1", 410, 310, 46, 22, NewPreset(I::Left), "", 12},
    {ControlKind::CheckBox, "CheckBoxA3", "GroupBoxA1", 565, 210, 120, 22, "Keyed", "", 11},
    {ControlKind::CheckBox, "CheckBoxA4", "GroupBoxA1", 565, 235, 120, 22, "Text shadow", "", 11},
    {ControlKind::TextField, "ValueFieldA10", "GroupBoxA1", 651, 285, 46, 22, NewPreset(I::ShadowOffsetY), "", 0, true, Invisible},
    {ControlKind::TextField, "ValueFieldA9", "GroupBoxA1", 585, 285, 46, 22, NewPreset(I::ShadowOffsetX), "", 0, true, Invisible},
    // The alignments follow "- Choose one -" as the window is built.
    {ControlKind::PopupMenu, "PopupMenuA1", "GroupBoxA1", 410, 411, 220, 20, "- Choose one -", "", 12},
    {ControlKind::Label, "StaticTextA17", "GroupBoxA1", 250, 410, 140, 22, "Text alignment: ", "", 11},
    {ControlKind::UpDownArrows, "UpDownArrows1", "GroupBoxA1", 460, 209, 13, 23},
    {ControlKind::TextField, "ValueFieldA11", "GroupBoxA1", 585, 260, 35, 22, NewPreset(I::ShadowTransparency),
     "0 (transparency) to 255 (opaque)", 0, true, Invisible},
    {ControlKind::UpDownArrows, "UpDownArrows2", "GroupBoxA1", 625, 259, 13, 23, "", "", 0, true, Invisible},
    {ControlKind::Label, "StaticTextX1", "GroupBoxA1", 456, 285, 20, 22, "x", "", 12},
    {ControlKind::Label, "StaticTextX2", "GroupBoxA1", 456, 310, 20, 22, ",", "", 12},
    {ControlKind::Label, "StaticTextA19", "GroupBoxA1", 250, 385, 140, 22, "Text font: ", "", 11},
    {ControlKind::PopupMenu, "PopupMenuA3", "GroupBoxA1", 410, 386, 220, 20, "", "", 12},
    {ControlKind::PopupMenu, "PopupMenuA2", "GroupBoxA1", 410, 336, 220, 20,
     "- Choose one -\tDither copy\tNo dither copy\tBlend\tTransparent\tStraight alpha\t"
     "Premultiplied white alpha\tPremultiplied black alpha\tStraight alpha blend\tComposition",
     "", 12},
    {ControlKind::Label, "StaticTextA18", "GroupBoxA1", 250, 335, 140, 22, "Transparency mode: ", "", 11},
    {ControlKind::TextField, "ValueFieldA2", "GroupBoxA1", 410, 360, 46, 22, NewPreset(I::TextSize), "", 12},
    {ControlKind::Label, "StaticTextA151", "GroupBoxA1", 250, 360, 140, 22, "Text size: ", "", 11},
    {ControlKind::CheckBox, "CheckBoxAT1", "GroupBoxA1", 410, 440, 85, 20, "Flip H", "", 12},
    {ControlKind::CheckBox, "CheckBoxAT2", "GroupBoxA1", 505, 440, 85, 20, "Flip V", "", 12},
    {ControlKind::CheckBox, "CheckBoxAT3", "GroupBoxA1", 410, 465, 85, 20, "Rotate L", "", 12},
    {ControlKind::CheckBox, "CheckBoxAT4", "GroupBoxA1", 505, 465, 85, 20, "Rotate R", "", 12},
    {ControlKind::CheckBox, "CheckBoxAT5", "GroupBoxA1", 600, 440, 110, 20, "Rotate Angle", "", 12},
    {ControlKind::TextField, "ValueFieldA13", "GroupBoxA1", 600, 465, 40, 22, "0", "", 12, true, Invisible},
    {ControlKind::UpDownArrows, "UpDownArrows3", "GroupBoxA1", 644, 465, 13, 23, "", "", 0, true, Invisible},
    {ControlKind::PushButton, "SaveButtonA1", "GroupBoxA1", 502, 505, 72, 20, "Save", "", 12},
    {ControlKind::PushButton, "ApplyButtonA1", "GroupBoxA1", 402, 505, 72, 20, "Apply", "", 12},
    {ControlKind::UpDownArrows, "UpDownArrows4", "GroupBoxA1", 460, 359, 13, 23},
    {ControlKind::Canvas, "CanvasA4", OnPage1, 610, 40, 100, 100, "",
     "Drag and drop a sample movie file (3GP, 3GP2, DV, M4V, MOV, MP4) as Preview", 0, true, true, "Dropbox_movie.png"},
    {ControlKind::Canvas, "CanvasA5", OnPage1, 285, 100, 295, 60, "", "", 0, true, true, "BackgroundA5.png"},
    {ControlKind::Label, "StaticTextA3", "CanvasA5", 300, 115, 265, 40, "No preview movie selected", "", 12},
    {ControlKind::PushButton, "SetButtonA1", OnPage1, 20, 525, 76, 20, "Set",
     "Click to add the selected watermark track to the preview movie", 12, Disabled},
    {ControlKind::CheckBox, "CheckBoxA1", OnPage1, 475, 40, 80, 22, "Edit", "Click to edit the selected watermark profile", 11, Disabled},
    {ControlKind::CheckBox, "CheckBoxA2", OnPage1, 610, 142, 100, 22, "Set last", "Click to set the last movie as Preview", 11, Disabled},
    {ControlKind::Label, "StaticTextA10", "GroupBoxA1", 250, 210, 140, 22, "Track transparency: ", "", 11},
    {ControlKind::TextField, "TextFieldA1", OnPage1, 285, 70, 295, 22, "", "", 12, Disabled},

    // Page "Save/Export"
    {ControlKind::ListBox, "ListboxB1", OnPage2, 20, 45, 720, 240, " \t Movie\tFile path\tDuration\tWidth\tHeight", "", 12},
    {ControlKind::PushButton, "ShowButtonB1", OnPage2, 200, 292, 76, 20, "Show", "Click to show the selected file", 12, Disabled},
    {ControlKind::CheckBox, "CheckBoxB1", OnPage2, 20, 292, 160, 20, "Select/Deselect all", "", 12},
    {ControlKind::PushButton, "RemoveButtonB1", OnPage2, 290, 292, 76, 20, "Remove", "Click to remove the selected file", 12, Disabled},
    {ControlKind::PushButton, "ClearButtonB1", OnPage2, 380, 292, 76, 20, "Clear", "Click to clear the list", 12, Disabled},
    {ControlKind::PopupMenu, "PopupMenuB1", OnPage2, 20, 335, 200, 20, "", "", 12},
    {ControlKind::GroupBox, "GroupBox1", OnPage2, 20, 365, 720, 142, "", "", 12},
    {ControlKind::Label, "StaticTextB1", "GroupBox1", 40, 375, 100, 22, "Keyed: ", "", 12},
    {ControlKind::Label, "StaticTextB2", "GroupBox1", 40, 400, 100, 22, "Text shadow: ", "", 12},
    {ControlKind::Label, "StaticTextB3", "GroupBox1", 40, 425, 100, 22, "Horizontal flip: ", "", 12},
    {ControlKind::Label, "StaticTextB4", "GroupBox1", 40, 450, 100, 22, "Vertical flip: ", "", 12},
    {ControlKind::Label, "StaticTextB5", "GroupBox1", 40, 475, 100, 22, "Rotation: ", "", 12},
    {ControlKind::Label, "StaticTextB12", "GroupBox1", 235, 400, 150, 22, "Text background color: ", "", 12},
    {ControlKind::Label, "StaticTextB11", "GroupBox1", 235, 375, 150, 22, "Text foreground color: ", "", 12},
    {ControlKind::Label, "StaticTextB21", "GroupBox1", 475, 375, 120, 22, "Track dimensions: ", "", 12},
    {ControlKind::Label, "StaticTextB22", "GroupBox1", 475, 400, 120, 22, "Track position: ", "", 12},
    {ControlKind::Label, "StaticTextB24", "GroupBox1", 475, 450, 120, 22, "Text alignment: ", "", 12},
    {ControlKind::Label, "StaticTextB23", "GroupBox1", 475, 425, 120, 22, "Text size: ", "", 12},
    {ControlKind::Label, "TextFieldB1", "GroupBox1", 150, 375, 50, 22, "", "", 12, Disabled},
    {ControlKind::Label, "TextFieldB2", "GroupBox1", 150, 400, 50, 22, "", "", 12, Disabled},
    {ControlKind::Label, "TextFieldB3", "GroupBox1", 150, 425, 50, 22, "", "", 12, Disabled},
    {ControlKind::Label, "TextFieldB4", "GroupBox1", 150, 450, 50, 22, "", "", 12, Disabled},
    {ControlKind::Label, "TextFieldB5", "GroupBox1", 150, 475, 120, 22, "", "", 12, Disabled},
    {ControlKind::Label, "TextFieldB21", "GroupBox1", 600, 375, 100, 22, "", "", 12, Disabled},
    {ControlKind::Label, "TextFieldB22", "GroupBox1", 600, 400, 100, 22, "", "", 12, Disabled},
    {ControlKind::Label, "TextFieldB23", "GroupBox1", 600, 425, 50, 22, "", "", 12, Disabled},
    {ControlKind::Label, "TextFieldB24", "GroupBox1", 600, 450, 50, 22, "", "", 12, Disabled},
    {ControlKind::Canvas, "CanvasColorB12x", "GroupBox1", 390, 400, 50, 22, "", "", 0, true, true, "ColorFrame.png"},
    {ControlKind::Canvas, "CanvasColorB11", "GroupBox1", 391, 376, 48, 20},
    {ControlKind::Canvas, "CanvasColorB12", "GroupBox1", 391, 401, 48, 20},
    {ControlKind::BevelButton, "SaveBevelB1", OnPage2, 342, 520, 76, 22, "", "Click to batch-save watermarked movies", 0, Disabled, true, "Save.png"},
    {ControlKind::TextField, "TextFieldB0", OnPage2, 235, 333, 505, 22, "", "", 12, Disabled},
    {ControlKind::Canvas, "CanvasColorB11x", OnPage2, 390, 375, 50, 22, "", "", 0, true, true, "ColorFrame.png"},
    {ControlKind::PushButton, "CloseButtonA1", OnPage1, 124, 525, 76, 20, "Close", "Click to close Preview", 12, Disabled},

    // Hidden state and routines, on no page, outside the content area or invisible
    {ControlKind::PushButton, "UpdateButton1", OnContent, 93, -52, 76, 20, "Update", "Updating watermark list", 0, true, Invisible},
    {ControlKind::Placeholder, "MoviePlayerA1", OnContent, 770, 40, 100, 100},
    Timer("TimerA1", 500),
    {ControlKind::TextField, "AddressField1", OnContent, 468, 650, 80, 22, "", "", 0, true, Invisible},
    {ControlKind::TextField, "TimeField1", OnContent, 378, 650, 80, 22, "", "", 0, true, Invisible},
    {ControlKind::TextField, "DateField1", OnContent, 288, 650, 80, 22, "", "", 0, true, Invisible},
    {ControlKind::TextField, "OpenFieldA1", OnContent, 220, 650, 20, 22, "", "Checking to see if Preview is open", 0, true, Invisible},
    {ControlKind::PushButton, "TrackUpdateA1", OnContent, 181, -52, 80, 20, "TUpdate",
     "Counting the number of tracks and see which track is what"},
    {ControlKind::TextField, "OpenFieldA2", OnContent, 245, 650, 20, 22, "", "Checking to see if QuickTime has opened Preview", 0, true, Invisible},
    {ControlKind::TextField, "ColorFieldA1c", OnContent, 900, 260, 60, 22, NewPreset(I::HighlightBlue), "", 0, true, Invisible},
    {ControlKind::TextField, "ColorFieldA1b", OnContent, 835, 260, 60, 22, NewPreset(I::HighlightGreen), "", 0, true, Invisible},
    {ControlKind::TextField, "ColorFieldA1a", OnContent, 770, 260, 60, 22, NewPreset(I::HighlightRed), "", 0, true, Invisible},
    {ControlKind::TextField, "ColorFieldA1d", OnContent, 965, 260, 60, 22, "255", "", 0, true, Invisible},
    {ControlKind::TextField, "ColorFieldA1e", OnContent, 1030, 260, 60, 22, "255", "", 0, true, Invisible},
    {ControlKind::TextField, "ColorFieldA1f", OnContent, 1095, 260, 60, 22, "0", "", 0, true, Invisible},
    // The highlight colour's picker lies beyond the window's right edge.
    {ControlKind::Label, "StaticTextA11", OnContent, 770, 235, 140, 22, "Text highlight color: ", "", 11},
    {ControlKind::BevelButton, "ColorButtonA1", OnContent, 930, 235, 46, 22},
    {ControlKind::TextField, "ColorFieldA2c", OnContent, 900, 285, 60, 22, NewPreset(I::ForegroundBlue), "", 0, true, Invisible},
    {ControlKind::TextField, "ColorFieldA2b", OnContent, 835, 285, 60, 22, NewPreset(I::ForegroundGreen), "", 0, true, Invisible},
    {ControlKind::TextField, "ColorFieldA2a", OnContent, 770, 285, 60, 22, NewPreset(I::ForegroundRed), "", 0, true, Invisible},
    {ControlKind::TextField, "ColorFieldA2d", OnContent, 965, 285, 60, 22, "0", "", 0, true, Invisible},
    {ControlKind::TextField, "ColorFieldA2e", OnContent, 1030, 285, 60, 22, "0", "", 0, true, Invisible},
    {ControlKind::TextField, "ColorFieldA2f", OnContent, 1095, 285, 60, 22, "255", "", 0, true, Invisible},
    {ControlKind::TextField, "ColorFieldA3c", OnContent, 900, 310, 60, 22, NewPreset(I::BackgroundBlue), "", 0, true, Invisible},
    {ControlKind::TextField, "ColorFieldA3b", OnContent, 835, 310, 60, 22, NewPreset(I::BackgroundGreen), "", 0, true, Invisible},
    {ControlKind::TextField, "ColorFieldA3a", OnContent, 770, 310, 60, 22, NewPreset(I::BackgroundRed), "", 0, true, Invisible},
    {ControlKind::TextField, "ColorFieldA3d", OnContent, 965, 310, 60, 22, "114", "", 0, true, Invisible},
    {ControlKind::TextField, "ColorFieldA3e", OnContent, 1030, 310, 60, 22, "114", "", 0, true, Invisible},
    {ControlKind::TextField, "ColorFieldA3f", OnContent, 1095, 310, 60, 22, "114", "", 0, true, Invisible},
    Timer("TimerA2", 1000),
    {ControlKind::PushButton, "TrackButton1", OnContent, 6, 610, 60, 20, "Track1"},
    {ControlKind::PushButton, "TrackButton2", OnContent, 6, 642, 60, 20, "Track2"},
    {ControlKind::PushButton, "TrackButton3", OnContent, 6, 674, 60, 20, "Track3"},
    {ControlKind::PushButton, "TrackButton4", OnContent, 6, 706, 60, 20, "Track4"},
    {ControlKind::PushButton, "TrackButton5", OnContent, 6, 738, 60, 20, "Track5"},
    {ControlKind::TextField, "ValueFieldA7", OnContent, 770, 410, 46, 22, NewPreset(I::Alignment), "", 0, Disabled, Invisible},
    {ControlKind::TextField, "ValueFieldA12", OnContent, 770, 385, 46, 22, NewPreset(I::Font), "", 0, Disabled, Invisible},
    {ControlKind::TextField, "ValueFieldA8", OnContent, 770, 335, 46, 22, "5", "", 0, Disabled, Invisible},
    {ControlKind::TextField, "IndexField1", OnContent, 195, 650, 20, 22, "", "", 0, true, Invisible},
    Timer("TimerB1", 1000),
};

// Gives every row of the batch list the same height.
class FixedRowHeight : public QStyledItemDelegate
{
public:
    // The parent owns the delegate through Qt's object tree; SetKindProperties passes the list
    // itself, so the delegate is freed along with that list.
    FixedRowHeight(int rowHeight, QObject *parent) : QStyledItemDelegate(parent), rowHeight(rowHeight) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Keeps the width that the base delegate computes for the item and replaces only the
        // height. With rowHeight 20, every row is 20 pixels high whatever its font or icon would
        // ask for.
        return {QStyledItemDelegate::sizeHint(option, index).width(), rowHeight};
    }

private:
    // The height in pixels given to every row; only the constructor sets it.
    int rowHeight;
};

} // namespace

// Creates the window on the first call and returns that same window on every later call; C++ runs
// the static's initialisation exactly once, even when first calls are concurrent.
Window1 &Window1::Instance()
{
    // Held through a pointer that is never deleted, so the parentless top-level window lives until
    // the program exits instead of being destroyed along with other statics.
    static Window1 *const window = new Window1;
    return *window;
}

Window1::Window1()
{
    // Must come first: it sets content, which every later step builds controls into or reaches
    // them through.
    Layout();
    // The update checker and toolbar are made here before the table records, so nothing in the
    // table can depend on them being absent.
    CreateControls();
    // Binding must follow creation, because each member is looked up among the controls that now
    // exist inside content.
    FindControls();
    // From here on, members are dereferenced directly, and a null one would crash. These steps are
    // therefore safe only after FindControls has bound every member.
    SetKindProperties();
    SetKeyboardFocus();
    // Handlers are connected only after every property is set. Filling the alignment menu or
    // resizing the list columns above therefore triggers none of them.
    AddHandlers();
    AddMenuHandlers();
    // The window is visible from its creation.
    show();
}

// Looks the button up anywhere in the window's object tree and clicks it at once. Its directly
// connected handlers have already run when this returns true.
bool Window1::Press(const QString &routine)
{
    // Find searches recursively, so a button nested in a page or a group box is found too. If two
    // buttons share a name, only one of them is pressed.
    auto *button = Find<QPushButton>(routine);
    if (button == nullptr)
        return false;
    // QAbstractButton::click does nothing for a disabled button. A true result therefore means
    // only that the button exists, not that its routine ran.
    button->click();
    return true;
}

void Window1::Layout()
{
    // The title stays empty until the opening sets it.
    setWindowTitle(QString());
    // CustomizeWindowHint replaces the default decorations with only the hints listed: title bar,
    // system menu, minimise and close. The window therefore shows no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setMenuBar(MenuBar1::Shared().CreateBarFor(this));
    // SetUpContent hands back the content area by reference. Its address is kept because every
    // later step places controls in, or finds them through, content.
    content = &SetUpContent(*this, MainWindowContentSize);
}

// The update check and the toolbar come first; the toolbar lies in the
// window's toolbar area, hidden until the opening, and no menu offers to
// hide it.
void Window1::CreateControls()
{
    // Parented to the window, so it is deleted with the window. The object name lets
    // Find<UpdateChecker>("UpdateCheck") reach it in the same way as a table control.
    UpdateCheck = new UpdateChecker(this);
    UpdateCheck->setObjectName(QStringLiteral("UpdateCheck"));
    Toolbar = new Toolbar1(this);
    // QMainWindow builds its toolbar context menu from each toolbar's toggle view action; with
    // this action invisible, that menu has no entry for this toolbar.
    Toolbar->toggleViewAction()->setVisible(false);
    addToolBar(Qt::TopToolBarArea, Toolbar);
    Toolbar->hide();

    // BuildControls walks Members in order. A record that names another record as its parent, such
    // as "GroupBoxA1" or "CanvasA1", relies on that parent record appearing earlier in the table.
    BuildControls(*content, Members);
}

// BIND(x) binds member x to the control of the same name inside content, so each member's name
// must match its record's name exactly. The macro is undefined right after FindControls and
// reaches no other code.
#define BIND(member) BIND_CONTROL(*content, member)

// Binds only the controls that code reaches through a member. Records without one, such as most
// captions, are still built, and Find can still reach them by name.
void Window1::FindControls()
{
    BIND(StaticText1);
    BIND(PrefButton1);
    BIND(TabPanel1);

    BIND(ListboxA1);
    BIND(CanvasA1);
    BIND(CanvasA2);
    BIND(CanvasA3);
    BIND(NameFieldA1);
    BIND(TextFieldA1);
    BIND(CheckBoxA1);
    BIND(SetButtonA1);
    BIND(CloseButtonA1);
    BIND(CanvasA4);
    BIND(CanvasA5);
    BIND(StaticTextA3);
    BIND(CheckBoxA2);

    BIND(GroupBoxA1);
    BIND(StaticTextA10);
    BIND(StaticTextX1);
    BIND(StaticTextX2);
    BIND(ValueFieldA1);
    BIND(ValueFieldA2);
    BIND(ValueFieldA3);
    BIND(ValueFieldA4);
    BIND(ValueFieldA5);
    BIND(ValueFieldA6);
    BIND(ValueFieldA7);
    BIND(ValueFieldA8);
    BIND(ValueFieldA9);
    BIND(ValueFieldA10);
    BIND(ValueFieldA11);
    BIND(ValueFieldA12);
    BIND(ValueFieldA13);
    BIND(CheckBoxA3);
    BIND(CheckBoxA4);
    BIND(CheckBoxAT1);
    BIND(CheckBoxAT2);
    BIND(CheckBoxAT3);
    BIND(CheckBoxAT4);
    BIND(CheckBoxAT5);
    BIND(PopupMenuA1);
    BIND(PopupMenuA2);
    BIND(PopupMenuA3);
    BIND(UpDownArrows1);
    BIND(UpDownArrows2);
    BIND(UpDownArrows3);
    BIND(UpDownArrows4);
    BIND(SaveButtonA1);
    BIND(ApplyButtonA1);
    BIND(ColorButtonA1);
    BIND(ColorButtonA2);
    BIND(ColorButtonA3);
    BIND(ColorFieldA1a);
    BIND(ColorFieldA1b);
    BIND(ColorFieldA1c);
    BIND(ColorFieldA1d);
    BIND(ColorFieldA1e);
    BIND(ColorFieldA1f);
    BIND(ColorFieldA2a);
    BIND(ColorFieldA2b);
    BIND(ColorFieldA2c);
    BIND(ColorFieldA2d);
    BIND(ColorFieldA2e);
    BIND(ColorFieldA2f);
    BIND(ColorFieldA3a);
    BIND(ColorFieldA3b);
    BIND(ColorFieldA3c);
    BIND(ColorFieldA3d);
    BIND(ColorFieldA3e);
    BIND(ColorFieldA3f);

    BIND(ListboxB1);
    BIND(CheckBoxB1);
    BIND(ShowButtonB1);
    BIND(RemoveButtonB1);
    BIND(ClearButtonB1);
    BIND(PopupMenuB1);
    BIND(TextFieldB0);
    BIND(GroupBox1);
    BIND(TextFieldB1);
    BIND(TextFieldB2);
    BIND(TextFieldB3);
    BIND(TextFieldB4);
    BIND(TextFieldB5);
    BIND(TextFieldB21);
    BIND(TextFieldB22);
    BIND(TextFieldB23);
    BIND(TextFieldB24);
    BIND(CanvasColorB11);
    BIND(CanvasColorB12);
    BIND(CanvasColorB11x);
    BIND(CanvasColorB12x);
    BIND(SaveBevelB1);

    BIND(UpdateButton1);
    BIND(TrackUpdateA1);
    BIND(MoviePlayerA1);
    BIND(AddressField1);
    BIND(TimeField1);
    BIND(DateField1);
    BIND(OpenFieldA1);
    BIND(OpenFieldA2);
    BIND(IndexField1);
    BIND(TimerA1);
    BIND(TimerA2);
    BIND(TimerB1);
    // Binds the five routine buttons by number, routine n to TrackButton[n - 1]; routine 3, for
    // example, gives the name "TrackButton3" and the slot TrackButton[2]. The loop runs up to the
    // array's size, so the table must hold a record for each number up to that size.
    for (int routine = 1; routine <= int(TrackButton.size()); ++routine)
        BindControl(*content, TrackButton[routine - 1], QStringLiteral("TrackButton%1").arg(routine).toLatin1());
}

#undef BIND

// Applies settings that a table record cannot express. Every line dereferences bound members, so
// this step runs only after FindControls.
void Window1::SetKindProperties()
{
    // The value fields hold numbers and centre them.
    for (QLineEdit *field : {ValueFieldA1, ValueFieldA2, ValueFieldA3, ValueFieldA4, ValueFieldA5, ValueFieldA6,
                             ValueFieldA13})
        field->setAlignment(Qt::AlignCenter);
    StaticText1->SetLook(false, Qt::black);
    // The "x" between width and height and the "," between left and top each sit centred in a
    // 20-pixel gap. For example, the width field ends at 410 + 46 = 456 and the height field
    // starts at 476.
    StaticTextX1->setAlignment(Qt::AlignCenter);
    StaticTextX2->setAlignment(Qt::AlignCenter);
    // These items are appended after the table's "- Choose one -" item. Index 0 is therefore the
    // prompt, and the alignment at position i in TextAlignments sits at combo index i + 1.
    for (const TextAlignment &alignment : TextAlignments())
        PopupMenuA1->addItem(QString::fromLatin1(alignment.name));

    // The caption lies over CanvasA5's background image, so it wraps inside its 265 by 40 box,
    // starting from the top left corner.
    StaticTextA3->setWordWrap(true);
    StaticTextA3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // QLabel draws its text in the WindowText role, so changing that one colour of the label's own
    // palette turns its text white.
    QPalette white = StaticTextA3->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    StaticTextA3->setPalette(white);

    // The preset list's last column fills the list's width, and the Fixed mode stops the user from
    // dragging column edges.
    ListboxA1->header()->setStretchLastSection(true);
    ListboxA1->header()->setSectionResizeMode(QHeaderView::Fixed);

    // The file path column takes whatever width the other five leave.
    QHeaderView &columns = *ListboxB1->header();
    // Turned off so that the Height column keeps its 70 pixels and the path column stretches
    // instead.
    columns.setStretchLastSection(false);
    // A minimum of zero lets sections be narrower than the header's default minimum, as the
    // 24-pixel first column may need.
    columns.setMinimumSectionSize(0);
    // Widths for the six titled columns of the ListboxB1 record: the blank first column, Movie,
    // File path, Duration, Width and Height. The 0 marks the stretched path column. With the list
    // 720 pixels wide, the path column gets about 720 - 24 - 140 - 90 - 70 - 70 = 326 pixels, less
    // the frame and any scroll bar.
    const int widths[] = {24, 140, 0, 90, 70, 70};
    // The count of 6 matches the column titles in the ListboxB1 record, so a title added there
    // also needs a width and a mode here.
    for (int column = 0; column < 6; ++column) {
        columns.setSectionResizeMode(column, column == 2 ? QHeaderView::Stretch : QHeaderView::Interactive);
        // The header sets a stretched section's width itself, so the 0 entry is skipped rather
        // than applied.
        if (widths[column] > 0)
            columns.resizeSection(column, widths[column]);
    }
    // With uniform heights, the view measures one row and assumes the same height for the rest.
    // That assumption holds because the delegate gives every row the same 20 pixels.
    ListboxB1->setUniformRowHeights(true);
    ListboxB1->setItemDelegate(new FixedRowHeight(20, ListboxB1));

    // The frame of the foreground swatch belongs to the page, not to the
    // summary box that holds the swatch; below the box the swatch stays seen.
    CanvasColorB11x->stackUnder(GroupBox1);
}

void Window1::SetKeyboardFocus()
{
    // Tab moves through the style editor's numeric fields from top to bottom: transparency, then
    // width, height, left and top, then text size.
    SetTabStops(*content, {"ValueFieldA1", "ValueFieldA3", "ValueFieldA4", "ValueFieldA5", "ValueFieldA6",
                           "ValueFieldA2"});
}

// Connects the window's own controls to their handlers; AddMenuHandlers connects the menu items
// separately, and it runs right after this.
void Window1::AddHandlers()
{
    // The toolbar reports the clicked item's name, and that name is passed on to Toolbar1_Action.
    connect(Toolbar, &Toolbar1::Action, this, &Window1::Toolbar1_Action);
    connect(StaticText1, &LinkLabel::MouseDown, this, &Window1::StaticText1_MouseDown);
    // The clicked signal's checked argument is dropped, since PrefButton1_Action takes no
    // parameters.
    connect(PrefButton1, &QPushButton::clicked, this, &Window1::PrefButton1_Action);
    // The tab panel's Change signal lets TabPanel1_Change react whenever the page switches between
    // "Create/Edit" and "Save/Export".
    connect(TabPanel1, &TabPanel::Change, this, &Window1::TabPanel1_Change);
}
