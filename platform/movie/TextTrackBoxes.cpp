#include "platform/movie/TextTrackBoxes.h"

#include "platform/movie/FourCC.h"
#include "platform/movie/MovieError.h"
#include "platform/movie/TextMedia.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr size_t kMaximumSampleText = 0xffff;

// tkhd
void ToTrackHeader(const TextTrackProperties &p, TrackHeader &header)
{
    header.flags = p.enabled ? (header.flags | TrackFlags::Enabled) : (header.flags & ~TrackFlags::Enabled);
    header.layer = p.layer;
    header.matrix = p.matrix;
    header.width = p.width;
    header.height = p.height;
}

void FromTrackHeader(const TrackHeader &header, TextTrackProperties &p)
{
    p.enabled = header.flags & TrackFlags::Enabled;
    p.layer = header.layer;
    p.matrix = header.matrix;
    p.width = header.width;
    p.height = header.height;
}

// gmin
Box NewGraphicsModeInfo(const TextTrackProperties &p)
{
    Bytes payload;
    ByteWriter writer(payload);
    writer.U32(0);
    writer.U16(p.graphicsMode);
    writer.U16(p.opColor.red);
    writer.U16(p.opColor.green);
    writer.U16(p.opColor.blue);
    writer.U16(0); // balance
    writer.U16(0);
    return Box::Leaf(FourCC("gmin"), std::move(payload));
}

void FromGraphicsModeInfo(const Box &gmin, TextTrackProperties &p)
{
    ByteReader reader(gmin.payload);
    reader.Skip(4);
    p.graphicsMode = reader.U16();
    p.opColor.red = reader.U16();
    p.opColor.green = reader.U16();
    p.opColor.blue = reader.U16();
}

// The 'text' box of a text track's gmhd: an identity matrix.
Box NewTextMediaInfo()
{
    Bytes payload;
    ByteWriter writer(payload);
    writer.U32(0x00010000);
    writer.Zeros(12);
    writer.U32(0x00010000);
    writer.Zeros(12);
    writer.U32(0x40000000);
    return Box::Leaf(FourCC("text"), std::move(payload));
}

// How opaque the track's text is: 3GPP text holds the track transparency of
// the blend modes as its colours' alpha; every other mode draws it opaque.
uint8_t TextAlpha(const TextTrackProperties &p)
{
    if (!IsBlendMode(p.graphicsMode))
        return 255;
    const uint32_t mean = (uint32_t(p.opColor.red) + p.opColor.green + p.opColor.blue) / 3;
    return To8Bit(quint16(mean));
}

// 3GPP text sits where other players put subtitles: at the bottom when the
// track's box lies in the lower half of the picture, else at the top. A track
// whose box has no size (subtitles placed by the player) keeps its own.
int8_t VerticalJustification(const TextTrackProperties &p, double pictureHeight)
{
    if (p.width <= 0 || p.height <= 0 || pictureHeight <= 0)
        return p.verticalJustification;
    double x = 0;
    double centreY = 0;
    p.matrix.Map(p.width / 2, p.height / 2, x, centreY);
    return centreY > pictureHeight / 2 ? -1 : 0;
}

// The sample description
// 3GPP text keeps its shadow in its sample and its keying in its background
// alpha; it has no anti-aliasing.
TextDescription ToDescription(const TextTrackProperties &p, TextDescription d, double pictureHeight)
{
    if (d.layout == TextLayout::ThreeGpp) {
        d.displayFlags &= DisplayFlags::ThreeGpp;
    } else {
        d.displayFlags &= ~(DisplayFlags::DropShadow | DisplayFlags::KeyedText | DisplayFlags::AntiAlias);
        if (p.dropShadow)
            d.displayFlags |= DisplayFlags::DropShadow;
        if (p.keyed)
            d.displayFlags |= DisplayFlags::KeyedText;
        if (p.antiAlias)
            d.displayFlags |= DisplayFlags::AntiAlias;
    }
    d.justification = p.justification;
    d.background = p.background;
    d.boxTop = 0;
    d.boxLeft = 0;
    d.boxBottom = int16_t(std::clamp(std::lround(p.height), 0l, 32767l));
    d.boxRight = int16_t(std::clamp(std::lround(p.width), 0l, 32767l));
    d.fontSize = p.textSize;
    d.foreground = p.foreground;
    d.fontName = p.fontName.toStdString();
    if (d.layout == TextLayout::ThreeGpp) {
        d.verticalJustification = VerticalJustification(p, pictureHeight);
        d.foregroundAlpha = TextAlpha(p);
        const bool clearBackground = p.keyed || p.graphicsMode == GraphicsMode::Transparent;
        d.backgroundAlpha = clearBackground ? 0 : d.foregroundAlpha;
        d.fontNumber = d.fontNumber != 0 ? d.fontNumber : 1;
    }
    return d;
}

void FromDescription(const TextDescription &d, TextTrackProperties &p)
{
    p.fontName = QString::fromUtf8(d.fontName.data(), qsizetype(d.fontName.size()));
    const bool quickTime = d.layout == TextLayout::QuickTime;
    p.keyed = quickTime && (d.displayFlags & DisplayFlags::KeyedText);
    p.dropShadow = quickTime && (d.displayFlags & DisplayFlags::DropShadow);
    p.antiAlias = quickTime && (d.displayFlags & DisplayFlags::AntiAlias);
    p.justification = d.justification;
    p.background = d.background;
    p.foreground = d.foreground;
    p.textSize = d.fontSize;
    if (d.layout == TextLayout::ThreeGpp) {
        p.verticalJustification = d.verticalJustification;
        // A clear background is what keying shows; see-through text is the
        // blend mode at that transparency. A media header's graphics mode,
        // where the track has one, is read after this and holds.
        p.keyed = d.backgroundAlpha == 0;
        if (d.foregroundAlpha < 255) {
            p.graphicsMode = GraphicsMode::Blend;
            p.opColor = {To16Bit(d.foregroundAlpha), To16Bit(d.foregroundAlpha), To16Bit(d.foregroundAlpha)};
        }
    }
}

// The sample
Bytes ToSample(const TextTrackProperties &p, TextSample sample, bool replaceText, TextLayout layout)
{
    if (replaceText && !p.text.isNull())
        sample.text = p.text.toStdString();
    if (sample.text.size() > kMaximumSampleText)
        throw MovieError("the text is longer than a text track can hold");
    sample.shadowOffsetX = p.shadowOffsetX;
    sample.shadowOffsetY = p.shadowOffsetY;
    sample.shadowOpacity = p.shadowOpacity;
    sample.shadowBoxes = p.dropShadow;
    sample.highlight = p.highlight;
    return WriteTextSample(sample, layout);
}

void FromSample(const TextSample &sample, TextLayout layout, TextTrackProperties &p)
{
    p.text = QString::fromUtf8(sample.text.data(), qsizetype(sample.text.size()));
    if (layout == TextLayout::ThreeGpp)
        p.dropShadow = sample.shadowBoxes;
    p.shadowOffsetX = sample.shadowOffsetX;
    p.shadowOffsetY = sample.shadowOffsetY;
    p.shadowOpacity = sample.shadowOpacity;
    p.highlight = sample.highlight;
}

// A data reference saying that the media is in this file: QuickTime's alias
// entry, or the url entry of MPEG-4 family files.
Box NewDataInformation(TextLayout layout)
{
    Bytes dref;
    ByteWriter writer(dref);
    writer.U32(0);
    writer.U32(1);
    writer.U32(12);
    writer.U32(layout == TextLayout::QuickTime ? FourCC("alis") : FourCC("url "));
    writer.U32(1); // self-contained
    return Box::Container(FourCC("dinf"), {Box::Leaf(FourCC("dref"), dref)});
}

// The media information of a text track: QuickTime's graphics media header
// with its transfer mode, or the null media header of 3GPP text.
Box NewTextMediaInformation(const TextTrackProperties &p, TextLayout layout, Box stbl)
{
    if (layout == TextLayout::QuickTime)
        return Box::Container(FourCC("minf"), {
            Box::Container(FourCC("gmhd"), {NewGraphicsModeInfo(p), NewTextMediaInfo()}),
            NewHandler(FourCC("dhlr"), FourCC("alis"), "Alias Data Handler"),
            NewDataInformation(layout),
            std::move(stbl),
        });
    return Box::Container(FourCC("minf"), {
        Box::Leaf(FourCC("nmhd"), Bytes(4, 0)),
        NewDataInformation(layout),
        std::move(stbl),
    });
}

Box NewTimeToSample(uint32_t sampleCount, uint64_t sampleDuration)
{
    Bytes payload;
    ByteWriter writer(payload);
    writer.U32(0);
    writer.U32(1);
    writer.U32(sampleCount);
    writer.U32(uint32_t(std::min<uint64_t>(sampleDuration, UINT32_MAX)));
    return Box::Leaf(FourCC("stts"), std::move(payload));
}

}

std::optional<TextLayout> TextTrakLayout(const Box &trak)
{
    const Box *stsd = trak.Find({FourCC("mdia"), FourCC("minf"), FourCC("stbl"), FourCC("stsd")});
    return stsd ? TextDescriptionLayout(*stsd) : std::nullopt;
}

TextTrackProperties ReadTextTrackProperties(const Box &trak, std::span<const uint8_t> firstSample)
{
    TextTrackProperties p;
    FromTrackHeader(ReadTrackHeader(trak.Required({FourCC("tkhd")}, "track header")), p);
    const TextDescription description =
        ReadTextDescription(trak.Required({FourCC("mdia"), FourCC("minf"), FourCC("stbl"), FourCC("stsd")}, "sample description"));
    FromDescription(description, p);
    if (const Box *gmin = trak.Find({FourCC("mdia"), FourCC("minf"), FourCC("gmhd"), FourCC("gmin")}))
        FromGraphicsModeInfo(*gmin, p);
    if (!firstSample.empty())
        FromSample(ReadTextSample(firstSample), description.layout, p);
    return p;
}

Box NewTextTrak(const TextTrackProperties &p, uint32_t trackId, const MovieHeader &movie, TextLayout layout,
                double pictureHeight)
{
    const uint64_t duration = std::max<uint64_t>(movie.duration, 1);
    // The one sample lasts the whole movie, but a sample's duration has 32
    // bits: a very long movie gets a coarser time scale for the text media.
    uint32_t mediaTimescale = movie.timescale;
    uint64_t mediaDuration = duration;
    if (duration > UINT32_MAX) {
        const uint64_t coarsening = duration / UINT32_MAX + 1;
        mediaTimescale = uint32_t(std::max<uint64_t>(movie.timescale / coarsening, 1));
        mediaDuration = std::min<uint64_t>(
            uint64_t(static_cast<long double>(duration) * mediaTimescale / movie.timescale), UINT32_MAX);
    }

    TrackHeader header;
    header.flags = TrackFlags::InMovie;
    header.trackId = trackId;
    header.duration = duration;
    ToTrackHeader(p, header);

    TextDescription description;
    description.layout = layout;
    if (layout == TextLayout::ThreeGpp) {
        description.entryType = FourCC("tx3g");
        // A watermark is shown without the viewer choosing the track.
        description.displayFlags = DisplayFlags::SomeSamplesForced | DisplayFlags::AllSamplesForced;
    } else {
        description.entryType = FourCC("text");
    }
    Box stbl = Box::Container(FourCC("stbl"), {
        NewTextDescriptionBox(ToDescription(p, description, pictureHeight)),
        NewTimeToSample(1, mediaDuration),
        NewSampleToChunk({{1, 1, 1}}),
        NewSampleSizes({0}),
        NewChunkOffsets({0}),
    });
    // 3GPP text takes the subtitle handler, which outside readers accept
    // without a warning, no name (players would show it as the track's
    // title) and no language, so that no player takes it for a language's
    // subtitles.
    const bool quickTime = layout == TextLayout::QuickTime;
    Box hdlr = quickTime ? NewHandler(FourCC("mhlr"), FourCC("text"), "Text Media Handler")
                         : NewIsoHandler(FourCC("sbtl"), "");
    Box mdia = Box::Container(FourCC("mdia"), {
        NewMediaHeader(mediaTimescale, mediaDuration, quickTime ? 0 : MediaLanguage::Undetermined),
        std::move(hdlr),
        NewTextMediaInformation(p, layout, std::move(stbl)),
    });
    // The edit list says how long the track lasts to readers that take the
    // length of a track without one from the movie header, which may say 0.
    return Box::Container(FourCC("trak"), {NewTrackHeader(header), NewEditList({{duration, 0, 1}}), std::move(mdia)});
}

void WriteTextTrackProperties(Box &trak, const TextTrackProperties &p, double pictureHeight)
{
    Box &tkhd = *trak.Child(FourCC("tkhd"));
    TrackHeader header = ReadTrackHeader(tkhd);
    ToTrackHeader(p, header);
    WriteTrackHeader(tkhd, header);

    Box *minf = trak.Find({FourCC("mdia"), FourCC("minf")});
    Box &stsd = *minf->Find({FourCC("stbl"), FourCC("stsd")});
    const TextDescription description = ReadTextDescription(stsd);
    stsd = NewTextDescriptionBox(ToDescription(p, description, pictureHeight));

    // 3GPP text holds its transfer mode in its colours; a graphics media
    // header is kept up to date where the track has one.
    Box *gmhd = minf->Child(FourCC("gmhd"));
    if (!gmhd && description.layout == TextLayout::ThreeGpp)
        return;
    if (!gmhd) {
        minf->children.insert(minf->children.begin(), Box::Container(FourCC("gmhd"), {NewTextMediaInfo()}));
        gmhd = &minf->children.front();
    }
    if (Box *gmin = gmhd->Child(FourCC("gmin")))
        *gmin = NewGraphicsModeInfo(p);
    else
        gmhd->children.insert(gmhd->children.begin(), NewGraphicsModeInfo(p));
}

Bytes RestyledTextSample(std::span<const uint8_t> sample, const TextTrackProperties &properties, bool replaceText,
                         TextLayout layout)
{
    return ToSample(properties, ReadTextSample(sample), replaceText, layout);
}

Bytes NewTextSample(const std::string &utf8Text, const TextTrackProperties &properties, TextLayout layout)
{
    TextSample sample;
    sample.text = utf8Text;
    return ToSample(properties, std::move(sample), false, layout);
}
