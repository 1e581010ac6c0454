/*
 * Works out how long a fragmented movie's tracks run by reading the traf boxes of each top-level
 * moof. In each track fragment, the tfhd gives the track ID and a default sample duration that
 * overrides the trex default from the header's mvex; each trun then either lists per-sample
 * durations or counts its samples at that default. Sums saturate at the uint64 maximum instead of
 * wrapping. A moof that is too large, runs past the source's end or fails to parse is skipped, and
 * AddFragment builds its sums in a local map, so a throw leaves the totals from earlier fragments
 * intact.
 */
#include "platform/movie/MovieFragments.h"

#include "platform/movie/ByteStreams.h"
#include "platform/movie/FourCC.h"
#include "platform/movie/MovieError.h"

#include <limits>

namespace {

// A fragment header bigger than this is damaged: real ones hold a few
// thousand samples.
constexpr uint64_t kMaximumMoofSize = 64ull << 20;

namespace TfhdFlags {
// The tfhd fields lie in this order after the track ID. Only flags up to the default duration are
// named, since nothing after it is read.
constexpr uint32_t BaseDataOffset = 0x1;
constexpr uint32_t DescriptionIndex = 0x2;
constexpr uint32_t DefaultDuration = 0x8;
}

namespace TrunFlags {
// Optional trun header fields come first; then, for each sample, duration, size, flags and
// composition offset, each present only when its bit is set.
constexpr uint32_t DataOffset = 0x1;
constexpr uint32_t FirstSampleFlags = 0x4;
constexpr uint32_t Duration = 0x100;
constexpr uint32_t Size = 0x200;
constexpr uint32_t Flags = 0x400;
constexpr uint32_t CompositionOffset = 0x800;
}

uint64_t SaturatingSum(uint64_t one, uint64_t other)
{
    // Close to the top it pins the result: max - 1 plus 5 gives max.
    return one > std::numeric_limits<uint64_t>::max() - other ? std::numeric_limits<uint64_t>::max() : one + other;
}

// trex: each track's default sample duration, by track ID.
std::map<uint32_t, uint32_t> DefaultDurations(const Box &moov)
{
    std::map<uint32_t, uint32_t> durations;
    const Box *mvex = moov.Child(FourCC("mvex"));
    // With no mvex every track's default is 0 unless its tfhd gives one.
    if (!mvex)
        return durations;
    for (const Box &trex : mvex->children) {
        if (trex.type != FourCC("trex"))
            continue;
        ByteReader reader(trex.payload);
        reader.Skip(4); // version and flags
        const uint32_t trackId = reader.U32();
        reader.Skip(4); // sample description index
        durations[trackId] = reader.U32();
    }
    return durations;
}

uint64_t TrunDuration(const Box &trun, uint32_t defaultDuration)
{
    ByteReader reader(trun.payload);
    // The top byte holds the version, which is masked off; the low 24 bits are the flags.
    const uint32_t flags = reader.U32() & 0xffffff;
    const uint32_t samples = reader.U32();
    if (flags & TrunFlags::DataOffset)
        reader.Skip(4);
    if (flags & TrunFlags::FirstSampleFlags)
        reader.Skip(4);
    // Without per-sample durations, every sample lasts the default: 30 samples at 1001 give 30030.
    // Two 32-bit factors cannot overflow 64 bits.
    if (!(flags & TrunFlags::Duration))
        return uint64_t(samples) * defaultDuration;
    uint64_t total = 0;
    for (uint32_t sample = 0; sample < samples; ++sample) {
        total += reader.U32();
        // The per-sample fields after the duration are skipped to reach the next sample's
        // duration.
        for (uint32_t field : {TrunFlags::Size, TrunFlags::Flags, TrunFlags::CompositionOffset})
            if (flags & field)
                reader.Skip(4);
    }
    return total;
}

// Adds one fragment's sample durations to `totals`; throws MovieError for a
// damaged fragment, leaving `totals` as it was.
void AddFragment(const Bytes &moof, const std::map<uint32_t, uint32_t> &defaults,
                 std::map<uint32_t, uint64_t> &totals)
{
    // Sums go here first so that a throw from a later traf leaves totals untouched.
    std::map<uint32_t, uint64_t> added;
    for (const Box &traf : ParseBoxes(moof)) {
        if (traf.type != FourCC("traf"))
            continue;
        const std::vector<Box> parts = ParseBoxes(traf.payload);
        uint32_t trackId = 0;
        uint32_t defaultDuration = 0;
        bool headed = false;
        // Should a traf hold several tfhd boxes, the last one read sets the track and default.
        for (const Box &part : parts) {
            if (part.type != FourCC("tfhd"))
                continue;
            ByteReader reader(part.payload);
            const uint32_t flags = reader.U32() & 0xffffff;
            trackId = reader.U32();
            const auto found = defaults.find(trackId);
            defaultDuration = found == defaults.end() ? 0 : found->second;
            if (flags & TfhdFlags::BaseDataOffset)
                reader.Skip(8);
            if (flags & TfhdFlags::DescriptionIndex)
                reader.Skip(4);
            if (flags & TfhdFlags::DefaultDuration)
                defaultDuration = reader.U32();
            headed = true;
        }
        // A traf with no tfhd throws, so the whole moof counts for nothing.
        if (!headed)
            throw MovieError("a track fragment has no header");
        for (const Box &part : parts)
            if (part.type == FourCC("trun"))
                added[trackId] = SaturatingSum(added[trackId], TrunDuration(part, defaultDuration));
    }
    for (const auto &[trackId, duration] : added)
        totals[trackId] = SaturatingSum(totals[trackId], duration);
}

} // namespace

bool IsFragmentedHeader(const Box &moov)
{
    return moov.Child(FourCC("mvex")) != nullptr;
}

uint64_t DeclaredFragmentDuration(const Box &moov)
{
    const Box *mehd = moov.Find({FourCC("mvex"), FourCC("mehd")});
    if (!mehd)
        return 0;
    try {
        ByteReader reader(mehd->payload);
        // Version 1 stores a 64-bit duration; any other version stores a 32-bit one.
        const uint8_t version = reader.U8();
        reader.Skip(3);
        const uint64_t duration = version == 1 ? reader.U64() : reader.U32();
        // All ones: the writer did not know.
        const bool unknown = version == 1 ? duration == std::numeric_limits<uint64_t>::max()
                                          : duration == std::numeric_limits<uint32_t>::max();
        return unknown ? 0 : duration;
    } catch (const MovieError &) {
        return 0;
    }
}

std::map<uint32_t, uint64_t> FragmentSampleDurations(MovieSource &source, const TopLevelLayout &layout,
                                                     const Box &moov)
{
    std::map<uint32_t, uint64_t> totals;
    if (!IsFragmentedHeader(moov))
        return totals;
    std::map<uint32_t, uint32_t> defaults;
    // If a trex fails to read, no assignment happens and defaults stays empty, so only explicitly
    // listed durations count.
    try {
        defaults = DefaultDurations(moov);
    } catch (const MovieError &) {
    }
    Bytes moof;
    layout.boxes.ForEach({FourCC("moof")}, [&](const TopLevelBox &box) {
        // The size limit keeps a damaged size from causing a huge allocation, and the end check
        // keeps reads inside the source.
        if (box.size - box.headerSize > kMaximumMoofSize || box.offset + box.size > source.Size())
            return;
        try {
            // One buffer is resized and reused for every fragment.
            moof.resize(size_t(box.size - box.headerSize));
            source.ReadAt(box.offset + box.headerSize, moof);
            AddFragment(moof, defaults, totals);
        } catch (const MovieError &) {
        }
    });
    return totals;
}
