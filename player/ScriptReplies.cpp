/*
 * Reads the script items' replies: it strips dots from versions and checks their leading digits,
 * splits comma lists, finds the last text track, and reads colour components and window counts.
 */
#include "player/ScriptReplies.h"

#include "common/LeadingNumber.h"


QString VersionDigits(const QString &version)
{
    // Works on a copy, because remove changes the string it is called on.
    return QString(version).remove(QLatin1Char('.'));
}

bool IsMacOSX106(const QString &osVersion)
{
    // "10.6.8" gives "1068", whose first three digits are "106"; "10.60" and "1.0.6" match as
    // well.
    return VersionDigits(osVersion).left(3) == QLatin1String("106");
}

bool IsAcceptedPlayer7Version(const QString &version)
{
    // "7.6.4" gives "76", which is accepted; "7.10" gives "71", which is not.
    const QString prefix = VersionDigits(version).left(2);
    for (const char *accepted : {"74", "75", "76", "77", "78"}) {
        if (prefix == QLatin1String(accepted))
            return true;
    }
    return false;
}

QStringList CommaFields(const QString &reply)
{
    QStringList fields = reply.split(QLatin1Char(','));
    for (QString &field : fields)
        field = field.trimmed();
    return fields;
}

int LastTextTrack(const QString &trackTypes)
{
    const QStringList fields = CommaFields(trackTypes);
    int track = 0;
    for (int index = 0; index < fields.size(); ++index) {
        QString field = fields[index];
        // Only the first blank goes, so "te xt" matches but "t e xt" does not.
        const qsizetype blank = field.indexOf(QLatin1Char(' '));
        if (blank >= 0)
            field.remove(blank, 1);
        if (field.compare(QLatin1String("text"), Qt::CaseInsensitive) == 0)
            track = index + 1;
    }
    return track;
}

std::array<QString, 3> ColorComponents(const QString &reply)
{
    const QStringList fields = CommaFields(reply);
    std::array<QString, 3> components;
    // Fields past the third are ignored, and a reply with fewer than three leaves the rest empty.
    for (int index = 0; index < 3 && index < fields.size(); ++index)
        components[index] = QString(fields[index]).remove(QLatin1Char(' '));
    return components;
}

double WindowCountFromReply(const QString &reply)
{
    return LeadingNumber(reply.trimmed());
}
