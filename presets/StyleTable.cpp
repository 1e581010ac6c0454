#include "presets/StyleTable.h"

#include "mainwindow/Window1.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

using enum LoadRule;
using enum SendRule;

constexpr const char *NoColumn = nullptr;
constexpr const char *NoMenu = nullptr;
constexpr int NoItem = -1;

// A new preset is centred, in "Helvetica" 12 on a 480 x 60 track: yellow
// highlight, blue text, dark grey background, nothing flipped or turned.
// Mode "0" loads as "- Choose one -", which the editor turns into "5". The
// fallbacks of the positive numbers are not the new values where they differ:
// an unusable track size is sent as 0 by 0, not 480 by 60.
constexpr StyleSetting Settings[] = {
    // column       new value    control          menu           load            item  send            fallback
    {"TXFont",     "Helvetica", "ValueFieldA12", "PopupMenuA3", FontByName,     1,  Unchanged,      ""},
    {"TXShadow",   "0",         "CheckBoxA4",    NoMenu,        Check,          3,  Flag,           ""},
    {"TXSwOff1",   "0",         "ValueFieldA9",  NoMenu,        Kept,           4,  PositiveNumber, "0"},
    {"TXSwOff2",   "0",         "ValueFieldA10", NoMenu,        Kept,           5,  PositiveNumber, "0"},
    {"TXSwTr",     "0",         "ValueFieldA11", NoMenu,        Kept,           6,  PositiveNumber, "0"},
    {"TXAlign",    "2",         "ValueFieldA7",  "PopupMenuA1", MenuRowTrimmed, 7,  Trimmed,        ""},
    {"TXPos1",     "0",         "ValueFieldA5",  NoMenu,        Text,           8,  PositiveNumber, "0"},
    {"TXPos2",     "0",         "ValueFieldA6",  NoMenu,        Text,           9,  PositiveNumber, "0"},
    {"Col16A1",    "65535",     "ColorFieldA1a", NoMenu,        Text,           10, NonEmpty,       "65535"},
    {"Col16A2",    "65535",     "ColorFieldA1b", NoMenu,        Text,           11, NonEmpty,       "65535"},
    {"Col16A3",    "0",         "ColorFieldA1c", NoMenu,        Text,           12, NonEmpty,       "0"},
    {"Col16B1",    "0",         "ColorFieldA2a", NoMenu,        Text,           13, NonEmpty,       "0"},
    {"Col16B2",    "0",         "ColorFieldA2b", NoMenu,        Text,           14, NonEmpty,       "0"},
    {"Col16B3",    "65535",     "ColorFieldA2c", NoMenu,        Text,           15, NonEmpty,       "65535"},
    {"Col16C1",    "13107",     "ColorFieldA3a", NoMenu,        Text,           16, NonEmpty,       "13107"},
    {"Col16C2",    "13107",     "ColorFieldA3b", NoMenu,        Text,           17, NonEmpty,       "13107"},
    {"Col16C3",    "13107",     "ColorFieldA3c", NoMenu,        Text,           18, NonEmpty,       "13107"},
    {"TXSize",     "12",        "ValueFieldA2",  NoMenu,        Text,           19, PositiveNumber, "12"},
    {"TRDim1",     "480",       "ValueFieldA3",  NoMenu,        Text,           20, PositiveNumber, "0"},
    {"TRDim2",     "60",        "ValueFieldA4",  NoMenu,        Text,           21, PositiveNumber, "0"},
    {"TRMode",     "0",         "ValueFieldA8",  "PopupMenuA2", MenuRow,        23, Unchanged,      ""},
    {"TRKeyed",    "0",         "CheckBoxA3",    NoMenu,        Check,          2,  Flag,           ""},
    {"TRFlipH",    "0",         "CheckBoxAT1",   NoMenu,        Check,          NoItem, Unsent,     ""},
    {"TRFlipV",    "0",         "CheckBoxAT2",   NoMenu,        Check,          NoItem, Unsent,     ""},
    {"TRRotateL",  "0",         "CheckBoxAT3",   NoMenu,        Check,          NoItem, Unsent,     ""},
    {"TRRotateR",  "0",         "CheckBoxAT4",   NoMenu,        Check,          NoItem, Unsent,     ""},
    {"TRRotateA1", "0",         "CheckBoxAT5",   NoMenu,        Check,          NoItem, Unsent,     ""},
    {"TRRotateA2", "0",         "ValueFieldA13", NoMenu,        Text,           NoItem, Unsent,     ""},
    // The track transparency lives in the editor only: never stored, never
    // loaded, reset to "0".
    {NoColumn,     "0",         "ValueFieldA1",  NoMenu,        Kept,           22, PositiveNumber, "0"},
};

} // namespace

std::span<const StyleSetting> StyleSettings()
{
    return Settings;
}

QString StyleControlText(const Window1 &window, const StyleSetting &setting)
{
    const QString name = QString::fromLatin1(setting.control);
    if (const auto *box = window.Find<QCheckBox>(name))
        return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return window.Find<QLineEdit>(name)->text();
}
