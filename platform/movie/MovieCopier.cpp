/*
 * Copies a movie file to a target by way of a FileReplacement's temporary file, which is committed
 * only when the whole copy succeeds. CopyMovie first opens the source as an EditableMovie. A movie
 * that can be edited in place is copied byte for byte in 4 MB reads; any other is rewrapped into a
 * QuickTime file with FFmpeg, its packets kept as they are. Both paths report progress as the
 * fraction of the source read so far, and they stop by throwing MovieError, which CopyMovie turns
 * into a message naming the file.
 */
#include "platform/movie/MovieCopier.h"

#include "platform/movie/EditableMovie.h"
#include "platform/movie/FfmpegInput.h"
#include "platform/movie/FileReplacement.h"
#include "platform/movie/MovieError.h"

#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

// Tells the listener how far the copy is; false when it asks to stop.
bool Continues(const CopyProgress &progress, double fraction)
{
    // With no listener the copy always continues; the clamp keeps a position past the measured
    // size at 1.
    return !progress || progress(std::clamp(fraction, 0.0, 1.0));
}

constexpr const char *kStopped = "the copy was stopped";

// Why a write into the copy failed. A full disk often cuts a write short
// without a reason of its own, so the room left on the disk is asked.
std::string WriteFailure(const QFile &target, qint64 wanted)
{
    // bytesAvailable is negative when the room cannot be learned, so the disk is called full only
    // when a known amount is smaller than the write.
    const qint64 room = QStorageInfo(QFileInfo(target.fileName()).absolutePath()).bytesAvailable();
    if (room >= 0 && room < wanted)
        return "the disk is full";
    return "the copy cannot be written (" + target.errorString().toStdString() + ")";
}

void CopyBytes(const QString &sourcePath, QFile &target, const CopyProgress &progress)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        throw MovieError("it cannot be read (" + source.errorString().toStdString() + ")");
    // At least 1, so an empty file does not divide by zero.
    const double size = std::max<qint64>(1, source.size());
    QByteArray buffer;
    // read returns an empty array both at the end and on an error; the two are told apart after
    // the loop.
    while (!(buffer = source.read(4 << 20)).isEmpty()) {
        if (target.write(buffer) != buffer.size())
            throw MovieError(WriteFailure(target, buffer.size()));
        if (!Continues(progress, source.pos() / size))
            throw MovieError(kStopped);
    }
    if (source.error() != QFile::NoError)
        throw MovieError("it cannot be read (" + source.errorString().toStdString() + ")");
}

// Rewraps every stream into a QuickTime file, packets unchanged.
void Rewrap(const QString &sourcePath, const QString &targetPath, const CopyProgress &progress)
{
    FfmpegInput input(sourcePath);
    AVFormatContext *output = nullptr;
    if (avformat_alloc_output_context2(&output, nullptr, "mov", nullptr) < 0)
        throw MovieError("the QuickTime writer is not available");
    // Closes the output file once it is opened and frees the context on every exit, including each
    // throw below.
    struct OutputCloser
    {
        AVFormatContext *context;
        ~OutputCloser()
        {
            if (context->pb)
                avio_closep(&context->pb);
            avformat_free_context(context);
        }
    } closer{output};

    AVFormatContext *in = input.Context();
    // -1 marks an input stream that is not copied; only video, audio and subtitle streams get an
    // output stream.
    std::vector<int> streamMap(in->nb_streams, -1);
    for (unsigned i = 0; i < in->nb_streams; ++i) {
        const AVCodecParameters *parameters = in->streams[i]->codecpar;
        if (parameters->codec_type != AVMEDIA_TYPE_VIDEO && parameters->codec_type != AVMEDIA_TYPE_AUDIO
            && parameters->codec_type != AVMEDIA_TYPE_SUBTITLE)
            continue;
        AVStream *stream = avformat_new_stream(output, nullptr);
        if (!stream || avcodec_parameters_copy(stream->codecpar, parameters) < 0)
            throw MovieError("its streams cannot be copied");
        // Clearing the input's codec tag lets the QuickTime muxer choose its own tag for the
        // codec.
        stream->codecpar->codec_tag = 0;
        stream->time_base = in->streams[i]->time_base;
        streamMap[i] = stream->index;
    }
    int result = avio_open(&output->pb, targetPath.toLocal8Bit().constData(), AVIO_FLAG_WRITE);
    if (result < 0)
        throw MovieError("the copy cannot be created (" + FfmpegErrorText(result) + ")");
    result = avformat_write_header(output, nullptr);
    if (result < 0)
        throw MovieError("its streams cannot be put in a QuickTime movie (" + FfmpegErrorText(result) + ")");
    // avio_size may be negative for an input without a known size; the floor of 1 keeps the
    // division finite, and the clamp in Continues then reports 1.
    const double size = std::max<int64_t>(1, avio_size(in->pb));
    AVPacket *packet = av_packet_alloc();
    while ((result = av_read_frame(in, packet)) >= 0) {
        if (packet->pos >= 0 && !Continues(progress, packet->pos / size)) {
            av_packet_free(&packet);
            throw MovieError(kStopped);
        }
        const int target = streamMap[size_t(packet->stream_index)];
        if (target >= 0) {
            // Timestamps move from the input's time base to the one the muxer settled on in
            // avformat_write_header, which may differ from the one set above.
            av_packet_rescale_ts(packet, in->streams[packet->stream_index]->time_base, output->streams[target]->time_base);
            packet->stream_index = target;
            // The input's byte position has no meaning in the output.
            packet->pos = -1;
            result = av_interleaved_write_frame(output, packet);
            if (result < 0) {
                av_packet_free(&packet);
                throw MovieError("the copy cannot be written (" + FfmpegErrorText(result) + ")");
            }
        }
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    // The loop ends on any negative result; only end of file means the whole input was read.
    if (result != AVERROR_EOF)
        throw MovieError("it cannot be read to its end (" + FfmpegErrorText(result) + ")");
    result = av_write_trailer(output);
    if (result < 0)
        throw MovieError("the copy cannot be finished (" + FfmpegErrorText(result) + ")");
}

}

bool CopyMovie(const QString &sourcePath, const QString &targetPath, QString *error, const CopyProgress &progress)
{
    const auto fail = [&](const QString &reason) {
        if (error)
            *error = QStringLiteral("\"%1\" cannot be copied: %2.").arg(QFileInfo(sourcePath).fileName(), reason);
        return false;
    };
    EditableMovie movie;
    if (!movie.Open(sourcePath)) {
        if (error)
            *error = movie.ErrorString();
        return false;
    }
    // CanEditInPlace picks the path: a movie that fails it would be just as uneditable after a
    // byte copy, so it is rewrapped instead.
    const bool rewrap = !movie.CanEditInPlace();
    try {
        FileReplacement replacement(targetPath, QStringLiteral(".tambrelix-copy"), "the copy");
        QTemporaryFile &temporary = replacement.File();
        if (rewrap) {
            // FFmpeg opens the temporary file by its path, so the open handle is closed first and
            // reopened afterwards; a failed reopen fails the copy.
            temporary.close();
            Rewrap(sourcePath, temporary.fileName(), progress);
            if (!temporary.open())
                throw MovieError("the copy cannot be reopened");
        } else {
            CopyBytes(sourcePath, temporary, progress);
        }
        replacement.Commit();
    } catch (const MovieError &failure) {
        return fail(QString::fromStdString(failure.what()));
    }
    return true;
}
