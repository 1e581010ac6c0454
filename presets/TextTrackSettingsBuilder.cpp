/*
 * Turns the style editor's controls into the list QTText takes: one pass over the style table
 * reads each sent setting's control text and passes it through Sent, which applies that setting's
 * send rule and puts the result in the item slot the table names.
 */
#include "presets/TextTrackSettingsBuilder.h"

#include "common/LeadingNumber.h"
#include "presets/StyleTable.h"

namespace {

QString Sent(const QString &text, const StyleSetting &setting)
{
    const QString fallback = QString::fromLatin1(InfoOf(setting.item).fallback);
    switch (setting.send) {
    case SendRule::Unchanged:
    case SendRule::Flag:
        return text;
    case SendRule::Trimmed:
        return text.trimmed();
    case SendRule::PositiveNumber:
        // Sent as typed, blanks and all, when it is a number above 0.
        return IsNumber(text) && LeadingNumber(text.trimmed()) > 0 ? text : fallback;
    case SendRule::NonEmpty:
        return text.isEmpty() ? fallback : text;
    case SendRule::Unsent:
        break;
    }
    return {};
}

} // namespace

QStringList BuildTextTrackSettings(qint32 trackNumber, const Window1 &window)
{
    // Slots that no sent setting names stay empty strings; the Track slot takes the track number,
    // not a value from the table.
    QStringList settings(TextTrackItemCount);
    settings[int(TextTrackItem::Track)] = QString::number(trackNumber);
    for (const StyleSetting &setting : StyleSettings()) {
        if (setting.send != SendRule::Unsent)
            settings[int(setting.item)] = Sent(StyleControlText(window, setting), setting);
    }
    return settings;
}
