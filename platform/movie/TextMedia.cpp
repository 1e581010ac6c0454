/*
 * Reads and writes text sample descriptions (stsd boxes) and text samples in the QuickTime and
 * 3GPP layouts. FirstEntry finds the first description entry. TextDescriptionLayout and
 * ReadTextDescription choose the layout from the entry type and, for a 'text' entry, from whether
 * a font table follows the 3GPP style record. A reader for that layout then fills a
 * TextDescription. NewTextDescriptionBox writes it back as a one-entry stsd in the layout it
 * carries. ReadTextSample separates a sample's text from its styling boxes, and WriteTextSample
 * writes them back with the boxes that layout takes.
 */
#include "platform/movie/TextMedia.h"

#include "platform/movie/FourCC.h"
#include "platform/movie/MovieError.h"

#include <algorithm>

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

// Entry size, type, six reserved bytes and a 16-bit data reference index, as NewTextDescriptionBox
// writes them.
constexpr size_t kEntryHeader = 16;
// Display flags to the end of the style record: QuickTime's, in the form we
// write, and 3GPP's.
constexpr size_t kFixedFields = 42;
// 3GPP: flags 4, justifications 2, background 4, box 8, style start and end 4, font ID 2, face and
// size 2, foreground 4, giving 30.
constexpr size_t kThreeGppFixedFields = 30;

// The type and the bytes after the 16-byte header of an stsd box's first
// entry; throws when the box holds none that fits.
struct DescriptionEntry
{
    uint32_t type = 0;
    std::span<const uint8_t> data;
};

// The payload starts with 4 bytes of version and flags, then the entry count, so the first entry
// begins at offset 8 and its data at 8 + 16.
DescriptionEntry FirstEntry(const Box &stsd)
{
    ByteReader reader(stsd.payload);
    reader.Skip(4);
    if (reader.U32() < 1)
        throw MovieError("a text track has no sample description");
    const uint32_t entrySize = reader.U32();
    const uint32_t type = reader.U32();
    // The entry is entrySize bytes from offset 8; after its size and type, entrySize - 8 must
    // remain. For example, entrySize 58 needs 50 bytes past offset 16. Sizes under 16 are refused
    // first, so the subtraction cannot wrap.
    if (entrySize < kEntryHeader || entrySize - 8 > reader.Remaining())
        throw MovieError("a sample description's size does not fit its box");
    return {type, std::span<const uint8_t>(stsd.payload).subspan(8 + kEntryHeader, entrySize - kEntryHeader)};
}

// The 3GPP layout under the 'text' type: a font table box right after the
// style record, where the QuickTime layout holds its foreground colour.
bool HoldsFontTableAfter3gppStyle(std::span<const uint8_t> data)
{
    // There must be room for the 30 fixed bytes plus an 8-byte box header.
    if (data.size() < kThreeGppFixedFields + 8)
        return false;
    ByteReader probe(data.subspan(kThreeGppFixedFields));
    const uint32_t size = probe.U32();
    // Ten bytes is the smallest font table: an 8-byte header and its 16-bit count. The box must
    // also fit inside what is left of the entry.
    return probe.U32() == FourCC("ftab") && size >= 10 && size <= data.size() - kThreeGppFixedFields;
}

// The name of font `fontId` in a font table box, or else its first font.
std::string FontFromTable(const Box &ftab, uint16_t fontId)
{
    // Each entry is a 16-bit ID, an 8-bit length and that many name bytes. The first ID match
    // wins; with no match the first name is used, and a count of 0 gives an empty name.
    ByteReader reader(ftab.payload);
    std::string first;
    const uint16_t count = reader.U16();
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t id = reader.U16();
        const auto name = reader.Take(reader.U8());
        std::string text(name.begin(), name.end());
        if (id == fontId)
            return text;
        if (i == 0)
            first = std::move(text);
    }
    return first;
}

// A one-entry table; the name's length byte only holds up to 255, which NewTextDescriptionBox
// keeps to.
Box NewFontTable(uint16_t fontId, const std::string &name)
{
    Bytes payload;
    ByteWriter writer(payload);
    writer.U16(1);
    writer.U16(fontId);
    writer.U8(uint8_t(name.size()));
    writer.Append(std::span(reinterpret_cast<const uint8_t *>(name.data()), name.size()));
    return Box::Leaf(FourCC("ftab"), std::move(payload));
}

// Each 8-bit component is widened with To16Bit; the alpha byte goes to `alpha`, not into the
// colour.
Rgb16 Read8BitColor(ByteReader &reader, uint8_t &alpha)
{
    Rgb16 color;
    color.red = To16Bit(reader.U8());
    color.green = To16Bit(reader.U8());
    color.blue = To16Bit(reader.U8());
    alpha = reader.U8();
    return color;
}

void Write8BitColor(ByteWriter &writer, const Rgb16 &color, uint8_t alpha)
{
    writer.U8(To8Bit(color.red));
    writer.U8(To8Bit(color.green));
    writer.U8(To8Bit(color.blue));
    writer.U8(alpha);
}

// After the 30 fixed bytes the rest is parsed as boxes. Only the first font table names the font,
// and later ones are dropped. Every other box is kept in order in otherBoxes, so Write3gppFields
// can write it back after the new font table.
TextDescription Read3gppDescription(std::span<const uint8_t> data)
{
    ByteReader fields(data);
    TextDescription d;
    d.layout = TextLayout::ThreeGpp;
    d.displayFlags = fields.U32();
    d.justification = int8_t(fields.U8());
    d.verticalJustification = int8_t(fields.U8());
    d.background = Read8BitColor(fields, d.backgroundAlpha);
    d.boxTop = fields.S16();
    d.boxLeft = fields.S16();
    d.boxBottom = fields.S16();
    d.boxRight = fields.S16();
    d.styleStartChar = fields.U16();
    d.styleEndChar = fields.U16();
    d.fontNumber = fields.U16();
    d.fontFace = fields.U8();
    d.fontSize = fields.U8();
    d.foreground = Read8BitColor(fields, d.foregroundAlpha);
    std::vector<Box> boxes;
    try {
        boxes = ParseBoxes(fields.Take(fields.Remaining()));
    } catch (const MovieError &) {
        boxes.clear(); // a font table we cannot read leaves the font unnamed
    }
    bool fontRead = false;
    for (Box &box : boxes) {
        if (box.type == FourCC("ftab") && !fontRead) {
            fontRead = true;
            try {
                d.fontName = FontFromTable(box, d.fontNumber);
            } catch (const MovieError &) {
                d.fontName.clear();
            }
        } else if (box.type != FourCC("ftab")) {
            d.otherBoxes.push_back(std::move(box));
        }
    }
    return d;
}

TextDescription ReadQuickTimeDescription(std::span<const uint8_t> data)
{
    // The style begins after 42 or, from some writers, 43 bytes: the font
    // name's Pascal string must then end exactly at the end of the entry.
    const size_t dataSize = data.size();
    // Example for a 50-byte entry: if data[42] is 7, then 42 + 1 + 7 = 50, so there is no gap. If
    // data[42] is 0 and data[43] is 6, then 43 != 50 but 6 + 44 = 50, so the byte after the text
    // box is skipped.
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
    // A name shorter than its length byte is taken as far as the data goes. With no bytes left,
    // the name stays empty.
    if (fields.Remaining() > 0) {
        const uint8_t length = fields.U8();
        const auto name = fields.Take(std::min<size_t>(length, fields.Remaining()));
        d.fontName.assign(name.begin(), name.end());
    }
    return d;
}

// Always the 42-byte form with no gap byte, followed by the name as a length byte and its bytes.
void WriteQuickTimeFields(ByteWriter &writer, const TextDescription &d, const std::string &name)
{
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
}

// Fields wider than the 3GPP ones are narrowed. Justification is clamped to -128..127,
// styleStartChar keeps its low 16 bits, and a fontSize of 300 is written as 255.
void Write3gppFields(ByteWriter &writer, const TextDescription &d, const std::string &name)
{
    writer.U32(d.displayFlags);
    writer.U8(uint8_t(int8_t(std::clamp<int32_t>(d.justification, INT8_MIN, INT8_MAX))));
    writer.U8(uint8_t(d.verticalJustification));
    Write8BitColor(writer, d.background, d.backgroundAlpha);
    writer.S16(d.boxTop);
    writer.S16(d.boxLeft);
    writer.S16(d.boxBottom);
    writer.S16(d.boxRight);
    writer.U16(uint16_t(d.styleStartChar));
    writer.U16(d.styleEndChar);
    writer.U16(d.fontNumber);
    writer.U8(d.fontFace);
    writer.U8(uint8_t(std::min<uint16_t>(d.fontSize, 255)));
    Write8BitColor(writer, d.foreground, d.foregroundAlpha);
    Bytes boxes;
    // The font table is written first, under fontNumber. A description read by Read3gppDescription
    // holds no font table in otherBoxes, so the box ends up with exactly one.
    AppendBox(boxes, NewFontTable(d.fontNumber, name));
    for (const Box &box : d.otherBoxes)
        AppendBox(boxes, box);
    writer.Append(boxes);
}

}

uint8_t To8Bit(quint16 component)
{
    // Rounds to the nearest multiple of 257. For example, 32896 gives (32896 + 128) / 257 = 128,
    // and 65535 gives 255.
    return uint8_t((uint32_t(component) + 128) / 257);
}

quint16 To16Bit(uint8_t component)
{
    // 255 * 257 = 65535 and 128 * 257 = 32896, so a To16Bit result converts back unchanged with
    // To8Bit.
    return quint16(component * 257);
}

std::optional<TextLayout> TextDescriptionLayout(const Box &stsd)
{
    // A malformed box gives no layout instead of throwing; any entry type other than 'text' or
    // 'tx3g' gives none as well.
    try {
        const DescriptionEntry entry = FirstEntry(stsd);
        if (entry.type == FourCC("tx3g"))
            return TextLayout::ThreeGpp;
        if (entry.type == FourCC("text"))
            return HoldsFontTableAfter3gppStyle(entry.data) ? TextLayout::ThreeGpp : TextLayout::QuickTime;
    } catch (const MovieError &) {
    }
    return std::nullopt;
}

TextDescription ReadTextDescription(const Box &stsd)
{
    const DescriptionEntry entry = FirstEntry(stsd);
    if (entry.type != FourCC("text") && entry.type != FourCC("tx3g"))
        throw MovieError("the track's sample description is not text");
    // This is the same test as TextDescriptionLayout, so both always name the same layout.
    TextDescription d = entry.type == FourCC("tx3g") || HoldsFontTableAfter3gppStyle(entry.data)
        ? Read3gppDescription(entry.data)
        : ReadQuickTimeDescription(entry.data);
    // Keeping the type means a 3GPP-layout description stored under 'text' is written back under
    // 'text'.
    d.entryType = entry.type;
    return d;
}

Box NewTextDescriptionBox(const TextDescription &d)
{
    // At most 255 bytes, since both layouts give the name's length a single byte.
    const std::string name = d.fontName.substr(0, 255);
    Bytes fields;
    ByteWriter fieldWriter(fields);
    if (d.layout == TextLayout::ThreeGpp)
        Write3gppFields(fieldWriter, d, name);
    else
        WriteQuickTimeFields(fieldWriter, d, name);

    Bytes payload;
    ByteWriter writer(payload);
    // Version and flags 0, then one entry. Its size counts the 16-byte header: 42 QuickTime
    // fields, a length byte and a 5-byte name give 16 + 48 = 64.
    writer.U32(0);
    writer.U32(1);
    writer.U32(uint32_t(kEntryHeader + fields.size()));
    // An entry type of 0 is written as 'text'.
    writer.U32(d.entryType != 0 ? d.entryType : FourCC("text"));
    writer.Zeros(6);
    writer.U16(1); // data reference index
    writer.Append(fields);
    return Box::Leaf(FourCC("stsd"), std::move(payload));
}

TextSample ReadTextSample(std::span<const uint8_t> bytes)
{
    ByteReader reader(bytes);
    TextSample sample;
    // The text comes first, behind a 16-bit length; the styling boxes follow it.
    const uint16_t length = reader.U16();
    const auto text = reader.Take(length);
    sample.text.assign(text.begin(), text.end());
    std::vector<Box> boxes;
    try {
        boxes = ParseBoxes(reader.Take(reader.Remaining()));
    } catch (const MovieError &) {
        boxes.clear(); // styling we cannot read is dropped, the text is kept
    }
    // A later box of the same type overwrites an earlier one. A box of a known type that is too
    // short, or an hclr of 5 bytes, falls through to otherBoxes. encd is always dropped, since
    // WriteTextSample writes its own for QuickTime.
    for (Box &box : boxes) {
        ByteReader fields(box.payload);
        if (box.type == FourCC("drpo") && box.payload.size() >= 4) {
            sample.shadowOffsetX = fields.S16();
            sample.shadowOffsetY = fields.S16();
            sample.shadowBoxes = true;
        } else if (box.type == FourCC("drpt") && box.payload.size() >= 2) {
            sample.shadowOpacity = fields.U16();
        } else if (box.type == FourCC("hclr") && box.payload.size() >= 6) {
            sample.highlight = ReadColor(fields);
        } else if (box.type == FourCC("hclr") && box.payload.size() == 4) {
            uint8_t alpha = 0;
            sample.highlight = Read8BitColor(fields, alpha);
        } else if (box.type != FourCC("encd")) {
            sample.otherBoxes.push_back(std::move(box));
        }
    }
    return sample;
}

Bytes WriteTextSample(const TextSample &sample, TextLayout layout)
{
    Bytes bytes;
    ByteWriter writer(bytes);
    // Cut to 65535 bytes so the length fits its 16 bits.
    const std::string text = sample.text.substr(0, 0xffff);
    writer.U16(uint16_t(text.size()));
    writer.Append(std::span(reinterpret_cast<const uint8_t *>(text.data()), text.size()));
    // 3GPP text is UTF-8 unless it begins with a byte order mark.
    if (layout == TextLayout::QuickTime)
        AppendBox(bytes, Box::Leaf(FourCC("encd"), Bytes{0, 0, 1, 0}));
    if (layout == TextLayout::QuickTime || sample.shadowBoxes) {
        Bytes drpo;
        ByteWriter(drpo).S16(sample.shadowOffsetX);
        ByteWriter(drpo).S16(sample.shadowOffsetY);
        AppendBox(bytes, Box::Leaf(FourCC("drpo"), drpo));
        Bytes drpt;
        ByteWriter(drpt).U16(sample.shadowOpacity);
        AppendBox(bytes, Box::Leaf(FourCC("drpt"), drpt));
    }
    // The hclr size matches ReadTextSample's test: 4 bytes with alpha 255 for 3GPP, or 6 bytes of
    // 16-bit components.
    Bytes hclr;
    ByteWriter hclrWriter(hclr);
    if (layout == TextLayout::ThreeGpp)
        Write8BitColor(hclrWriter, sample.highlight, 255);
    else
        WriteColor(hclrWriter, sample.highlight);
    AppendBox(bytes, Box::Leaf(FourCC("hclr"), hclr));
    // The recognised boxes were taken out when the sample was read, so writing otherBoxes here
    // does not repeat them.
    for (const Box &box : sample.otherBoxes)
        AppendBox(bytes, box);
    return bytes;
}
