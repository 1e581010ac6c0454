/*
 * Keeps a handler under each script number and runs it on the calling thread. A call with
 * parameters is held under a handle from StartCall and grows with each Add*Parameter.
 * CompleteWithResult then removes it and runs it. Run and RunWithResult run a script with no
 * parameters, and every path goes through Execute.
 */
#include "platform/scripts/CompiledScriptRunner.h"

void CompiledScriptRunner::Register(int script, Handler handler)
{
    // Registering the same number again replaces the earlier handler.
    handlers[script] = std::move(handler);
}

void CompiledScriptRunner::SetFailureReport(std::function<QStringList()> report)
{
    failureReport = std::move(report);
}

QStringList CompiledScriptRunner::TakeFailures()
{
    // With no report set, there are never any failures to take.
    return failureReport ? failureReport() : QStringList();
}

QString CompiledScriptRunner::Execute(int script, const QVariantList &parameters)
{
    const auto found = handlers.find(script);
    if (found == handlers.end())
        return {};
    return found->second(parameters);
}

QString CompiledScriptRunner::RunWithResult(int script)
{
    return Execute(script, {});
}

void CompiledScriptRunner::Run(int script)
{
    Execute(script, {});
}

ScriptRunner::CallHandle CompiledScriptRunner::StartCall(int script)
{
    // Handles count up from 1, so a runner never gives out the same handle twice.
    const CallHandle call = nextHandle++;
    pendingCalls[call] = PendingCall{script, {}};
    return call;
}

void CompiledScriptRunner::AddTextParameter(CallHandle call, const QString &value)
{
    const auto found = pendingCalls.find(call);
    // Parameters for an unknown or already completed handle are dropped silently.
    if (found != pendingCalls.end())
        found->second.parameters.append(value);
}

void CompiledScriptRunner::AddIntegerParameter(CallHandle call, qint32 value)
{
    const auto found = pendingCalls.find(call);
    if (found != pendingCalls.end())
        found->second.parameters.append(value);
}

QString CompiledScriptRunner::CompleteWithResult(CallHandle call)
{
    const auto found = pendingCalls.find(call);
    if (found == pendingCalls.end())
        return {};
    // The call is copied out because erase invalidates the iterator. Erasing first means a handle
    // completes only once, and a second completion finds nothing and returns an empty text.
    const PendingCall pending = found->second;
    pendingCalls.erase(found);
    return Execute(pending.script, pending.parameters);
}

void CompiledScriptRunner::Complete(CallHandle call)
{
    // The handler still runs, but its text result is thrown away.
    CompleteWithResult(call);
}
