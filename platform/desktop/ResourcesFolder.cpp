/*
 * Takes the Resources folder from TAMBRELIX_RESOURCES when it is set, otherwise from the
 * executable's folder, and cleans either path.
 */
#include "platform/desktop/ResourcesFolder.h"

#include <QCoreApplication>
#include <QDir>

QString ResourcesFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("TAMBRELIX_RESOURCES");
    if (!fromEnvironment.isEmpty())
        return QDir::cleanPath(fromEnvironment);
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources"));
}
