#include "platform/movie/TopLevelLayout.h"

#include "platform/movie/ByteStreams.h"
#include "platform/movie/FourCC.h"
#include "platform/movie/MovieError.h"

#include <array>

namespace {

bool IsPrintableType(uint32_t type)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        const uint8_t c = uint8_t(type >> shift);
        if ((c < 0x20 || c > 0x7e) && c != 0xa9)
            return false;
    }
    return true;
}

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

TopLevelLayout ScanTopLevel(MovieSource &source)
{
    TopLevelLayout layout;
    const uint64_t fileSize = source.Size();
    uint64_t offset = 0;
    while (offset < fileSize) {
        if (fileSize - offset < 8) {
            if (layout.boxes.empty())
                throw kNotAMovie;
            layout.truncated = true;
            break;
        }
        std::array<uint8_t, 16> header{};
        const size_t headerBytes = fileSize - offset >= 16 ? 16 : 8;
        source.ReadAt(offset, std::span(header.data(), headerBytes));
        ByteReader reader(std::span<const uint8_t>(header.data(), headerBytes));
        TopLevelBox box;
        box.offset = offset;
        box.size = reader.U32();
        box.type = reader.U32();
        box.headerSize = 8;
        if (!IsPrintableType(box.type))
            throw kNotAMovie;
        if (box.size == 1) {
            if (headerBytes < 16) {
                layout.truncated = true;
                break;
            }
            box.size = reader.U64();
            box.headerSize = 16;
        } else if (box.size == 0) {
            box.size = fileSize - offset;
            box.sizeToEnd = true;
        }
        if (box.size < box.headerSize)
            throw layout.boxes.empty() ? kNotAMovie : MovieError("a box has an impossible size");
        if (box.size > fileSize - offset) {
            if (layout.boxes.empty())
                throw kNotAMovie;
            layout.truncated = true;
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
