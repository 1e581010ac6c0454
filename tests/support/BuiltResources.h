#pragma once

#include "platform/desktop/Paths.h"

#include <QDir>

// The Resources folder that the build laid out; tests live outside the
// application folder, so CTest names it in TAMBRELIX_RESOURCES.
inline QString BuiltResources()
{
    return QDir::cleanPath(qEnvironmentVariable("TAMBRELIX_RESOURCES"));
}

// Points the program's Resources folder at the built one.
inline void UseBuiltResources()
{
    SetResourcesFolder(BuiltResources());
}
