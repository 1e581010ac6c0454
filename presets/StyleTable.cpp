/*
 * Holds one compile-time table that gives each style its database column, its Window1 control and
 * pop-up menu, how it loads, which text-track item it feeds and how it is sent. A compile-time
 * check proves that each row sits at its style's number, so a style indexes its row directly. The
 * functions below read and write a setting's control through the table's member pointers, give a
 * new preset's value, and read a stored value from a row by the setting's column name.
 */
#include "presets/StyleTable.h"

#include "mainwindow/Window1.h"
#include "platform/database/Database.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

using enum LoadRule;
using enum SendRule;
using enum Style;
using W = Window1;

// A null column name: the setting has no place in the preset table.
constexpr const char *NoColumn = nullptr;
// A null pointer to a Window1 member: the setting has no pop-up menu.
constexpr QComboBox *Window1::*NoMenu = nullptr;
using I = TextTrackItem;
// Item 0 is the track number, never a setting's: the rows that send nothing.
constexpr TextTrackItem NoItem = I::Track;

// A new preset's values are its items' (NewValue). Mode "0" loads as
// "- Choose one -", which the editor turns into "5". What a setting sends in
// place of an unusable text is its item's fallback.
constexpr StyleSetting Settings[] = {
    // style            column        control            menu             load            item                   send
    {TXFont,            "TXFont",     &W::ValueFieldA12, &W::PopupMenuA3, FontByName,     I::Font,               Unchanged},
    {TXShadow,          "TXShadow",   &W::CheckBoxA4,    NoMenu,          Check,          I::Shadow,             Flag},
    {TXSwOff1,          "TXSwOff1",   &W::ValueFieldA9,  NoMenu,          Kept,           I::ShadowOffsetX,      PositiveNumber},
    {TXSwOff2,          "TXSwOff2",   &W::ValueFieldA10, NoMenu,          Kept,           I::ShadowOffsetY,      PositiveNumber},
    {TXSwTr,            "TXSwTr",     &W::ValueFieldA11, NoMenu,          Kept,           I::ShadowTransparency, PositiveNumber},
    {TXAlign,           "TXAlign",    &W::ValueFieldA7,  &W::PopupMenuA1, MenuRowTrimmed, I::Alignment,          Trimmed},
    {TXPos1,            "TXPos1",     &W::ValueFieldA5,  NoMenu,          Text,           I::Left,               PositiveNumber},
    {TXPos2,            "TXPos2",     &W::ValueFieldA6,  NoMenu,          Text,           I::Top,                PositiveNumber},
    {Col16A1,           "Col16A1",    &W::ColorFieldA1a, NoMenu,          Text,           I::HighlightRed,       NonEmpty},
    {Col16A2,           "Col16A2",    &W::ColorFieldA1b, NoMenu,          Text,           I::HighlightGreen,     NonEmpty},
    {Col16A3,           "Col16A3",    &W::ColorFieldA1c, NoMenu,          Text,           I::HighlightBlue,      NonEmpty},
    {Col16B1,           "Col16B1",    &W::ColorFieldA2a, NoMenu,          Text,           I::ForegroundRed,      NonEmpty},
    {Col16B2,           "Col16B2",    &W::ColorFieldA2b, NoMenu,          Text,           I::ForegroundGreen,    NonEmpty},
    {Col16B3,           "Col16B3",    &W::ColorFieldA2c, NoMenu,          Text,           I::ForegroundBlue,     NonEmpty},
    {Col16C1,           "Col16C1",    &W::ColorFieldA3a, NoMenu,          Text,           I::BackgroundRed,      NonEmpty},
    {Col16C2,           "Col16C2",    &W::ColorFieldA3b, NoMenu,          Text,           I::BackgroundGreen,    NonEmpty},
    {Col16C3,           "Col16C3",    &W::ColorFieldA3c, NoMenu,          Text,           I::BackgroundBlue,     NonEmpty},
    {TXSize,            "TXSize",     &W::ValueFieldA2,  NoMenu,          Text,           I::TextSize,           PositiveNumber},
    {TRDim1,            "TRDim1",     &W::ValueFieldA3,  NoMenu,          Text,           I::Width,              PositiveNumber},
    {TRDim2,            "TRDim2",     &W::ValueFieldA4,  NoMenu,          Text,           I::Height,             PositiveNumber},
    {TRMode,            "TRMode",     &W::ValueFieldA8,  &W::PopupMenuA2, MenuRow,        I::TransferMode,       Unchanged},
    {TRKeyed,           "TRKeyed",    &W::CheckBoxA3,    NoMenu,          Check,          I::Keyed,              Flag},
    {TRFlipH,           "TRFlipH",    &W::CheckBoxAT1,   NoMenu,          Check,          NoItem,                Unsent},
    {TRFlipV,           "TRFlipV",    &W::CheckBoxAT2,   NoMenu,          Check,          NoItem,                Unsent},
    {TRRotateL,         "TRRotateL",  &W::CheckBoxAT3,   NoMenu,          Check,          NoItem,                Unsent},
    {TRRotateR,         "TRRotateR",  &W::CheckBoxAT4,   NoMenu,          Check,          NoItem,                Unsent},
    {TRRotateA1,        "TRRotateA1", &W::CheckBoxAT5,   NoMenu,          Check,          NoItem,                Unsent},
    {TRRotateA2,        "TRRotateA2", &W::ValueFieldA13, NoMenu,          Text,           NoItem,                Unsent},
    // The track transparency lives in the editor only: never stored, never
    // loaded, reset to "0".
    {TrackTransparency, NoColumn,     &W::ValueFieldA1,  NoMenu,          Kept,           I::Transparency,       PositiveNumber},
};

// True only when each row's style equals its index and the last row is TrackTransparency, so there
// is one row per style; TXFont is row 0 and TrackTransparency row 28.
constexpr bool InStyleOrder()
{
    for (std::size_t index = 0; index < std::size(Settings); ++index) {
        if (int(Settings[index].style) != int(index))
            return false;
    }
    return std::size(Settings) == std::size_t(TrackTransparency) + 1;
}
// Reordering, adding or dropping a row without the same change to Style stops the build, which
// keeps SettingOf's indexing right.
static_assert(InStyleOrder(), "every style setting stands at its own place in the table");

} // namespace

// All 29 rows, the track transparency last; callers that store values skip it by its null column,
// leaving the 28 columns in table order.
std::span<const StyleSetting> StyleSettings()
{
    return Settings;
}

// The six Unsent rows, the flips and rotations, have no item and start at "0"; every other row,
// the track transparency included, takes its item's new-preset text.
const char *NewValue(const StyleSetting &setting)
{
    return setting.item == NoItem ? "0" : InfoOf(setting.item).newPreset;
}

// Indexes the table by the style's number; the style must be one of Style's enumerators.
const StyleSetting &SettingOf(Style style)
{
    return Settings[int(style)];
}

// A check box when the box pointer is set, otherwise a line edit: a box gives "1" checked or "0"
// unchecked, and a field gives its text untrimmed.
QString StyleControlText(const Window1 &window, const StyleSetting &setting)
{
    if (setting.control.box != nullptr)
        return (window.*setting.control.box)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return (window.*setting.control.field)->text();
}

// Only the exact text "1" checks a box, so "0", "" or " 1" leave it unchecked. setChecked emits
// toggled when the state changes, which runs any coupling connected to that box.
void SetStyleControlText(Window1 &window, const StyleSetting &setting, const QString &text)
{
    if (setting.control.box != nullptr)
        (window.*setting.control.box)->setChecked(text == QLatin1String("1"));
    else
        (window.*setting.control.field)->setText(text);
}

// Finds the style's column by name in rows and returns that column's text from record. Meant only
// for styles that have a column, which leaves out TrackTransparency.
QString StoredStyle(const RecordSet &rows, const QStringList &record, Style style)
{
    return record[rows.ColumnIndex(QString::fromLatin1(SettingOf(style).column))];
}
