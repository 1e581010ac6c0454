#pragma once

#include "platform/scripts/TextTrackItems.h"

#include <QString>
#include <QStringList>

#include <span>

class QCheckBox;
class QComboBox;
class QLineEdit;
class Window1;
struct RecordSet;

// The style settings, in the order of the table below: the 28 stored
// columns by their Wmark names, then the track transparency.
enum class Style {
    TXFont, TXShadow, TXSwOff1, TXSwOff2, TXSwTr, TXAlign, TXPos1, TXPos2,
    Col16A1, Col16A2, Col16A3, Col16B1, Col16B2, Col16B3, Col16C1, Col16C2, Col16C3,
    TXSize, TRDim1, TRDim2, TRMode, TRKeyed, TRFlipH, TRFlipV, TRRotateL, TRRotateR, TRRotateA1, TRRotateA2,
    TrackTransparency,
};

// How the row load writes a stored value into the style editor.
enum class LoadRule {
    Kept,           // not loaded: the control keeps its text
    Text,           // the field's text
    Check,          // the box is checked when the value is "1"
    FontByName,     // the font menu's row of that name (the font search)
    MenuRow,        // the menu's row numbered by the value's leading number
    MenuRowTrimmed, // the same, read from the value without its end blanks
};

// How Apply and the batch run take a setting's text for TextTrackSettings.
enum class SendRule {
    Unsent,         // not sent
    Unchanged,      // the control's text as it stands
    Trimmed,        // without blanks at its ends
    Flag,           // "1" when the box is checked, else "0"
    PositiveNumber, // the text as typed when it is a number above 0, else the item's fallback
    NonEmpty,       // the text as it stands unless it is empty, else the item's fallback
};

// The editor control that holds a setting: a text field or a check box of
// the main window.
struct StyleControl
{
    constexpr StyleControl(QLineEdit *Window1::*field) : field(field) {}
    constexpr StyleControl(QCheckBox *Window1::*box) : box(box) {}

    QLineEdit *Window1::*field = nullptr;
    QCheckBox *Window1::*box = nullptr;
};

// One setting of the watermark style: where it is stored, the editor
// control that holds it, and what it sends to a text track.
struct StyleSetting
{
    Style style;          // its place in the table
    const char *column;   // its Wmark column; nullptr for one the editor alone holds
    StyleControl control; // the text field or check box it is read from and written to
    QComboBox *Window1::*menu; // the pop-up menu whose rows write `control`, or nullptr
    LoadRule load;
    TextTrackItem item;   // its place in TextTrackSettings when it is sent
    SendRule send;
};

// Every style setting: the 28 style columns in table order, from TXFont to
// TRRotateA2, then the track transparency, which is sent but never stored.
// The row load writes them in this order, and the order matters there: a
// check box or a menu runs its coupling as it is set.
std::span<const StyleSetting> StyleSettings();
const StyleSetting &SettingOf(Style style);

// A new preset's value of a setting: its text track item's, and "0" (off)
// for the flips and turns, which go to no item. The editor's reset writes it
// into a plain field.
const char *NewValue(const StyleSetting &setting);

// A setting's control as text: a check box reads "1" or "0", a field its text.
QString StyleControlText(const Window1 &window, const StyleSetting &setting);
// Writes a text into a setting's control: a check box is checked by "1"
// alone, a field takes the text.
void SetStyleControlText(Window1 &window, const StyleSetting &setting, const QString &text);

// A stored setting's value in a preset record of the table Wmark.
QString StoredStyle(const RecordSet &rows, const QStringList &record, Style style);
