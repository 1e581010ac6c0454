#include "batch/BatchRun.h"

#include "batch/BatchList.h"
#include "batch/BatchProgress.h"
#include "batch/BatchReport.h"
#include "batch/RunInputGate.h"
#include "mainwindow/Window1.h"
#include "player/ScriptItems.h"
#include "player/ScriptReplies.h"
#include "presets/TextTrackSettingsBuilder.h"
#include "presets/TrackTransforms.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <optional>

namespace {

QVariantList Parameters(const QStringList &texts)
{
    QVariantList parameters;
    for (const QString &text : texts)
        parameters.append(text);
    return parameters;
}

// Timers stopped while an object of this lives, and started again after.
class PausedTimers
{
public:
    explicit PausedTimers(std::initializer_list<QTimer *> timers)
    {
        for (QTimer *timer : timers) {
            if (timer && timer->isActive()) {
                timer->stop();
                paused.append(timer);
            }
        }
    }
    ~PausedTimers()
    {
        for (const QPointer<QTimer> &timer : paused)
            if (timer)
                timer->start();
    }
    PausedTimers(const PausedTimers &) = delete;
    PausedTimers &operator=(const PausedTimers &) = delete;

private:
    QList<QPointer<QTimer>> paused;
};

// Why a listed movie was not stamped when its file is gone.
QString GoneMovieReason(const QString &path)
{
    return QStringLiteral("\"%1\" cannot be watermarked: it is no longer there.").arg(QFileInfo(path).fileName());
}

} // namespace

BatchRun::BatchRun(Window1 &window) : QObject(&window), window(window)
{
    setObjectName(QStringLiteral("BatchRun"));
}

void BatchRun::SaveBevelB1_Action()
{
    // A press made while a run lasts starts no other run.
    if (running)
        return;
    const QScopedValueRollback<bool> guard(running, true);
    // The run holds the program as if it kept the event loop to itself: no
    // timer of the main window ticks until it ends.
    const PausedTimers paused({window.TimerA1, window.TimerA2, window.TimerB1});
    // Nor does the batch list read a dropped movie the run may be writing.
    const BatchListHold held(window.findChild<BatchList *>(QStringLiteral("BatchList")));
    // Nor does what the user presses meanwhile act, then or afterwards.
    std::optional<RunInputGate> gate(std::in_place);
    // What the player reported before this run is not this run's to tell.
    ScriptFailures();

    const QTreeWidget &list = *window.ListboxB1;
    // Every checked movie is the run's to stamp; one renamed or deleted
    // since it was listed is named in the report with the others.
    const auto listed = [](const QTreeWidgetItem &row) { return !RowPath(row).isEmpty() && RowChecked(row); };
    int count = 0;
    for (int index = 0; index < list.topLevelItemCount(); ++index)
        count += listed(*list.topLevelItem(index));

    QList<UnstampedMovie> failures;
    int turns = 0;
    // With no movie to stamp the run only closes the player's movies.
    BatchProgress *progress = count > 0 ? new BatchProgress(window) : nullptr;
    for (int index = 0; progress && index < list.topLevelItemCount(); ++index) {
        const QTreeWidgetItem &row = *list.topLevelItem(index);
        if (!listed(row))
            continue;
        const QString path = RowPath(row);
        ++turns;
        if (!QFileInfo::exists(path)) {
            failures.append({path, {GoneMovieReason(path)}});
            continue;
        }
        progress->ShowMovie(turns, std::max(count, turns), path);
        Stamp(path);
        const QStringList reasons = ScriptFailures();
        if (!reasons.isEmpty())
            failures.append({path, reasons});
    }
    QTCloseAll({});
    if (progress)
        progress->Finish();
    gate.reset();
    if (!failures.isEmpty())
        BatchReport::Show(window, failures, turns);
}

// One movie's turn: the player opens it with the watermark text added as its
// last text track, styles that track, turns it and saves the movie in place.
void BatchRun::Stamp(const QString &path)
{
    QTCloseAll({});
    QGuiApplication::clipboard()->setText(window.TextFieldA1->text());
    QTTextCopy({path});
    const qint32 textTrack = LastTextTrack(QTTrackType({}));
    QTText(Parameters(BuildTextTrackSettings(textTrack, window)));

    // Unlike Apply, the run sends the angle whatever it holds.
    for (int routine : CheckedTransforms(window, AngleRule::AnyText))
        RunTransform(routine, textTrack, window);
    QTCloseSave({});
}
