#include "platform/scripts/Scripts.h"

#include "platform/scripts/CompiledScriptRunner.h"
#include "platform/scripts/ScriptNumbers.h"
#include "platform/scripts/SystemVersion.h"
#include "platform/viewer/Viewer.h"

void RegisterScripts(CompiledScriptRunner &runner, Viewer &viewer, ColorChooser chooseColor)
{
    using Parameters = const QVariantList &;

    runner.Register(ScriptNumber::Color16, [chooseColor](Parameters parameters) {
        return Color16Reply(chooseColor(StartColorFromParameters(parameters)));
    });
    runner.Register(ScriptNumber::OSVersion, [](Parameters) { return LinuxSystemVersion(); });
    runner.Register(ScriptNumber::QTVersion, [](Parameters) { return Viewer::Version(); });
    runner.Register(ScriptNumber::QTVersion7, [](Parameters) { return Viewer::Version(); });
    runner.Register(ScriptNumber::QTWinCount, [&viewer](Parameters) {
        return QString::number(viewer.WindowCount());
    });
    runner.Register(ScriptNumber::QTCloseAll, [&viewer](Parameters) {
        viewer.CloseAll();
        return QString();
    });
    runner.Register(ScriptNumber::QTQuit, [&viewer](Parameters) {
        viewer.Quit();
        return QString();
    });

    // The viewer opens no movies yet: these answer as a player with no open movie.
    for (const int script : {ScriptNumber::QTCloseAll2, ScriptNumber::QTCloseSave, ScriptNumber::QTLayer,
                             ScriptNumber::QTLayer1, ScriptNumber::QTLayer2, ScriptNumber::QTText,
                             ScriptNumber::QTTextCopy, ScriptNumber::QTTextF1, ScriptNumber::QTTextF2,
                             ScriptNumber::QTTextR1, ScriptNumber::QTTextR2, ScriptNumber::QTTextR3,
                             ScriptNumber::QTTrackType})
        runner.Register(script, [](Parameters) { return QString(); });
}
