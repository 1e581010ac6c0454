#pragma once

#include <QString>
#include <QStringList>

// Runs a numbered script synchronously on the calling thread. A script either
// runs without parameters, or is started as a call, given its parameters in
// order and then completed; either way it may give back a text result.
class ScriptRunner
{
public:
    using CallHandle = int;

    virtual ~ScriptRunner() = default;

    virtual QString RunWithResult(int script) = 0;
    virtual void Run(int script) = 0;
    virtual CallHandle StartCall(int script) = 0;
    virtual void AddTextParameter(CallHandle call, const QString &value) = 0;
    virtual void AddIntegerParameter(CallHandle call, qint32 value) = 0;
    virtual QString CompleteWithResult(CallHandle call) = 0;
    virtual void Complete(CallHandle call) = 0;

    // What the scripts run since the last call could not do, oldest first,
    // each a message for the user naming the movie. The scripts themselves
    // report nothing; a caller that must tell the user asks here.
    virtual QStringList TakeFailures() { return {}; }
};

// The runner that the script items use. The program installs one at start-up;
// tests install a recording runner. Not owned.
void InstallScriptRunner(ScriptRunner *runner);
ScriptRunner &InstalledScriptRunner();
