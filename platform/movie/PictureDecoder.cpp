/*
 * Decodes one picture of a movie at a given time through FFmpeg and returns it as an RGB32 QImage.
 * Decode opens the file, picks the best video stream, seeks backward to the time, feeds that
 * stream's packets to the decoder and keeps the last picture starting at or before the time.
 * ToImage converts each kept frame. DecodePicture turns a MovieError into a null image and a
 * message.
 */
#include "platform/movie/PictureDecoder.h"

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

// Frees the packet, frame and codec context when Decode leaves, whether it returns or throws.
struct CodecCloser
{
    AVCodecContext *codec = nullptr;
    AVFrame *frame = nullptr;
    AVPacket *packet = nullptr;
    ~CodecCloser()
    {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
    }
};

// Converts to RGB32 at the frame's own size, writing straight into the image's one plane with its
// own row stride.
QImage ToImage(const AVFrame *frame)
{
    SwsContext *scaler = sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                        frame->height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler)
        throw MovieError("its pictures cannot be converted");
    QImage image(frame->width, frame->height, QImage::Format_RGB32);
    uint8_t *planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
    sws_freeContext(scaler);
    return image;
}

QImage Decode(const QString &path, double seconds)
{
    FfmpegInput input(path);
    AVFormatContext *context = input.Context();
    const int index = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0)
        throw MovieError("it has no picture");
    AVStream *stream = context->streams[index];
    const AVCodec *decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder)
        throw MovieError("its video cannot be decoded");
    CodecCloser parts;
    parts.codec = avcodec_alloc_context3(decoder);
    parts.frame = av_frame_alloc();
    parts.packet = av_packet_alloc();
    if (!parts.codec || !parts.frame || !parts.packet
        || avcodec_parameters_to_context(parts.codec, stream->codecpar) < 0
        || avcodec_open2(parts.codec, decoder, nullptr) < 0)
        throw MovieError("its video cannot be decoded");

    // Time in the stream's time base: 2.5 s at 1/1000 gives 2500. Negative times become 0 and do
    // not seek.
    const int64_t target = int64_t(std::floor(std::max(0.0, seconds) / av_q2d(stream->time_base)));
    if (seconds > 0)
        av_seek_frame(context, index, target, AVSEEK_FLAG_BACKWARD);
    QImage best;
    bool draining = false;
    while (true) {
        if (!draining) {
            const int read = av_read_frame(context, parts.packet);
            if (read < 0) {
                // At the end of the file, a null packet asks the decoder to give up the frames it
                // still holds.
                draining = true;
                avcodec_send_packet(parts.codec, nullptr);
            } else {
                if (parts.packet->stream_index == index)
                    avcodec_send_packet(parts.codec, parts.packet);
                av_packet_unref(parts.packet);
            }
        }
        int received = 0;
        while ((received = avcodec_receive_frame(parts.codec, parts.frame)) >= 0) {
            const int64_t pts = parts.frame->best_effort_timestamp;
            // The last picture that starts at or before the time asked for.
            if (best.isNull() || pts == AV_NOPTS_VALUE || pts <= target)
                best = ToImage(parts.frame);
            // Frames at 2400 and 2600 with a target of 2500: 2400 is kept, and 2600 stops the loop
            // without replacing it.
            const bool reached = pts != AV_NOPTS_VALUE && pts >= target;
            av_frame_unref(parts.frame);
            if (reached)
                return best;
        }
        // Once draining, EOF or an error ends the loop; EAGAIN reads again.
        if (draining && received == AVERROR_EOF)
            break;
        if (draining && received != AVERROR(EAGAIN) && received < 0)
            break;
    }
    if (best.isNull())
        throw MovieError("no picture could be decoded");
    return best;
}

}

QImage DecodePicture(const QString &path, double seconds, QString *error)
{
    try {
        return Decode(path, seconds);
    } catch (const MovieError &failure) {
        if (error)
            *error = QStringLiteral("The picture of \"%1\" cannot be shown: %2.")
                         .arg(QFileInfo(path).fileName(), QString::fromStdString(failure.what()));
        return {};
    }
}
