#include "platform/movie/ChunkMap.h"

#include "platform/movie/FourCC.h"
#include "platform/movie/HeaderBoxes.h"
#include "platform/movie/MovieError.h"
#include "platform/movie/SampleTables.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

const MovieError kDamaged("a track's sample tables are damaged");

bool IsSampleTablePart(uint32_t type)
{
    return type == FourCC("stco") || type == FourCC("co64") || type == FourCC("stsc") || type == FourCC("stsz")
           || type == FourCC("stz2");
}

size_t CountSampleTableParts(const Box &box)
{
    size_t count = 0;
    for (const Box &child : box.children)
        count += IsSampleTablePart(child.type) ? 1 : CountSampleTableParts(child);
    return count;
}

// Some readers take chunk offsets, sample-to-chunk and size tables from
// wherever they find them in a track, the last or the first of a kind: where
// a track's media lies is known for sure only when its sample table alone
// holds them, one of each.
void RequireTablesInPlace(const Box &trak, const Box *stbl)
{
    const auto count = [&](uint32_t type) {
        return stbl ? size_t(std::count_if(stbl->children.begin(), stbl->children.end(),
                                           [&](const Box &box) { return box.type == type; }))
                    : 0;
    };
    const size_t offsets = count(FourCC("stco")) + count(FourCC("co64"));
    const size_t runs = count(FourCC("stsc"));
    const size_t sizes = count(FourCC("stsz")) + count(FourCC("stz2"));
    if (CountSampleTableParts(trak) != offsets + runs + sizes)
        throw MovieError("a track keeps sample tables outside its sample table");
    if (offsets > 1 || runs > 1 || sizes > 1)
        throw MovieError("a track has two tables of the same kind in its sample table");
}

// Calls `visit(begin, end)` for every chunk of every track of `moov`.
template <class Visit>
void VisitChunks(const Box &moov, Visit visit)
{
    for (const Box &trak : moov.children) {
        if (trak.type != FourCC("trak"))
            continue;
        const Box *stbl = trak.Find({FourCC("mdia"), FourCC("minf"), FourCC("stbl")});
        RequireTablesInPlace(trak, stbl);
        // Every chunk is taken to lie in this file, whatever the track's
        // data reference says: readers read it from here, as a save must.
        const Box *offsetsBox = stbl ? stbl->Child(FourCC("stco")) : nullptr;
        if (stbl && !offsetsBox)
            offsetsBox = stbl->Child(FourCC("co64"));
        const Box *stsc = stbl ? stbl->Child(FourCC("stsc")) : nullptr;
        if (!offsetsBox || !stsc)
            continue; // no media of its own
        const ChunkOffsets offsets(*offsetsBox);
        SampleSizes sizes(*stbl);
        // A chunk the tables give no bytes still has a place, which some
        // readers read from: it must lie in the file too.
        const auto add = [&](uint64_t offset, uint64_t bytes) {
            visit(offset, offset + std::min(bytes, UINT64_MAX - offset));
        };
        const Box *hdlr = trak.Find({FourCC("mdia"), FourCC("hdlr")});
        std::optional<SoundChunkSizes> sound;
        if (hdlr && ReadHandlerType(*hdlr) == FourCC("soun") && sizes.Common() == 1)
            sound.emplace(*stbl);
        uint64_t sample = 0;
        WalkChunkRuns(*stsc, offsets, [&](const ChunkRunSpan &run) {
            // Chunks of so many samples each, a size apiece: the most
            // common runs of all, read in loops of their own.
            const uint64_t chunks = run.end - run.first;
            const uint64_t each = run.samplesPerChunk;
            const uint8_t *words = each > 0 && !sound && chunks <= (sizes.Count() - sample) / each
                                       ? sizes.TakeWords(chunks * each)
                                       : nullptr;
            if (words && each == 1) {
                for (uint64_t i = 0; i < chunks; ++i, words += 4)
                    add(offsets.At(run.first + i), BigEndian32(words));
            } else if (words) {
                for (uint64_t i = 0; i < chunks; ++i) {
                    uint64_t bytes = 0;
                    for (uint64_t j = 0; j < each; ++j, words += 4)
                        bytes += BigEndian32(words);
                    add(offsets.At(run.first + i), bytes);
                }
            }
            if (words) {
                sample += chunks * each;
                return;
            }
            WalkRun(run, offsets, sizes.Count(), sample, [&](const ChunkRun &chunk) {
                add(chunk.offset, sound ? sound->Bytes(chunk.samples, chunk.descriptionIndex) : sizes.Take(chunk.samples));
            });
        });
    }
}

}

MediaExtent MediaExtent::Of(const Box &moov)
{
    MediaExtent extent;
    VisitChunks(moov, [&](uint64_t begin, uint64_t end) {
        extent.begin = std::min(extent.begin, begin);
        extent.end = std::max(extent.end, end);
    });
    return extent;
}

ChunkMap ChunkMap::Of(const Box &moov, const TopLevelLayout &layout)
{
    ChunkMap map;
    for (const TopLevelBox &box : layout.boxes)
        map.boxStarts_.push_back(box.offset);
    map.boxStarts_.push_back(layout.boxes.empty() ? 0 : layout.boxes.back().offset + layout.boxes.back().size);
    map.extents_.resize(map.boxStarts_.size());
    VisitChunks(moov, [&](uint64_t begin, uint64_t end) { map.Add(begin, end); });
    return map;
}

void ChunkMap::Add(uint64_t begin, uint64_t end)
{
    end_ = std::max(end_, end);
    // Chunks mostly lie in the box of the chunk before.
    if (last_ < boxStarts_.size() && begin >= boxStarts_[last_]
        && (last_ + 1 == boxStarts_.size() || end <= boxStarts_[last_ + 1])) {
        extents_[last_].begin = std::min(extents_[last_].begin, begin);
        extents_[last_].end = std::max(extents_[last_].end, end);
        return;
    }
    // The box the chunk begins in, and every later one it reaches into.
    size_t box = size_t(std::upper_bound(boxStarts_.begin(), boxStarts_.end(), begin) - boxStarts_.begin());
    box = box == 0 ? 0 : box - 1;
    last_ = box;
    for (; box < boxStarts_.size(); ++box) {
        if (box > 0 && boxStarts_[box] >= end && boxStarts_[box] > begin)
            break;
        extents_[box].begin = std::min(extents_[box].begin, begin);
        extents_[box].end = std::max(extents_[box].end, end);
    }
}

bool ChunkMap::Overlaps(uint64_t begin, uint64_t end) const
{
    for (size_t box = 0; box < boxStarts_.size(); ++box) {
        const uint64_t boxEnd = box + 1 < boxStarts_.size() ? boxStarts_[box + 1] : UINT64_MAX;
        if (boxEnd <= begin || boxStarts_[box] >= end)
            continue;
        if (extents_[box].begin < end && extents_[box].end > begin)
            return true;
    }
    return false;
}
