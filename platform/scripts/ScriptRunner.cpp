/*
 * Keeps one process-wide, unowned pointer to the runner in use. Asking for it before one is
 * installed ends the program through qFatal.
 */
#include "platform/scripts/ScriptRunner.h"

#include <QtGlobal>

namespace {
ScriptRunner *installedRunner = nullptr;
}

void InstallScriptRunner(ScriptRunner *runner)
{
    installedRunner = runner;
}

ScriptRunner &InstalledScriptRunner()
{
    if (!installedRunner)
        qFatal("No script runner is installed");
    return *installedRunner;
}
