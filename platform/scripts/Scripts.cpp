/*
 * Binds each script number to a lambda that turns its parameters into text and calls the viewer,
 * or the colour chooser for Color16. The viewer is captured by reference, so it must outlive the
 * runner that holds these handlers. The viewer's collected failures are passed on through the
 * runner's failure report. Handlers that only act return an empty text.
 */
#include "platform/scripts/Scripts.h"

#include "platform/scripts/CompiledScriptRunner.h"
#include "platform/scripts/ScriptNumbers.h"
#include "platform/scripts/SystemVersion.h"
#include "platform/viewer/TextTrackSettings.h"
#include "platform/viewer/Viewer.h"

#include "common/LeadingNumber.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

QString Text(const QVariantList &parameters, int index)
{
    // QVariantList::value gives a null variant past the end, so a missing parameter reads as an
    // empty text.
    return parameters.value(index).toString();
}

}

void RegisterScripts(CompiledScriptRunner &runner, Viewer &viewer, ColorChooser chooseColor)
{
    using Parameters = const QVariantList &;

    // TakeFailures on the runner is answered by the viewer's TakeFailures at the time of the call.
    runner.SetFailureReport([&viewer] { return viewer.TakeFailures(); });

    // The chooser is captured by copy, so the handler keeps it after RegisterScripts returns.
    runner.Register(ScriptNumber::Color16, [chooseColor](Parameters parameters) {
        return Color16Reply(chooseColor(StartColorFromParameters(parameters)));
    });
    runner.Register(ScriptNumber::OSVersion, [](Parameters) { return LinuxSystemVersion(); });
    runner.Register(ScriptNumber::QTVersion, [](Parameters) { return Viewer::Version(); });
    // Both version scripts answer the same text.
    runner.Register(ScriptNumber::QTVersion7, [](Parameters) { return Viewer::Version(); });
    // Counting reads the list of open windows and never starts the viewer.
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
    runner.Register(ScriptNumber::QTTextCopy, [&viewer](Parameters parameters) {
        // The callers put the watermark text on the clipboard just before.
        viewer.OpenWithText(Text(parameters, 0), QGuiApplication::clipboard()->text());
        return QString();
    });
    runner.Register(ScriptNumber::QTTrackType, [&viewer](Parameters) { return viewer.FrontTrackTypes(); });
    runner.Register(ScriptNumber::QTText, [&viewer](Parameters parameters) {
        QStringList settings;
        // Every parameter is turned into text in order. The count is not checked here; that is
        // left to ApplyTextSettings.
        for (const QVariant &parameter : parameters)
            settings << parameter.toString();
        viewer.ApplyTextSettings(settings);
        return QString();
    });
    // One handler shape serves the two flips and the two quarter turns, and each handler captures
    // its own Turn.
    const std::pair<int, Viewer::Turn> turns[] = {
        {ScriptNumber::QTTextF1, Viewer::Turn::FlipHorizontally},
        {ScriptNumber::QTTextF2, Viewer::Turn::FlipVertically},
        {ScriptNumber::QTTextR1, Viewer::Turn::RotateLeft},
        {ScriptNumber::QTTextR2, Viewer::Turn::RotateRight},
    };
    for (const auto &[script, turn] : turns) {
        runner.Register(script, [&viewer, turn](Parameters parameters) {
            viewer.TurnTrack(TrackNumberFromText(Text(parameters, 0)), turn);
            return QString();
        });
    }
    runner.Register(ScriptNumber::QTTextR3, [&viewer](Parameters parameters) {
        // The second parameter's leading number is passed on as it stands, without clamping.
        viewer.RotateTrack(TrackNumberFromText(Text(parameters, 0)), LeadingNumber(Text(parameters, 1)));
        return QString();
    });
    runner.Register(ScriptNumber::QTCloseSave, [&viewer](Parameters) {
        viewer.CloseSave();
        return QString();
    });
    runner.Register(ScriptNumber::QTLayer, [&viewer](Parameters parameters) {
        viewer.OpenForLayers(Text(parameters, 0));
        return QString();
    });
    runner.Register(ScriptNumber::QTLayer1, [&viewer](Parameters parameters) {
        // The layer is kept within 16 bits, so "40000" becomes 32767. A NaN passes through
        // std::clamp unchanged, which is why it is mapped to 0 separately.
        const double layer = std::clamp(LeadingNumber(Text(parameters, 1)), double(INT16_MIN), double(INT16_MAX));
        viewer.SetLayer(TrackNumberFromText(Text(parameters, 0)), std::isnan(layer) ? 0 : int(layer));
        return QString();
    });
    runner.Register(ScriptNumber::QTLayer2, [&viewer](Parameters parameters) {
        // The viewer's answer for the track's layer is the script's result.
        return viewer.Layer(TrackNumberFromText(Text(parameters, 0)));
    });
    runner.Register(ScriptNumber::QTCloseAll2, [&viewer](Parameters) {
        viewer.CloseLayerMovie();
        return QString();
    });
}
