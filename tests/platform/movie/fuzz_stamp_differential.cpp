// libFuzzer target that checks a stamp against FFmpeg's demuxer: whatever
// FFmpeg reads from an input, the input with the save plan of a new text
// track applied in memory must read as the same streams with byte-identical
// packets, plus one text stream. An input on which FFmpeg itself reads a
// packet across a box's end, or its header past one, is not held against
// the engine.

#include "MemoryFileWriter.h"

#include "platform/movie/EditableMovie.h"
#include "platform/movie/FourCC.h"
#include "platform/movie/MemoryMovieSource.h"
#include "platform/movie/MovieEditor.h"
#include "platform/movie/MovieError.h"
#include "platform/movie/MovieReader.h"
#include "platform/movie/SavePlanner.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

namespace {

struct Stream
{
    AVMediaType type = AVMEDIA_TYPE_UNKNOWN;
    AVCodecID codec = AV_CODEC_ID_NONE;
    std::vector<Bytes> packets;
};

struct Demuxed
{
    std::vector<Stream> streams;
    // FFmpeg read a box past its end, or a packet across one: what it makes
    // of the input is not something a stamp must keep.
    bool readPastABox = false;
};

bool overread = false;

void NoteOverreads(void *, int, const char *format, va_list)
{
    if (std::strstr(format, "overread"))
        overread = true;
}

// FFmpeg reading from memory.
class MemoryInput
{
public:
    explicit MemoryInput(const Bytes &bytes) : bytes_(bytes) {}

    static int Read(void *opaque, uint8_t *buffer, int size)
    {
        auto *self = static_cast<MemoryInput *>(opaque);
        const size_t left = self->bytes_.size() - self->position_;
        const size_t count = std::min(left, size_t(size));
        if (count == 0)
            return AVERROR_EOF;
        std::memcpy(buffer, self->bytes_.data() + self->position_, count);
        self->position_ += count;
        return int(count);
    }
    static int64_t Seek(void *opaque, int64_t offset, int whence)
    {
        auto *self = static_cast<MemoryInput *>(opaque);
        if (whence & AVSEEK_SIZE)
            return int64_t(self->bytes_.size());
        whence &= ~AVSEEK_FORCE;
        int64_t target = offset;
        if (whence == SEEK_CUR)
            target += int64_t(self->position_);
        else if (whence == SEEK_END)
            target += int64_t(self->bytes_.size());
        if (target < 0 || uint64_t(target) > self->bytes_.size()) {
            self->missedSeeks_.push_back(target);
            return -1;
        }
        self->position_ = size_t(target);
        return target;
    }

    // Where FFmpeg tried to seek outside the file, in order.
    const std::vector<int64_t> &MissedSeeks() const { return missedSeeks_; }

private:
    const Bytes &bytes_;
    size_t position_ = 0;
    std::vector<int64_t> missedSeeks_;
};

// FFmpeg's demuxer also reads header boxes that it finds beside the movie
// header (a track or a sample table at the top level) as part of the movie;
// an input with any top-level box but these is not one a stamp must keep.
bool HasOnlyTopLevelBoxes(const TopLevelLayout &layout)
{
    static const std::vector<uint32_t> kTopLevel = {
        FourCC("ftyp"), FourCC("moov"), FourCC("mdat"), FourCC("free"), FourCC("skip"), FourCC("wide"),
        FourCC("uuid"), FourCC("pnot"), FourCC("PICT"), FourCC("pdin"), FourCC("meta"),
    };
    for (const TopLevelBox &box : layout.boxes)
        if (std::find(kTopLevel.begin(), kTopLevel.end(), box.type) == kTopLevel.end())
            return false;
    return true;
}

// The same inside the movie header: a sample table straight in the header
// is read by FFmpeg as the last track's, which the new track then becomes.
bool HasOnlyHeaderBoxes(const Box &moov)
{
    static const std::vector<uint32_t> kInHeader = {
        FourCC("mvhd"), FourCC("trak"), FourCC("udta"), FourCC("iods"), FourCC("meta"), FourCC("free"),
        FourCC("skip"), FourCC("uuid"), FourCC("ctab"), FourCC("clip"), FourCC("rmra"), FourCC("prfl"),
    };
    for (const Box &box : moov.children)
        if (std::find(kInHeader.begin(), kInHeader.end(), box.type) == kInHeader.end())
            return false;
    return true;
}

// The top-level boxes' ends, to tell whether a packet crosses one.
bool CrossesABox(const TopLevelLayout &layout, int64_t position, int size, uint64_t fileSize)
{
    if (position < 0 || uint64_t(position) + uint64_t(size) > fileSize)
        return true;
    for (const TopLevelBox &box : layout.boxes)
        if (uint64_t(position) >= box.offset && uint64_t(position) < box.offset + box.size)
            return uint64_t(position) + uint64_t(size) > box.offset + box.size;
    return true;
}

// While reading the header, FFmpeg seeks outside the file only when it
// follows a size past every box's end (a sample description longer than
// its table, say), or skips a top-level box that was cut short. What it
// reads then hangs on where the file ends and on how much it had buffered:
// a seek that fails here may be a read to the end of the stamped file.
bool SoughtPastABox(const std::vector<int64_t> &missedSeeks, const TopLevelLayout &layout)
{
    for (const int64_t target : missedSeeks) {
        const bool toACutBoxEnd = std::any_of(layout.boxes.begin(), layout.boxes.end(), [&](const TopLevelBox &box) {
            return target >= 0 && uint64_t(target) == box.offset + box.size;
        });
        if (!toACutBoxEnd)
            return true;
    }
    return false;
}

std::optional<Demuxed> Demux(const Bytes &file, const TopLevelLayout &layout)
{
    MemoryInput input(file);
    constexpr int kBufferSize = 4096;
    auto *buffer = static_cast<uint8_t *>(av_malloc(kBufferSize));
    AVIOContext *io = avio_alloc_context(buffer, kBufferSize, 0, &input, MemoryInput::Read, nullptr, MemoryInput::Seek);
    // Every seek reaches Seek, which notes those past the end: a short one
    // would otherwise be a read to the end of the file, unseen, and what
    // FFmpeg makes of the header after it would hang on where the file ends.
    io->direct = 1;
    AVFormatContext *context = avformat_alloc_context();
    context->pb = io;
    context->flags |= AVFMT_FLAG_CUSTOM_IO;
    std::optional<Demuxed> result;
    overread = false;
    if (avformat_open_input(&context, nullptr, av_find_input_format("mov"), nullptr) == 0) {
        // Seeks while reading packets go where the sample tables say; a
        // chunk past the end of the file is the engine's to refuse.
        const bool headerSoughtPastABox = SoughtPastABox(input.MissedSeeks(), layout);
        if (avformat_find_stream_info(context, nullptr) >= 0) {
            Demuxed demuxed;
            demuxed.readPastABox = headerSoughtPastABox;
            for (unsigned i = 0; i < context->nb_streams; ++i)
                demuxed.streams.push_back({context->streams[i]->codecpar->codec_type,
                                           context->streams[i]->codecpar->codec_id, {}});
            AVPacket *packet = av_packet_alloc();
            while (av_read_frame(context, packet) >= 0) {
                if (packet->stream_index >= 0 && size_t(packet->stream_index) < demuxed.streams.size()) {
                    demuxed.streams[size_t(packet->stream_index)].packets.emplace_back(packet->data,
                                                                                      packet->data + packet->size);
                    demuxed.readPastABox =
                        demuxed.readPastABox || CrossesABox(layout, packet->pos, packet->size, file.size());
                }
                av_packet_unref(packet);
            }
            av_packet_free(&packet);
            demuxed.readPastABox = demuxed.readPastABox || overread;
            result = std::move(demuxed);
        }
        avformat_close_input(&context);
    } else {
        avformat_free_context(context);
    }
    av_freep(&io->buffer);
    avio_context_free(&io);
    return result;
}

bool SameStreams(const Demuxed &one, const Demuxed &other)
{
    if (one.streams.size() != other.streams.size())
        return false;
    for (size_t i = 0; i < one.streams.size(); ++i)
        if (one.streams[i].type != other.streams[i].type || one.streams[i].codec != other.streams[i].codec
            || one.streams[i].packets != other.streams[i].packets)
            return false;
    return true;
}

[[noreturn]] void Differs(const char *what)
{
    std::fprintf(stderr, "the stamped movie differs from the input: %s\n", what);
    std::abort();
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    av_log_set_level(AV_LOG_WARNING);
    av_log_set_callback(NoteOverreads);
    const Bytes file(data, data + size);
    MemoryMovieSource source(file);
    Bytes stamped;
    TopLevelLayout layout;
    try {
        MovieDocument document = ReadMovieDocument(source);
        if (!document.InPlaceRefusal().empty())
            return 0;
        layout = document.Layout();
        if (!HasOnlyTopLevelBoxes(layout) || !HasOnlyHeaderBoxes(document.Moov()))
            return 0;
        MovieEditor(document, source).Apply(AddTextTrackEdit{"fuzz", DefaultTextTrackProperties(QSize(320, 240))});
        stamped = SavedInMemory(file, PlanSave(document, source));
    } catch (const MovieError &) {
        return 0; // refused: the file is left alone
    }
    const std::optional<Demuxed> before = Demux(file, layout);
    if (!before || before->readPastABox)
        return 0;
    // Bytes after the last whole box are no box: FFmpeg reading anything
    // from them is FFmpeg reading past a box's end.
    if (layout.tail == FileTail::CutBox || layout.tail == FileTail::NotABox) {
        const std::optional<Demuxed> withoutTail =
            Demux(Bytes(file.begin(), file.begin() + std::ptrdiff_t(layout.tailOffset)), layout);
        if (!withoutTail || !SameStreams(*withoutTail, *before))
            return 0;
    }
    const std::optional<Demuxed> after = Demux(stamped, layout);
    if (!after)
        Differs("FFmpeg cannot read it");
    if (after->streams.size() != before->streams.size() + 1)
        Differs("its streams are not the input's plus one");
    // The new track comes after the other tracks, but streams that FFmpeg
    // makes from elsewhere in the header (cover art) may follow it.
    for (size_t added = 0; added < after->streams.size(); ++added) {
        if (after->streams[added].type != AVMEDIA_TYPE_SUBTITLE)
            continue;
        bool same = true;
        for (size_t i = 0, j = 0; i < before->streams.size() && same; ++i, ++j) {
            if (j == added)
                ++j;
            const Stream &was = before->streams[i];
            const Stream &is = after->streams[j];
            same = was.type == is.type && was.codec == is.codec && was.packets == is.packets;
        }
        if (same)
            return 0;
    }
    Differs("a stream's kind or packets changed");
    return 0;
}
