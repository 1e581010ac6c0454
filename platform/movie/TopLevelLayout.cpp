#include "platform/movie/TopLevelLayout.h"

#include "platform/movie/ByteStreams.h"
#include "platform/movie/FourCC.h"
#include "platform/movie/MovieError.h"

#include <algorithm>
#include <array>

namespace {

const MovieError kNotAMovie("it is not a QuickTime or MPEG-4 movie");


}

const TopLevelBox *TopLevelLayout::First(uint32_t type) const
{
    for (const TopLevelBox &box : boxes)
        if (box.type == type)
            return &box;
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
// long run of small boxes, over which reads take a window of bytes at a
// time: nothing is read ahead of a large box, and a great many small ones
// cost a read every window.
class HeaderReader
{
public:
    explicit HeaderReader(MovieSource &source) : source_(source) {}

    std::span<const uint8_t> Read(uint64_t offset, size_t count)
    {
        if (offset < start_ || offset - start_ + count > window_.size()) {
            const uint64_t ahead = smallBoxes_ >= kSmallRun ? std::min<uint64_t>(kWindow, source_.Size() - offset) : 0;
            window_.resize(std::max<size_t>(count, size_t(ahead)));
            source_.ReadAt(offset, window_);
            start_ = offset;
        }
        return std::span<const uint8_t>(window_).subspan(size_t(offset - start_), count);
    }

    // Counts the run of small boxes the next reads follow; true where a
    // long one begins.
    bool Passed(uint64_t boxSize)
    {
        smallBoxes_ = boxSize <= kSmallBox ? smallBoxes_ + 1 : 0;
        return smallBoxes_ == kSmallRun;
    }

private:
    static constexpr uint64_t kSmallBox = 4096;
    static constexpr int kSmallRun = 16;
    static constexpr uint64_t kWindow = 64 << 10;

    MovieSource &source_;
    Bytes window_;
    uint64_t start_ = 0;
    int smallBoxes_ = 0;
};

}

namespace {

// Walks the top-level boxes, handing each to `take`, which returns false to
// stop; fills in the layout's tail. At the start of a long run of small
// boxes, `expect` learns how many more the rest of the file may hold.
template <typename Take, typename Expect>
void WalkTopLevel(MovieSource &source, TopLevelLayout &layout, Take &&take, Expect &&expect)
{
    size_t count = 0;
    const uint64_t fileSize = source.Size();
    uint64_t offset = 0;
    HeaderReader headers(source);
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
                take(box);
            break;
        }
        if (!take(box))
            return;
        if (++count > kMaximumTopLevelBoxes)
            throw MovieError("it holds an absurd number of boxes");
        offset += box.size;
        if (headers.Passed(box.size))
            expect(std::min<uint64_t>(kMaximumTopLevelBoxes, (fileSize - offset) / box.size));
    }
    if (count == 0)
        throw kNotAMovie;
}

}

TopLevelLayout ScanTopLevel(MovieSource &source)
{
    TopLevelLayout layout;
    // Room for as many more boxes as the rest of the file holds: a list of
    // many is not copied as it grows.
    WalkTopLevel(
        source, layout,
        [&](const TopLevelBox &box) {
            layout.boxes.push_back(box);
            return true;
        },
        [&](uint64_t more) { layout.boxes.reserve(layout.boxes.size() + size_t(more)); });
    return layout;
}

bool IsLaidOutAs(MovieSource &source, const TopLevelLayout &layout)
{
    TopLevelLayout found;
    size_t count = 0;
    bool same = true;
    WalkTopLevel(
        source, found,
        [&](const TopLevelBox &box) {
            same = count < layout.boxes.size() && layout.boxes[count++] == box;
            return same;
        },
        [](uint64_t) {});
    return same && count == layout.boxes.size() && found.truncated == layout.truncated && found.tail == layout.tail
           && found.tailOffset == layout.tailOffset && found.tailStart == layout.tailStart;
}
