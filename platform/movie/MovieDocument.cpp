/*
 * Answers questions about an opened movie from its parsed header moov_: durations, tracks, picture
 * size, whether it can be saved in place, and where a text track's samples lie. RefreshTracks
 * builds tracks_ and trakIndices_ from the trak children and must run again after the header
 * changes, as ApplySavedPlan does. Track numbers passed to Trak and the text readers are 1-based
 * indices into trakIndices_. The media extent and chunk map are worked out on first use and cached
 * in chunks_, which ApplySavedPlan resets after a save.
 */
#include "platform/movie/MovieDocument.h"

#include "platform/movie/FourCC.h"
#include "platform/movie/MovieError.h"
#include "platform/movie/MovieFragments.h"
#include "platform/movie/SampleTables.h"
#include "platform/movie/SavePlan.h"
#include "platform/movie/TextTrackBoxes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// 0 when the track has no mdia/hdlr.
uint32_t TrackHandler(const Box &trak)
{
    const Box *hdlr = trak.Find({FourCC("mdia"), FourCC("hdlr")});
    return hdlr ? ReadHandlerType(*hdlr) : 0;
}

// The track header's duration; when a writer left it 0, the length of the
// track's edits, or else of its media.
double TrackDurationSeconds(const Box &trak, const TrackHeader &header, const MovieHeader &movie)
{
    // The track header's duration is in the movie's time scale: 1200 at a timescale of 600 is 2
    // seconds.
    if (header.duration > 0)
        return double(header.duration) / movie.timescale;
    // Segment durations are summed in the movie's time scale, like the header's duration.
    if (const Box *elst = trak.Find({FourCC("edts"), FourCC("elst")})) {
        uint64_t total = 0;
        for (const EditListEntry &edit : ReadEditList(*elst))
            total += edit.segmentDuration;
        if (total > 0)
            return double(total) / movie.timescale;
    }
    // The media's own duration is measured in the media's time scale, not the movie's.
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
    // All ones in the field's width means unknown and counts as 0, leaving only the fragments:
    // version 0 with 0xFFFFFFFF plus 3000 fragment units at a timescale of 1000 gives 3 seconds.
    const bool unknown = media.version == 1 ? media.duration == UINT64_MAX : media.duration == UINT32_MAX;
    return (double(unknown ? 0 : media.duration) + double(fragmentDuration)) / media.timescale;
}

}

uint64_t MovieDocument::Duration() const
{
    // A nonzero header duration wins; otherwise the longest track's seconds are scaled back to the
    // movie's time scale, so 2.5 s at 600 gives 1500.
    const MovieHeader header = ReadMovieHeader(*moov_.Child(FourCC("mvhd")));
    if (header.duration > 0)
        return header.duration;
    long double longest = 0;
    for (const TrackSummary &track : tracks_)
        longest = std::max<long double>(longest, track.durationSeconds);
    // long double keeps precision for large values, and the cap at INT64_MAX keeps the conversion
    // to uint64_t in range.
    return uint64_t(std::min<long double>(std::round(longest * header.timescale), INT64_MAX));
}

double MovieDocument::DurationSeconds() const
{
    const MovieHeader header = ReadMovieHeader(*moov_.Child(FourCC("mvhd")));
    // An unfragmented movie uses Duration, which already falls back to the tracks.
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
    // Numbers are 1-based: track 1 is the first trak child, whatever other boxes lie between the
    // traks.
    if (number < 1 || size_t(number) > trakIndices_.size())
        throw MovieError("the movie has no track " + std::to_string(number));
    return moov_.children[trakIndices_[size_t(number - 1)]];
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
        // A track laid out as text is reported with the handler 'text', whatever its hdlr says.
        track.isText = TextTrakLayout(trak).has_value();
        track.handlerType = track.isText ? FourCC("text") : TrackHandler(trak);
        track.enabled = header.flags & TrackFlags::Enabled;
        if (fragmented) {
            // A track with no recorded fragments adds 0 from fragments.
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
        // The trak's position in moov_.children is kept so that Trak reaches it without a search.
        indices.push_back(i);
    }
    // Assigned only after every track is read, so a throw leaves the old summaries and indices in
    // place.
    tracks_ = std::move(tracks);
    trakIndices_ = std::move(indices);
}

void MovieDocument::PictureSize(int &width, int &height) const
{
    const MovieHeader movie = ReadMovieHeader(*moov_.Child(FourCC("mvhd")));
    // The bounds start inverted, with left and top at the largest double and right and bottom at
    // the lowest, so the first mapped corner sets all four.
    double left = std::numeric_limits<double>::max();
    double top = left;
    double right = std::numeric_limits<double>::lowest();
    double bottom = right;
    // Each enabled track with a positive size has its four corners mapped by its own matrix and
    // then by the movie's, and the bounds of all mapped corners give the size. A 640×480 track
    // under identity matrices gives 640×480; a second such track translated by 640 widens it to
    // 1280×480.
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
    // right < left only when no track was counted.
    if (right < left) {
        width = height = 0;
        return;
    }
    // Rounded, then clamped into int's range, so the result is never negative.
    width = int(std::clamp(std::lround(right - left), 0l, long(std::numeric_limits<int>::max())));
    height = int(std::clamp(std::lround(bottom - top), 0l, long(std::numeric_limits<int>::max())));
}

const MediaExtent &MovieDocument::Media() const
{
    // Computed once and kept until ApplySavedPlan resets chunks_.
    if (!chunks_.extent)
        chunks_.extent = MediaExtent::Of(moov_);
    return *chunks_.extent;
}

const ChunkMap &MovieDocument::Chunks() const
{
    if (!chunks_.map)
        chunks_.map = ChunkMap::Of(moov_, file_.Layout());
    return *chunks_.map;
}

bool MovieDocument::MediaMayOverlap(uint64_t begin, uint64_t end) const
{
    // Because of &&, a range outside the media's extent answers false without building the chunk
    // map.
    return !Media().Outside(begin, end) && Chunks().Overlaps(begin, end);
}

// Returns the first reason found why the movie cannot be saved in place, or an empty string when
// there is none.
std::string MovieDocument::InPlaceRefusal() const
{
    if (Layout().Has(FourCC("moof")) || moov_.Child(FourCC("mvex")))
        return "it is a fragmented movie, which cannot be changed in place";
    // Readers ignore a file type box that follows the movie header; once a
    // new header lay past it, they would take the file's type from it.
    bool typeAfterHeader = false;
    Layout().boxes.ForEach({FourCC("ftyp")}, [&](const TopLevelBox &box) {
        typeAfterHeader = typeAfterHeader || box.offset > LiveMoov().offset;
    });
    if (typeAfterHeader)
        return "its file type box follows its movie header";
    const TopLevelBox last = Layout().boxes.back();
    // A last box whose size runs to the end of the file needs a stored size, and a 32-bit size
    // field holds one only up to UINT32_MAX.
    if (last.sizeToEnd && last.size > UINT32_MAX)
        return "its last box has no stored size and is too large to be given one";
    uint64_t chunksEnd = 0;
    try {
        // Media() may throw for tables it cannot read, and that message becomes the refusal.
        chunksEnd = Media().end;
    } catch (const MovieError &error) {
        return error.what();
    }
    // Media in what follows the last whole box means the file was cut
    // short, not a save of ours nor bytes another program added.
    if ((Layout().tail == FileTail::CutBox || Layout().tail == FileTail::NotABox) && chunksEnd > Layout().tailOffset)
        return Layout().tail == FileTail::CutBox ? "the file is incomplete: it ends in the middle of a box"
                                                : "it ends in bytes that belong to no box";
    // Checked after the tail cases, so a file cut off inside or after a box gets the more precise
    // message.
    if (chunksEnd > file_.FileSize())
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
    // Walks the sample-to-chunk runs, taking each chunk's samples in order from the size table and
    // placing them back to back from the chunk's offset: a chunk at 1000 with samples of 10 and 20
    // bytes gives locations at 1000 and 1010.
    const Box &stbl = trak.Required({FourCC("mdia"), FourCC("minf"), FourCC("stbl")}, "sample table");
    const Box *offsetsBox = stbl.Child(FourCC("stco"));
    // stco is preferred; co64 is used only when there is no stco.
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
            // Checks the running total against kMaximumTextBytes and that each sample ends within
            // the file; offset is compared first, so the subtraction cannot wrap.
            if (totalBytes > kMaximumTextBytes || offset > file_.FileSize() || size > file_.FileSize() - offset)
                throw MovieError("a text track's samples lie outside the file");
            locations.push_back({offset, size, chunk.descriptionIndex});
            offset += size;
        }
    });
    // Catches chunk runs that covered a different number of samples than the size table lists.
    if (locations.size() != sizes.Count())
        throw MovieError("a text track's sample tables do not agree");
    return locations;
}

std::vector<PendingSample> MovieDocument::CurrentSamples(int number, MovieSource &source) const
{
    const Box &trak = Trak(number);
    // Samples waiting to be saved stand in for those in the file; Trak is called first, so a bad
    // number throws even when samples are pending.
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
    // A track with no samples reads its properties from empty sample bytes.
    return ReadTextTrackProperties(trak, samples.empty() ? Bytes{} : samples.front().bytes);
}

// After a save, moves the plan's new sample tables into their tracks, which leaves the plan
// without them. It then drops pending samples, renews the file view, clears the cached extent and
// chunk map, and rebuilds the track summaries from the changed header last. at throws for a number
// with no track.
void ApplySavedPlan(MovieDocument &document, SavePlan &plan, MovieSource &saved)
{
    for (auto &[number, table] : plan.newSampleTables) {
        Box &trak = document.moov_.children[document.trakIndices_.at(size_t(number - 1))];
        *trak.Find({FourCC("mdia"), FourCC("minf"), FourCC("stbl")}) = std::move(table);
    }
    document.pendingSamples_.clear();
    document.file_.Renew(plan, saved);
    document.chunks_.reset();
    document.RefreshTracks();
}
