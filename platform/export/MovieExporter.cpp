#include "platform/export/MovieExporter.h"

#include "common/NumberText.h"
#include "platform/movie/EditableMovie.h"
#include "platform/movie/FfmpegInput.h"
#include "platform/movie/FileReplacement.h"
#include "platform/movie/MovieCopier.h"
#include "platform/movie/MovieError.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavformat/avformat.h>
}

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

// Seconds that a file holds, as a user reads them: cut down to a tenth, so
// that no more is claimed than is there.
QString HeldSecondsText(double seconds)
{
    // A hair above the tenth, so that 1.5 held as 1.4999999 reads 1.5.
    return NumberText(std::floor(seconds * 10 + 1e-6) / 10) + QStringLiteral(" s");
}

// How long the pictures and the sound of a movie file last, as its streams
// say (an outside reader sees the same); a kind it lacks stays below 0.
struct HeldMedia
{
    double video = -1;
    double sound = -1;
};

HeldMedia HeldMediaOf(const QString &path)
{
    HeldMedia held;
    try {
        const FfmpegInput input(path);
        const AVFormatContext &context = *input.Context();
        for (unsigned index = 0; index < context.nb_streams; ++index) {
            const AVStream &stream = *context.streams[index];
            double *length = nullptr;
            if (stream.codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
                length = &held.video;
            else if (stream.codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
                length = &held.sound;
            if (length && stream.duration != AV_NOPTS_VALUE)
                *length = std::max(*length, double(stream.duration) * av_q2d(stream.time_base));
        }
    } catch (const MovieError &) {
        // Nothing to say of a file that cannot be read back.
    }
    return held;
}

// What the user is told of a movie whose media ended early, with what the
// exported file holds; empty when they lasted as long as its header says.
QString MediaEndNote(const QString &source, MediaLength length, const QString &target)
{
    if (length.header - length.media <= kShortfallSeconds)
        return {};
    QString note = QStringLiteral("The media of \"%1\" ended at %2 of %3.")
                       .arg(QFileInfo(source).fileName(), SecondsText(length.media), SecondsText(length.header));
    const HeldMedia held = HeldMediaOf(target);
    QStringList kinds;
    if (held.video >= 0)
        kinds.append(HeldSecondsText(held.video) + QStringLiteral(" of video"));
    if (held.sound >= 0)
        kinds.append(HeldSecondsText(held.sound) + QStringLiteral(" of sound"));
    if (!kinds.isEmpty())
        note += QStringLiteral("  The exported movie holds ") + kinds.join(QStringLiteral(" and ")) + QLatin1Char('.');
    return note;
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
            note = MediaEndNote(source, Transcode(source, target, settings, control), target);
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
            note = MediaEndNote(source, {HeaderDuration(source), HeaderDuration(target)}, target);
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
