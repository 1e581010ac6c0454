#pragma once

#include "batch/Batch.h"
#include "batch/BatchList.h"
#include "platform/desktop/PictureLoader.h"
#include "tests/platform/movie/MovieFixtures.h"
#include "tests/presets/PresetFixture.h"
#include "tests/support/BuiltResources.h"
#include "tests/support/RecordingFileManager.h"
#include "tests/support/DropFiles.h"
#include "widgets/TabPanel.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <unistd.h>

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

    // Hard links to one fresh copy of a test movie, named movie000.mov on:
    // as many real movies as a test needs, at the cost of one.
    QStringList Links(const QString &fixture, int count)
    {
        const QString original = Movie(fixture, "original." + QFileInfo(fixture).suffix());
        QStringList links;
        for (int index = 0; index < count; ++index) {
            links.append(movies.filePath(QString("movie%1.mov").arg(index, 3, 10, QChar('0'))));
            if (::link(QFile::encodeName(original).constData(), QFile::encodeName(links.last()).constData()) != 0)
                qFatal("cannot link %s", qPrintable(links.last()));
        }
        return links;
    }

    // Drops files on the batch list as a drag from the file manager would,
    // and waits until the files are checked and their rows listed.
    void Drop(const QStringList &paths)
    {
        DropFiles(*Batch().viewport(), paths);
        QTRY_VERIFY_WITH_TIMEOUT(!Lister().Listing(), 20000);
    }

    // The "Save/Export" page in front, on screen.
    void ShowBatchPage()
    {
        window->Find<TabPanel>("TabPanel1")->SetValue(1);
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("the main window is not shown");
    }

    QTreeWidget &Batch() { return *window->Find<QTreeWidget>("ListboxB1"); }
    QTreeWidgetItem &Row(int row) { return *Batch().topLevelItem(row); }
    void Check(int row, bool checked = true)
    {
        Row(row).setCheckState(BatchColumn::Path, checked ? Qt::Checked : Qt::Unchecked);
    }
    BatchList &Lister() { return *window->findChild<BatchList *>("BatchList"); }
    // One tick of the batch list's timer, until its rows are marked.
    void Tick()
    {
        Lister().TimerB1_Action();
        QTRY_VERIFY_WITH_TIMEOUT(!Lister().Marking(), 10000);
    }
    QString Summary(const QString &name) { return window->Find<QLabel>(name)->text(); }

    QTemporaryDir movies;
    RecordingFileManager fileManager;
};
