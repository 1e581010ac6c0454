#include "platform/movie/TextMedia.h"

#include "platform/movie/FourCC.h"
#include "platform/movie/MovieError.h"

namespace {

Rgb16 ReadColor(ByteReader &reader)
{
    Rgb16 color;
    color.red = reader.U16();
    color.green = reader.U16();
    color.blue = reader.U16();
    return color;
}

void WriteColor(ByteWriter &writer, const Rgb16 &color)
{
    writer.U16(color.red);
    writer.U16(color.green);
    writer.U16(color.blue);
}

constexpr size_t kEntryHeader = 16;
// Display flags to the end of the style record, in the form we write.
constexpr size_t kFixedFields = 42;

}

TextDescription ReadTextDescription(const Box &stsd)
{
    ByteReader reader(stsd.payload);
    reader.Skip(4);
    if (reader.U32() < 1)
        throw MovieError("a text track has no sample description");
    const uint32_t entrySize = reader.U32();
    if (reader.U32() != FourCC("text"))
        throw MovieError("the track's sample description is not QuickTime text");
    if (entrySize < kEntryHeader || entrySize - 8 > reader.Remaining())
        throw MovieError("a sample description's size does not fit its box");
    const size_t dataSize = entrySize - kEntryHeader;
    const auto data = std::span<const uint8_t>(stsd.payload).subspan(8 + kEntryHeader, dataSize);
    // Some writers end the entry with a font table box instead of a style
    // and a font name: the fields before it are read, the font comes from it.
    for (size_t at = 22; at + 8 <= dataSize; ++at) {
        ByteReader probe(data.subspan(at));
        if (probe.U32() != dataSize - at || probe.U32() != FourCC("ftab"))
            continue;
        TextDescription d = ReadTextDescription(NewTextDescriptionBox({}));
        ByteReader fields(data.first(at));
        d.displayFlags = fields.U32();
        d.justification = fields.S32();
        d.background = ReadColor(fields);
        d.boxTop = fields.S16();
        d.boxLeft = fields.S16();
        d.boxBottom = fields.S16();
        d.boxRight = fields.S16();
        try {
            if (probe.U16() > 0) {
                probe.Skip(2); // font number
                const auto name = probe.Take(probe.U8());
                d.fontName.assign(name.begin(), name.end());
            }
        } catch (const MovieError &) {
            d.fontName.clear();
        }
        return d;
    }
    // The style begins after 42 or, from some writers, 43 bytes: the font
    // name's Pascal string must then end exactly at the end of the entry.
    size_t styleGap = 0;
    if (dataSize > kFixedFields + 1 && size_t(data[kFixedFields]) + kFixedFields + 1 != dataSize
        && size_t(data[kFixedFields + 1]) + kFixedFields + 2 == dataSize)
        styleGap = 1;
    ByteReader fields(data);

    TextDescription d;
    d.displayFlags = fields.U32();
    d.justification = fields.S32();
    d.background = ReadColor(fields);
    d.boxTop = fields.S16();
    d.boxLeft = fields.S16();
    d.boxBottom = fields.S16();
    d.boxRight = fields.S16();
    fields.Skip(styleGap);
    d.styleStartChar = fields.U32();
    d.styleHeight = fields.U16();
    d.styleAscent = fields.U16();
    d.fontNumber = fields.U16();
    d.fontFace = fields.U8();
    d.styleFlags = fields.U8();
    d.fontSize = fields.U16();
    d.foreground = ReadColor(fields);
    if (fields.Remaining() > 0) {
        const uint8_t length = fields.U8();
        const auto name = fields.Take(std::min<size_t>(length, fields.Remaining()));
        d.fontName.assign(name.begin(), name.end());
    }
    return d;
}

Box NewTextDescriptionBox(const TextDescription &d)
{
    Bytes entry;
    ByteWriter writer(entry);
    const std::string name = d.fontName.substr(0, 255);
    writer.U32(uint32_t(kEntryHeader + kFixedFields + 1 + name.size()));
    writer.U32(FourCC("text"));
    writer.Zeros(6);
    writer.U16(1); // data reference index
    writer.U32(d.displayFlags);
    writer.S32(d.justification);
    WriteColor(writer, d.background);
    writer.S16(d.boxTop);
    writer.S16(d.boxLeft);
    writer.S16(d.boxBottom);
    writer.S16(d.boxRight);
    writer.U32(d.styleStartChar);
    writer.U16(d.styleHeight);
    writer.U16(d.styleAscent);
    writer.U16(d.fontNumber);
    writer.U8(d.fontFace);
    writer.U8(d.styleFlags);
    writer.U16(d.fontSize);
    WriteColor(writer, d.foreground);
    writer.U8(uint8_t(name.size()));
    writer.Append(std::span(reinterpret_cast<const uint8_t *>(name.data()), name.size()));

    Bytes payload;
    ByteWriter stsd(payload);
    stsd.U32(0);
    stsd.U32(1);
    stsd.Append(entry);
    return Box::Leaf(FourCC("stsd"), std::move(payload));
}

TextSample ReadTextSample(std::span<const uint8_t> bytes)
{
    ByteReader reader(bytes);
    TextSample sample;
    const uint16_t length = reader.U16();
    const auto text = reader.Take(length);
    sample.text.assign(text.begin(), text.end());
    std::vector<Box> boxes;
    try {
        boxes = ParseBoxes(reader.Take(reader.Remaining()));
    } catch (const MovieError &) {
        boxes.clear(); // styling we cannot read is dropped, the text is kept
    }
    for (Box &box : boxes) {
        ByteReader fields(box.payload);
        if (box.type == FourCC("drpo") && box.payload.size() >= 4) {
            sample.shadowOffsetX = fields.S16();
            sample.shadowOffsetY = fields.S16();
        } else if (box.type == FourCC("drpt") && box.payload.size() >= 2) {
            sample.shadowOpacity = fields.U16();
        } else if (box.type == FourCC("hclr") && box.payload.size() >= 6) {
            sample.highlight = ReadColor(fields);
        } else if (box.type != FourCC("encd")) {
            sample.otherBoxes.push_back(std::move(box));
        }
    }
    return sample;
}

Bytes WriteTextSample(const TextSample &sample)
{
    Bytes bytes;
    ByteWriter writer(bytes);
    const std::string text = sample.text.substr(0, 0xffff);
    writer.U16(uint16_t(text.size()));
    writer.Append(std::span(reinterpret_cast<const uint8_t *>(text.data()), text.size()));
    AppendBox(bytes, Box::Leaf(FourCC("encd"), {0, 0, 1, 0}));
    Bytes drpo;
    ByteWriter(drpo).S16(sample.shadowOffsetX);
    ByteWriter(drpo).S16(sample.shadowOffsetY);
    AppendBox(bytes, Box::Leaf(FourCC("drpo"), drpo));
    Bytes drpt;
    ByteWriter(drpt).U16(sample.shadowOpacity);
    AppendBox(bytes, Box::Leaf(FourCC("drpt"), drpt));
    Bytes hclr;
    ByteWriter hclrWriter(hclr);
    WriteColor(hclrWriter, sample.highlight);
    AppendBox(bytes, Box::Leaf(FourCC("hclr"), hclr));
    for (const Box &box : sample.otherBoxes)
        AppendBox(bytes, box);
    return bytes;
}
