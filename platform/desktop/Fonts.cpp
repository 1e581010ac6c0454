#include "platform/desktop/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRegularExpression>

QStringList InstalledFontFamilies()
{
    return PlainFamilyNames(QFontDatabase::families());
}

QStringList PlainFamilyNames(const QStringList &families)
{
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]\\s*$"));
    QStringList names;
    for (QString family : families) {
        family.remove(foundry);
        if (!family.isEmpty() && !names.contains(family, Qt::CaseInsensitive))
            names.append(family);
    }
    return names;
}

QString SubstituteFontFamily(const QString &family)
{
    return QFontInfo(QFont(family)).family();
}
