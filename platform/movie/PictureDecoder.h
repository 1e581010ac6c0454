#pragma once

#include <QImage>
#include <QString>

// The movie's picture at `seconds`, decoded through FFmpeg, at the video
// track's own size. A null image and a message in `error` when the movie has
// no picture or cannot be decoded.
QImage DecodePicture(const QString &path, double seconds, QString *error);
