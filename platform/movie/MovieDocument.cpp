#include "platform/movie/MovieDocument.h"

#include "platform/movie/FourCC.h"
#include "platform/movie/HeaderDigest.h"
#include "platform/movie/MovieError.h"
#include "platform/movie/MovieReader.h"
#include "platform/movie/MovieFragments.h"
#include "platform/movie/SampleTables.h"
#include "platform/movie/TextTrackBoxes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A text track's samples are read whole; these bound what a damaged table
// could make us read.
constexpr size_t kMaximumTextSamples = 100'000;
constexpr uint64_t kMaximumTextBytes = 64ull << 20;

uint32_t TrackHandler(const Box &trak)
{
    const Box *hdlr = trak.Find({FourCC("mdia"), FourCC("hdlr")});
    return hdlr ? ReadHandlerType(*hdlr) : 0;
}

// The track header's duration; when a writer left it 0, the length of the
// track's edits, or else of its media.
double TrackDurationSeconds(const Box &trak, const TrackHeader &header, const MovieHeader &movie)
{
    if (header.duration > 0)
        return double(header.duration) / movie.timescale;
    if (const Box *elst = trak.Find({FourCC("edts"), FourCC("elst")})) {
        uint64_t total = 0;
        for (const EditListEntry &edit : ReadEditList(*elst))
            total += edit.segmentDuration;
        if (total > 0)
            return double(total) / movie.timescale;
    }
    if (const Box *mdhd = trak.Find({FourCC("mdia"), FourCC("mdhd")})) {
        const MediaHeader media = ReadMediaHeader(*mdhd);
        if (media.timescale > 0)
            return double(media.duration) / media.timescale;
    }
    return 0;
}

// A track of a fragmented movie lasts for its samples in the header and
// those of its fragments. Its track header often says 0 or all ones.
double FragmentedTrackSeconds(const Box &trak, uint64_t fragmentDuration)
{
    const Box *mdhd = trak.Find({FourCC("mdia"), FourCC("mdhd")});
    if (!mdhd)
        return 0;
    const MediaHeader media = ReadMediaHeader(*mdhd);
    if (media.timescale == 0)
        return 0;
    const bool unknown = media.version == 1 ? media.duration == UINT64_MAX : media.duration == UINT32_MAX;
    return (double(unknown ? 0 : media.duration) + double(fragmentDuration)) / media.timescale;
}

}

uint64_t MovieDocument::Duration() const
{
    const MovieHeader header = ReadMovieHeader(*moov_.Child(FourCC("mvhd")));
    if (header.duration > 0)
        return header.duration;
    long double longest = 0;
    for (const TrackSummary &track : tracks_)
        longest = std::max<long double>(longest, track.durationSeconds);
    return uint64_t(std::min<long double>(std::round(longest * header.timescale), INT64_MAX));
}

double MovieDocument::DurationSeconds() const
{
    const MovieHeader header = ReadMovieHeader(*moov_.Child(FourCC("mvhd")));
    if (!IsFragmentedHeader(moov_))
        return double(Duration()) / header.timescale;
    // As readers do: the declared length of the whole movie, or else that of
    // its longest track, fragments included.
    if (const uint64_t declared = DeclaredFragmentDuration(moov_))
        return double(declared) / header.timescale;
    double longest = 0;
    for (const TrackSummary &track : tracks_)
        longest = std::max(longest, track.durationSeconds);
    return longest;
}

const Box &MovieDocument::Trak(int number) const
{
    if (number < 1 || size_t(number) > trakIndices_.size())
        throw MovieError("the movie has no track " + std::to_string(number));
    return moov_.children[trakIndices_[size_t(number - 1)]];
}

void MovieDocument::ReadLayout(MovieSource &source)
{
    fileSize_ = source.Size();
    layout_ = ScanTopLevel(source);
    moovOffsets_.clear();
    for (const TopLevelBox &box : layout_.boxes)
        if (box.type == FourCC("moov") && box.offset + box.size <= fileSize_)
            moovOffsets_.push_back(box.offset);
}

void MovieDocument::RefreshTracks()
{
    const MovieHeader movie = ReadMovieHeader(*moov_.Child(FourCC("mvhd")));
    std::vector<TrackSummary> tracks;
    std::vector<size_t> indices;
    // Asked once: it looks through every box of the header.
    const bool fragmented = IsFragmentedHeader(moov_);
    for (size_t i = 0; i < moov_.children.size(); ++i) {
        const Box &trak = moov_.children[i];
        if (trak.type != FourCC("trak"))
            continue;
        const TrackHeader header = ReadTrackHeader(trak.Required({FourCC("tkhd")}, "track header"));
        TrackSummary track;
        track.trackId = header.trackId;
        track.isText = TextTrakLayout(trak).has_value();
        track.handlerType = track.isText ? FourCC("text") : TrackHandler(trak);
        track.enabled = header.flags & TrackFlags::Enabled;
        if (fragmented) {
            const auto fragments = fragmentDurations_.find(header.trackId);
            track.durationSeconds =
                FragmentedTrackSeconds(trak, fragments == fragmentDurations_.end() ? 0 : fragments->second);
        } else {
            track.durationSeconds = TrackDurationSeconds(trak, header, movie);
        }
        track.layer = header.layer;
        track.width = header.width;
        track.height = header.height;
        track.matrix = header.matrix;
        tracks.push_back(track);
        indices.push_back(i);
    }
    tracks_ = std::move(tracks);
    trakIndices_ = std::move(indices);
}

void MovieDocument::PictureSize(int &width, int &height) const
{
    const MovieHeader movie = ReadMovieHeader(*moov_.Child(FourCC("mvhd")));
    double left = std::numeric_limits<double>::max();
    double top = left;
    double right = std::numeric_limits<double>::lowest();
    double bottom = right;
    for (const TrackSummary &header : tracks_) {
        if (!header.enabled || header.width <= 0 || header.height <= 0)
            continue;
        const double corners[4][2] = {{0, 0}, {header.width, 0}, {0, header.height}, {header.width, header.height}};
        for (const auto &corner : corners) {
            double x = 0;
            double y = 0;
            double screenX = 0;
            double screenY = 0;
            header.matrix.Map(corner[0], corner[1], x, y);
            movie.matrix.Map(x, y, screenX, screenY);
            left = std::min(left, screenX);
            right = std::max(right, screenX);
            top = std::min(top, screenY);
            bottom = std::max(bottom, screenY);
        }
    }
    if (right < left) {
        width = height = 0;
        return;
    }
    width = int(std::clamp(std::lround(right - left), 0l, long(std::numeric_limits<int>::max())));
    height = int(std::clamp(std::lround(bottom - top), 0l, long(std::numeric_limits<int>::max())));
}

namespace {

// What one save of ours appends after the last box: a media box of text
// samples, then a header. A save adds at most one text track, whose one
// sample holds up to 64 KiB of text and its styling. It rewrites the samples
// of the text tracks it restyles, each with its styling boxes and the first
// with a new text. The header is the live one with that track, new
// descriptions and new tables for those samples.
constexpr uint64_t kNewSampleRoom = 2 + 0xffff + 1024;
constexpr uint64_t kStylingRoom = 256;       // per sample rewritten
constexpr uint64_t kNewTrackRoom = 64 << 10; // a text track's boxes, or a new description, and references
constexpr uint64_t kTableRoom = 32;          // per sample in the new tables
// Zero bytes too few for a 'free' box are cut.
constexpr uint64_t kSmallestFreeBox = 8;

bool BeginsWithType(std::span<const uint8_t> start, const char *type)
{
    const auto typeBytes = start.subspan(4, std::min<size_t>(start.size() - 4, 4));
    return std::equal(typeBytes.begin(), typeBytes.end(), type);
}

// Where the zero bytes that end `bytes` begin: bytes a save wrote whose
// blocks had not reached the disk.
size_t ZerosStart(std::span<const uint8_t> bytes)
{
    size_t end = bytes.size();
    while (end > 0 && bytes[end - 1] == 0)
        --end;
    return end;
}

// The size of the box whose header lies at `at` in `box`, the first bytes
// of a box of `size` bytes; 0 unless it is a box of type `type` (any for 0)
// that ends inside.
uint32_t InnerBoxSize(std::span<const uint8_t> box, size_t at, uint64_t size, uint32_t type)
{
    ByteReader reader(box.subspan(at, 8));
    const uint32_t innerSize = reader.U32();
    const uint32_t innerType = reader.U32();
    const bool inside = innerSize >= 8 && innerSize <= size - at && IsPrintableType(innerType)
                        && (type == 0 || innerType == type);
    return inside ? innerSize : 0;
}

// Whether `box`, the first bytes of a header box of `size` bytes, holds
// boxes as far as it goes, the first of type `firstType`.
bool HoldsHeaderBoxes(std::span<const uint8_t> box, uint64_t size, uint32_t firstType)
{
    const size_t zeros = ZerosStart(box);
    for (size_t at = 8; at + 8 <= box.size() && at < zeros; firstType = 0) {
        const uint32_t inner = InnerBoxSize(box, at, size, firstType);
        if (inner == 0)
            return false;
        at += inner;
    }
    return true;
}

// Whether `box`, the first bytes of a media box of `size` bytes, is laid out
// as the text samples a save writes, as far as it goes: each a 16-bit length
// and the text, then the boxes that style it.
bool HoldsTextSamples(std::span<const uint8_t> box, uint64_t size)
{
    const size_t zeros = ZerosStart(box);
    size_t at = 8;
    while (at + 8 <= box.size() && at < zeros) {
        at += 2 + ByteReader(box.subspan(at, 2)).U16();
        if (at > size)
            return false;
        while (at + 8 <= box.size()) {
            const uint32_t inner = InnerBoxSize(box, at, size, 0);
            if (inner == 0)
                break;
            at += inner;
        }
    }
    return true;
}

}

void MovieDocument::KeepSavedHeaderDigest()
{
    if (!savedHeaderInMemory_)
        return;
    BoxPieces header;
    header.Append(moov_);
    HeaderDigest digest;
    for (const auto &piece : header.Pieces())
        digest.Add(piece);
    headerDigest_ = digest.Value();
    savedHeaderInMemory_ = false;
}

bool MovieDocument::IsFileOf(MovieSource &source) const
{
    const TopLevelBox &live = LiveMoov();
    if (source.Size() != fileSize_)
        return false;
    if (!headerAsRead_.empty()) {
        const std::span<const uint8_t> header[] = {headerAsRead_};
        return SourceHolds(source, live.offset, header);
    }
    if (savedHeaderInMemory_) {
        BoxPieces header;
        return header.Append(moov_) == live.size && SourceHolds(source, live.offset, header.Pieces());
    }
    return DigestOfBytes(source, live.offset, live.size) == headerDigest_;
}

const MediaExtent &MovieDocument::Media() const
{
    if (!chunks_.extent)
        chunks_.extent = MediaExtent::Of(moov_);
    return *chunks_.extent;
}

const ChunkMap &MovieDocument::Chunks() const
{
    if (!chunks_.map)
        chunks_.map = ChunkMap::Of(moov_, layout_);
    return *chunks_.map;
}

bool MovieDocument::MediaMayOverlap(uint64_t begin, uint64_t end) const
{
    return !Media().Outside(begin, end) && Chunks().Overlaps(begin, end);
}

void MovieDocument::JudgeTail(MovieSource &source)
{
    tornSave_ = false;
    const auto &start = layout_.tailStart;
    const uint64_t length = fileSize_ - layout_.tailOffset;
    if (layout_.tail != FileTail::CutBox || start.size() < 4)
        return;
    // A box of ours with a 32-bit size, which runs past the end.
    const uint32_t size = ByteReader(start).U32();
    if (size <= length)
        return;
    // Damaged text tables, or a tail that cannot be read, leave the tail
    // as it is.
    try {
        uint64_t textTracks = 0;
        uint64_t textSamples = 0;
        uint64_t textBytes = 0;
        for (size_t number = 1; number <= tracks_.size(); ++number) {
            const Box *stbl = Trak(int(number)).Find({FourCC("mdia"), FourCC("minf"), FourCC("stbl")});
            if (!tracks_[number - 1].isText || !stbl)
                continue;
            SampleSizes sizes(*stbl);
            const uint64_t count = std::min<uint64_t>(sizes.Count(), kMaximumTextSamples);
            ++textTracks;
            textSamples += count;
            textBytes += std::min(sizes.Take(count), kMaximumTextBytes);
        }
        const uint64_t headerBound = LiveMoov().size + (textTracks + 1) * kNewTrackRoom + textSamples * kTableRoom;
        const uint64_t samplesBound = 8 + textBytes + textSamples * kStylingRoom + (textTracks + 1) * kNewSampleRoom;
        const bool header = BeginsWithType(start, "moov") && size <= headerBound;
        const bool samples = BeginsWithType(start, "mdat") && size <= samplesBound;
        if (!header && !samples)
            return;
        Bytes tail(static_cast<size_t>(length));
        source.ReadAt(layout_.tailOffset, tail);
        tornSave_ = (header && HoldsHeaderBoxes(tail, size, moov_.children.front().type))
                    || (samples && HoldsTextSamples(tail, size));
    } catch (const MovieError &) {
        tornSave_ = false;
    }
}

bool MovieDocument::EndsInForeignBytes() const
{
    return (layout_.tail == FileTail::CutBox || layout_.tail == FileTail::NotABox) && !tornSave_;
}

uint64_t MovieDocument::KeptSize() const
{
    const bool cut = tornSave_
                     || (layout_.tail == FileTail::Zeros && fileSize_ - layout_.tailOffset < kSmallestFreeBox);
    return cut ? layout_.tailOffset : fileSize_;
}

std::string MovieDocument::InPlaceRefusal() const
{
    if (layout_.Has(FourCC("moof")) || moov_.Child(FourCC("mvex")))
        return "it is a fragmented movie, which cannot be changed in place";
    // Readers ignore a file type box that follows the movie header; once a
    // new header lay past it, they would take the file's type from it.
    for (const TopLevelBox &box : layout_.boxes)
        if (box.type == FourCC("ftyp") && box.offset > LiveMoov().offset)
            return "its file type box follows its movie header";
    const TopLevelBox &last = layout_.boxes.back();
    if (last.sizeToEnd && last.size > UINT32_MAX)
        return "its last box has no stored size and is too large to be given one";
    uint64_t chunksEnd = 0;
    try {
        chunksEnd = Media().end;
    } catch (const MovieError &error) {
        return error.what();
    }
    // Media in what follows the last whole box means the file was cut
    // short, not a save of ours nor bytes another program added.
    if ((layout_.tail == FileTail::CutBox || layout_.tail == FileTail::NotABox) && chunksEnd > layout_.tailOffset)
        return layout_.tail == FileTail::CutBox ? "the file is incomplete: it ends in the middle of a box"
                                                : "it ends in bytes that belong to no box";
    if (chunksEnd > fileSize_)
        return "its media lies partly past the end of the file, as in a recording that was cut short";
    return {};
}

const Box &MovieDocument::TextTrak(int number) const
{
    const Box &trak = Trak(number);
    if (!TextTrakLayout(trak))
        throw MovieError("track " + std::to_string(number) + " is not a text track");
    return trak;
}

std::vector<MovieDocument::SampleLocation> MovieDocument::SampleLocations(const Box &trak) const
{
    const Box &stbl = trak.Required({FourCC("mdia"), FourCC("minf"), FourCC("stbl")}, "sample table");
    const Box *offsetsBox = stbl.Child(FourCC("stco"));
    if (!offsetsBox)
        offsetsBox = stbl.Child(FourCC("co64"));
    if (!offsetsBox)
        throw MovieError("a text track has no chunk offsets");
    const ChunkOffsets chunks(*offsetsBox);
    SampleSizes sizes(stbl);
    if (!sizes.Present())
        throw MovieError("a track has no sample size table");
    if (sizes.Count() > kMaximumTextSamples)
        throw MovieError("a text track has an absurd number of samples");

    std::vector<SampleLocation> locations;
    uint64_t totalBytes = 0;
    WalkChunks(stbl.Required({FourCC("stsc")}, "sample-to-chunk table"), chunks, sizes.Count(), [&](const ChunkRun &chunk) {
        uint64_t offset = chunk.offset;
        for (uint64_t i = 0; i < chunk.samples; ++i) {
            const uint32_t size = sizes.Next();
            totalBytes += size;
            if (totalBytes > kMaximumTextBytes || offset > fileSize_ || size > fileSize_ - offset)
                throw MovieError("a text track's samples lie outside the file");
            locations.push_back({offset, size, chunk.descriptionIndex});
            offset += size;
        }
    });
    if (locations.size() != sizes.Count())
        throw MovieError("a text track's sample tables do not agree");
    return locations;
}

std::vector<PendingSample> MovieDocument::CurrentSamples(int number, MovieSource &source) const
{
    const Box &trak = Trak(number);
    if (auto pending = pendingSamples_.find(number); pending != pendingSamples_.end())
        return pending->second;
    std::vector<PendingSample> samples;
    for (const SampleLocation &location : SampleLocations(trak)) {
        PendingSample sample;
        sample.bytes.resize(location.size);
        source.ReadAt(location.offset, sample.bytes);
        sample.descriptionIndex = location.descriptionIndex;
        samples.push_back(std::move(sample));
    }
    return samples;
}

TextTrackProperties MovieDocument::TextProperties(int number, MovieSource &source) const
{
    const Box &trak = TextTrak(number);
    const auto samples = CurrentSamples(number, source);
    return ReadTextTrackProperties(trak, samples.empty() ? Bytes{} : samples.front().bytes);
}
