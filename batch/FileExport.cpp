#include "batch/FileExport.h"

#include "batch/BatchList.h"
#include "mainwindow/ControlSelection.h"
#include "mainwindow/Window1.h"
#include "platform/desktop/MessageBox.h"
#include "platform/desktop/Paths.h"
#include "batch/MovieExportService.h"
#include "platform/export/MovieTranscoder.h"
#include "platform/movie/Movie.h"
#include "shell/MenuBar1.h"
#include "shell/WindowP.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

// The default export folder of the Preferences, or the Desktop when none is
// set or it no longer exists. Whether it is a folder is not tested.
QString ExportFolder()
{
    const QString folder = WindowP::Instance().DefaultFieldA1->text();
    if (folder.isEmpty() || !NamesExistingItem(folder))
        return DesktopFolder();
    return folder;
}

}

void _FileExport_Action(Window1 &window)
{
    // The menu item is enabled only while a row is selected; a command that
    // runs without one finds no path, as for a row without a usable path.
    const QTreeWidget &list = *window.ListboxB1;
    const QTreeWidgetItem *row = list.topLevelItem(SelectedRow(list));
    const QString path = row ? RowPath(*row) : QString();
    if (path.isEmpty() || !QDir::isAbsolutePath(path)) {
        MsgBox(QStringLiteral("The path to the selected movie file is invalid."));
        return;
    }
    if (!QFileInfo::exists(path)) {
        MsgBox(QStringLiteral("The selected movie file does not exist."));
        return;
    }
    const QString folder = ExportFolder();
    Movie movie;
    if (!movie.Open(path)) {
        MsgBox(QStringLiteral("No movie has been selected"));
        return;
    }
    // The dialog offers sizes in the shape the movie is shown in.
    const QSize shown = ShownPictureSize(path);
    ConvertMovieToFile(path, shown.isEmpty() ? movie.PictureSize() : shown,
                       QDir(folder).filePath(QStringLiteral("My Movie")));
}

void AttachFileExport(Window1 &window)
{
    MenuBar1::Shared().Bind(QStringLiteral("FileExport"), &window, [&window] { _FileExport_Action(window); });
}
