#pragma once

#include "mainwindow/Window1.h"
#include "platform/desktop/WindowPosition.h"
#include "platform/scripts/ScriptNumbers.h"
#include "shell/App.h"
#include "tests/platform/movie/MovieFixtures.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/BuiltResources.h"
#include "tests/support/DropFiles.h"
#include "tests/support/RecordingCautionDialog.h"
#include "tests/support/RecordingMessageBox.h"
#include "tracks/Tracks.h"
#include "tracks/Window4.h"
#include "tracks/Window4b.h"
#include "widgets/Canvas.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

// A main window with the track editor attached, copies of the test movies to
// drop on the editor, and questions and message boxes answered and recorded
// instead of shown. The editor and its layer dialog are closed afterwards.
class TracksFixture
{
public:
    TracksFixture()
    {
        UseBuiltResources();
        TheApp().AppTitle = "Tambrelix";
        main = std::make_unique<Window1>();
        MoveContentTo(*main, 200, 150);
        TheApp().SetMainWindow(main.get());
        AttachTracks(*main);
    }

    ~TracksFixture()
    {
        delete Window4b::Opened();
        delete Window4::Opened();
        TheApp().SetMainWindow(nullptr);
    }

    Window4 &Editor() { return Window4::Instance(); }

    // A fresh copy of a test movie: the editor's own, or the engine's.
    QString Movie(const QString &name)
    {
        const bool own = QFileInfo::exists(QString(TRACK_FIXTURES) + "/" + name);
        return MovieFixtures::CopyFrom(own ? TRACK_FIXTURES : MOVIE_FIXTURES, dir, name);
    }
    QString Path(const QString &name) const { return dir.filePath(name); }

    // Drops the files on the drop box as a drag delivers them.
    void Drop(const QStringList &paths) { DropFiles(*Editor().CanvasA4, paths, QPoint(50, 50)); }

    // Each row as "enabled|layer|track|duration".
    QStringList Rows()
    {
        QStringList rows;
        QTreeWidget *list = Editor().Listbox1;
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < 4; ++column)
                cells << list->topLevelItem(row)->text(column);
            rows << cells.join('|');
        }
        return rows;
    }

    // The path, duration and size fields.
    QStringList Fields()
    {
        Window4 &editor = Editor();
        return {editor.TextField1->text(), editor.TextField2->text(), editor.TextField3->text()};
    }

    void Select(int row) { Editor().Listbox1->topLevelItem(row)->setSelected(true); }

    // Drops a fresh copy of a test movie and selects the row, when it is
    // listed; gives the copy's path.
    QString ListAndSelect(const QString &name, int row)
    {
        const QString movie = Movie(name);
        Drop({movie});
        if (row < Editor().Listbox1->topLevelItemCount())
            Select(row);
        return movie;
    }

    std::unique_ptr<Window1> main;
    RecordingCautionDialog question;
    RecordingMessageBox boxes;
    QTemporaryDir dir;
};
