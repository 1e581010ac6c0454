#include "platform/render/PictureDecoder.h"

#include "platform/movie/FfmpegInput.h"
#include "platform/movie/MovieError.h"

#include <QFileInfo>

#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {

// Decoding on is cheaper than seeking up to this far ahead; beyond it the
// decoder seeks when a keyframe lies between.
constexpr double kFarAheadSeconds = 1.0;

int64_t Pts(const AVFrame *frame)
{
    return frame->best_effort_timestamp;
}

}

// The open file and codec, and the frames decoded but not yet passed: the
// one shown last and the one after it, which decoding read in order to know
// that the one shown was the last before the time asked for.
struct PictureDecoder::Stream
{
    FfmpegInput input;
    AVStream *video = nullptr;
    AVCodecContext *codec = nullptr;
    AVPacket *packet = nullptr;
    AVFrame *current = nullptr;
    AVFrame *ahead = nullptr;
    bool hasCurrent = false;
    bool hasAhead = false;
    bool started = false;  // a picture was asked for since the file opened
    bool draining = false; // the file is read to its end
    bool ended = false;    // and the codec has given its last frame
    SwsContext *scaler = nullptr;
    QImage image; // `current` converted, once asked for
    bool imageValid = false;

    explicit Stream(const QString &path) : input(path)
    {
        AVFormatContext *context = input.Context();
        const int index = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (index < 0)
            throw MovieError("it has no picture");
        video = context->streams[index];
        const AVCodec *decoder = avcodec_find_decoder(video->codecpar->codec_id);
        if (!decoder)
            throw MovieError("its video cannot be decoded");
        codec = avcodec_alloc_context3(decoder);
        packet = av_packet_alloc();
        current = av_frame_alloc();
        ahead = av_frame_alloc();
        if (!codec || !packet || !current || !ahead || avcodec_parameters_to_context(codec, video->codecpar) < 0
            || avcodec_open2(codec, decoder, nullptr) < 0) {
            Free();
            throw MovieError("its video cannot be decoded");
        }
    }
    ~Stream() { Free(); }

    void Free()
    {
        sws_freeContext(scaler);
        av_frame_free(&ahead);
        av_frame_free(&current);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
    }

    int64_t Target(double seconds) const
    {
        // A frame's start written in decimal (0.3 s) can fall a hair short of
        // it in binary; the tolerance keeps that frame from being missed.
        return int64_t(std::floor(std::max(0.0, seconds) / av_q2d(video->time_base) + 1e-6));
    }

    bool GoesBack(int64_t target) const
    {
        return hasCurrent && Pts(current) != AV_NOPTS_VALUE && target < Pts(current);
    }

    bool JumpsFarAhead(int64_t target) const
    {
        const AVFrame *last = hasAhead ? ahead : hasCurrent ? current : nullptr;
        if (!last || Pts(last) == AV_NOPTS_VALUE || (target - Pts(last)) * av_q2d(video->time_base) <= kFarAheadSeconds)
            return false;
        const AVIndexEntry *keyframe = avformat_index_get_entry_from_timestamp(video, target, AVSEEK_FLAG_BACKWARD);
        return !keyframe || keyframe->timestamp > Pts(last);
    }

    void Seek(int64_t target)
    {
        av_seek_frame(input.Context(), video->index, target, AVSEEK_FLAG_BACKWARD);
        avcodec_flush_buffers(codec);
        av_frame_unref(current);
        av_frame_unref(ahead);
        hasCurrent = hasAhead = imageValid = false;
        draining = ended = false;
    }

    // The next frame in presentation order into `ahead`; false at the end.
    bool DecodeNext()
    {
        while (!ended) {
            const int received = avcodec_receive_frame(codec, ahead);
            if (received >= 0)
                return hasAhead = true;
            if (received != AVERROR(EAGAIN) || draining) {
                ended = true;
                break;
            }
            if (av_read_frame(input.Context(), packet) < 0) {
                draining = true;
                avcodec_send_packet(codec, nullptr);
                continue;
            }
            // A damaged packet is skipped; the frames around it still show.
            if (packet->stream_index == video->index)
                avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
        }
        return false;
    }

    // Moves on to the last frame that starts at or before `target`.
    void DecodeUpTo(int64_t target)
    {
        while (!(hasCurrent && Pts(current) != AV_NOPTS_VALUE && Pts(current) >= target)) {
            if (!hasAhead && !DecodeNext())
                return;
            const int64_t pts = Pts(ahead);
            if (hasCurrent && pts != AV_NOPTS_VALUE && pts > target)
                return;
            av_frame_unref(current);
            av_frame_move_ref(current, ahead);
            hasCurrent = true;
            hasAhead = imageValid = false;
        }
    }

    QImage Image()
    {
        if (imageValid)
            return image;
        scaler = sws_getCachedContext(scaler, current->width, current->height, AVPixelFormat(current->format),
                                      current->width, current->height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr,
                                      nullptr, nullptr);
        if (!scaler)
            throw MovieError("its pictures cannot be converted");
        // A new image each time: the one handed out before may still be shown.
        image = QImage(current->width, current->height, QImage::Format_RGB32);
        uint8_t *planes[4] = {image.bits(), nullptr, nullptr, nullptr};
        int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
        sws_scale(scaler, current->data, current->linesize, 0, current->height, planes, strides);
        imageValid = true;
        return image;
    }
};

PictureDecoder::PictureDecoder(const QString &path) : path_(path) {}

PictureDecoder::~PictureDecoder() = default;

QImage PictureDecoder::Decode(double seconds)
{
    if (!openFailure_.empty())
        throw MovieError(openFailure_);
    if (!stream_) {
        ++opens_;
        try {
            stream_ = std::make_unique<Stream>(path_);
        } catch (const MovieError &failure) {
            // A movie without picture stays so; it is not opened again and again.
            openFailure_ = failure.what();
            throw;
        }
    }
    Stream &stream = *stream_;
    const int64_t target = stream.Target(seconds);
    if (stream.started ? stream.GoesBack(target) || stream.JumpsFarAhead(target) : seconds > 0) {
        ++seeks_;
        stream.Seek(target);
    }
    stream.started = true;
    stream.DecodeUpTo(target);
    if (!stream.hasCurrent)
        throw MovieError("no picture could be decoded");
    return stream.Image();
}

QImage PictureDecoder::Picture(double seconds, QString *error)
{
    try {
        return Decode(seconds);
    } catch (const MovieError &failure) {
        if (error)
            *error = QStringLiteral("The picture of \"%1\" cannot be shown: %2.")
                         .arg(QFileInfo(path_).fileName(), QString::fromStdString(failure.what()));
        return {};
    }
}

QImage DecodePicture(const QString &path, double seconds, QString *error)
{
    return PictureDecoder(path).Picture(seconds, error);
}
