#pragma once

#include <QString>

#include <functional>

// Copies a whole movie, every track, into a new movie file (the preview's
// Preview.mov). The copy is written to a temporary file beside the target and
// renamed over it, so the target is never half-written. A movie that cannot
// be changed in place (raw DV, a fragmented file) is rewrapped into a
// QuickTime file through FFmpeg without re-encoding, so the copy can be.
// Returns false with a message for the user in `error`.
//
// `progress`, when given, hears the part copied so far (0 to 1) as the copy
// goes on; answering false stops the copy, which then fails and leaves the
// target as it was.
using CopyProgress = std::function<bool(double fraction)>;
bool CopyMovie(const QString &sourcePath, const QString &targetPath, QString *error,
               const CopyProgress &progress = {});
