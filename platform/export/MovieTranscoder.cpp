#include "platform/export/MovieTranscoder.h"

#include "platform/export/OverlayBlender.h"
#include "platform/movie/EditableMovie.h"
#include "platform/movie/FfmpegInput.h"
#include "platform/movie/MovieError.h"
#include "platform/render/MovieFrame.h"

#include <QImage>

#include <cerrno>
#include <cmath>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {

// The H.264 encoder's speed setting: a user exporting wants the file soon,
// and at a constant quality a faster setting costs only a little size.
constexpr const char *kH264Preset = "fast";
// Sound bit rate of the AAC encoder, per channel.
constexpr int64_t kAacBitRatePerChannel = 96000;
// Samples per sound frame for encoders that take any number.
constexpr int kPcmFrameSamples = 1024;

struct CodecFree
{
    void operator()(AVCodecContext *context) const { avcodec_free_context(&context); }
};
using Codec = std::unique_ptr<AVCodecContext, CodecFree>;

struct FrameFree
{
    void operator()(AVFrame *frame) const { av_frame_free(&frame); }
};
using Frame = std::unique_ptr<AVFrame, FrameFree>;

struct PacketFree
{
    void operator()(AVPacket *packet) const { av_packet_free(&packet); }
};
using Packet = std::unique_ptr<AVPacket, PacketFree>;

struct ScalerFree
{
    void operator()(SwsContext *scaler) const { sws_freeContext(scaler); }
};

struct ResamplerFree
{
    void operator()(SwrContext *resampler) const { swr_free(&resampler); }
};

struct FifoFree
{
    void operator()(AVAudioFifo *fifo) const { av_audio_fifo_free(fifo); }
};

// A written file's failure in words; a full disk says so.
[[noreturn]] void WriteFailed(int code)
{
    if (code == AVERROR(ENOSPC))
        throw MovieError("the disk is full");
    throw MovieError("the new file cannot be written (" + FfmpegErrorText(code) + ")");
}

Codec OpenDecoder(const AVStream *stream, const char *what)
{
    const AVCodec *decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder)
        throw MovieError(std::string("its ") + what + " cannot be decoded");
    Codec codec(avcodec_alloc_context3(decoder));
    if (!codec || avcodec_parameters_to_context(codec.get(), stream->codecpar) < 0)
        throw MovieError(std::string("its ") + what + " cannot be decoded");
    codec->pkt_timebase = stream->time_base;
    codec->thread_count = 0; // as many as the machine has
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0)
        throw MovieError(std::string("its ") + what + " cannot be decoded");
    return codec;
}

const AVCodec *FindEncoder(const char *name)
{
    const AVCodec *encoder = avcodec_find_encoder_by_name(name);
    if (!encoder)
        throw MovieError(std::string("this system's FFmpeg has no ") + name + " encoder");
    return encoder;
}

// A frame of the given picture format and size that nothing else holds, so
// it can be written into; the one given is reused when it is free.
void MakeOwnFrame(AVFrame *frame, AVPixelFormat format, int width, int height)
{
    const bool reusable = frame->buf[0] && frame->format == format && frame->width == width
                          && frame->height == height && av_frame_is_writable(frame);
    if (reusable)
        return;
    av_frame_unref(frame);
    frame->format = format;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame, 0) < 0)
        throw MovieError("there is not enough memory for its pictures");
}

// Even sizes, which every picture format of the encoders takes.
int Even(double value)
{
    return std::max(2, int(std::lround(value)) & ~1);
}

// The size the picture is exported at before a width set by the user, and
// how wide its pixels show against their height.
struct PicturePlace
{
    QSize size;
    double shape = 1;
    bool ownPixels = false;
};

// Where the exported picture comes from so that players show it in the shape
// the viewer does: a picture that its display size only stretches over the
// whole canvas keeps its own pixels, and the stretch goes into their shape;
// any other is drawn at the canvas's size. `layout` holds a picture of the
// decoded size; `pixelShape` is the decoded pixels' (0/1 when unknown).
PicturePlace PlacePicture(const MovieFrame &layout, AVRational pixelShape)
{
    const QSize decoded = layout.picture.size();
    const QSizeF display = layout.DisplaySize();
    const double stretchX = display.width() / decoded.width();
    const double stretchY = display.height() / decoded.height();
    const double pixels = pixelShape.num > 0 && pixelShape.den > 0 ? av_q2d(pixelShape) : 1.0;
    // How wide a unit of the canvas shows against its height; a picture
    // turned a quarter swaps them.
    double unit = pixels * stretchY / stretchX;
    if (std::abs(layout.pictureMatrix.b) > std::abs(layout.pictureMatrix.a))
        unit = 1 / unit;
    // A picture zoomed alike both ways is drawn at the canvas's size.
    const bool zoomed = std::abs(stretchX - stretchY) < 1e-3 && std::abs(stretchX - 1) >= 1e-3;
    if (layout.PictureFillsCanvas() && !zoomed)
        return {decoded, pixels, true};
    return {layout.Canvas().size(), unit, false};
}

// The placement of the picture and the enabled text tracks, from the movie's
// tracks; a movie the engine cannot read (a stream FFmpeg alone knows) is its
// picture alone.
MovieFrame ReadLayout(const QString &source)
{
    MovieFrame layout;
    EditableMovie movie;
    if (movie.Open(source))
        layout = FrameLayout(movie);
    std::erase_if(layout.textTracks, [](const TextTrackProperties &track) { return !track.enabled; });
    return layout;
}

class Transcoder
{
public:
    Transcoder(const QString &source, const QString &target, const ExportSettings &settings,
               ExportControl &control)
        : input_(source), target_(target), settings_(settings), format_(FormatInfo(settings.format)),
          control_(control)
    {
        in_ = input_.Context();
        layout_ = ReadLayout(source);
    }

    ~Transcoder()
    {
        if (out_) {
            if (out_->pb)
                avio_closep(&out_->pb);
            avformat_free_context(out_);
        }
    }

    MediaLength Run()
    {
        packet_.reset(av_packet_alloc());
        OpenVideo();
        if (settings_.sound)
            OpenSound();
        OpenOutput();
        Packet packet(av_packet_alloc());
        Frame decoded(av_frame_alloc());
        if (!packet || !decoded || !packet_)
            throw MovieError("there is not enough memory");
        int read;
        while ((read = av_read_frame(in_, packet.get())) >= 0) {
            if (control_.cancel)
                throw ExportCancelled();
            NoteMediaEnd(*packet);
            if (packet->stream_index == videoIn_->index)
                Decode(videoDecoder_.get(), packet.get(), decoded.get(), &Transcoder::TakePicture);
            else if (soundIn_ && packet->stream_index == soundIn_->index)
                Decode(soundDecoder_.get(), packet.get(), decoded.get(), &Transcoder::TakeSound);
            av_packet_unref(packet.get());
        }
        if (read != AVERROR_EOF)
            throw MovieError("it cannot be read to its end (" + FfmpegErrorText(read) + ")");
        Decode(videoDecoder_.get(), nullptr, decoded.get(), &Transcoder::TakePicture);
        Encode(videoEncoder_.get(), videoOut_, nullptr);
        if (soundIn_) {
            Decode(soundDecoder_.get(), nullptr, decoded.get(), &Transcoder::TakeSound);
            DrainSound(true);
            Encode(soundEncoder_.get(), soundOut_, nullptr);
        }
        if (framesWritten_ == 0)
            throw MovieError("no picture of it could be decoded");
        const int trailer = av_write_trailer(out_);
        if (trailer < 0)
            WriteFailed(trailer);
        const int closed = avio_closep(&out_->pb);
        if (closed < 0)
            WriteFailed(closed);
        Report(1.0);
        return {duration_, mediaEnd_};
    }

private:
    using Taker = void (Transcoder::*)(AVFrame *);

    void OpenVideo()
    {
        const int index = av_find_best_stream(in_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (index < 0)
            throw MovieError("it has no picture");
        videoIn_ = in_->streams[index];
        videoDecoder_ = OpenDecoder(videoIn_, "picture");
        const int width = videoDecoder_->width;
        const int height = videoDecoder_->height;
        if (width <= 0 || height <= 0)
            throw MovieError("its picture has no size");

        // The canvas as the viewer shows it, and the exported size.
        layout_.picture = QImage(width, height, QImage::Format_RGB32);
        const bool ownPixels = PlaceSize();
        if (ownPixels) {
            QImage overlay = layout_.Overlay();
            if (overlay.size() != QSize(outWidth_, outHeight_))
                overlay = overlay.scaled(outWidth_, outHeight_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            blender_ = std::make_unique<OverlayBlender>(std::move(overlay));
        }

        const AVCodec *encoder = FindEncoder(format_.videoEncoder);
        videoEncoder_.reset(avcodec_alloc_context3(encoder));
        if (!videoEncoder_)
            throw MovieError("there is not enough memory");
        AVCodecContext *codec = videoEncoder_.get();
        const bool proRes = settings_.format == ExportFormat::QuickTimeProRes;
        outFormat_ = proRes ? AV_PIX_FMT_YUV422P10LE : AV_PIX_FMT_YUV420P;
        codec->pix_fmt = outFormat_;
        codec->width = outWidth_;
        codec->height = outHeight_;
        codec->sample_aspect_ratio = outShape_;
        codec->time_base = videoIn_->time_base;
        codec->framerate = av_guess_frame_rate(in_, videoIn_, nullptr);
        codec->thread_count = 0;
        codec->colorspace = videoDecoder_->colorspace;
        codec->color_primaries = videoDecoder_->color_primaries;
        codec->color_trc = videoDecoder_->color_trc;
        codec->color_range = AVCOL_RANGE_MPEG;
        const int quality = std::clamp(settings_.quality, format_.qualityMin, format_.qualityMax);
        if (proRes) {
            av_opt_set(codec->priv_data, "profile", "standard", 0);
            codec->flags |= AV_CODEC_FLAG_QSCALE;
            codec->global_quality = quality * FF_QP2LAMBDA;
        } else {
            av_opt_set(codec->priv_data, "preset", kH264Preset, 0);
            av_opt_set_int(codec->priv_data, "crf", quality, 0);
        }
        const AVOutputFormat *container = av_guess_format(format_.muxer, nullptr, nullptr);
        if (container && (container->flags & AVFMT_GLOBALHEADER))
            codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(codec, encoder, nullptr) < 0)
            throw MovieError(std::string("the ") + format_.videoEncoder + " encoder cannot be started");
        // The writer takes a picture's length from the next one's start; the
        // last one's it must be told, or the movie ends a frame early.
        if (codec->framerate.num > 0 && codec->framerate.den > 0)
            frameDuration_ = std::max<int64_t>(1, av_rescale_q(1, av_inv_q(codec->framerate), codec->time_base));

        zero_ = in_->start_time == AV_NOPTS_VALUE ? 0 : in_->start_time;
        duration_ = in_->duration > 0 ? double(in_->duration) / AV_TIME_BASE : 0;
    }

    // Sets the exported picture's size and pixel shape (see PlacePicture).
    // Returns whether the picture keeps its own pixels.
    bool PlaceSize()
    {
        const PicturePlace place = PlacePicture(layout_, av_guess_sample_aspect_ratio(in_, videoIn_, nullptr));
        if (settings_.width > 0) {
            outWidth_ = Even(settings_.width);
            outHeight_ = Even(settings_.width * place.size.height() / (place.size.width() * place.shape));
            outShape_ = AVRational{1, 1};
        } else {
            outWidth_ = Even(place.size.width());
            outHeight_ = Even(place.size.height());
            // Sizes read from a movie's header are rounded: a shape that
            // near square is square, any other a ratio of small numbers.
            outShape_ = std::abs(place.shape - 1) < 1e-3 ? AVRational{1, 1} : av_d2q(place.shape, 1000);
        }
        return place.ownPixels;
    }

    void OpenSound()
    {
        const int index = av_find_best_stream(in_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (index < 0)
            return; // a silent movie exports silent
        soundIn_ = in_->streams[index];
        soundDecoder_ = OpenDecoder(soundIn_, "sound");
        if (soundDecoder_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&soundDecoder_->ch_layout, soundDecoder_->ch_layout.nb_channels);

        const AVCodec *encoder = FindEncoder(format_.audioEncoder);
        soundEncoder_.reset(avcodec_alloc_context3(encoder));
        if (!soundEncoder_)
            throw MovieError("there is not enough memory");
        AVCodecContext *codec = soundEncoder_.get();
        codec->sample_fmt = encoder->sample_fmts ? encoder->sample_fmts[0] : AV_SAMPLE_FMT_S16;
        codec->sample_rate = SupportedRate(encoder, soundDecoder_->sample_rate);
        // More channels than the encoder knows a layout for become stereo.
        av_channel_layout_copy(&codec->ch_layout, &soundDecoder_->ch_layout);
        if (!SupportsLayout(encoder, codec->ch_layout)) {
            av_channel_layout_uninit(&codec->ch_layout);
            codec->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
        }
        codec->bit_rate = kAacBitRatePerChannel * std::min(codec->ch_layout.nb_channels, 2);
        codec->time_base = AVRational{1, codec->sample_rate};
        const AVOutputFormat *container = av_guess_format(format_.muxer, nullptr, nullptr);
        if (container && (container->flags & AVFMT_GLOBALHEADER))
            codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(codec, encoder, nullptr) < 0)
            throw MovieError(std::string("the ") + format_.audioEncoder + " encoder cannot be started");

        SwrContext *resampler = nullptr;
        if (swr_alloc_set_opts2(&resampler, &codec->ch_layout, codec->sample_fmt, codec->sample_rate,
                                &soundDecoder_->ch_layout, soundDecoder_->sample_fmt, soundDecoder_->sample_rate, 0,
                                nullptr)
                < 0
            || swr_init(resampler) < 0) {
            swr_free(&resampler);
            throw MovieError("its sound cannot be converted");
        }
        resampler_.reset(resampler);
        fifo_.reset(av_audio_fifo_alloc(codec->sample_fmt, codec->ch_layout.nb_channels, kPcmFrameSamples));
        soundFrame_.reset(av_frame_alloc());
        if (!fifo_ || !soundFrame_)
            throw MovieError("there is not enough memory");
        soundFrameSamples_ = codec->frame_size > 0 ? codec->frame_size : kPcmFrameSamples;
    }

    static int SupportedRate(const AVCodec *encoder, int rate)
    {
        if (!encoder->supported_samplerates)
            return rate;
        int nearest = encoder->supported_samplerates[0];
        for (const int *each = encoder->supported_samplerates; *each; ++each) {
            if (*each == rate)
                return rate;
            if (std::abs(*each - rate) < std::abs(nearest - rate))
                nearest = *each;
        }
        return nearest;
    }

    static bool SupportsLayout(const AVCodec *encoder, const AVChannelLayout &layout)
    {
        if (!encoder->ch_layouts)
            return layout.nb_channels <= 2;
        for (const AVChannelLayout *each = encoder->ch_layouts; each->nb_channels; ++each) {
            if (av_channel_layout_compare(each, &layout) == 0)
                return true;
        }
        return false;
    }

    void OpenOutput()
    {
        if (avformat_alloc_output_context2(&out_, nullptr, format_.muxer, nullptr) < 0 || !out_)
            throw MovieError(std::string("the ") + format_.muxer + " writer is not available");
        videoOut_ = AddStream(videoEncoder_.get());
        if (soundIn_)
            soundOut_ = AddStream(soundEncoder_.get());
        const int opened = avio_open(&out_->pb, target_.toLocal8Bit().constData(), AVIO_FLAG_WRITE);
        if (opened < 0)
            WriteFailed(opened);
        const int header = avformat_write_header(out_, nullptr);
        if (header < 0)
            WriteFailed(header);
    }

    AVStream *AddStream(const AVCodecContext *codec)
    {
        AVStream *stream = avformat_new_stream(out_, nullptr);
        if (!stream || avcodec_parameters_from_context(stream->codecpar, codec) < 0)
            throw MovieError("there is not enough memory");
        stream->time_base = codec->time_base;
        stream->sample_aspect_ratio = codec->sample_aspect_ratio;
        return stream;
    }

    // Where the pictures and the sound read so far end.
    void NoteMediaEnd(const AVPacket &packet)
    {
        const AVStream *stream = in_->streams[packet.stream_index];
        const AVMediaType type = stream->codecpar->codec_type;
        const int64_t start = packet.pts != AV_NOPTS_VALUE ? packet.pts : packet.dts;
        if ((type != AVMEDIA_TYPE_VIDEO && type != AVMEDIA_TYPE_AUDIO) || start == AV_NOPTS_VALUE)
            return;
        const double end = double(start + std::max<int64_t>(0, packet.duration)) * av_q2d(stream->time_base)
                           - double(zero_) / AV_TIME_BASE;
        mediaEnd_ = std::max(mediaEnd_, end);
    }

    // Hands a packet (nullptr: the end) to a decoder and every frame it gives
    // to `take`. A damaged packet is passed over, as the viewer does.
    void Decode(AVCodecContext *decoder, const AVPacket *packet, AVFrame *frame, Taker take)
    {
        if (avcodec_send_packet(decoder, packet) < 0 && !packet)
            return;
        while (avcodec_receive_frame(decoder, frame) >= 0) {
            (this->*take)(frame);
            av_frame_unref(frame);
        }
    }

    void TakePicture(AVFrame *decoded)
    {
        if (control_.cancel)
            throw ExportCancelled();
        int64_t pts = decoded->best_effort_timestamp;
        pts = pts == AV_NOPTS_VALUE ? lastPts_ + 1 : pts - av_rescale_q(zero_, AV_TIME_BASE_Q, videoIn_->time_base);
        // The encoder needs times that rise.
        if (framesWritten_ > 0 && pts <= lastPts_)
            pts = lastPts_ + 1;
        lastPts_ = pts;

        AVFrame *picture = blender_ ? Blended(decoded) : Composed(decoded);
        picture->pts = pts;
        picture->pict_type = AV_PICTURE_TYPE_NONE;
        Encode(videoEncoder_.get(), videoOut_, picture);
        ++framesWritten_;
        if (duration_ > 0)
            Report(pts * av_q2d(videoIn_->time_base) / duration_);
    }

    // The picture untouched where no text track lies: it is converted only
    // when the encoder wants another format or size, and the text tracks are
    // blended into it where they are.
    AVFrame *Blended(AVFrame *decoded)
    {
        const bool asIs = decoded->format == outFormat_ && decoded->width == outWidth_
                          && decoded->height == outHeight_;
        if (asIs) {
            if (!blender_->Empty() && av_frame_make_writable(decoded) < 0)
                throw MovieError("there is not enough memory for its pictures");
            blender_->Blend(decoded);
            return decoded;
        }
        Convert(decoded->data, decoded->linesize, AVPixelFormat(decoded->format), decoded->width, decoded->height);
        blender_->Blend(converted_.get());
        return converted_.get();
    }

    // The picture turned, scaled and placed with the text tracks around it
    // as the viewer composes it, then converted for the encoder.
    AVFrame *Composed(AVFrame *decoded)
    {
        if (layout_.picture.size() != QSize(decoded->width, decoded->height))
            layout_.picture = QImage(decoded->width, decoded->height, QImage::Format_RGB32);
        toRgb_.reset(sws_getCachedContext(toRgb_.release(), decoded->width, decoded->height,
                                          AVPixelFormat(decoded->format), decoded->width, decoded->height,
                                          AV_PIX_FMT_RGB32, SWS_BICUBIC, nullptr, nullptr, nullptr));
        if (!toRgb_)
            throw MovieError("its pictures cannot be converted");
        uint8_t *planes[4] = {layout_.picture.bits(), nullptr, nullptr, nullptr};
        int strides[4] = {int(layout_.picture.bytesPerLine()), 0, 0, 0};
        sws_scale(toRgb_.get(), decoded->data, decoded->linesize, 0, decoded->height, planes, strides);
        const QImage composed = layout_.Compose();
        const uint8_t *source[4] = {composed.constBits(), nullptr, nullptr, nullptr};
        const int sourceStrides[4] = {int(composed.bytesPerLine()), 0, 0, 0};
        Convert(source, sourceStrides, AV_PIX_FMT_RGB32, composed.width(), composed.height());
        return converted_.get();
    }

    void Convert(const uint8_t *const *planes, const int *strides, AVPixelFormat format, int width, int height)
    {
        if (!converted_)
            converted_.reset(av_frame_alloc());
        MakeOwnFrame(converted_.get(), outFormat_, outWidth_, outHeight_);
        toOut_.reset(sws_getCachedContext(toOut_.release(), width, height, format, outWidth_, outHeight_, outFormat_,
                                          SWS_BICUBIC, nullptr, nullptr, nullptr));
        if (!toOut_)
            throw MovieError("its pictures cannot be converted");
        sws_scale(toOut_.get(), planes, strides, 0, height, converted_->data, converted_->linesize);
    }

    void TakeSound(AVFrame *decoded)
    {
        if (!soundStarted_) {
            // The sound starts where it starts in the movie.
            const int64_t pts = decoded->best_effort_timestamp;
            if (pts != AV_NOPTS_VALUE) {
                const int64_t start = av_rescale_q(pts, soundIn_->time_base, AVRational{1, soundEncoder_->sample_rate})
                                      - av_rescale_q(zero_, AV_TIME_BASE_Q, AVRational{1, soundEncoder_->sample_rate});
                nextSoundPts_ = std::max<int64_t>(0, start);
            }
            soundStarted_ = true;
        }
        Resample(decoded->extended_data, decoded->nb_samples);
        DrainSound(false);
    }

    void Resample(const uint8_t *const *input, int samples)
    {
        const int room = swr_get_out_samples(resampler_.get(), samples);
        if (room <= 0)
            return;
        uint8_t **buffer = nullptr;
        if (av_samples_alloc_array_and_samples(&buffer, nullptr, soundEncoder_->ch_layout.nb_channels, room,
                                               soundEncoder_->sample_fmt, 0)
            < 0)
            throw MovieError("there is not enough memory for its sound");
        const int converted = swr_convert(resampler_.get(), buffer, room, const_cast<const uint8_t **>(input), samples);
        const int written = converted > 0 ? av_audio_fifo_write(fifo_.get(), reinterpret_cast<void **>(buffer), converted) : 0;
        av_freep(&buffer[0]);
        av_freep(&buffer);
        if (converted < 0 || written < converted)
            throw MovieError("its sound cannot be converted");
    }

    // Encodes whole sound frames from the buffer; at the end also the rest.
    void DrainSound(bool end)
    {
        if (end)
            Resample(nullptr, 0);
        while (av_audio_fifo_size(fifo_.get()) >= soundFrameSamples_ || (end && av_audio_fifo_size(fifo_.get()) > 0)) {
            const int samples = std::min(av_audio_fifo_size(fifo_.get()), soundFrameSamples_);
            AVFrame *frame = soundFrame_.get();
            av_frame_unref(frame);
            frame->nb_samples = samples;
            frame->format = soundEncoder_->sample_fmt;
            frame->sample_rate = soundEncoder_->sample_rate;
            av_channel_layout_copy(&frame->ch_layout, &soundEncoder_->ch_layout);
            if (av_frame_get_buffer(frame, 0) < 0)
                throw MovieError("there is not enough memory for its sound");
            av_audio_fifo_read(fifo_.get(), reinterpret_cast<void **>(frame->data), samples);
            frame->pts = nextSoundPts_;
            nextSoundPts_ += samples;
            Encode(soundEncoder_.get(), soundOut_, frame);
        }
    }

    // Hands a frame (nullptr: the end) to an encoder and writes its packets.
    void Encode(AVCodecContext *encoder, AVStream *stream, const AVFrame *frame)
    {
        const int sent = avcodec_send_frame(encoder, frame);
        if (sent < 0 && sent != AVERROR_EOF)
            throw MovieError("it cannot be encoded (" + FfmpegErrorText(sent) + ")");
        AVPacket *packet = packet_.get();
        int received;
        while ((received = avcodec_receive_packet(encoder, packet)) >= 0) {
            if (encoder == videoEncoder_.get() && packet->duration <= 0)
                packet->duration = frameDuration_;
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            const int written = av_interleaved_write_frame(out_, packet);
            if (written < 0)
                WriteFailed(written);
        }
        if (received != AVERROR(EAGAIN) && received != AVERROR_EOF)
            throw MovieError("it cannot be encoded (" + FfmpegErrorText(received) + ")");
    }

    void Report(double fraction)
    {
        fraction = std::clamp(fraction, 0.0, 1.0);
        // A thousand steps are as fine as any progress bar shows.
        if (control_.progress && (fraction >= reported_ + 0.001 || fraction == 1.0)) {
            reported_ = fraction;
            control_.progress(fraction);
        }
    }

    FfmpegInput input_;
    AVFormatContext *in_ = nullptr;
    QString target_;
    ExportSettings settings_;
    const ExportFormatInfo &format_;
    ExportControl &control_;

    MovieFrame layout_;
    std::unique_ptr<OverlayBlender> blender_;
    AVStream *videoIn_ = nullptr;
    Codec videoDecoder_;
    Codec videoEncoder_;
    AVPixelFormat outFormat_ = AV_PIX_FMT_YUV420P;
    int outWidth_ = 0;
    int outHeight_ = 0;
    AVRational outShape_{1, 1}; // the exported pixels' shape
    std::unique_ptr<SwsContext, ScalerFree> toRgb_;
    std::unique_ptr<SwsContext, ScalerFree> toOut_;
    Frame converted_;
    int64_t frameDuration_ = 0; // in the encoder's time base
    int64_t zero_ = 0; // the movie's start, in AV_TIME_BASE
    double duration_ = 0;
    double mediaEnd_ = 0; // in seconds from the movie's start
    int64_t lastPts_ = -1;
    int64_t framesWritten_ = 0;

    AVStream *soundIn_ = nullptr;
    Codec soundDecoder_;
    Codec soundEncoder_;
    std::unique_ptr<SwrContext, ResamplerFree> resampler_;
    std::unique_ptr<AVAudioFifo, FifoFree> fifo_;
    Frame soundFrame_;
    int soundFrameSamples_ = kPcmFrameSamples;
    int64_t nextSoundPts_ = 0;
    bool soundStarted_ = false;

    AVFormatContext *out_ = nullptr;
    AVStream *videoOut_ = nullptr;
    AVStream *soundOut_ = nullptr;
    Packet packet_; // the encoders' packets on their way to the writer
    double reported_ = -1;
};

}

QSize ShownPictureSize(const QString &source)
{
    try {
        FfmpegInput input(source);
        const int index = av_find_best_stream(input.Context(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (index < 0)
            return {};
        AVStream *stream = input.Context()->streams[index];
        if (stream->codecpar->width <= 0 || stream->codecpar->height <= 0)
            return {};
        MovieFrame layout = ReadLayout(source);
        layout.picture = QImage(stream->codecpar->width, stream->codecpar->height, QImage::Format_RGB32);
        const PicturePlace place = PlacePicture(layout, av_guess_sample_aspect_ratio(input.Context(), stream, nullptr));
        return QSize(int(std::lround(place.size.width() * place.shape)), place.size.height());
    } catch (const MovieError &) {
        return {};
    }
}

MediaLength TranscodeMovie(const QString &source, const QString &target, const ExportSettings &settings,
                           ExportControl &control)
{
    return Transcoder(source, target, settings, control).Run();
}
