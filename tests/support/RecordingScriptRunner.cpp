/*
 * Stands in for the program's script runner in tests. Every operation goes into the call log.
 * Every run that completes, whether through Run, RunWithResult or a started call's Complete, also
 * goes into the completed list with its parameters and is then answered by Reply. A started call
 * keeps its script and parameters under its handle until it completes.
 */
#include "tests/support/RecordingScriptRunner.h"

#include <utility>

RecordingScriptRunner::RecordingScriptRunner()
{
    InstallScriptRunner(this);
}

RecordingScriptRunner::~RecordingScriptRunner()
{
    InstallScriptRunner(nullptr);
}

void RecordingScriptRunner::Answer(int script, const QString &reply)
{
    answers[script] = reply;
}

void RecordingScriptRunner::Queue(int script, const QString &reply)
{
    queued[script].append(reply);
}

QList<int> RecordingScriptRunner::Scripts() const
{
    QList<int> scripts;
    for (const auto &run : completed)
        scripts.append(run.first);
    return scripts;
}

QVariantList RecordingScriptRunner::ParametersOf(int script, int n) const
{
    for (const auto &run : completed) {
        // n counts down only on runs of this script, so n = 1 skips the first match and returns
        // the second; with fewer runs the result is empty.
        if (run.first == script && n-- == 0)
            return run.second;
    }
    return {};
}

// Scripted answers, queued replies and failures, and calls still open, all survive.
void RecordingScriptRunner::Clear()
{
    calls.clear();
    completed.clear();
}

void RecordingScriptRunner::QueueFailure(int script, const QString &message)
{
    queuedFailures[script].append(message);
}

QStringList RecordingScriptRunner::TakeFailures()
{
    // Logged under script 0, since no script is involved.
    calls.append({0, QStringLiteral("TakeFailures"), {}});
    return std::exchange(failures, {});
}

// Every completed run comes here once.
QString RecordingScriptRunner::Reply(int script)
{
    // Each completed run uses up one queued failure; an empty message uses it up but records
    // nothing.
    QStringList &failing = queuedFailures[script];
    if (!failing.isEmpty()) {
        const QString message = failing.takeFirst();
        if (!message.isEmpty())
            failures.append(message);
    }
    // onRun runs before the reply is chosen, so it can still queue the reply for this very run.
    if (onRun)
        onRun(script);
    QStringList &pending = queued[script];
    if (!pending.isEmpty())
        return pending.takeFirst();
    return answers.value(script);
}

QString RecordingScriptRunner::RunWithResult(int script)
{
    calls.append({script, QStringLiteral("RunWithResult"), {}});
    completed.append(qMakePair(script, QVariantList()));
    return Reply(script);
}

void RecordingScriptRunner::Run(int script)
{
    calls.append({script, QStringLiteral("Run"), {}});
    completed.append(qMakePair(script, QVariantList()));
    Reply(script);
}

ScriptRunner::CallHandle RecordingScriptRunner::StartCall(int script)
{
    calls.append({script, QStringLiteral("StartCall"), {}});
    // Handles start at 1 and are never reused.
    const CallHandle call = nextHandle++;
    started[call] = script;
    return call;
}

void RecordingScriptRunner::AddTextParameter(CallHandle call, const QString &value)
{
    calls.append({started.value(call), QStringLiteral("AddTextParameter"), {value}});
    startedParameters[call].append(value);
}

void RecordingScriptRunner::AddIntegerParameter(CallHandle call, qint32 value)
{
    calls.append({started.value(call), QStringLiteral("AddIntegerParameter"), {value}});
    startedParameters[call].append(value);
}

QString RecordingScriptRunner::CompleteWithResult(CallHandle call)
{
    // take() drops the handle; an unknown handle yields script 0 and no parameters.
    const int script = started.take(call);
    calls.append({script, QStringLiteral("CompleteWithResult"), {}});
    completed.append(qMakePair(script, startedParameters.take(call)));
    return Reply(script);
}

void RecordingScriptRunner::Complete(CallHandle call)
{
    const int script = started.take(call);
    calls.append({script, QStringLiteral("Complete"), {}});
    completed.append(qMakePair(script, startedParameters.take(call)));
    Reply(script);
}
