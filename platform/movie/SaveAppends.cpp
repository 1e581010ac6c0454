#include "platform/movie/SaveAppends.h"

#include "platform/movie/FourCC.h"
#include "platform/movie/HeaderDigest.h"
#include "platform/movie/MovieError.h"
#include "platform/movie/SampleTables.h"
#include "platform/movie/TextTrackBoxes.h"

#include <algorithm>
#include <array>
#include <set>

namespace {

// What one save writes. It adds at most one text track, whose one sample
// holds up to 64 KiB of text and its styling (WriteTextSample). It rewrites
// the samples of the text tracks it restyles, each with its styling boxes
// and the first with a new text. Its header is the live one with that
// track, new descriptions and new tables for those samples (PlanSave).
constexpr uint64_t kNewSampleRoom = 2 + 0xffff + 1024;
constexpr uint64_t kStylingRoom = 256;       // per sample rewritten
constexpr uint64_t kNewTrackRoom = 64 << 10; // a text track's boxes, or a new description, and references
constexpr uint64_t kTableRoom = 32;          // per sample in the new tables

uint32_t U32At(std::span<const uint8_t> bytes, size_t at)
{
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

// Where the zero bytes that end `bytes` begin.
size_t ZerosStart(std::span<const uint8_t> bytes)
{
    size_t end = bytes.size();
    while (end > 0 && bytes[end - 1] == 0)
        --end;
    return end;
}

// Whether `text` is UTF-8, as far as it goes when it is cut short.
bool IsUtf8(std::span<const uint8_t> text, bool cut)
{
    for (size_t at = 0; at < text.size();) {
        const uint8_t lead = text[at];
        size_t length = 1;
        uint8_t low = 0x80;
        uint8_t high = 0xbf;
        if (lead < 0x80) {
            ++at;
            continue;
        } else if (lead >= 0xc2 && lead <= 0xdf) {
            length = 2;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            length = 3;
            low = lead == 0xe0 ? 0xa0 : 0x80;
            high = lead == 0xed ? 0x9f : 0xbf;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            length = 4;
            low = lead == 0xf0 ? 0x90 : 0x80;
            high = lead == 0xf4 ? 0x8f : 0xbf;
        } else {
            return false;
        }
        for (size_t i = 1; i < length; ++i) {
            if (at + i == text.size())
                return cut;
            const uint8_t next = text[at + i];
            if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xbf))
                return false;
        }
        at += length;
    }
    return true;
}

// A sample's text: UTF-8, or UTF-16 after its byte order mark, which a
// restyled sample of another program's track may keep.
bool IsSampleText(std::span<const uint8_t> text, bool cut)
{
    const bool byteOrderMark = text.size() >= 2 && ((text[0] == 0xfe && text[1] == 0xff) || (text[0] == 0xff && text[1] == 0xfe));
    const bool markCut = cut && text.size() == 1 && (text[0] == 0xfe || text[0] == 0xff);
    return byteOrderMark || markCut || IsUtf8(text, cut);
}

// A box of a save's appended bytes read up to where they end: the bytes
// that reached the disk, inside a box that claims `boxEnd` bytes.
class AppendedBox
{
public:
    AppendedBox(std::span<const uint8_t> written, uint64_t boxEnd) : bytes_(written), boxEnd_(boxEnd) {}

    size_t End() const { return bytes_.size(); }

    // Whether a box of `size` bytes and type `type` lies at `at`, as far as
    // the written bytes go, and, with `payload`, holds it. It must fit.
    bool Holds(size_t at, uint32_t size, uint32_t type, std::span<const uint8_t> payload = {}) const
    {
        if (at + size > boxEnd_)
            return false;
        std::array<uint8_t, 8> header{uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8), uint8_t(size),
                                      uint8_t(type >> 24), uint8_t(type >> 16), uint8_t(type >> 8), uint8_t(type)};
        for (size_t i = 0; i < header.size() + payload.size() && at + i < bytes_.size(); ++i)
            if (bytes_[at + i] != (i < 8 ? header[i] : payload[i - 8]))
                return false;
        return true;
    }

    // The size of a box of any type at `at` that fits; 0 for none, or where
    // too few bytes reached the disk to tell.
    uint32_t BoxAt(size_t at) const
    {
        if (at + 8 > bytes_.size())
            return 0;
        const uint32_t size = U32At(bytes_, at);
        const bool fits = size >= 8 && at + size <= boxEnd_ && IsPrintableType(U32At(bytes_, at + 4));
        return fits ? size : 0;
    }

    bool Fits(uint64_t end) const { return end <= boxEnd_; }
    // The size the box declares.
    uint64_t Size() const { return boxEnd_; }

    // Whether the few bytes from `at` to the end may begin a box that fits.
    bool MayBeginBox(size_t at) const
    {
        const size_t count = bytes_.size() - at;
        uint64_t least = 0; // the smallest size the bytes there allow
        for (size_t i = 0; i < 4; ++i)
            least = least << 8 | (i < count ? bytes_[at + i] : 0);
        for (size_t i = 4; i < count; ++i)
            if ((bytes_[at + i] < 0x20 || bytes_[at + i] > 0x7e) && bytes_[at + i] != 0xa9)
                return false;
        return at + std::max<uint64_t>(least, 8) <= boxEnd_;
    }

    std::span<const uint8_t> Bytes(size_t from, uint64_t to) const
    {
        return bytes_.subspan(from, size_t(std::min<uint64_t>(to, bytes_.size()) - from));
    }

private:
    std::span<const uint8_t> bytes_;
    uint64_t boxEnd_;
};

struct StylingBox
{
    uint32_t size;
    uint32_t type;
    bool utf8 = false; // holds 00 00 01 00
};

// The styling boxes that begin each sample a save writes after its text:
// QuickTime's, then 3GPP's with and without a shadow.
const std::vector<std::vector<StylingBox>> kStylings = {
    {{12, FourCC("encd"), true}, {12, FourCC("drpo")}, {10, FourCC("drpt")}, {14, FourCC("hclr")}},
    {{12, FourCC("drpo")}, {10, FourCC("drpt")}, {12, FourCC("hclr")}},
    {{12, FourCC("hclr")}},
};
constexpr uint64_t kSmallestStyling = 12;

// The sizes of the styling sets, the bytes a sample takes after its text
// when it keeps no boxes of its own.
bool IsStylingSize(uint64_t size)
{
    return std::any_of(kStylings.begin(), kStylings.end(), [&](const std::vector<StylingBox> &boxes) {
        uint64_t total = 0;
        for (const StylingBox &styling : boxes)
            total += styling.size;
        return total == size;
    });
}

// Whether the media box holds text samples as a save writes them, each a
// 16-bit length, the text, its styling boxes and the boxes it kept, and
// no more of them than `most`. The last of `most` is the sample of a new
// track, which keeps no boxes: the box ends with its styling. Where too
// few bytes reached the disk to tell, the box must still have room for
// what a sample needs.
bool HoldsTextSamples(const AppendedBox &box, uint64_t most)
{
    static const uint8_t kUtf8[] = {0, 0, 1, 0};
    const size_t end = box.End();
    size_t at = 8;
    for (uint64_t sample = 1; at + 2 <= end; ++sample) {
        if (sample > most)
            return false;
        const bool last = sample == most;
        const auto length = box.Bytes(at, at + 2);
        const uint64_t textEnd = at + 2 + (uint32_t(length[0]) << 8 | length[1]);
        if (!box.Fits(textEnd) || !IsSampleText(box.Bytes(at + 2, textEnd), textEnd > end))
            return false;
        if (last && !IsStylingSize(box.Size() - textEnd))
            return false;
        if (!box.Fits(textEnd + kSmallestStyling))
            return false;
        if (textEnd >= end)
            return true;
        at = size_t(textEnd);
        const auto styling = std::find_if(kStylings.begin(), kStylings.end(), [&](const std::vector<StylingBox> &boxes) {
            size_t next = at;
            for (const StylingBox &styling : boxes) {
                if (!box.Holds(next, styling.size, styling.type, styling.utf8 ? std::span(kUtf8) : std::span<const uint8_t>()))
                    return false;
                next += styling.size;
            }
            return !last || next == box.Size();
        });
        if (styling == kStylings.end())
            return false;
        for (const StylingBox &styling : *styling)
            at += styling.size;
        if (last)
            return true;
        // The boxes the sample kept, up to the next sample.
        while (const uint32_t size = box.BoxAt(at))
            at += size;
        if (at < end && end - at < 8 && box.MayBeginBox(at))
            return true; // a kept box, cut in its header
    }
    return true;
}

// Whether the header box holds boxes as a save writes them: those of the
// live header `moov`, the first first, and tracks, each track whole.
bool HoldsHeaderBoxes(const AppendedBox &box, const Box &moov)
{
    std::set<uint32_t> types{FourCC("trak")};
    for (const Box &child : moov.children)
        types.insert(child.type);
    const size_t end = box.End();
    for (size_t at = 8; at + 8 <= end;) {
        const uint32_t size = box.BoxAt(at);
        const uint32_t type = size ? U32At(box.Bytes(at, at + 8), 4) : 0;
        if (size == 0 || !types.count(type) || (at == 8 && !moov.children.empty() && type != moov.children.front().type))
            return false;
        if (type == FourCC("trak") && at + size <= end) {
            try {
                ParseBoxes(box.Bytes(at + 8, at + size));
            } catch (const MovieError &) {
                return false;
            }
        }
        at += size;
    }
    return true;
}

}

// Zero bytes too few for a 'free' box are cut.
constexpr uint64_t kSmallestFreeBox = 8;

AppendLimits MostASaveAppends(const Box &moov, uint64_t headerSize)
{
    uint64_t textTracks = 0;
    uint64_t textSamples = 0;
    uint64_t textBytes = 0;
    for (const Box &trak : moov.children) {
        if (trak.type != FourCC("trak") || !TextTrakLayout(trak))
            continue;
        const Box *stbl = trak.Find({FourCC("mdia"), FourCC("minf"), FourCC("stbl")});
        if (!stbl)
            continue;
        SampleSizes sizes(*stbl);
        const uint64_t count = std::min<uint64_t>(sizes.Count(), kMaximumTextSamples);
        ++textTracks;
        textSamples += count;
        textBytes += std::min(sizes.Take(count), kMaximumTextBytes);
    }
    return {8 + textBytes + textSamples * kStylingRoom + (textTracks + 1) * kNewSampleRoom,
            headerSize + (textTracks + 1) * kNewTrackRoom + textSamples * kTableRoom, textSamples + 1};
}

bool IsCutShortSave(std::span<const uint8_t> tail, uint64_t offset, const Box &moov, const AppendLimits &limits)
{
    if (tail.size() < 4)
        return false;
    // Zeros from a block boundary on are blocks that had not reached the
    // disk; every byte before them must be the save's.
    const uint64_t zeros = offset + ZerosStart(tail);
    const uint64_t unwritten = (zeros + kWriteBlock - 1) / kWriteBlock * kWriteBlock - offset;
    const auto written = tail.first(size_t(std::min<uint64_t>(unwritten, tail.size())));
    // A box with a 32-bit size, which runs past the end of the file.
    const uint32_t size = U32At(tail, 0);
    if (size <= tail.size() || size < 8)
        return false;
    const AppendedBox box(written, size);
    const auto isType = [&](const char *type) {
        for (size_t i = 0; i < 4 && 4 + i < written.size(); ++i)
            if (written[4 + i] != uint8_t(type[i]))
                return false;
        return true;
    };
    if (written.size() < 4)
        return false;
    return (isType("mdat") && size <= limits.samplesBox && HoldsTextSamples(box, limits.samples))
           || (isType("moov") && size <= limits.headerBox && HoldsHeaderBoxes(box, moov));
}

bool IsHeaderOfACutShortSave(std::span<const uint8_t> box, const Box &moov, const AppendLimits &limits)
{
    if (box.size() < 8 || box.size() > limits.headerBox || U32At(box, 0) != box.size()
        || !HoldsHeaderBoxes(AppendedBox(box, box.size()), moov))
        return false;
    try {
        ParseBoxes(box.subspan(8)); // its boxes fill it
        return true;
    } catch (const MovieError &) {
        return false;
    }
}

TailJudgement JudgeTail(MovieSource &source, const TopLevelLayout &layout, const std::vector<uint64_t> &headers,
                        const Box &moov)
{
    const uint64_t fileSize = source.Size();
    TailJudgement judgement = JudgeTailAfterSave(layout, fileSize, {});
    const bool cutBox = layout.tail == FileTail::CutBox;
    if (headers.size() < 2 && !cutBox)
        return judgement;
    AppendLimits limits;
    try {
        limits = MostASaveAppends(moov, (*layout.boxes.From(headers.front())).size);
    } catch (const MovieError &) {
        // Damaged text tables: nothing here is taken for a save of ours.
        judgement.foreignHeader = headers.size() > 1 ? headers[1] : UINT64_MAX;
        return judgement;
    }
    // Other whole headers after the live one: a save of ours cut short
    // before it made its header live leaves one.
    for (size_t i = 1; i < headers.size(); ++i) {
        const TopLevelBox box = *layout.boxes.From(headers[i]);
        bool ours = false;
        try {
            if (box.headerSize == 8 && box.size <= limits.headerBox) {
                Bytes header(static_cast<size_t>(box.size));
                source.ReadAt(box.offset, header);
                ours = IsHeaderOfACutShortSave(header, moov, limits);
            }
        } catch (const MovieError &) {
            ours = false;
        }
        if (ours)
            judgement.unfinishedHeaders.push_back(box.offset);
        else if (judgement.foreignHeader == UINT64_MAX)
            judgement.foreignHeader = box.offset;
    }
    const uint64_t length = fileSize - layout.tailOffset;
    if (!cutBox || length >= std::max(limits.samplesBox, limits.headerBox))
        return judgement;
    try {
        Bytes tail(static_cast<size_t>(length));
        source.ReadAt(layout.tailOffset, tail);
        if (IsCutShortSave(tail, layout.tailOffset, moov, limits)) {
            judgement.keptSize = layout.tailOffset;
            judgement.foreignBytes = false;
            judgement.cutDigest = DigestOf(tail);
        }
    } catch (const MovieError &) {
    }
    return judgement;
}

TailJudgement JudgeTailAfterSave(const TopLevelLayout &layout, uint64_t fileSize, const std::vector<uint64_t> &headers)
{
    TailJudgement judgement;
    judgement.keptSize = fileSize;
    judgement.foreignBytes = layout.tail == FileTail::CutBox || layout.tail == FileTail::NotABox;
    if (layout.tail == FileTail::Zeros && fileSize - layout.tailOffset < kSmallestFreeBox) {
        judgement.keptSize = layout.tailOffset;
        judgement.cutDigest = DigestOf(layout.tailStart);
    }
    if (headers.size() > 1)
        judgement.foreignHeader = headers[1];
    return judgement;
}
