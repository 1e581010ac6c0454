#include "platform/movie/MovieReader.h"

#include "platform/movie/FourCC.h"
#include "platform/movie/MovieError.h"

namespace {

// A header bigger than this is no header a real movie has.
constexpr uint64_t kMaximumMoovSize = 512ull << 20;

}

MovieDocument ReadMovieDocument(MovieSource &source)
{
    MovieDocument document;
    document.fileSize_ = source.Size();
    document.layout_ = ScanTopLevel(source);
    for (const TopLevelBox &box : document.layout_.boxes)
        if (box.type == FourCC("moov") && box.offset + box.size <= document.fileSize_)
            document.moovOffsets_.push_back(box.offset);
    if (document.moovOffsets_.empty())
        throw MovieError(document.layout_.truncated ? "the file is incomplete: its movie header is missing"
                                                    : "it is not a QuickTime or MPEG-4 movie: it has no movie header");
    // QuickTime movies have no file type box or name QuickTime as their major
    // brand; every other brand is one of the MPEG-4 family.
    if (const TopLevelBox *ftyp = document.layout_.First(FourCC("ftyp")); ftyp && ftyp->size >= ftyp->headerSize + 4) {
        Bytes brand(4);
        source.ReadAt(ftyp->offset + ftyp->headerSize, brand);
        document.quickTimeFile_ = ByteReader(brand).U32() == FourCC("qt  ");
    }
    // The first moov is the movie: every reader stops at it.
    const TopLevelBox *moov = document.layout_.First(FourCC("moov"));
    if (moov->size - moov->headerSize > kMaximumMoovSize)
        throw MovieError("its movie header is implausibly large");
    Bytes payload(size_t(moov->size - moov->headerSize));
    source.ReadAt(moov->offset + moov->headerSize, payload);
    document.moov_ = Box::Container(FourCC("moov"), ParseBoxes(payload, 1));
    if (document.moov_.Child(FourCC("cmov")))
        throw MovieError("its movie header is compressed, which is not supported");
    const Box *mvhd = document.moov_.Child(FourCC("mvhd"));
    if (!mvhd)
        throw MovieError("its movie header has no mvhd box");
    if (ReadMovieHeader(*mvhd).timescale == 0)
        throw MovieError("its movie header has a time scale of 0");
    for (const Box *trak : document.Traks()) {
        ReadTrackHeader(trak->Required({FourCC("tkhd")}, "track header"));
        trak->Required({FourCC("mdia"), FourCC("hdlr")}, "media handler");
    }
    document.Tracks(); // every field the listing needs must read now, not later
    return document;
}
