#include "batch/BatchRun.h"

#include "batch/BatchList.h"
#include "mainwindow/Window1.h"
#include "platform/desktop/MessageBox.h"
#include "player/ScriptItems.h"
#include "player/ScriptReplies.h"
#include "presets/TextTrackSettingsBuilder.h"

#include <QCheckBox>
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
    const auto &list = *window.Find<QTreeWidget>(QStringLiteral("ListboxB1"));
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
    QGuiApplication::clipboard()->setText(window.Find<QLineEdit>(QStringLiteral("TextFieldA1"))->text());
    QTTextCopy({path});
    const qint32 textTrack = LastTextTrack(QTTrackType({}));
    QTText(Parameters(BuildTextTrackSettings(textTrack, window)));

    const QString track = QString::number(textTrack);
    auto checked = [this](const char *box) { return window.Find<QCheckBox>(QString::fromLatin1(box))->isChecked(); };
    if (checked("CheckBoxAT1"))
        QTTextF1({track});
    if (checked("CheckBoxAT2"))
        QTTextF2({track});
    if (checked("CheckBoxAT3"))
        QTTextR1({track});
    if (checked("CheckBoxAT4"))
        QTTextR2({track});
    // Unlike Apply, the run sends the angle whatever it holds.
    if (checked("CheckBoxAT5"))
        QTTextR3({track, window.Find<QLineEdit>(QStringLiteral("ValueFieldA13"))->text().trimmed()});
    QTCloseSave({});
}
