#include "platform/movie/TopLevelLayout.h"

#include "platform/movie/ByteStreams.h"
#include "platform/movie/FourCC.h"
#include "platform/movie/MovieError.h"

#include <algorithm>
#include <array>

namespace {

const MovieError kNotAMovie("it is not a QuickTime or MPEG-4 movie");

// Real movies have a handful of top-level boxes; this bounds the header reads.
constexpr size_t kMaximumTopLevelBoxes = 100'000;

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

}

TopLevelLayout ScanTopLevel(MovieSource &source)
{
    TopLevelLayout layout;
    const uint64_t fileSize = source.Size();
    uint64_t offset = 0;
    // Past the first box, what cannot be a box ends the boxes: the rest of
    // the file is its tail.
    const auto endWithTail = [&](FileTail kind) {
        if (layout.boxes.empty())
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
        source.ReadAt(offset, std::span(header.data(), 8));
        const bool wide = ByteReader(std::span<const uint8_t>(header.data(), 4)).U32() == 1;
        const size_t headerBytes = wide && fileSize - offset >= 16 ? 16 : 8;
        if (headerBytes == 16)
            source.ReadAt(offset + 8, std::span(header.data() + 8, 8));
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
                layout.boxes.push_back(box);
            break;
        }
        layout.boxes.push_back(box);
        if (layout.boxes.size() > kMaximumTopLevelBoxes)
            throw MovieError("it holds an absurd number of boxes");
        offset += box.size;
    }
    if (layout.boxes.empty())
        throw kNotAMovie;
    return layout;
}
