/*
 * Wraps an FFmpeg demuxer context: the constructor opens and probes the file, and the destructor
 * closes it. FFmpeg error codes are turned into MovieError text.
 */
#include "platform/movie/FfmpegInput.h"

#include "platform/movie/MovieError.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

std::string FfmpegErrorText(int code)
{
    // The buffer is zero-filled, so the returned text is terminated even if av_strerror writes
    // nothing into it.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

FfmpegInput::FfmpegInput(const QString &path)
{
    // The engine reports failures itself; FFmpeg's console chatter is noise.
    av_log_set_level(AV_LOG_FATAL);
    const int opened = avformat_open_input(&context_, path.toLocal8Bit().constData(), nullptr, nullptr);
    if (opened < 0) {
        // avformat_open_input frees the context and nulls the pointer on failure; this assignment
        // keeps the pointer null either way.
        context_ = nullptr;
        throw MovieError("it cannot be opened (" + FfmpegErrorText(opened) + ")");
    }
    const int probed = avformat_find_stream_info(context_, nullptr);
    if (probed < 0) {
        // The destructor does not run for a constructor that throws.
        avformat_close_input(&context_);
        throw MovieError("its streams cannot be read (" + FfmpegErrorText(probed) + ")");
    }
}

FfmpegInput::~FfmpegInput()
{
    avformat_close_input(&context_);
}

std::string FfmpegInput::FormatName() const
{
    // Empty when no input format is set, which ProbeDvStream's comparison with "dv" treats as not
    // a DV stream.
    return context_->iformat ? context_->iformat->name : "";
}
