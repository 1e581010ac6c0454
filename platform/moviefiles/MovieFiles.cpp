/*
 * Decides which dropped files a movie list takes and formats their lengths. The extension test
 * runs before any opening, then the file is opened as an EditableMovie and its length checked.
 * OpenListableMovie builds on OpenMovieWithLength, so both refuse the same files before the
 * picture test.
 */
#include "platform/moviefiles/MovieFiles.h"

#include <QFileInfo>

#include <cmath>

QString GetExtension(const QString &path)
{
    // lastIndexOf gives -1 when there is no '/', so the whole path is kept; "a.b/movie" gives
    // "movie", which has no extension.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype point = name.lastIndexOf(QLatin1Char('.'));
    return point < 0 ? QString() : name.mid(point + 1);
}

const QStringList &MovieExtensions()
{
    static const QStringList extensions{"3gp", "3gpp", "3g2", "3gp2", "dv", "m4v", "mov", "mp4"};
    return extensions;
}

bool IsMovieExtension(const QString &extension)
{
    return MovieExtensions().contains(extension, Qt::CaseInsensitive);
}

std::optional<EditableMovie> OpenMovieWithLength(const QString &path, QString *why)
{
    const auto refuse = [&](const QString &reason) -> std::optional<EditableMovie> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    const QString name = QFileInfo(path).fileName();
    if (!IsMovieExtension(GetExtension(path)))
        return refuse(QStringLiteral("\"%1\" is not named as a movie file: its name ends in none of %2.")
                          .arg(name, MovieExtensions().join(QStringLiteral(", "))));
    EditableMovie movie;
    if (!movie.Open(path))
        return refuse(movie.ErrorString());
    const double length = movie.Duration();
    // isfinite refuses NaN and infinity, and a negative length is refused too.
    if (!std::isfinite(length) || length < 0)
        return refuse(QStringLiteral("\"%1\" cannot be listed: its length cannot be read.").arg(name));
    return movie;
}

std::optional<EditableMovie> OpenListableMovie(const QString &path)
{
    std::optional<EditableMovie> movie = OpenMovieWithLength(path);
    if (!movie)
        return std::nullopt;
    const QSize picture = movie->PictureSize();
    if (picture.width() <= 0 || picture.height() <= 0)
        return std::nullopt;
    return movie;
}

namespace {

QString TwoDigits(double number)
{
    return QStringLiteral("%1").arg(qint64(number), 2, 10, QLatin1Char('0'));
}

}

QString FormatDuration(double seconds)
{
    // The negated test refuses NaN along with negative lengths.
    if (!(seconds >= 0) || seconds >= 86400)
        return QString();
    const double hours = std::floor(seconds / 3600);
    const double minutes = std::floor((seconds - 3600 * hours) / 60);
    // Seconds within the minute come from the whole total: 3725.9 gives hours 1, minutes 2 and
    // seconds 5, shown as "01:02:05".
    const double wholeSeconds = std::floor(seconds - 60 * std::floor(seconds / 60));
    return TwoDigits(hours) + QLatin1Char(':') + TwoDigits(minutes) + QLatin1Char(':') + TwoDigits(wholeSeconds);
}
