#include "batch/BatchRun.h"

#include "batch/BatchList.h"
#include "mainwindow/Window1.h"
#include "platform/desktop/MessageBox.h"
#include "player/ScriptItems.h"
#include "player/ScriptReplies.h"
#include "presets/TextTrackSettingsBuilder.h"
#include "presets/TrackTransforms.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

QVariantList Parameters(const QStringList &texts)
{
    QVariantList parameters;
    for (const QString &text : texts)
        parameters.append(text);
    return parameters;
}

} // namespace

QString UnstampedMoviesMessage(const QList<QPair<QString, QStringList>> &failures)
{
    QStringList movies;
    for (const auto &[path, reasons] : failures)
        movies.append(path + QLatin1Char('\n') + reasons.join(QLatin1Char('\n')));
    const QString opening = failures.size() == 1
                                ? QStringLiteral("This movie could not be watermarked.  It was left as it was.")
                                : QStringLiteral("These movies could not be watermarked.  Each was left as it was.");
    return opening + QStringLiteral("\n\n") + movies.join(QStringLiteral("\n\n"));
}

BatchRun::BatchRun(Window1 &window) : QObject(&window), window(window)
{
    setObjectName(QStringLiteral("BatchRun"));
}

void BatchRun::SaveBevelB1_Action()
{
    // What the player reported before this run is not this run's to tell.
    ScriptFailures();

    QList<QPair<QString, QStringList>> failures;
    const QTreeWidget &list = *window.ListboxB1;
    for (int index = 0; index < list.topLevelItemCount(); ++index) {
        const QTreeWidgetItem &row = *list.topLevelItem(index);
        const QString path = RowPath(row);
        if (path.isEmpty() || !QFileInfo::exists(path) || !RowChecked(row))
            continue;
        Stamp(path);
        const QStringList reasons = ScriptFailures();
        if (!reasons.isEmpty())
            failures.append({path, reasons});
    }
    QTCloseAll({});
    if (!failures.isEmpty())
        MsgBox(UnstampedMoviesMessage(failures));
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
