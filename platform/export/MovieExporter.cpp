#include "platform/export/MovieExporter.h"

#include "common/NumberText.h"
#include "platform/movie/EditableMovie.h"
#include "platform/movie/FileReplacement.h"
#include "platform/movie/MovieCopier.h"
#include "platform/movie/MovieError.h"

#include <QFileInfo>

#include <cmath>

namespace {

ExportResult Failed(const QString &target, const QString &reason)
{
    return {ExportResult::Outcome::Failed,
            QStringLiteral("\"%1\" cannot be exported: %2.").arg(QFileInfo(target).fileName(), reason)};
}

// Media that end this much before the header says are worth a word.
constexpr double kShortfallSeconds = 0.25;

// Seconds as a user reads them: to a tenth, "1.5 s", "3 s".
QString SecondsText(double seconds)
{
    return NumberText(std::round(seconds * 10) / 10) + QStringLiteral(" s");
}

// What the user is told of a movie whose media ended early; empty when
// they lasted as long as its header says.
QString MediaEndNote(const QString &source, MediaLength length)
{
    if (length.header - length.media <= kShortfallSeconds)
        return {};
    return QStringLiteral("The media of \"%1\" ended at %2 of %3.  The exported movie holds those %2 only.")
        .arg(QFileInfo(source).fileName(), SecondsText(length.media), SecondsText(length.header));
}

// How long a movie's header says it lasts; 0 when it cannot be read.
double HeaderDuration(const QString &path)
{
    EditableMovie movie;
    return movie.Open(path) ? movie.Duration() : 0;
}

// Writes through the transcoder into a temporary file beside the target,
// which takes the target's place once it is complete and on the disk.
MediaLength Transcode(const QString &source, const QString &target, const ExportSettings &settings,
                      ExportControl &control)
{
    FileReplacement replacement(target, QStringLiteral(".tambrelix-export"), "it");
    const MediaLength length = TranscodeMovie(source, replacement.File().fileName(), settings, control);
    replacement.Commit();
    return length;
}

}

ExportResult ExportMovie(const QString &source, const QString &target, const ExportSettings &settings,
                         ExportControl &control)
{
    QString note;
    try {
        if (FormatInfo(settings.format).reencodes) {
            note = MediaEndNote(source, Transcode(source, target, settings, control));
        } else {
            QString error;
            const bool copied = CopyMovie(source, target, &error, [&control](double fraction) {
                if (control.progress)
                    control.progress(fraction);
                return !control.cancel;
            });
            if (control.cancel)
                throw ExportCancelled();
            if (!copied)
                return {ExportResult::Outcome::Failed, error};
            // The copy holds the media that could be read.
            note = MediaEndNote(source, {HeaderDuration(source), HeaderDuration(target)});
        }
    } catch (const ExportCancelled &) {
        return {ExportResult::Outcome::Cancelled, {}};
    } catch (const MovieError &failure) {
        return Failed(target, QString::fromStdString(failure.what()));
    } catch (const std::bad_alloc &) {
        return Failed(target, QStringLiteral("there is not enough memory"));
    }
    return {ExportResult::Outcome::Exported, note};
}
