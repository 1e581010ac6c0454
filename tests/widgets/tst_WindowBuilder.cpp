/*
 * Tests that the control table builder puts each record's control where the record says, with its
 * own text, help, text size and flags. Each test builds its own BuiltWindow from the Members table
 * and finds controls by their record names, which become object names. Placement is checked in
 * content coordinates, so a control nested in a tab page or group box must still land on its
 * record's numbers.
 */
#include "platform/desktop/WindowPosition.h"
#include "widgets/TabPanel.h"
#include "widgets/WindowBuilder.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Each record names the parent it lies in: the content, a tab page, or another record by name, as
// Label1 and Field1 do with Box1. Tab characters split text into tab page titles, popup items and
// list columns. Hidden1 starts left of the content, at -40, and is invisible.
const ControlRecord Members[] = {
    {ControlKind::TabPanel, "Tabs1", OnContent, 10, 5, 300, 200, "One\tTwo", "", 13},
    {ControlKind::GroupBox, "Box1", OnPage1, 20, 40, 200, 120, "Box", "", 12},
    {ControlKind::Label, "Label1", "Box1", 30, 60, 90, 22, "Name:", "Help 1", 11},
    {ControlKind::TextField, "Field1", "Box1", 125, 60, 80, 21, "first"},
    {ControlKind::TextField, "Field2", OnPage2, 30, 70, 81, 23, "second", "", 14, Disabled},
    {ControlKind::PopupMenu, "Popup1", OnPage1, 30, 170, 120, 20, "- Choose one -\tA\tB", "", 12},
    {ControlKind::ListBox, "List1", OnContent, 320, 5, 150, 100, "Col A\tCol B"},
    {ControlKind::PushButton, "Button1", OnContent, 320, 120, 76, 20, "Go", "", 12, true, Invisible},
    {ControlKind::TextField, "Hidden1", OnContent, -40, 230, 30, 22, "7", "", 0, true, Invisible},
    Timer("Timer1", 250),
};

class BuiltWindow : public QMainWindow
{
public:
    BuiltWindow()
    {
        // The content must exist before BuildControls fills it; the first test checks it stays 480
        // by 240.
        content = &SetUpContent(*this, {480, 240});
        BuildControls(*content, Members);
        // Only Field2 and Field1 become tab stops, in this order; the focus test checks that
        // Field2 leads to Field1.
        SetTabStops(*content, {"Field2", "Field1"});
    }
    template <class Control>
    Control *Find(const char *name) const { return findChild<Control *>(QString::fromLatin1(name)); }
    QWidget *content = nullptr;
};

} // namespace

class TestWindowBuilder : public QObject
{
    Q_OBJECT

private slots:
    // Every member lies where its record puts it in content coordinates,
    // whatever its parent, with its own text, help, size and flags.
    void membersFollowTheirRecords()
    {
        BuiltWindow window;
        for (const ControlRecord &member : Members) {
            // Timers are not widgets and have no place or font, so only Timer1's tick is checked,
            // after the loop.
            if (member.kind == ControlKind::Timer)
                continue;
            auto *control = window.Find<QWidget>(member.name);
            QVERIFY2(control, member.name);
            // Mapping the control's origin into content coordinates makes the check hold for
            // nested parents: Label1, inside Box1 on the first tab page, must still read 30,60.
            QCOMPARE(QRect(control->mapTo(window.content, QPoint()), control->size()),
                     QRect(member.left, member.top, member.width, member.height));
            QCOMPARE(control->toolTip(), QString::fromUtf8(member.help));
            QCOMPARE(control->isHidden(), !member.visible);
            QCOMPARE(control->testAttribute(Qt::WA_ForceDisabled), !member.enabled);
            // Zero means no text size of its own, so Hidden1's font is not checked here.
            if (member.textSize > 0)
                QCOMPARE(control->font().pixelSize(), member.textSize);
        }
        auto *tabs = window.Find<TabPanel>("Tabs1");
        QCOMPARE(window.Find<QWidget>("Box1")->parentWidget(), tabs->Page(1));
        QCOMPARE(window.Find<QWidget>("Field2")->parentWidget(), tabs->Page(2));
        QCOMPARE(window.Find<QLineEdit>("Field1")->text(), "first");
        QCOMPARE(window.Find<QLabel>("Label1")->text(), "Name:");
        // Three tab-separated items, so the last one, at index 2, is B.
        QCOMPARE(window.Find<QComboBox>("Popup1")->count(), 3);
        QCOMPARE(window.Find<QComboBox>("Popup1")->itemText(2), "B");
        QCOMPARE(window.Find<QTreeWidget>("List1")->headerItem()->text(1), "Col B");
        QVERIFY(!window.Find<QPushButton>("Button1")->autoDefault());
        auto *timer = window.findChild<QTimer *>("Timer1");
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), 250);
        QCOMPARE(window.content->size(), QSize(480, 240));
    }

    // A member without a size of its own has the toolkit's default size, not
    // the size of the box it lies in.
    void noSizeMeansTheDefaultNotTheParents()
    {
        BuiltWindow window;
        const QFont standard = QApplication::font(window.Find<QLineEdit>("Field1"));
        const QFont field = window.Find<QLineEdit>("Field1")->font();
        // 12 is the text size of Box1, Field1's parent; the field must not take it on.
        QVERIFY(field.pixelSize() != 12);
        QCOMPARE(field.pointSizeF(), standard.pointSizeF());
    }

    void onlyTheNamedFieldsAreTabStops()
    {
        BuiltWindow window;
        QCOMPARE(window.Find<QLineEdit>("Field2")->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(window.Find<QLineEdit>("Field2")->nextInFocusChain(), window.Find<QWidget>("Field1"));
        // Hidden1 and List1 take focus by click but are no tab stops; the button and the popup
        // take none at all.
        QCOMPARE(window.Find<QLineEdit>("Hidden1")->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(window.Find<QTreeWidget>("List1")->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(window.Find<QPushButton>("Button1")->focusPolicy(), Qt::NoFocus);
        QCOMPARE(window.Find<QComboBox>("Popup1")->focusPolicy(), Qt::NoFocus);
    }

    // 56 pixels above the owner and centred on it; an odd half pixel is dropped.
    void placedAboveItsOwner()
    {
        QWidget owner;
        owner.setFixedSize(761, 580);
        MoveContentTo(owner, 300, 200);
        BuiltWindow window;
        PlaceAboveOwner(window, owner);
        QCOMPARE(window.width(), 480);
        // The centre offset is (761 - 480) / 2 = 140.5, dropped to 140; the top is 200 - 56 = 144.
        QCOMPARE(ContentPosition(window), QPoint(300 + 140, 144));
    }
};

QTEST_MAIN(TestWindowBuilder)
#include "tst_WindowBuilder.moc"
