/*
 * Checks how Window1, the main window, looks and behaves from creation. Each control is looked up
 * by object name with Find and compared with a table of its class, place, tab page, caption, tool
 * tip, font size and flags. Places are measured in the coordinates of the window's content widget.
 * Pages are found by walking up a control's parents until one matches a page of the tab panel.
 * Further tests cover page switching, group-box enabling, popup rows, the batch list, pictures,
 * tab order, timers and window flags. initTestCase loads the built resources once, before any
 * window is created.
 */
#include "widgets/Canvas.h"
#include "tests/support/PopupRows.h"
#include "tests/support/BuiltResources.h"
#include "tests/support/Captions.h"
#include "widgets/TabPanel.h"
#include "mainwindow/Window1.h"
#include "platform/scripts/ScriptNumbers.h"
#include "tests/support/RecordingScriptRunner.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

const QRect ContentArea(0, 0, 760, 580);

QRect PlaceInContent(const Window1 &window, const QWidget &control)
{
    // Maps the control's top-left corner into content coordinates, so a control inside a group box
    // or tab page is compared by where it lies in the window. Buttons placed above the content, at
    // y -52, get negative coordinates.
    return {control.mapTo(window.Content(), QPoint(0, 0)), control.size()};
}

// The text a control shows: caption, initial text, chosen row or headings.
QString Caption(const QWidget &control)
{
    // The casts are tried in this order. A control that matches none of them gives an empty
    // caption.
    if (auto *label = qobject_cast<const QLabel *>(&control))
        return label->text();
    // QAbstractButton covers both push buttons and check boxes.
    if (auto *button = qobject_cast<const QAbstractButton *>(&control))
        return button->text();
    if (auto *field = qobject_cast<const QLineEdit *>(&control))
        return field->text();
    if (auto *box = qobject_cast<const QGroupBox *>(&control))
        return box->title();
    // A popup shows the text of its current row, which is empty when it has no rows.
    if (auto *popup = qobject_cast<const QComboBox *>(&control))
        return popup->currentText();
    // A list gives its column headings joined with |. The ListboxB1 row expects six headings this
    // way, the first a single blank.
    if (auto *list = qobject_cast<const QTreeWidget *>(&control)) {
        QStringList headings;
        for (int column = 0; column < list->columnCount(); ++column)
            headings.append(list->headerItem()->text(column));
        return headings.join(QLatin1Char('|'));
    }
    return {};
}

// 0 for the window itself, else the tab page that holds the control.
int PageOf(const Window1 &window, const QWidget &control)
{
    // Only pages 1 and 2 are tried, so a control on neither gives 0. The walk starts at the
    // control itself, so a page matches as its own page.
    auto *panel = window.Find<TabPanel>(QStringLiteral("TabPanel1"));
    for (const QWidget *widget = &control; widget != nullptr; widget = widget->parentWidget()) {
        for (int page = 1; page <= 2; ++page) {
            if (widget == panel->Page(page))
                return page;
        }
    }
    return 0;
}

} // namespace

class TestWindow1 : public QObject
{
    Q_OBJECT

private slots:
    // Loads the built resources once, before any window in this class is created.
    void initTestCase() { UseBuiltResources(); }

    void hiddenFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("help");
        QTest::addColumn<bool>("enabled");
        // The default arguments cover the usual case: no tool tip and enabled. Only the open and
        // value fields pass a tool tip or false.
        auto row = [](const char *name, QRect place, const char *text, const char *help = "", bool enabled = true) {
            QTest::newRow(name) << QString(name) << place << QString(text) << QString(help) << enabled;
        };
        row("DateField1", {288, 650, 80, 22}, "");
        row("TimeField1", {378, 650, 80, 22}, "");
        row("AddressField1", {468, 650, 80, 22}, "");
        row("IndexField1", {195, 650, 20, 22}, "");
        row("OpenFieldA1", {220, 650, 20, 22}, "", "Checking to see if Preview is open");
        row("OpenFieldA2", {245, 650, 20, 22}, "", "Checking to see if QuickTime has opened Preview");
        row("ValueFieldA7", {770, 410, 46, 22}, "2", "", false);
        row("ValueFieldA8", {770, 335, 46, 22}, "5", "", false);
        row("ValueFieldA12", {770, 385, 46, 22}, "Helvetica", "", false);
        // The d to f fields of rows A2 and A3 match what ScreenComponent gives for their a to c
        // fields: 13107 gives 114, and 65535 gives 255.
        row("ColorFieldA1a", {770, 260, 60, 22}, "65535");
        row("ColorFieldA1b", {835, 260, 60, 22}, "65535");
        row("ColorFieldA1c", {900, 260, 60, 22}, "0");
        row("ColorFieldA2a", {770, 285, 60, 22}, "0");
        row("ColorFieldA2b", {835, 285, 60, 22}, "0");
        row("ColorFieldA2c", {900, 285, 60, 22}, "65535");
        row("ColorFieldA2d", {965, 285, 60, 22}, "0");
        row("ColorFieldA2e", {1030, 285, 60, 22}, "0");
        row("ColorFieldA2f", {1095, 285, 60, 22}, "255");
        row("ColorFieldA3a", {770, 310, 60, 22}, "13107");
        row("ColorFieldA3b", {835, 310, 60, 22}, "13107");
        row("ColorFieldA3c", {900, 310, 60, 22}, "13107");
        row("ColorFieldA3d", {965, 310, 60, 22}, "114");
        row("ColorFieldA3e", {1030, 310, 60, 22}, "114");
        row("ColorFieldA3f", {1095, 310, 60, 22}, "114");
        // Inside the "Settings" box, never shown.
        row("ValueFieldA9", {585, 285, 46, 22}, "0", "", false);
        row("ValueFieldA10", {651, 285, 46, 22}, "0", "", false);
        // The tool tip gives the 0 to 255 range of the transparency value, even though the field
        // is hidden and disabled.
        row("ValueFieldA11", {585, 260, 35, 22}, "0", "0 (transparency) to 255 (opaque)", false);
    }

    // A fresh window holds every starting value of its hidden fields, where
    // no user can see or reach them.
    void hiddenFields()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        QFETCH(QString, text);
        QFETCH(QString, help);
        QFETCH(bool, enabled);
        Window1 window;
        // Find looks a child up by object name and type. A null result fails the QVERIFY before
        // the field is used.
        auto *field = window.Find<QLineEdit>(name);
        QVERIFY(field != nullptr);
        QCOMPARE(field->text(), text);
        // Many of these places lie outside the 760 by 580 content, at y 650 or x 770 and beyond,
        // on top of the field being hidden.
        QCOMPARE(PlaceInContent(window, *field), place);
        QCOMPARE(field->toolTip(), help);
        QCOMPARE(field->isEnabled(), enabled);
        // isHidden checks the field's own flag. isVisible also needs every parent to be shown, so
        // the two checks together prove the field cannot be seen.
        QVERIFY(field->isHidden());
        QVERIFY(!field->isVisible());
    }

    // Text fields have no character limit: a long watermark text is kept whole.
    void textFieldsKeepLongTexts()
    {
        Window1 window;
        auto *text = window.Find<QLineEdit>(QStringLiteral("TextFieldA1"));
        // 40000 characters is more than QLineEdit's default maxLength of 32767, so the text
        // survives only if the field's limit is set higher.
        const QString longText(40000, QLatin1Char('x'));
        text->setText(longText);
        QCOMPARE(text->text(), longText);
    }

    void startingProperties()
    {
        Window1 window;
        QCOMPARE(window.NthTrack, 0);
    }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("help");
        QTest::addColumn<int>("textSize"); // 0: not checked
        QTest::addColumn<bool>("enabled"); // as the user sees it
        QTest::addColumn<bool>("shown");   // the control's own flag
        // Each row names the control and lists all nine values for it.
        auto row = [](const char *name, const char *kind, QRect place, int page, const char *caption,
                      const char *help, int textSize, bool enabled, bool shown) {
            QTest::newRow(name) << QString(name) << QString(kind) << place << page << QString(caption)
                                << QString(help) << textSize << enabled << shown;
        };
        // The window's own controls
        row("StaticText1", "LinkLabel", {5, 558, 140, 20}, 0, "Pellidor", "Click to go to developer's website", 11, true, true);
        row("TabPanel1", "TabPanel", {10, 5, 740, 550}, 0, "", "", 12, true, true);
        // A negative y puts these buttons above the content. PrefButton1 and UpdateButton1 are
        // also hidden, while TrackUpdateA1 is shown but still outside the content.
        row("PrefButton1", "QPushButton", {5, -52, 76, 20}, 0, "Preferences", "", 0, true, false);
        row("UpdateButton1", "QPushButton", {93, -52, 76, 20}, 0, "Update", "Updating watermark list", 0, true, false);
        row("TrackUpdateA1", "QPushButton", {181, -52, 80, 20}, 0, "TUpdate",
            "Counting the number of tracks and see which track is what", 0, true, true);
        // y 738 lies below the 580-pixel-high content, so this button is out of sight even though
        // it is not hidden.
        row("TrackButton5", "QPushButton", {6, 738, 60, 20}, 0, "Track5", "", 0, true, true);
        row("MoviePlayerA1", "QWidget", {770, 40, 100, 100}, 0, "", "", 0, true, true);
        // "Create/Edit", outside the group box
        row("ListboxA1", "QTreeWidget", {20, 40, 180, 455}, 1, "Watermarks", "", 12, true, true);
        row("CanvasA1", "Canvas", {20, 494, 180, 24}, 1, "", "", 0, true, true);
        row("CanvasA2", "Canvas", {21, 495, 32, 22}, 1, "", "Click to create a new preset", 0, true, true);
        row("CanvasA3", "Canvas", {52, 495, 32, 22}, 1, "", "Click to delete the selected preset", 0, true, true);
        // The Set and Close buttons start disabled, like the name and text fields and both check
        // boxes on this page.
        row("SetButtonA1", "QPushButton", {20, 525, 76, 20}, 1, "Set",
            "Click to add the selected watermark track to the preview movie", 12, false, true);
        row("CloseButtonA1", "QPushButton", {124, 525, 76, 20}, 1, "Close", "Click to close Preview", 12, false, true);
        row("StaticTextA1", "QLabel", {220, 40, 65, 22}, 1, "Name:", "", 12, true, true);
        row("NameFieldA1", "QLineEdit", {285, 40, 180, 22}, 1, "", "", 12, false, true);
        row("CheckBoxA1", "QCheckBox", {475, 40, 80, 22}, 1, "Edit", "Click to edit the selected watermark profile", 11, false, true);
        row("StaticTextA2", "QLabel", {220, 70, 65, 22}, 1, "Text:", "", 12, true, true);
        row("TextFieldA1", "QLineEdit", {285, 70, 295, 22}, 1, "", "", 12, false, true);
        row("CanvasA5", "Canvas", {285, 100, 295, 60}, 1, "", "", 0, true, true);
        row("StaticTextA3", "QLabel", {300, 115, 265, 40}, 1, "No preview movie selected", "", 12, true, true);
        row("CanvasA4", "Canvas", {610, 40, 100, 100}, 1, "",
            "Drag and drop a sample movie file (3GP, 3GP2, DV, M4V, MOV, MP4) as Preview", 0, true, true);
        row("CheckBoxA2", "QCheckBox", {610, 142, 100, 22}, 1, "Set last", "Click to set the last movie as Preview", 11, false, true);
        // The box is disabled, so every control in it reports disabled in the rows that follow.
        row("GroupBoxA1", "QGroupBox", {220, 180, 520, 365}, 1, "Settings", "", 12, false, true);
        // Inside "Settings", disabled with the box
        row("StaticTextA10", "QLabel", {250, 210, 140, 22}, 1, "Track transparency: ", "", 11, false, true);
        row("ValueFieldA1", "QLineEdit", {410, 210, 46, 22}, 1, "0", "", 12, false, true);
        row("UpDownArrows1", "UpDownArrows", {460, 209, 13, 23}, 1, "", "", 0, false, true);
        row("CheckBoxA3", "QCheckBox", {565, 210, 120, 22}, 1, "Keyed", "", 11, false, true);
        row("StaticTextA12", "QLabel", {250, 235, 140, 22}, 1, "Text foreground color: ", "", 11, false, true);
        row("ColorButtonA2", "QPushButton", {410, 235, 46, 22}, 1, "", "", 0, false, true);
        row("CheckBoxA4", "QCheckBox", {565, 235, 120, 22}, 1, "Text shadow", "", 11, false, true);
        row("StaticTextA13", "QLabel", {250, 260, 140, 22}, 1, "Text background color: ", "", 11, false, true);
        row("ColorButtonA3", "QPushButton", {410, 260, 46, 22}, 1, "", "", 0, false, true);
        row("StaticTextA15", "QLabel", {250, 285, 140, 22}, 1, "Track dimensions: ", "", 11, false, true);
        row("ValueFieldA3", "QLineEdit", {410, 285, 46, 22}, 1, "480", "", 12, false, true);
        row("StaticTextX1", "QLabel", {456, 285, 20, 22}, 1, "x", "", 12, false, true);
        row("ValueFieldA4", "QLineEdit", {476, 285, 46, 22}, 1, "60", "", 12, false, true);
        row("StaticTextA16", "QLabel", {250, 310, 140, 22}, 1, "Track position: ", "", 11, false, true);
        row("ValueFieldA5", "QLineEdit", {410, 310, 46, 22}, 1, "0", "", 12, false, true);
        row("StaticTextX2", "QLabel", {456, 310, 20, 22}, 1, ",", "", 12, false, true);
        row("ValueFieldA6", "QLineEdit", {476, 310, 46, 22}, 1, "0", "", 12, false, true);
        row("StaticTextA18", "QLabel", {250, 335, 140, 22}, 1, "Transparency mode: ", "", 11, false, true);
        row("PopupMenuA2", "QComboBox", {410, 336, 220, 20}, 1, "- Choose one -", "", 12, false, true);
        row("StaticTextA151", "QLabel", {250, 360, 140, 22}, 1, "Text size: ", "", 11, false, true);
        row("ValueFieldA2", "QLineEdit", {410, 360, 46, 22}, 1, "12", "", 12, false, true);
        row("UpDownArrows4", "UpDownArrows", {460, 359, 13, 23}, 1, "", "", 0, false, true);
        row("StaticTextA19", "QLabel", {250, 385, 140, 22}, 1, "Text font: ", "", 11, false, true);
        row("PopupMenuA3", "QComboBox", {410, 386, 220, 20}, 1, "", "", 12, false, true);
        row("StaticTextA17", "QLabel", {250, 410, 140, 22}, 1, "Text alignment: ", "", 11, false, true);
        row("PopupMenuA1", "QComboBox", {410, 411, 220, 20}, 1, "- Choose one -", "", 12, false, true);
        row("CheckBoxAT1", "QCheckBox", {410, 440, 85, 20}, 1, "Flip H", "", 12, false, true);
        row("CheckBoxAT2", "QCheckBox", {505, 440, 85, 20}, 1, "Flip V", "", 12, false, true);
        row("CheckBoxAT5", "QCheckBox", {600, 440, 110, 20}, 1, "Rotate Angle", "", 12, false, true);
        row("CheckBoxAT3", "QCheckBox", {410, 465, 85, 20}, 1, "Rotate L", "", 12, false, true);
        row("CheckBoxAT4", "QCheckBox", {505, 465, 85, 20}, 1, "Rotate R", "", 12, false, true);
        // This field and its arrows are disabled through the box and also hidden by their own
        // flag.
        row("ValueFieldA13", "QLineEdit", {600, 465, 40, 22}, 1, "0", "", 12, false, false);
        row("UpDownArrows3", "UpDownArrows", {644, 465, 13, 23}, 1, "", "", 0, false, false);
        row("ApplyButtonA1", "QPushButton", {402, 505, 72, 20}, 1, "Apply", "", 12, false, true);
        row("SaveButtonA1", "QPushButton", {502, 505, 72, 20}, 1, "Save", "", 12, false, true);
        // "Save/Export", outside the summary box
        row("ListboxB1", "QTreeWidget", {20, 45, 720, 240}, 2, " | Movie|File path|Duration|Width|Height", "", 12, true, true);
        row("CheckBoxB1", "QCheckBox", {20, 292, 160, 20}, 2, "Select/Deselect all", "", 12, true, true);
        row("ShowButtonB1", "QPushButton", {200, 292, 76, 20}, 2, "Show", "Click to show the selected file", 12, false, true);
        row("RemoveButtonB1", "QPushButton", {290, 292, 76, 20}, 2, "Remove", "Click to remove the selected file", 12, false, true);
        row("ClearButtonB1", "QPushButton", {380, 292, 76, 20}, 2, "Clear", "Click to clear the list", 12, false, true);
        // The popup is enabled but has no rows, so its caption is empty.
        row("PopupMenuB1", "QComboBox", {20, 335, 200, 20}, 2, "", "", 12, true, true);
        row("TextFieldB0", "QLineEdit", {235, 333, 505, 22}, 2, "", "", 12, false, true);
        row("GroupBox1", "QGroupBox", {20, 365, 720, 142}, 2, "", "", 12, true, true);
        row("CanvasColorB11x", "Canvas", {390, 375, 50, 22}, 2, "", "", 0, true, true);
        row("SaveBevelB1", "QPushButton", {342, 520, 76, 22}, 2, "", "Click to batch-save watermarked movies", 0, false, true);
        // The summary box: labels enabled, values dimmed
        row("StaticTextB1", "QLabel", {40, 375, 100, 22}, 2, "Keyed: ", "", 12, true, true);
        row("StaticTextB2", "QLabel", {40, 400, 100, 22}, 2, "Text shadow: ", "", 12, true, true);
        row("StaticTextB3", "QLabel", {40, 425, 100, 22}, 2, "Horizontal flip: ", "", 12, true, true);
        row("StaticTextB4", "QLabel", {40, 450, 100, 22}, 2, "Vertical flip: ", "", 12, true, true);
        row("StaticTextB5", "QLabel", {40, 475, 100, 22}, 2, "Rotation: ", "", 12, true, true);
        row("StaticTextB11", "QLabel", {235, 375, 150, 22}, 2, "Text foreground color: ", "", 12, true, true);
        row("StaticTextB12", "QLabel", {235, 400, 150, 22}, 2, "Text background color: ", "", 12, true, true);
        row("StaticTextB21", "QLabel", {475, 375, 120, 22}, 2, "Track dimensions: ", "", 12, true, true);
        row("StaticTextB22", "QLabel", {475, 400, 120, 22}, 2, "Track position: ", "", 12, true, true);
        row("StaticTextB23", "QLabel", {475, 425, 120, 22}, 2, "Text size: ", "", 12, true, true);
        row("StaticTextB24", "QLabel", {475, 450, 120, 22}, 2, "Text alignment: ", "", 12, true, true);
        row("TextFieldB1", "QLabel", {150, 375, 50, 22}, 2, "", "", 12, false, true);
        row("TextFieldB2", "QLabel", {150, 400, 50, 22}, 2, "", "", 12, false, true);
        row("TextFieldB3", "QLabel", {150, 425, 50, 22}, 2, "", "", 12, false, true);
        row("TextFieldB4", "QLabel", {150, 450, 50, 22}, 2, "", "", 12, false, true);
        row("TextFieldB5", "QLabel", {150, 475, 120, 22}, 2, "", "", 12, false, true);
        row("TextFieldB21", "QLabel", {600, 375, 100, 22}, 2, "", "", 12, false, true);
        row("TextFieldB22", "QLabel", {600, 400, 100, 22}, 2, "", "", 12, false, true);
        row("TextFieldB23", "QLabel", {600, 425, 50, 22}, 2, "", "", 12, false, true);
        row("TextFieldB24", "QLabel", {600, 450, 50, 22}, 2, "", "", 12, false, true);
        // Each colour well sits one pixel inside its frame and is two pixels smaller: 391,376 at
        // 48 by 20 inside 390,375 at 50 by 22.
        row("CanvasColorB11", "Canvas", {391, 376, 48, 20}, 2, "", "", 0, true, true);
        row("CanvasColorB12x", "Canvas", {390, 400, 50, 22}, 2, "", "", 0, true, true);
        row("CanvasColorB12", "Canvas", {391, 401, 48, 20}, 2, "", "", 0, true, true);
    }

    void captionsFitTheirControls()
    {
        Window1 window;
        // Joining the returned names into one string makes a failure print all of them at once. A
        // pass shows an empty string.
        QCOMPARE(CutOffCaptions(window).join(", "), QString());
    }

    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QRect, place);
        QFETCH(int, page);
        QFETCH(QString, caption);
        QFETCH(QString, help);
        QFETCH(int, textSize);
        QFETCH(bool, enabled);
        QFETCH(bool, shown);
        Window1 window;
        auto *control = window.Find<QWidget>(name);
        QVERIFY(control != nullptr);
        // The exact class name is compared, so a subclass of the expected kind fails.
        QCOMPARE(QString(control->metaObject()->className()), kind);
        QCOMPARE(PlaceInContent(window, *control), place);
        QCOMPARE(PageOf(window, *control), page);
        QCOMPARE(Caption(*control), caption);
        QCOMPARE(control->toolTip(), help);
        // A textSize of 0 skips the font check for controls whose font is not part of the table.
        if (textSize > 0)
            QCOMPARE(control->font().pixelSize(), textSize);
        // isEnabled is also false when a parent is disabled, so controls inside the disabled
        // Settings box read false.
        QCOMPARE(control->isEnabled(), enabled);
        // isHidden reads only the control's own flag, so a control on the page not currently shown
        // still counts as shown.
        QCOMPARE(!control->isHidden(), shown);
    }

    // Parents come before what they hold: the "+" and "-" buttons lie on the
    // strip, the style editor in its box, the summary values in theirs.
    void containers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("container");
        QTest::newRow("CanvasA2") << "CanvasA2" << "CanvasA1";
        QTest::newRow("CanvasA3") << "CanvasA3" << "CanvasA1";
        QTest::newRow("StaticTextA3") << "StaticTextA3" << "CanvasA5";
        QTest::newRow("ValueFieldA9") << "ValueFieldA9" << "GroupBoxA1";
        QTest::newRow("SaveButtonA1") << "SaveButtonA1" << "GroupBoxA1";
        QTest::newRow("CanvasColorB12x") << "CanvasColorB12x" << "GroupBox1";
        QTest::newRow("TextFieldB24") << "TextFieldB24" << "GroupBox1";
    }

    void containers()
    {
        QFETCH(QString, name);
        QFETCH(QString, container);
        Window1 window;
        // Only the direct parent is checked, so a control nested one level deeper would fail.
        QCOMPARE(window.Find<QWidget>(name)->parentWidget()->objectName(), container);
    }

    void pagesShowTheirControls()
    {
        Window1 window;
        // The window must be exposed before isVisible and visibleRegion give real answers.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *panel = window.Find<TabPanel>(QStringLiteral("TabPanel1"));
        auto *tabs = panel->findChild<QTabBar *>();
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Create/Edit"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Save/Export"));
        auto visible = [&](const char *name) { return window.Find<QWidget>(QString::fromLatin1(name))->isVisible(); };

        // Value counts pages from 0, while Page in PageOf counts from 1.
        QCOMPARE(panel->Value(), 0);
        QVERIFY(visible("ListboxA1") && visible("ApplyButtonA1") && visible("StaticText1"));
        QVERIFY(!visible("ListboxB1") && !visible("TextFieldB21"));
        // Inside the visible page, the page's controls lie inside its panel.
        QVERIFY(!window.Find<QWidget>(QStringLiteral("ListboxA1"))->visibleRegion().isEmpty());

        QSignalSpy change(panel, &TabPanel::Change);
        panel->SetValue(1);
        // Switching pages once emits Change once.
        QCOMPARE(change.size(), 1);
        QVERIFY(!visible("ListboxA1") && !visible("ApplyButtonA1"));
        // StaticText1 belongs to the window, so it stays visible on either page.
        QVERIFY(visible("ListboxB1") && visible("TextFieldB21") && visible("StaticText1"));
        // An invisible control stays invisible when its page comes back.
        panel->SetValue(0);
        // ValueFieldA13 is hidden by its own flag, so returning to the first page does not show
        // it.
        QVERIFY(!visible("ValueFieldA13"));
    }

    void groupBoxGovernsItsControls()
    {
        Window1 window;
        auto *box = window.Find<QGroupBox>(QStringLiteral("GroupBoxA1"));
        auto *transparency = window.Find<QWidget>(QStringLiteral("ValueFieldA1"));
        auto *mode = window.Find<QWidget>(QStringLiteral("PopupMenuA2"));
        auto *label = window.Find<QWidget>(QStringLiteral("StaticTextA10"));
        // The label greys out with its field and the rest of the group.
        QVERIFY(!transparency->isEnabled());
        QVERIFY(!label->isEnabled());

        mode->setEnabled(false);
        // Enabling the box enables every child that is not disabled by its own flag, the label
        // included.
        box->setEnabled(true);
        QVERIFY(transparency->isEnabled() && label->isEnabled());
        QVERIFY(!mode->isEnabled()); // its own flag holds
        // Disabling the box again greys out the field and the label together.
        box->setEnabled(false);
        QVERIFY(!transparency->isEnabled());
        QVERIFY(!label->isEnabled());
    }

    void popupMenuRows()
    {
        Window1 window;
        auto *mode = window.Find<QComboBox>(QStringLiteral("PopupMenuA2"));
        // Rows come back in order, and the placeholder row is current at start.
        QCOMPARE(Rows(*mode), (QStringList{"- Choose one -", "Dither copy", "No dither copy", "Blend", "Transparent",
                                           "Straight alpha", "Premultiplied white alpha", "Premultiplied black alpha",
                                           "Straight alpha blend", "Composition"}));
        QCOMPARE(mode->currentIndex(), 0);
        auto *alignment = window.Find<QComboBox>(QStringLiteral("PopupMenuA1"));
        QCOMPARE(Rows(*alignment), (QStringList{"- Choose one -", "Left", "Center", "Right"}));
        QCOMPARE(alignment->currentIndex(), 0);
        auto *chooser = window.Find<QComboBox>(QStringLiteral("PopupMenuB1"));
        QCOMPARE(chooser->count(), 0);
        // An empty QComboBox reports -1 as its current index.
        QCOMPARE(chooser->currentIndex(), -1);
        // The font menu has no rows in the layout; the presets fill it.
        QCOMPARE(window.Find<QComboBox>(QStringLiteral("PopupMenuA3"))->count(), 0);
    }

    void batchListColumns()
    {
        Window1 window;
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *list = window.Find<QTreeWidget>(QStringLiteral("ListboxB1"));
        // The list's page is shown, so the list is visible when its column widths are read.
        window.Find<TabPanel>(QStringLiteral("TabPanel1"))->SetValue(1);
        QHeaderView *header = list->header();
        QCOMPARE(header->sectionSize(0), 24);
        QCOMPARE(header->sectionSize(1), 140);
        QCOMPARE(header->sectionSize(3), 90);
        QCOMPARE(header->sectionSize(4), 70);
        QCOMPARE(header->sectionSize(5), 70);
        // The path column fills what the other five leave.
        QCOMPARE(header->sectionSize(2), list->viewport()->width() - 394);
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
        list->addTopLevelItem(new QTreeWidgetItem({"", "Movie"}));
        // Each row is 20 pixels high.
        QCOMPARE(list->visualItemRect(list->topLevelItem(0)).height(), 20);
        QCOMPARE(list->topLevelItemCount(), 1);
    }

    void pictures()
    {
        Window1 window;
        // Each backdrop matches its canvas: 180 by 24 for the strip, 32 by 22 for CanvasA2.
        QCOMPARE(window.Find<Canvas>(QStringLiteral("CanvasA1"))->Backdrop().size(), QSize(180, 24));
        QCOMPARE(window.Find<Canvas>(QStringLiteral("CanvasA2"))->Backdrop().size(), QSize(32, 22));
        // Only the batch-save button carries an icon. ColorButtonA2 has none, and CanvasColorB11
        // has no backdrop.
        QVERIFY(!window.Find<QPushButton>(QStringLiteral("SaveBevelB1"))->icon().isNull());
        QVERIFY(window.Find<QPushButton>(QStringLiteral("ColorButtonA2"))->icon().isNull());
        QVERIFY(window.Find<Canvas>(QStringLiteral("CanvasColorB11"))->Backdrop().isNull());

        // The drop well's mask hides its corners and shows its middle.
        const QImage well = window.Find<Canvas>(QStringLiteral("CanvasA4"))->Backdrop().toImage();
        QCOMPARE(well.size(), QSize(100, 100));
        // Alpha 0 at the corner and 255 at the centre show the mask was applied to the image
        // itself.
        QCOMPARE(qAlpha(well.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(well.pixel(50, 50)), 255);
    }

    // Tab moves through the six value fields and nothing else takes it.
    void tabOrder()
    {
        Window1 window;
        const QStringList order{"ValueFieldA1", "ValueFieldA3", "ValueFieldA4", "ValueFieldA5", "ValueFieldA6", "ValueFieldA2"};
        // Walks the focus chain past widgets without Tab focus and returns the widget Tab moves to
        // next.
        auto nextTabStop = [](QWidget *widget) {
            do
                widget = widget->nextInFocusChain();
            while (!(widget->focusPolicy() & Qt::TabFocus));
            return widget;
        };
        // Checks each pair of neighbours, so the chain must run A1, A3, A4, A5, A6, A2.
        for (int index = 0; index + 1 < order.size(); ++index)
            QCOMPARE(nextTabStop(window.Find<QWidget>(order[index]))->objectName(), order[index + 1]);
        // Every child of the content that takes Tab focus must be one of the six value fields.
        const QList<QWidget *> everything = window.Content()->findChildren<QWidget *>();
        for (QWidget *control : everything) {
            if (control->focusPolicy() & Qt::TabFocus)
                QVERIFY2(order.contains(control->objectName()), qPrintable(control->objectName()));
        }
    }

    void timersRunFromCreation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("period");
        QTest::newRow("TimerA1") << "TimerA1" << 500;
        QTest::newRow("TimerA2") << "TimerA2" << 1000;
        QTest::newRow("TimerB1") << "TimerB1" << 1000;
    }

    void timersRunFromCreation()
    {
        QFETCH(QString, name);
        QFETCH(int, period);
        Window1 window;
        auto *timer = window.Find<QTimer>(name);
        QVERIFY(timer != nullptr);
        // Each timer is already active once the window exists, and it repeats rather than firing
        // once.
        QVERIFY(timer->isActive());
        QVERIFY(!timer->isSingleShot());
        QCOMPARE(timer->interval(), period);
    }

    void windowProperties()
    {
        Window1 window;
        // The window shows itself when it is constructed; the test never calls show.
        QVERIFY(window.isVisible());
        QCOMPARE(window.windowTitle(), QString());
        QCOMPARE(window.Content()->size(), QSize(760, 580));
        // Equal minimum and maximum sizes fix the window's size.
        QCOMPARE(window.minimumSize(), window.maximumSize()); // not resizable
        const Qt::WindowFlags flags = window.windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        // UpdateCheck is found as a plain QObject child by its name.
        QVERIFY(window.Find<QObject>(QStringLiteral("UpdateCheck")) != nullptr);
    }

    void oneSharedInstance()
    {
        Window1 &first = Window1::Instance();
        // Instance returns the same window on every call, and that window is already shown.
        QCOMPARE(&Window1::Instance(), &first);
        QVERIFY(first.isVisible());
    }

    // Invisible and off-window routine buttons run when pressed by name.
    void pressRunsRoutinesAtOnce()
    {
        RecordingScriptRunner runner;
        Window1 window;
        QSignalSpy update(window.Find<QPushButton>(QStringLiteral("TrackButton1")), &QPushButton::clicked);
        // Press finds a button by name and clicks it, which fires clicked even though TrackButton1
        // is not on screen. It returns false when no button has the name.
        QVERIFY(window.Press(QStringLiteral("TrackButton1")));
        QCOMPARE(update.size(), 1);
        QVERIFY(!window.Press(QStringLiteral("NoSuchButton")));
    }
};

QTEST_MAIN(TestWindow1)
#include "tst_Window1.moc"
