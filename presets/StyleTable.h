#pragma once

#include <QString>

#include <span>

class Window1;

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
    PositiveNumber, // the text as typed when it is a number above 0, else the fallback
    NonEmpty,       // the text as it stands unless it is empty, else the fallback
};

// One setting of the watermark style: where it is stored, what a new preset
// holds, the editor control that holds it, and what it sends to a text track.
struct StyleSetting
{
    const char *column;   // its Wmark column; nullptr for one the editor alone holds
    const char *newValue; // a new preset's value; the editor's reset writes it into a plain field
    const char *control;  // the text field or check box it is read from and written to
    const char *menu;     // the pop-up menu whose rows write `control`, or nullptr
    LoadRule load;
    int item;             // its place in TextTrackSettings, -1 when not sent
    SendRule send;
    const char *fallback; // sent instead of a text that fails PositiveNumber or NonEmpty
};

// Every style setting: the 28 style columns in table order, from TXFont to
// TRRotateA2, then the track transparency, which is sent but never stored.
// The row load writes them in this order, and the order matters there: a
// check box or a menu runs its coupling as it is set.
std::span<const StyleSetting> StyleSettings();

// A setting's control as text: a check box reads "1" or "0", a field its text.
QString StyleControlText(const Window1 &window, const StyleSetting &setting);
