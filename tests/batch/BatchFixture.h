#pragma once

#include "batch/Batch.h"
#include "batch/BatchList.h"
#include "platform/desktop/PictureLoader.h"
#include "tests/platform/movie/MovieFixtures.h"
#include "tests/presets/PresetFixture.h"
#include "tests/support/BuiltResources.h"
#include "tests/support/RecordingFileManager.h"
#include "tests/support/DropFiles.h"

#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

// Control pictures come from the built Resources folder for the whole test,
// whatever folder a fixture names later.
inline void UseBuiltPictures()
{
    UseBuiltResources();
    PictureLoader::Resources();
}

// The preset fixture's main window with the "Save/Export" page attached, a
// folder of copied test movies, and the file manager recorded.
class BatchFixture : public PresetFixture
{
public:
    BatchFixture() { AttachBatch(*window, Db()); }

    // A fresh copy of a test movie under a name of its own.
    QString Movie(const QString &fixture, const QString &name = QString())
    {
        const QString copy = MovieFixtures::Copy(movies, fixture);
        if (name.isEmpty() || name == fixture)
            return copy;
        const QString renamed = movies.filePath(name);
        QFile::remove(renamed);
        QFile::rename(copy, renamed);
        return renamed;
    }

    // Drops files on the batch list as a drag from the file manager would.
    void Drop(const QStringList &paths) { DropFiles(*Batch().viewport(), paths); }

    QTreeWidget &Batch() { return *window->Find<QTreeWidget>("ListboxB1"); }
    QTreeWidgetItem &Row(int row) { return *Batch().topLevelItem(row); }
    void Check(int row, bool checked = true)
    {
        Row(row).setCheckState(BatchColumn::Path, checked ? Qt::Checked : Qt::Unchecked);
    }
    // One tick of the batch list's timer.
    void Tick() { window->findChild<BatchList *>("BatchList")->TimerB1_Action(); }
    QString Summary(const QString &name) { return window->Find<QLabel>(name)->text(); }

    QTemporaryDir movies;
    RecordingFileManager fileManager;
};
