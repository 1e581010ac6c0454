/*
 * Each script item passes its ScriptNumber and its parameters to RunItem, which runs the script
 * through the installed ScriptRunner. With no parameters, the runner's one-step Run or
 * RunWithResult is used. Otherwise a call is started, every parameter is added in list order, and
 * the call is completed with or without a result. Commands return nothing, and functions return
 * the runner's text as it is. ScriptFailures forwards what the runner has gathered.
 */
#include "player/ScriptItems.h"

#include "platform/scripts/ScriptNumbers.h"
#include "platform/scripts/ScriptRunner.h"

namespace {

enum class ItemKind { Function, Command };

QString RunItem(int script, ItemKind kind, const QVariantList &parameters)
{
    ScriptRunner &runner = InstalledScriptRunner();
    // An empty list skips the call handle altogether.
    if (parameters.isEmpty()) {
        if (kind == ItemKind::Function)
            return runner.RunWithResult(script);
        runner.Run(script);
        return {};
    }
    const ScriptRunner::CallHandle call = runner.StartCall(script);
    for (const QVariant &parameter : parameters) {
        // Only a variant whose type is exactly Int goes as an integer. Every other type, such as
        // qlonglong, bool or double, goes as its toString text, so true becomes "true" and 2.5
        // becomes "2.5".
        if (parameter.typeId() == QMetaType::Int)
            runner.AddIntegerParameter(call, parameter.toInt());
        else
            runner.AddTextParameter(call, parameter.toString());
    }
    // The handle from StartCall is completed exactly once, on one of these two paths.
    if (kind == ItemKind::Function)
        return runner.CompleteWithResult(call);
    runner.Complete(call);
    return {};
}

QString RunFunction(int script, const QVariantList &parameters)
{
    return RunItem(script, ItemKind::Function, parameters);
}

void RunCommand(int script, const QVariantList &parameters)
{
    RunItem(script, ItemKind::Command, parameters);
}

} // namespace

QString Color16(const QVariantList &parameters) { return RunFunction(ScriptNumber::Color16, parameters); }
QString OSVersion(const QVariantList &parameters) { return RunFunction(ScriptNumber::OSVersion, parameters); }
void QTCloseAll(const QVariantList &parameters) { RunCommand(ScriptNumber::QTCloseAll, parameters); }
void QTCloseAll2(const QVariantList &parameters) { RunCommand(ScriptNumber::QTCloseAll2, parameters); }
void QTCloseSave(const QVariantList &parameters) { RunCommand(ScriptNumber::QTCloseSave, parameters); }
void QTLayer(const QVariantList &parameters) { RunCommand(ScriptNumber::QTLayer, parameters); }
void QTLayer1(const QVariantList &parameters) { RunCommand(ScriptNumber::QTLayer1, parameters); }
QString QTLayer2(const QVariantList &parameters) { return RunFunction(ScriptNumber::QTLayer2, parameters); }
void QTQuit(const QVariantList &parameters) { RunCommand(ScriptNumber::QTQuit, parameters); }
void QTText(const QVariantList &parameters) { RunCommand(ScriptNumber::QTText, parameters); }
void QTTextCopy(const QVariantList &parameters) { RunCommand(ScriptNumber::QTTextCopy, parameters); }
void QTTextF1(const QVariantList &parameters) { RunCommand(ScriptNumber::QTTextF1, parameters); }
void QTTextF2(const QVariantList &parameters) { RunCommand(ScriptNumber::QTTextF2, parameters); }
void QTTextR1(const QVariantList &parameters) { RunCommand(ScriptNumber::QTTextR1, parameters); }
void QTTextR2(const QVariantList &parameters) { RunCommand(ScriptNumber::QTTextR2, parameters); }
void QTTextR3(const QVariantList &parameters) { RunCommand(ScriptNumber::QTTextR3, parameters); }
QString QTTrackType(const QVariantList &parameters) { return RunFunction(ScriptNumber::QTTrackType, parameters); }
QString QTVersion(const QVariantList &parameters) { return RunFunction(ScriptNumber::QTVersion, parameters); }
QString QTVersion7(const QVariantList &parameters) { return RunFunction(ScriptNumber::QTVersion7, parameters); }
QString QTWinCount(const QVariantList &parameters) { return RunFunction(ScriptNumber::QTWinCount, parameters); }

QStringList ScriptFailures()
{
    // Hands over the runner's TakeFailures result, unchanged.
    return InstalledScriptRunner().TakeFailures();
}
