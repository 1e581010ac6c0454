#pragma once

#include "batch/ExportDialog.h"
#include "platform/export/MovieExporter.h"

#include <QSize>
#include <QString>

#include <optional>

class ExportTask;

// The export dialog and the progress window go through here, so that tests
// can answer the dialog and watch the export in place of a user.
class ExportPresenter
{
public:
    virtual ~ExportPresenter() = default;
    // Shows the export dialog starting from `proposedFile`; nothing after a
    // cancel.
    virtual std::optional<ExportChoice> Choose(const QString &proposedFile, QSize pictureSize) = 0;
    // Starts the task and shows its progress; returns once it has ended.
    virtual void Watch(ExportTask &task, const QString &fileName) = 0;
};

// Replaces the windows (nullptr restores them). Not owned.
void InstallExportPresenter(ExportPresenter *presenter);

// The exporter: lets the user choose the format, its settings, the name and
// the folder, starting from `proposedFile`, then exports the movie there
// while a progress window shows how far it is, and returns when it is done
// or cancelled. A failure (a full disk too) is shown in a message box, and so
// is a movie whose media ended early once it is exported; a cancel shows
// nothing. Returns whether a file was written.
bool ConvertMovieToFile(const QString &moviePath, QSize pictureSize, const QString &proposedFile);
