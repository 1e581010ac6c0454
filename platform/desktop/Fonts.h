#pragma once

#include <QString>
#include <QStringList>

// The installed font families, each once by its plain name, in the system's
// order.
QStringList InstalledFontFamilies();

// The names without the foundry tags by which the font database tells one
// family's makers apart ("D050000L [urw]" is "D050000L"), each name once.
QStringList PlainFamilyNames(const QStringList &families);

// The installed family that the system's font configuration draws for a font
// name, whether that font is installed or not, by its plain name: the name
// under which InstalledFontFamilies lists it.
QString SubstituteFontFamily(const QString &family);
