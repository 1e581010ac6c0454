#pragma once

#include "platform/export/MovieTranscoder.h"

#include <QString>

struct ExportResult
{
    enum class Outcome { Exported, Cancelled, Failed };
    Outcome outcome = Outcome::Failed;
    // For the user: why it failed, or what an export must tell although it
    // finished (a movie whose media end early); empty otherwise.
    QString message;
};

// Exports the movie file `source` to `target` in the settings' format. The
// new file is written under a temporary name in the target's folder and
// renamed to `target` only once it is complete, so an existing file there is
// untouched until then; a cancel or a failure (a full disk too) removes the
// temporary file and leaves nothing. A movie whose media end more than a
// moment before its header says is exported as far as they reach, and the
// result says so. Runs on the calling thread.
ExportResult ExportMovie(const QString &source, const QString &target, const ExportSettings &settings,
                         ExportControl &control);
