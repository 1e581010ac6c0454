#pragma once

#include "platform/scripts/ScriptRunner.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

// A script runner for tests: it logs every operation and answers each script
// with the reply scripted for its number (an empty text when none is).
// Installs itself while it lives.
class RecordingScriptRunner : public ScriptRunner
{
public:
    struct Call
    {
        int script = 0;
        QString operation;      // "RunWithResult", "Run", "StartCall", ...
        QVariantList parameters; // the parameter passed by this operation, if any
    };

    RecordingScriptRunner();
    ~RecordingScriptRunner() override;

    // The reply for a script; queued replies are used first, one per call.
    void Answer(int script, const QString &reply);
    void Queue(int script, const QString &reply);
    // The next run of a script fails with this message, which TakeFailures()
    // then reports; an empty message lets that run succeed.
    void QueueFailure(int script, const QString &message);

    // Runs after every completed run of a script, with its number.
    std::function<void(int script)> onRun;

    const QList<Call> &Calls() const { return calls; }
    // The scripts run so far, in order, one entry per completed run.
    QList<int> Scripts() const;
    // The parameters of the n-th completed run of a script (0 = first).
    QVariantList ParametersOf(int script, int n = 0) const;
    void Clear();

    QString RunWithResult(int script) override;
    void Run(int script) override;
    CallHandle StartCall(int script) override;
    void AddTextParameter(CallHandle call, const QString &value) override;
    void AddIntegerParameter(CallHandle call, qint32 value) override;
    QString CompleteWithResult(CallHandle call) override;
    void Complete(CallHandle call) override;
    QStringList TakeFailures() override;

private:
    QString Reply(int script);

    QList<Call> calls;
    QMap<int, QString> answers;
    QMap<int, QStringList> queued;
    QMap<int, QStringList> queuedFailures;
    QStringList failures;
    QMap<CallHandle, int> started;
    QMap<CallHandle, QVariantList> startedParameters;
    QList<QPair<int, QVariantList>> completed;
    CallHandle nextHandle = 1;
};
