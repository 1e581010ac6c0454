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

constexpr const char *NoColumn = nullptr;
constexpr QComboBox *Window1::*NoMenu = nullptr;
constexpr int NoItem = -1;

// A new preset is centred, in "Helvetica" 12 on a 480 x 60 track: yellow
// highlight, blue text, dark grey background, nothing flipped or turned.
// Mode "0" loads as "- Choose one -", which the editor turns into "5". The
// fallbacks of the positive numbers are not the new values where they differ:
// an unusable track size is sent as 0 by 0, not 480 by 60.
constexpr StyleSetting Settings[] = {
    // style       column        new value    control            menu             load            item    send            fallback
    {TXFont,       "TXFont",     "Helvetica", &W::ValueFieldA12, &W::PopupMenuA3, FontByName,     1,      Unchanged,      ""},
    {TXShadow,     "TXShadow",   "0",         &W::CheckBoxA4,    NoMenu,          Check,          3,      Flag,           ""},
    {TXSwOff1,     "TXSwOff1",   "0",         &W::ValueFieldA9,  NoMenu,          Kept,           4,      PositiveNumber, "0"},
    {TXSwOff2,     "TXSwOff2",   "0",         &W::ValueFieldA10, NoMenu,          Kept,           5,      PositiveNumber, "0"},
    {TXSwTr,       "TXSwTr",     "0",         &W::ValueFieldA11, NoMenu,          Kept,           6,      PositiveNumber, "0"},
    {TXAlign,      "TXAlign",    "2",         &W::ValueFieldA7,  &W::PopupMenuA1, MenuRowTrimmed, 7,      Trimmed,        ""},
    {TXPos1,       "TXPos1",     "0",         &W::ValueFieldA5,  NoMenu,          Text,           8,      PositiveNumber, "0"},
    {TXPos2,       "TXPos2",     "0",         &W::ValueFieldA6,  NoMenu,          Text,           9,      PositiveNumber, "0"},
    {Col16A1,      "Col16A1",    "65535",     &W::ColorFieldA1a, NoMenu,          Text,           10,     NonEmpty,       "65535"},
    {Col16A2,      "Col16A2",    "65535",     &W::ColorFieldA1b, NoMenu,          Text,           11,     NonEmpty,       "65535"},
    {Col16A3,      "Col16A3",    "0",         &W::ColorFieldA1c, NoMenu,          Text,           12,     NonEmpty,       "0"},
    {Col16B1,      "Col16B1",    "0",         &W::ColorFieldA2a, NoMenu,          Text,           13,     NonEmpty,       "0"},
    {Col16B2,      "Col16B2",    "0",         &W::ColorFieldA2b, NoMenu,          Text,           14,     NonEmpty,       "0"},
    {Col16B3,      "Col16B3",    "65535",     &W::ColorFieldA2c, NoMenu,          Text,           15,     NonEmpty,       "65535"},
    {Col16C1,      "Col16C1",    "13107",     &W::ColorFieldA3a, NoMenu,          Text,           16,     NonEmpty,       "13107"},
    {Col16C2,      "Col16C2",    "13107",     &W::ColorFieldA3b, NoMenu,          Text,           17,     NonEmpty,       "13107"},
    {Col16C3,      "Col16C3",    "13107",     &W::ColorFieldA3c, NoMenu,          Text,           18,     NonEmpty,       "13107"},
    {TXSize,       "TXSize",     "12",        &W::ValueFieldA2,  NoMenu,          Text,           19,     PositiveNumber, "12"},
    {TRDim1,       "TRDim1",     "480",       &W::ValueFieldA3,  NoMenu,          Text,           20,     PositiveNumber, "0"},
    {TRDim2,       "TRDim2",     "60",        &W::ValueFieldA4,  NoMenu,          Text,           21,     PositiveNumber, "0"},
    {TRMode,       "TRMode",     "0",         &W::ValueFieldA8,  &W::PopupMenuA2, MenuRow,        23,     Unchanged,      ""},
    {TRKeyed,      "TRKeyed",    "0",         &W::CheckBoxA3,    NoMenu,          Check,          2,      Flag,           ""},
    {TRFlipH,      "TRFlipH",    "0",         &W::CheckBoxAT1,   NoMenu,          Check,          NoItem, Unsent,         ""},
    {TRFlipV,      "TRFlipV",    "0",         &W::CheckBoxAT2,   NoMenu,          Check,          NoItem, Unsent,         ""},
    {TRRotateL,    "TRRotateL",  "0",         &W::CheckBoxAT3,   NoMenu,          Check,          NoItem, Unsent,         ""},
    {TRRotateR,    "TRRotateR",  "0",         &W::CheckBoxAT4,   NoMenu,          Check,          NoItem, Unsent,         ""},
    {TRRotateA1,   "TRRotateA1", "0",         &W::CheckBoxAT5,   NoMenu,          Check,          NoItem, Unsent,         ""},
    {TRRotateA2,   "TRRotateA2", "0",         &W::ValueFieldA13, NoMenu,          Text,           NoItem, Unsent,         ""},
    // The track transparency lives in the editor only: never stored, never
    // loaded, reset to "0".
    {Transparency, NoColumn,     "0",         &W::ValueFieldA1,  NoMenu,          Kept,           22,     PositiveNumber, "0"},
};

constexpr bool InStyleOrder()
{
    for (std::size_t index = 0; index < std::size(Settings); ++index) {
        if (int(Settings[index].style) != int(index))
            return false;
    }
    return std::size(Settings) == std::size_t(Transparency) + 1;
}
static_assert(InStyleOrder(), "every style setting stands at its own place in the table");

} // namespace

std::span<const StyleSetting> StyleSettings()
{
    return Settings;
}

const StyleSetting &SettingOf(Style style)
{
    return Settings[int(style)];
}

QString StyleControlText(const Window1 &window, const StyleSetting &setting)
{
    if (setting.control.box != nullptr)
        return (window.*setting.control.box)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return (window.*setting.control.field)->text();
}

void SetStyleControlText(Window1 &window, const StyleSetting &setting, const QString &text)
{
    if (setting.control.box != nullptr)
        (window.*setting.control.box)->setChecked(text == QLatin1String("1"));
    else
        (window.*setting.control.field)->setText(text);
}

QString StoredStyle(const RecordSet &rows, const QStringList &record, Style style)
{
    return record[rows.ColumnIndex(QString::fromLatin1(SettingOf(style).column))];
}
