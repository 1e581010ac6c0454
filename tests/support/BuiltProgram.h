#pragma once

#include <QDir>
#include <QString>

// The program as the build lays it out, beside the bundle's resources.
inline QString BuiltProgram()
{
    return QDir(qEnvironmentVariable("TAMBRELIX_RESOURCES")).filePath("../bin/tambrelix");
}
