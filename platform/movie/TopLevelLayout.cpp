#include "platform/movie/TopLevelLayout.h"

#include "platform/movie/ByteStreams.h"
#include "platform/movie/FourCC.h"
#include "platform/movie/MovieError.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace {

const MovieError kNotAMovie("it is not a QuickTime or MPEG-4 movie");


}

TopLevelBoxes::TopLevelBoxes(std::initializer_list<TopLevelBox> boxes)
{
    for (const TopLevelBox &box : boxes)
        Add(box);
}

void TopLevelBoxes::Add(const TopLevelBox &box, size_t count)
{
    if (count == 0)
        return;
    const bool joins = !runs_.empty() && runs_.back().first.type == box.type && runs_.back().first.size == box.size
                       && runs_.back().first.headerSize == box.headerSize && !runs_.back().first.sizeToEnd
                       && !box.sizeToEnd && runs_.back().End() == box.offset;
    if (joins)
        runs_.back().count += count;
    else
        runs_.push_back({box, count, size_});
    size_ += count;
}

TopLevelBox TopLevelBoxes::operator[](size_t index) const
{
    const auto run = std::upper_bound(runs_.begin(), runs_.end(), index,
                                      [](size_t at, const TopLevelRun &one) { return at < one.index; }) - 1;
    return run->At(index - run->index);
}

std::vector<TopLevelRun>::const_iterator TopLevelBoxes::RunFrom(uint64_t offset) const
{
    const auto run = std::upper_bound(runs_.begin(), runs_.end(), offset,
                                      [](uint64_t at, const TopLevelRun &one) { return at < one.first.offset; });
    return run == runs_.begin() ? run : run - 1;
}

TopLevelBoxes::Iterator TopLevelBoxes::From(uint64_t offset) const
{
    const auto run = RunFrom(offset);
    if (run == runs_.end())
        return end();
    const TopLevelRun *one = runs_.data() + (run - runs_.begin());
    if (offset < run->first.offset || run->first.size == 0)
        return {one, 0};
    return {one, size_t(std::min<uint64_t>((offset - run->first.offset) / run->first.size, run->count - 1))};
}

const TopLevelBox *TopLevelLayout::First(uint32_t type) const
{
    for (const TopLevelRun &run : boxes.Runs())
        if (run.first.type == type)
            return &run.first;
    return nullptr;
}

namespace {

// A zero run longer than this is taken for bytes that are no box: reading it
// all would mean reading media.
constexpr uint64_t kMaximumZeroRun = 16ull << 20;

bool OnlyZerosFrom(MovieSource &source, uint64_t offset)
{
    const uint64_t size = source.Size() - offset;
    if (size > kMaximumZeroRun)
        return false;
    Bytes piece(size_t(std::min<uint64_t>(size, 64 << 10)));
    for (uint64_t done = 0; done < size;) {
        const auto part = std::span(piece).first(size_t(std::min<uint64_t>(piece.size(), size - done)));
        source.ReadAt(offset + done, part);
        if (std::any_of(part.begin(), part.end(), [](uint8_t b) { return b != 0; }))
            return false;
        done += part.size();
    }
    return true;
}

// Reads box headers. A box header costs a read of its own, except in a
// long run of small boxes, or from a small box whose header repeats the one
// before, over which reads take a window of bytes at a time: nothing is
// read ahead of a large box, and a great many small ones cost a read every
// window.
class HeaderReader
{
public:
    explicit HeaderReader(MovieSource &source) : source_(source) {}

    std::span<const uint8_t> Read(uint64_t offset, size_t count)
    {
        if (offset < start_ || offset - start_ + count > window_.size()) {
            const uint64_t ahead = smallBoxes_ >= kSmallRun ? std::min<uint64_t>(kWindow, source_.Size() - offset) : 0;
            const size_t size = std::max<size_t>(count, size_t(ahead));
            // Not cleared first: every byte is read into.
            if (size > room_) {
                storage_ = std::make_unique_for_overwrite<uint8_t[]>(size);
                room_ = size;
            }
            const std::span<uint8_t> into(storage_.get(), size);
            window_ = {}; // until the read is whole
            source_.ReadAt(offset, into);
            window_ = into;
            start_ = offset;
        }
        return window_.subspan(size_t(offset - start_), count);
    }

    // The bytes already read from `offset` on, if any.
    std::span<const uint8_t> Held(uint64_t offset) const
    {
        if (offset < start_ || offset - start_ >= window_.size())
            return {};
        return window_.subspan(size_t(offset - start_));
    }

    // Counts the run of small boxes the next reads follow; `repeated`
    // when the last one's header was the one before's too.
    void Passed(uint64_t boxSize, size_t boxes, bool repeated)
    {
        const bool small = boxSize <= kSmallBox;
        smallBoxes_ = !small ? 0 : repeated ? std::max(smallBoxes_ + boxes, kSmallRun) : smallBoxes_ + boxes;
    }

private:
    static constexpr uint64_t kSmallBox = 4096;
    static constexpr size_t kSmallRun = 16;
    static constexpr uint64_t kWindow = 256 << 10;

    MovieSource &source_;
    std::unique_ptr<uint8_t[]> storage_;
    size_t room_ = 0;           // what `storage_` holds
    std::span<uint8_t> window_; // the bytes read last, from `start_`
    uint64_t start_ = 0;
    size_t smallBoxes_ = 0;
};

}

namespace {

uint64_t Load64(const uint8_t *bytes)
{
    uint64_t value = 0;
    std::memcpy(&value, bytes, 8);
    return value;
}

// How many times in a row `header`, of 8 or 16 bytes, begins `bytes` every
// `stride` bytes from the first, up to `most`. Boxes that are nothing but
// a header of 8 bytes are compared a block at a time, in a loop without a
// branch that the compiler turns into vector instructions, as wide as the
// processor runs.
[[gnu::target_clones("avx2", "default")]] uint64_t Repeats(std::span<const uint8_t> bytes,
                                                          std::span<const uint8_t> header, uint64_t stride,
                                                          uint64_t most)
{
    if (bytes.size() < header.size())
        return 0;
    const uint64_t limit = std::min(most, (bytes.size() - header.size()) / stride + 1);
    const uint64_t first = Load64(header.data());
    uint64_t found = 0;
    constexpr uint64_t kBlock = 32;
    for (; stride == 8 && found + kBlock <= limit; found += kBlock) {
        uint64_t differ = 0;
        for (uint64_t i = 0; i < kBlock; ++i)
            differ |= Load64(bytes.data() + 8 * (found + i)) ^ first;
        if (differ != 0)
            break;
    }
    const uint64_t second = header.size() == 16 ? Load64(header.data() + 8) : 0;
    for (; found < limit; ++found) {
        const uint8_t *at = bytes.data() + found * stride;
        if (Load64(at) != first || (header.size() == 16 && Load64(at + 8) != second))
            break;
    }
    return found;
}

// Boxes a walk knows without reading them: `count` boxes like `box`, one
// after another from its offset; none when `count` is 0.
struct KnownBoxes
{
    TopLevelBox box;
    size_t count = 0;
};

// Walks the top-level boxes, handing `take` each box with how many boxes
// just like it follow it straight after (1 for none); `take` returns false
// to stop. `known(offset)` tells the boxes from `offset` on that need no
// reading. Fills in the layout's tail.
template <typename Take, typename Known>
void WalkTopLevel(MovieSource &source, TopLevelLayout &layout, Take &&take, Known &&known)
{
    size_t count = 0;
    const uint64_t fileSize = source.Size();
    uint64_t offset = 0;
    HeaderReader headers(source);
    std::array<uint8_t, 16> previous{}; // the last box's header
    // Past the first box, what cannot be a box ends the boxes: the rest of
    // the file is its tail.
    const auto endWithTail = [&](FileTail kind) {
        if (count == 0)
            throw kNotAMovie;
        layout.tailOffset = offset;
        layout.tailStart.resize(size_t(std::min<uint64_t>(fileSize - offset, 16)));
        source.ReadAt(offset, layout.tailStart);
        // Zeros, or zeros whose 'free' header a save began to write: the size
        // of the rest, before the type.
        const auto &start = layout.tailStart;
        const bool sizeOfTheRest = start.size() >= 8
                                   && (uint64_t(start[0]) << 24 | start[1] << 16 | start[2] << 8 | start[3])
                                          == fileSize - offset;
        layout.tail = OnlyZerosFrom(source, sizeOfTheRest ? offset + 4 : offset) ? FileTail::Zeros : kind;
        layout.truncated = layout.tail == FileTail::CutBox;
    };
    while (offset < fileSize) {
        if (const KnownBoxes boxes = known(offset); boxes.count > 0) {
            if (!take(boxes.box, boxes.count))
                return;
            count += boxes.count;
            if (count > kMaximumTopLevelBoxes)
                throw MovieError("it holds an absurd number of boxes");
            offset += boxes.box.size * boxes.count;
            headers.Passed(boxes.box.size, boxes.count, boxes.count > 1);
            previous = {};
            continue;
        }
        if (fileSize - offset < 8) {
            endWithTail(FileTail::CutBox);
            break;
        }
        // The eight bytes of a box header, and eight more only for a 64-bit
        // size: what is read is box headers, never what they hold.
        std::array<uint8_t, 16> header{};
        const auto first = headers.Read(offset, 8);
        std::copy(first.begin(), first.end(), header.begin());
        const bool wide = ByteReader(std::span<const uint8_t>(header.data(), 4)).U32() == 1;
        const size_t headerBytes = wide && fileSize - offset >= 16 ? 16 : 8;
        if (headerBytes == 16) {
            const auto more = headers.Read(offset + 8, 8);
            std::copy(more.begin(), more.end(), header.begin() + 8);
        }
        ByteReader reader(std::span<const uint8_t>(header.data(), headerBytes));
        TopLevelBox box;
        box.offset = offset;
        box.size = reader.U32();
        box.type = reader.U32();
        box.headerSize = 8;
        if (!IsPrintableType(box.type)) {
            endWithTail(FileTail::NotABox);
            break;
        }
        if (box.size == 1) {
            if (headerBytes < 16) {
                endWithTail(FileTail::CutBox);
                break;
            }
            box.size = reader.U64();
            box.headerSize = 16;
        } else if (box.size == 0) {
            box.size = fileSize - offset;
            box.sizeToEnd = true;
        }
        if (box.size < box.headerSize) {
            endWithTail(FileTail::NotABox);
            break;
        }
        if (box.size > fileSize - offset) {
            endWithTail(FileTail::CutBox);
            if (layout.tail == FileTail::CutBox)
                take(box, 1);
            break;
        }
        // The same header bytes make the same box: those that follow it in
        // what was read with it, as far as the file holds them whole, are
        // taken with it.
        size_t boxes = 1;
        if (!box.sizeToEnd)
            boxes += Repeats(headers.Held(offset + box.size), std::span(header).first(headerBytes), box.size,
                             (fileSize - offset) / box.size - 1);
        if (!take(box, boxes))
            return;
        count += boxes;
        if (count > kMaximumTopLevelBoxes)
            throw MovieError("it holds an absurd number of boxes");
        offset += box.size * boxes;
        headers.Passed(box.size, boxes, boxes > 1 || header == previous);
        previous = header;
    }
    if (count == 0)
        throw kNotAMovie;
}

KnownBoxes NoneKnown(uint64_t)
{
    return {};
}

// The boxes of `before` from `offset` on that lie wholly before `keptSize`
// with their headers outside every range of `written`, while they follow
// one another in one run: the same bytes make the same boxes.
KnownBoxes UnwrittenBoxes(const TopLevelLayout &before, uint64_t keptSize,
                          const std::vector<std::pair<uint64_t, uint64_t>> &written, uint64_t offset)
{
    const auto run = before.boxes.RunFrom(offset);
    if (run == before.boxes.Runs().end())
        return {};
    const TopLevelBox &first = run->first;
    // A box whose size runs to the end of the file grew with it.
    if (first.sizeToEnd || offset < first.offset || (offset - first.offset) % first.size != 0)
        return {};
    const uint64_t at = (offset - first.offset) / first.size;
    if (keptSize < first.offset)
        return {};
    uint64_t stop = std::min<uint64_t>(run->count, (keptSize - first.offset) / first.size);
    for (const auto &[from, to] : written) {
        if (to <= offset)
            continue;
        // The first box from `at` on whose header ends past `from`: the
        // write touches it when it begins before the write ends.
        const uint64_t reach = first.offset + first.headerSize;
        uint64_t box = from < reach ? 0 : (from - reach) / first.size + 1;
        box = std::max(box, at);
        if (box < stop && first.offset + box * first.size < to)
            stop = box;
    }
    if (stop <= at)
        return {};
    return {run->At(size_t(at)), size_t(stop - at)};
}

// The boxes of the file as a list, those `known` tells taken unread.
template <typename Known>
TopLevelLayout ScanTopLevel(MovieSource &source, Known &&known)
{
    TopLevelLayout layout;
    WalkTopLevel(
        source, layout,
        [&](const TopLevelBox &box, size_t boxes) {
            layout.boxes.Add(box, boxes);
            return true;
        },
        known);
    return layout;
}

}

TopLevelLayout ScanTopLevel(MovieSource &source)
{
    return ScanTopLevel(source, NoneKnown);
}

TopLevelLayout ScanTopLevelAfterWrites(MovieSource &source, const TopLevelLayout &before, uint64_t keptSize,
                                       const std::vector<std::pair<uint64_t, uint64_t>> &written)
{
    return ScanTopLevel(source, [&](uint64_t offset) { return UnwrittenBoxes(before, keptSize, written, offset); });
}

bool IsLaidOutAs(MovieSource &source, const TopLevelLayout &layout)
{
    TopLevelLayout found;
    const std::vector<TopLevelRun> &runs = layout.boxes.Runs();
    size_t run = 0; // the next box expected: the one at `at` of this run
    size_t at = 0;
    bool same = true;
    // Boxes found just like one another lie in one run of those expected,
    // which takes every such box that follows.
    WalkTopLevel(source, found, [&](const TopLevelBox &box, size_t boxes) {
        same = run < runs.size() && runs[run].count - at >= boxes && runs[run].At(at) == box;
        at += boxes;
        if (same && at == runs[run].count) {
            ++run;
            at = 0;
        }
        return same;
    }, NoneKnown);
    return same && run == runs.size() && found.truncated == layout.truncated && found.tail == layout.tail
           && found.tailOffset == layout.tailOffset && found.tailStart == layout.tailStart;
}
