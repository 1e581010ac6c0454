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

// Whether the track's time-to-sample table gives every sample one unit.
bool EverySampleLastsOneUnit(const Box &stbl)
{
    const Box *stts = stbl.Child(FourCC("stts"));
    if (!stts || stts->payload.size() < 16)
        return false;
    ByteReader reader(stts->payload);
    reader.Skip(4);
    if (reader.U32() != 1)
        return false;
    reader.Skip(4);
    return reader.U32() == 1;
}

// Whether any handler box in the track names media of this type.
bool NamesMedia(const Box &box, uint32_t type)
{
    for (const Box &child : box.children)
        if (child.type == FourCC("hdlr") ? ReadHandlerType(child) == type : NamesMedia(child, type))
            return true;
    return false;
}

// How readers take a sound track's samples where its size table cannot be
// trusted. Readers take a track to be sound from its handler boxes (the
// last that names video or sound), or, where none does, from a sample
// description of a sound format. Sound whose every sample lasts one unit
// is read in whole chunks, each as many frames as its sample-to-chunk entry
// and its sound description give, whatever the size table says; other
// sound with one size for every sample is read sample by sample, each at
// least what its description gives a sample.
enum class SoundReading
{
    BySizeTable,
    WholeChunks,
    // Sound read sample by sample, or a track that names both video and
    // sound: whichever of the two spans more.
    EitherWay,
};

SoundReading HowSoundIsRead(const Box &trak, const Box &stbl, const SampleSizes &sizes,
                            std::optional<SoundChunkSizes> &frames)
{
    const bool sound = NamesMedia(trak, FourCC("soun"));
    const bool video = NamesMedia(trak, FourCC("vide"));
    const bool oneUnit = EverySampleLastsOneUnit(stbl);
    if ((video && !sound) || (!oneUnit && sizes.Common() == 0))
        return SoundReading::BySizeTable;
    frames.emplace(stbl);
    if (!sound && !frames->SoundFormat()) {
        frames.reset();
        return SoundReading::BySizeTable;
    }
    return oneUnit && !video ? SoundReading::WholeChunks : SoundReading::EitherWay;
}

// Chunks [first, first + count) of a track, each of `each` samples whose
// sizes are the 32-bit words at `sizes`, as they lie in its size table.
struct EvenChunks
{
    const ChunkOffsets &offsets;
    uint64_t first = 0;
    uint64_t count = 0;
    uint64_t each = 0;
    const uint8_t *sizes = nullptr;

    // Calls `visit(offset, bytes)` for each chunk: no sum overflows.
    template <class Visit>
    void ForEach(Visit visit) const
    {
        const uint8_t *size = sizes;
        // Chunks of one or two samples, the most common, each in a loop of
        // its own: runs of the two kinds take turns in interleaved tracks,
        // and a loop apiece keeps each loop's end foreseeable.
        if (each == 1) {
            for (uint64_t i = 0; i < count; ++i, size += 4)
                visit(offsets.At(first + i), uint64_t(BigEndian32(size)));
            return;
        }
        if (each == 2) {
            for (uint64_t i = 0; i < count; ++i, size += 8)
                visit(offsets.At(first + i), uint64_t(BigEndian32(size)) + BigEndian32(size + 4));
            return;
        }
        for (uint64_t i = 0; i < count; ++i) {
            uint64_t bytes = 0;
            for (uint64_t j = 0; j < each; ++j, size += 4)
                bytes += BigEndian32(size);
            visit(offsets.At(first + i), bytes);
        }
    }
};

// Calls `visit.Chunk(begin, end)` for every chunk of every track of
// `moov`; for runs of chunks of so many samples each whose sizes are a
// table of 32-bit words, `visit.Chunks(run)` instead. A track whose sizes
// the size table gives goes first to `visit.Track(stsc, offsets, sizes)`,
// which may take it whole and return true.
template <class Visitor>
void VisitChunks(const Box &moov, Visitor &visit)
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
            visit.Chunk(offset, offset + std::min(bytes, UINT64_MAX - offset));
        };
        std::optional<SoundChunkSizes> sound;
        const SoundReading reading = HowSoundIsRead(trak, *stbl, sizes, sound);
        if (!sound && visit.Track(*stsc, offsets, sizes))
            continue;
        uint64_t sample = 0;
        WalkChunkRuns(*stsc, offsets, [&](const ChunkRunSpan &run) {
            // Chunks of so many samples each, a size apiece: the most
            // common runs of all, read in loops of their own.
            const uint64_t chunks = run.end - run.first;
            const uint64_t each = run.samplesPerChunk;
            // Neither count exceeds 32 bits: their product fits.
            const uint8_t *words = each > 0 && !sound && chunks * each <= sizes.Count() - sample
                                       ? sizes.TakeWords(chunks * each)
                                       : nullptr;
            if (words) {
                visit.Chunks(EvenChunks{offsets, run.first, chunks, each, words});
                sample += chunks * each;
                return;
            }
            WalkRun(run, offsets, sizes.Count(), sample, [&](const ChunkRun &chunk) {
                if (!sound) {
                    add(chunk.offset, sizes.Take(chunk.samples));
                    return;
                }
                // As many samples as the entry says, even past the samples
                // the size table counts. Sizes other than 1 count too: some
                // readers take them for a format whose frames they do not
                // know.
                const uint64_t whole = sound->Bytes(run.samplesPerChunk, chunk.descriptionIndex);
                const uint64_t listed = sizes.Take(chunk.samples);
                add(chunk.offset, reading == SoundReading::WholeChunks && sizes.Common() == 1 ? whole
                                                                                              : std::max(whole, listed));
            });
        });
    }
}

// The extent of chunks at 32-bit offsets of 32-bit sizes, widened by each:
// no sum overflows. A loop the compiler turns into vector instructions.
[[gnu::always_inline]] inline void WidenExtent(const uint8_t *offsets, const uint8_t *sizes, uint64_t count,
                                               uint64_t &begin, uint64_t &end)
{
    uint64_t first = begin;
    uint64_t last = end;
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t offset = BigEndian32(offsets + 4 * i);
        const uint64_t chunkEnd = offset + BigEndian32(sizes + 4 * i);
        first = offset < first ? offset : first;
        last = chunkEnd > last ? chunkEnd : last;
    }
    begin = first;
    end = last;
}

// The least and the greatest of 32-bit words, and their sum: loops the
// compiler turns into vector instructions too.
[[gnu::always_inline]] inline void SpanOfWords(const uint8_t *words, uint64_t count, uint32_t &least,
                                               uint32_t &greatest)
{
    uint32_t low = least;
    uint32_t high = greatest;
    for (uint64_t i = 0; i < count; ++i) {
        const uint32_t word = BigEndian32(words + 4 * i);
        low = word < low ? word : low;
        high = word > high ? word : high;
    }
    least = low;
    greatest = high;
}

[[gnu::always_inline]] inline uint64_t SumOfWords(const uint8_t *words, uint64_t count)
{
    uint64_t sum = 0;
    for (uint64_t i = 0; i < count; ++i)
        sum += BigEndian32(words + 4 * i);
    return sum;
}

void WidenExtentPlain(const uint8_t *offsets, const uint8_t *sizes, uint64_t count, uint64_t &begin, uint64_t &end)
{
    WidenExtent(offsets, sizes, count, begin, end);
}
void SpanOfWordsPlain(const uint8_t *words, uint64_t count, uint32_t &least, uint32_t &greatest)
{
    SpanOfWords(words, count, least, greatest);
}
uint64_t SumOfWordsPlain(const uint8_t *words, uint64_t count)
{
    return SumOfWords(words, count);
}

#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("avx2")]] void WidenExtentAvx2(const uint8_t *offsets, const uint8_t *sizes, uint64_t count,
                                              uint64_t &begin, uint64_t &end)
{
    WidenExtent(offsets, sizes, count, begin, end);
}
[[gnu::target("avx2")]] void SpanOfWordsAvx2(const uint8_t *words, uint64_t count, uint32_t &least,
                                              uint32_t &greatest)
{
    SpanOfWords(words, count, least, greatest);
}
[[gnu::target("avx2")]] uint64_t SumOfWordsAvx2(const uint8_t *words, uint64_t count)
{
    return SumOfWords(words, count);
}
#endif

}

std::vector<WidenExtentLoop> RunnableWidenExtentLoops()
{
    std::vector<WidenExtentLoop> loops{{"plain", WidenExtentPlain, SpanOfWordsPlain, SumOfWordsPlain}};
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("avx2"))
        loops.push_back({"AVX2", WidenExtentAvx2, SpanOfWordsAvx2, SumOfWordsAvx2});
#endif
    return loops;
}

namespace {

struct ExtentVisitor
{
    static constexpr uint64_t kVectorRun = 32;
    static constexpr uint64_t kBlock = 1024; // chunks

    MediaExtent extent;
    // The widest loops this processor runs, chosen once.
    const WidenExtentLoop &loops = Fastest();

    static const WidenExtentLoop &Fastest()
    {
        static const WidenExtentLoop fastest = RunnableWidenExtentLoops().back();
        return fastest;
    }

    // Measures a track at 32-bit offsets whose size table holds a 32-bit
    // size for each sample its chunks hold, a block of chunks at a time.
    // No chunk of a block ends past its greatest offset plus the bytes of
    // all its samples, and no chunk of the track ends before the greatest
    // offset of all: most blocks, lying wholly before the track's last
    // chunks, need no chunk placed. False, measuring nothing, for any other
    // track, which the chunk-by-chunk walk measures or refuses.
    bool Track(const Box &stsc, const ChunkOffsets &offsets, SampleSizes &sizes)
    {
        const ChunkRunTable table(stsc, offsets);
        ChunkRunSpan span;
        if (table.Count() == 0 || !table.Read(0, span) || !offsets.Words(1))
            return false;
        const uint64_t firstChunk = span.first;
        const uint64_t chunks = uint64_t(offsets.Count()) + 1 - firstChunk;
        // Each block's first entry and first sample, from a walk over the
        // entries that checks them as the chunk-by-chunk walk does.
        struct Block
        {
            uint32_t run;
            uint64_t sample;
        };
        // Sized up front, so that the walk makes no call and keeps its
        // counts in registers.
        std::vector<Block> blocks(size_t((chunks + kBlock - 1) / kBlock));
        Block *nextStart = blocks.data();
        const uint64_t available = sizes.Count();
        uint64_t samples = 0;
        uint64_t nextBlock = firstChunk;
        for (uint32_t run = 0; run < table.Count(); ++run) {
            if (!table.Read(run, span))
                return false;
            for (; nextBlock < span.end; nextBlock += kBlock)
                *nextStart++ = {run, samples + (nextBlock - span.first) * span.samplesPerChunk};
            // Neither count exceeds 32 bits: their product fits.
            const uint64_t held = (span.end - span.first) * span.samplesPerChunk;
            if (held > available - samples)
                return false;
            samples += held;
        }
        const uint8_t *words = sizes.TakeWords(samples);
        if (!words)
            return false;

        std::vector<uint32_t> greatest(blocks.size(), 0);
        uint32_t least = UINT32_MAX;
        uint32_t most = 0;
        for (size_t block = 0; block < blocks.size(); ++block) {
            const uint64_t first = firstChunk + block * kBlock;
            loops.span(offsets.Words(first), std::min(kBlock, chunks - block * kBlock), least, greatest[block]);
            most = std::max(most, greatest[block]);
        }
        if (blocks.empty())
            return true;
        Chunk(least, most); // every chunk ends where it begins or later
        for (size_t block = 0; block < blocks.size(); ++block) {
            const uint64_t sample = blocks[block].sample;
            const uint64_t blockSamples = (block + 1 < blocks.size() ? blocks[block + 1].sample : samples) - sample;
            if (greatest[block] + loops.sum(words + 4 * sample, blockSamples) <= extent.end)
                continue;
            uint64_t chunk = firstChunk + block * kBlock;
            const uint64_t blockEnd = std::min(chunk + kBlock, firstChunk + chunks);
            uint64_t at = sample;
            for (uint32_t run = blocks[block].run; chunk < blockEnd; ++run) {
                table.Read(run, span);
                const uint64_t count = std::min(span.end, blockEnd) - chunk;
                Chunks(EvenChunks{offsets, chunk, count, span.samplesPerChunk, words + 4 * at});
                at += count * span.samplesPerChunk;
                chunk += count;
            }
        }
        return true;
    }

    void Chunk(uint64_t begin, uint64_t end)
    {
        extent.begin = std::min(extent.begin, begin);
        extent.end = std::max(extent.end, end);
    }
    void Chunks(const EvenChunks &run)
    {
        // A short run, as tracks interleaved with others have, costs less
        // here than in a call to the vector loop.
        if (run.each == 1 && run.count >= kVectorRun && run.offsets.Words(run.first)) {
            loops.widen(run.offsets.Words(run.first), run.sizes, run.count, extent.begin, extent.end);
            return;
        }
        // Kept in registers over the run.
        uint64_t begin = extent.begin;
        uint64_t end = extent.end;
        run.ForEach([&](uint64_t offset, uint64_t bytes) {
            const uint64_t chunkEnd = offset + std::min(bytes, UINT64_MAX - offset);
            begin = offset < begin ? offset : begin;
            end = chunkEnd > end ? chunkEnd : end;
        });
        extent.begin = begin;
        extent.end = end;
    }
};

}

MediaExtent MediaExtent::Of(const Box &moov)
{
    ExtentVisitor visitor;
    VisitChunks(moov, visitor);
    return visitor.extent;
}

ChunkMap ChunkMap::Of(const Box &moov, const TopLevelLayout &layout)
{
    ChunkMap map;
    for (const TopLevelBox &box : layout.boxes)
        map.boxStarts_.push_back(box.offset);
    map.boxStarts_.push_back(layout.boxes.empty() ? 0 : layout.boxes.back().offset + layout.boxes.back().size);
    map.extents_.resize(map.boxStarts_.size());
    struct MapVisitor
    {
        ChunkMap &map;
        bool Track(const Box &, const ChunkOffsets &, SampleSizes &) { return false; }
        void Chunk(uint64_t begin, uint64_t end) { map.Add(begin, end); }
        void Chunks(const EvenChunks &run)
        {
            run.ForEach([&](uint64_t offset, uint64_t bytes) { Chunk(offset, offset + std::min(bytes, UINT64_MAX - offset)); });
        }
    } visitor{map};
    VisitChunks(moov, visitor);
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
