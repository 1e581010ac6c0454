/*
 * Returns only the leading dotted digits of the kernel version, so "6.1.0-13-amd64" gives "6.1.0".
 * A version that does not start with a digit gives an empty text.
 */
#include "platform/scripts/SystemVersion.h"

#include <QRegularExpression>
#include <QSysInfo>

QString LinuxSystemVersion()
{
    // Static, so the pattern is built once and then reused on every call.
    static const QRegularExpression numericParts(QStringLiteral("^\\d+(\\.\\d+)*"));
    return numericParts.match(QSysInfo::kernelVersion()).captured(0);
}
