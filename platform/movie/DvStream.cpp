/*
 * Recognizes a raw DV stream by the first bytes of the source, then has FFmpeg's demuxer report
 * its length and streams. StartsAsDvStream only reads the given source. ProbeDvStream opens the
 * path again through FfmpegInput and turns each video or audio stream into a TrackSummary.
 */
#include "platform/movie/DvStream.h"

#include "platform/movie/FfmpegInput.h"
#include "platform/movie/FourCC.h"
#include "platform/movie/MovieError.h"

#include <array>

extern "C" {
#include <libavformat/avformat.h>
}

bool StartsAsDvStream(MovieSource &source)
{
    // The first DIF block: section type header, sequence 0, block 0.
    constexpr std::array<uint8_t, 3> kHeaderBlock = {0x1f, 0x07, 0x00};
    std::array<uint8_t, 3> start{};
    // A source shorter than the header block cannot be a DV stream, so it is refused without
    // reading.
    if (source.Size() < start.size())
        return false;
    source.ReadAt(0, start);
    return start == kHeaderBlock;
}

DvStreamInfo ProbeDvStream(const QString &path)
{
    FfmpegInput input(path);
    if (input.FormatName() != "dv")
        throw MovieError("it is not a DV stream");
    AVFormatContext *context = input.Context();
    DvStreamInfo info;
    if (context->duration > 0)
        info.durationSeconds = double(context->duration) / AV_TIME_BASE;
    uint32_t trackId = 1;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream *stream = context->streams[i];
        TrackSummary track;
        // The ID is taken before the stream's type is checked, so a skipped stream still uses one:
        // video, data, audio streams get IDs 1 and 3.
        track.trackId = trackId++;
        track.enabled = true;
        // Every track gets the container's duration, which stays 0 when FFmpeg reports none.
        track.durationSeconds = info.durationSeconds;
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            track.handlerType = FourCC("vide");
            track.width = stream->codecpar->width;
            track.height = stream->codecpar->height;
            // Width and height are each the largest over all video streams, taken separately.
            info.width = std::max(info.width, stream->codecpar->width);
            info.height = std::max(info.height, stream->codecpar->height);
        } else if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            track.handlerType = FourCC("soun");
        } else {
            continue;
        }
        info.tracks.push_back(track);
    }
    return info;
}
