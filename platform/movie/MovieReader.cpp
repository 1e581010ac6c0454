#include "platform/movie/MovieReader.h"

#include "platform/movie/HeaderDigest.h"
#include "platform/movie/HeaderMemory.h"
#include "platform/movie/MovieError.h"
#include "platform/movie/MovieFragments.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace {

// A header bigger than this is no header a real movie has.
constexpr uint64_t kMaximumMoovSize = 512ull << 20;

// What a major brand says the file is when it is a still image or an image
// sequence rather than a movie, or nullptr. Readers take such a file for a
// picture: a still AVIF image hides its tracks from them, and an image
// sequence's header often gives no length at all.
const char *PictureKind(uint32_t majorBrand)
{
    static constexpr struct
    {
        uint32_t brand;
        const char *kind;
    } kPictureBrands[] = {
        {FourCC("avif"), "an AVIF still image"},   {FourCC("avis"), "an AVIF image sequence"},
        {FourCC("mif1"), "a HEIF still image"},    {FourCC("heic"), "a HEIF still image"},
        {FourCC("heix"), "a HEIF still image"},    {FourCC("heim"), "a HEIF still image"},
        {FourCC("heis"), "a HEIF still image"},    {FourCC("msf1"), "a HEIF image sequence"},
        {FourCC("hevc"), "a HEIF image sequence"}, {FourCC("hevx"), "a HEIF image sequence"},
        {FourCC("hevm"), "a HEIF image sequence"}, {FourCC("hevs"), "a HEIF image sequence"},
    };
    for (const auto &picture : kPictureBrands)
        if (majorBrand == picture.brand)
            return picture.kind;
    return nullptr;
}

}

uint64_t DigestOfBytes(MovieSource &source, uint64_t offset, uint64_t size)
{
    HeaderDigest digest;
    // Small enough a piece to be reused from the heap, save after save.
    Bytes piece(size_t(std::min<uint64_t>(size, 64 << 10)));
    for (uint64_t done = 0; done < size;) {
        const auto part = std::span(piece).first(size_t(std::min<uint64_t>(piece.size(), size - done)));
        source.ReadAt(offset + done, part);
        digest.Add(part);
        done += part.size();
    }
    return digest.Value();
}

bool SourceHolds(MovieSource &source, uint64_t offset, std::span<const std::span<const uint8_t>> pieces)
{
    // Read in parts that stay in the processor's cache for the comparison,
    // into memory left as it is: it is filled before it is read.
    constexpr size_t kPart = 128 << 10;
    uint64_t left = PiecesSize(pieces);
    const std::unique_ptr<uint8_t[]> buffer(new uint8_t[size_t(std::min<uint64_t>(left, kPart))]);
    auto piece = pieces.begin();
    size_t inPiece = 0; // bytes of *piece compared
    while (left > 0) {
        const auto part = std::span(buffer.get(), size_t(std::min<uint64_t>(left, kPart)));
        source.ReadAt(offset, part);
        offset += part.size();
        left -= part.size();
        for (size_t at = 0; at < part.size();) {
            if (inPiece == piece->size()) {
                ++piece;
                inPiece = 0;
                continue;
            }
            const size_t length = std::min(part.size() - at, piece->size() - inPiece);
            if (std::memcmp(part.data() + at, piece->data() + inPiece, length) != 0)
                return false;
            at += length;
            inPiece += length;
        }
    }
    return true;
}

MovieDocument ReadMovieDocument(MovieSource &source)
{
    MovieDocument document;
    document.file_.Scan(source);
    // QuickTime movies have no file type box or name QuickTime as their major
    // brand; every other brand is one of the MPEG-4 family. Readers take the
    // type from a later file type box as well.
    bool first = true;
    document.file_.Layout().boxes.ForEach({FourCC("ftyp")}, [&](const TopLevelBox &ftyp) {
        if (ftyp.size < ftyp.headerSize + 4)
            return;
        Bytes brand(4);
        source.ReadAt(ftyp.offset + ftyp.headerSize, brand);
        const uint32_t majorBrand = ByteReader(brand).U32();
        if (first)
            document.quickTimeFile_ = majorBrand == FourCC("qt  ");
        first = false;
        if (const char *picture = PictureKind(majorBrand))
            throw MovieError(std::string("its file type says it is ") + picture + ", not a movie");
    });
    if (document.file_.MoovOffsets().empty())
        throw MovieError(document.file_.Layout().truncated ? "the file is incomplete: its movie header is missing"
                                                    : "it is not a QuickTime or MPEG-4 movie: it has no movie header");
    // The first moov is the movie: every reader stops at it.
    const TopLevelBox &moov = document.LiveMoov();
    if (moov.size - moov.headerSize > kMaximumMoovSize)
        throw MovieError("its movie header is implausibly large");
    // The header is read with one read and parsed in memory; its leaf boxes
    // keep views of the bytes read. Its box header, which the layout scan
    // has read already, is put in front as it lies in the file.
    std::shared_ptr<uint8_t[]> bytes = HeaderMemory(size_t(moov.size));
    const std::span<uint8_t> whole(bytes.get(), size_t(moov.size));
    Bytes header;
    ByteWriter headerWriter(header);
    headerWriter.U32(moov.headerSize == 16 ? 1 : moov.sizeToEnd ? 0 : uint32_t(moov.size));
    headerWriter.U32(FourCC("moov"));
    if (moov.headerSize == 16)
        headerWriter.U64(moov.size);
    std::copy(header.begin(), header.end(), whole.begin());
    source.ReadAt(moov.offset + moov.headerSize, whole.subspan(moov.headerSize));
    document.moov_ = Box::Container(
        FourCC("moov"), ParseBoxes(std::shared_ptr<const void>(bytes), whole.subspan(moov.headerSize), 1));
    if (document.moov_.Child(FourCC("cmov")))
        throw MovieError("its movie header is compressed, which is not supported");
    const Box *mvhd = document.moov_.Child(FourCC("mvhd"));
    if (!mvhd)
        throw MovieError("its movie header has no mvhd box");
    if (ReadMovieHeader(*mvhd).timescale == 0)
        throw MovieError("its movie header has a time scale of 0");
    document.fragmentDurations_ = FragmentSampleDurations(source, document.file_.Layout(), document.moov_);
    // Every field the listing needs must read now, not later.
    document.RefreshTracks();
    for (size_t number = 1; number <= document.tracks_.size(); ++number)
        document.Trak(int(number)).Required({FourCC("mdia"), FourCC("hdlr")}, "media handler");
    document.file_.Take(source, Payload(bytes, whole), document.moov_);
    return document;
}
