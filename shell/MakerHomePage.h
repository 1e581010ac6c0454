#pragma once

#include <QUrl>

// The maker's home page, opened by the links that show the maker.
inline QUrl MakerHomePage()
{
    return QUrl(QStringLiteral("https://www.tambrelix.app/"));
}
