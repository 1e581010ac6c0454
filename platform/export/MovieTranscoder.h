#pragma once

#include "platform/export/ExportSettings.h"

#include <QSize>
#include <QString>

#include <atomic>
#include <functional>

// What an export reports while it runs and how it is stopped. The export
// calls `progress` from the thread it runs on; `cancel` may be set from any
// thread.
struct ExportControl
{
    std::function<void(double fraction)> progress; // 0 to 1; may be empty
    std::atomic<bool> cancel{false};
};

// Thrown when the export stops because `cancel` was set.
struct ExportCancelled
{
};

// The size at which players show the movie exported at its own size, in
// square pixels: a width set for the export gives the height in proportion
// to it. Empty when the movie cannot be read.
QSize ShownPictureSize(const QString &source);

// How long a movie's header says it lasts and where its media (its pictures
// and sound) ended, in seconds from its start.
struct MediaLength
{
    double header = 0;
    double media = 0;
};

// Decodes the movie, draws every enabled text track into each picture as the
// viewer draws it, encodes the picture and, when asked, the sound, and writes
// them into `target` in the format's container. Reads and writes the movie
// frame by frame, so its memory does not grow with the movie's length.
// Throws MovieError with the reason for the user, ExportCancelled on cancel;
// `target` may then hold a part of the movie. A movie whose media end before
// its header says is exported as far as they reach.
MediaLength TranscodeMovie(const QString &source, const QString &target, const ExportSettings &settings,
                    ExportControl &control);
