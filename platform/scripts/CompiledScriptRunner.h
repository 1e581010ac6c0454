#pragma once

#include "platform/scripts/ScriptRunner.h"

#include <QVariantList>

#include <functional>
#include <map>

// The program's own script runner: each script is a C++ handler registered
// under its number. A handler receives the parameters in order (integers as
// int, everything else as text) and returns its text result. An unknown
// script, or a call handle that was never started, gives an empty text.
class CompiledScriptRunner : public ScriptRunner
{
public:
    using Handler = std::function<QString(const QVariantList &parameters)>;

    void Register(int script, Handler handler);
    // Where TakeFailures() reads what the scripts could not do.
    void SetFailureReport(std::function<QStringList()> report);

    QString RunWithResult(int script) override;
    void Run(int script) override;
    CallHandle StartCall(int script) override;
    void AddTextParameter(CallHandle call, const QString &value) override;
    void AddIntegerParameter(CallHandle call, qint32 value) override;
    QString CompleteWithResult(CallHandle call) override;
    void Complete(CallHandle call) override;
    QStringList TakeFailures() override;

private:
    struct PendingCall
    {
        int script = 0;
        QVariantList parameters;
    };

    QString Execute(int script, const QVariantList &parameters);

    std::map<int, Handler> handlers;
    std::map<CallHandle, PendingCall> pendingCalls;
    CallHandle nextHandle = 1;
    std::function<QStringList()> failureReport;
};
