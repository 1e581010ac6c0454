#pragma once

#include "widgets/Canvas.h"
#include "presets/Presets.h"
#include "presets/Preview.h"
#include "presets/PreviewCopy.h"
#include "tests/platform/movie/MovieFixtures.h"
#include "tests/presets/PresetFixture.h"
#include "tests/support/DropFiles.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

// A preset fixture with the preview's controls at hand, fixture movies to
// drop on the well, and a folder for the dropped originals.
class PreviewFixture : public PresetFixture
{
public:
    Preview &Handlers() { return *window->findChild<Preview *>("Preview"); }
    QString PreviewFile() { return Preview::PreviewFile(); }
    QString SizeText() { return window->Find<QLabel>("StaticTextA3")->text(); }
    bool Enabled(const QString &name) { return window->Find<QWidget>(name)->isEnabled(); }

    // A fresh copy of a test movie, made by the engine's or the viewer's
    // fixture script, to be dropped.
    QString Movie(const QString &name)
    {
        const bool viewers = QFileInfo::exists(QString(VIEWER_FIXTURES) + "/" + name);
        return MovieFixtures::CopyFrom(viewers ? VIEWER_FIXTURES : MOVIE_FIXTURES, originals, name);
    }
    QString Original(const QString &name) { return originals.filePath(name); }

    // Drops the files on the well as a drag delivers them, and waits for the
    // copy that the drop starts unless told not to. Returns whether the well
    // took the drag.
    bool Drop(const QStringList &paths, bool wait = true)
    {
        const bool taken = DropFiles(*window->Find<Canvas>("CanvasA4"), paths, QPoint(50, 50));
        if (wait)
            WaitForCopy();
        return taken;
    }

    PreviewCopy &Copy() { return *window->findChild<PreviewCopy *>("PreviewCopy"); }
    void WaitForCopy() { QTRY_VERIFY_WITH_TIMEOUT(!Copy().IsRunning(), 20000); }

    // Loads a new-style preset with that text into the editor.
    void LoadPreset(const QString &text = "(c) Tambrelix", const QMap<QString, QString> &style = {})
    {
        Add("Logo", "5/6/26", "2:03:09 PM", style, text);
        window->Press("UpdateButton1");
        SelectRow(List(), 0);
    }

    // The scripts run, but the watcher's count that every tick asks for.
    QList<int> ScriptsButCount()
    {
        QList<int> scripts = runner.Scripts();
        scripts.removeAll(ScriptNumber::QTWinCount);
        return scripts;
    }

    QTemporaryDir originals;
};
