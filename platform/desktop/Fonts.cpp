#include "platform/desktop/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRegularExpression>

QStringList InstalledFontFamilies()
{
    return PlainFamilyNames(QFontDatabase::families());
}

namespace {

// A family's name without the foundry tag that the font database adds when
// several foundries make it.
QString PlainFamilyName(QString family)
{
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]\\s*$"));
    return family.remove(foundry);
}

} // namespace

QStringList PlainFamilyNames(const QStringList &families)
{
    QStringList names;
    for (const QString &family : families) {
        const QString name = PlainFamilyName(family);
        if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}

QString SubstituteFontFamily(const QString &family)
{
    return PlainFamilyName(QFontInfo(QFont(family)).family());
}
