#include "platform/movie/Box.h"
#include "platform/movie/FourCC.h"
#include "platform/movie/HeaderBoxes.h"
#include "platform/movie/MemoryMovieSource.h"
#include "MemoryFileWriter.h"
#include "platform/movie/ChunkMap.h"
#include "platform/movie/MovieEditor.h"
#include "platform/movie/MovieReader.h"
#include "platform/movie/SavePlanner.h"
#include "platform/movie/MovieError.h"
#include "platform/movie/SampleTables.h"
#include "platform/movie/EditableMovie.h"
#include "platform/movie/TextMedia.h"
#include "platform/movie/TopLevelLayout.h"

#include <QSize>
#include <QTest>

#include <algorithm>
#include <functional>


Q_DECLARE_METATYPE(Bytes)
Q_DECLARE_METATYPE(TextLayout)
Q_DECLARE_METATYPE(Rgb16)
// Ranges [from, to) of a file that writes changed.
using WrittenRanges = std::vector<std::pair<uint64_t, uint64_t>>;
Q_DECLARE_METATYPE(WrittenRanges)
Q_DECLARE_METATYPE(Box)
Q_DECLARE_METATYPE(std::vector<uint32_t>)

namespace {

using MemorySource = MemoryMovieSource;

Bytes Raw(std::initializer_list<uint32_t> words)
{
    Bytes bytes;
    ByteWriter writer(bytes);
    for (uint32_t word : words)
        writer.U32(word);
    return bytes;
}

Bytes Serialized(const Box &box)
{
    Bytes bytes;
    AppendBox(bytes, box);
    return bytes;
}

// A movie of one track of 1,000 samples, 1 byte each, in one chunk at 100,
// under one sample description of `format`, its fields after the entry's
// 16-byte header `fields`; the media box holds a handler of each type, the
// media information box the sample table. Samples last one unit each, or
// two.
Box SoundMovie(uint32_t format, const Bytes &fields, const std::vector<uint32_t> &handlers, bool oneUnit)
{
    Bytes stsd = Raw({0, 1, uint32_t(16 + fields.size()), format, 0, 1});
    stsd.insert(stsd.end(), fields.begin(), fields.end());
    const Box stbl = Box::Container(FourCC("stbl"), {
        Box::Leaf(FourCC("stsd"), stsd),
        Box::Leaf(FourCC("stts"), Raw({0, 1, 1000, oneUnit ? 1u : 2u})),
        Box::Leaf(FourCC("stsc"), Raw({0, 1, 1, 1000, 1})),
        Box::Leaf(FourCC("stsz"), Raw({0, 1, 1000})),
        NewChunkOffsets({100}),
    });
    std::vector<Box> mdia;
    for (const uint32_t type : handlers)
        mdia.push_back(NewHandler(FourCC("mhlr"), type, ""));
    mdia.push_back(Box::Container(FourCC("minf"), {stbl}));
    return Box::Container(FourCC("moov"), {Box::Container(FourCC("trak"), {Box::Container(FourCC("mdia"), mdia)})});
}

Box MovieHeaderV1(uint32_t timescale, uint64_t duration, uint32_t nextTrackId)
{
    Bytes payload;
    ByteWriter writer(payload);
    writer.U32(0x01000000);
    writer.Zeros(16);
    writer.U32(timescale);
    writer.U64(duration);
    writer.Zeros(16);
    for (uint32_t value : {0x10000u, 0u, 0u, 0u, 0x10000u, 0u, 0u, 0u, 0x40000000u})
        writer.U32(value);
    writer.Zeros(24);
    writer.U32(nextTrackId);
    return Box::Leaf(FourCC("mvhd"), payload);
}

Box TrackHeaderV1(uint32_t trackId, uint64_t duration, int16_t layer, uint32_t flags = 3)
{
    Bytes payload;
    ByteWriter writer(payload);
    writer.U32(0x01000000 | flags);
    writer.Zeros(16);
    writer.U32(trackId);
    writer.Zeros(4);
    writer.U64(duration);
    writer.Zeros(8);
    writer.S16(layer);
    writer.Zeros(6);
    for (uint32_t value : {0x10000u, 0u, 0u, 0u, 0x10000u, 0u, 0x50000u, 0x60000u, 0x40000000u})
        writer.U32(value);
    writer.U32(320u << 16);
    writer.U32(240u << 16);
    return Box::Leaf(FourCC("tkhd"), payload);
}

Box Trak(Box tkhd, uint32_t handler, std::vector<Box> extra = {})
{
    std::vector<Box> children{std::move(tkhd)};
    for (Box &box : extra)
        children.push_back(std::move(box));
    children.push_back(Box::Container(FourCC("mdia"), {NewMediaHeader(600, 600ull << 32),
                                                       NewHandler(FourCC("mhlr"), handler, "")}));
    return Box::Container(FourCC("trak"), std::move(children));
}

// A movie with version 1 headers everywhere: a video track, and a sound track
// that refers to the video through tref.
Bytes VersionOneMovie()
{
    Box moov = Box::Container(FourCC("moov"), {
        MovieHeaderV1(1000, 5'000'000'000ull, 3),
        Trak(TrackHeaderV1(1, 5'000'000'000ull, -2), FourCC("vide")),
        Trak(TrackHeaderV1(2, 2'500'000'000ull, 0, 2), FourCC("soun"),
             {Box::Container(FourCC("tref"), {NewTrackIds(FourCC("sync"), {1})})}),
    });
    Bytes file = Serialized(Box::Leaf(FourCC("ftyp"), Raw({FourCC("qt  "), 0})));
    const Bytes media = Serialized(Box::Leaf(FourCC("mdat"), Bytes(1000, 0xab)));
    file.insert(file.end(), media.begin(), media.end());
    const Bytes header = Serialized(moov);
    file.insert(file.end(), header.begin(), header.end());
    return file;
}

// `count` boxes of `type` one after another, each of `size` bytes, with a
// 64-bit size when `wide`, and inside them bytes that differ from box to box.
Bytes BoxRun(uint32_t type, uint32_t size, int count, bool wide = false)
{
    Bytes bytes;
    ByteWriter writer(bytes);
    for (int i = 0; i < count; ++i) {
        writer.U32(wide ? 1 : size);
        writer.U32(type);
        if (wide)
            writer.U64(size);
        for (uint32_t at = wide ? 16 : 8; at < size; ++at)
            writer.U8(uint8_t(i + at));
    }
    return bytes;
}

Bytes Joined(std::initializer_list<Bytes> pieces)
{
    Bytes bytes;
    for (const Bytes &piece : pieces)
        bytes.insert(bytes.end(), piece.begin(), piece.end());
    return bytes;
}

// The top-level boxes read header by header, as the format defines them.
std::vector<TopLevelBox> BoxesOneByOne(const Bytes &file)
{
    std::vector<TopLevelBox> boxes;
    for (uint64_t offset = 0; offset + 8 <= file.size();) {
        ByteReader reader(std::span<const uint8_t>(file).subspan(size_t(offset)));
        TopLevelBox box{0, offset, reader.U32(), 8, false};
        box.type = reader.U32();
        if (box.size == 1) {
            box.size = reader.U64();
            box.headerSize = 16;
        } else if (box.size == 0) {
            box.size = file.size() - offset;
            box.sizeToEnd = true;
        }
        boxes.push_back(box);
        offset += box.size;
    }
    return boxes;
}

}

class TestBoxReader : public QObject
{
    Q_OBJECT

private slots:
    void boxSizesAreBoundedByTheirParent_data()
    {
        QTest::addColumn<Bytes>("bytes");
        QTest::addColumn<int>("boxes"); // -1: refused

        QTest::newRow("32-bit size") << Raw({12, FourCC("free"), 7}) << 1;
        QTest::newRow("64-bit size") << Raw({1, FourCC("free"), 0, 20, 9}) << 1;
        QTest::newRow("zero terminator at the end") << Raw({8, FourCC("free"), 0}) << 1;
        QTest::newRow("junk at the end") << Raw({8, FourCC("free"), 5}) << -1;
        QTest::newRow("size smaller than its header") << Raw({4, FourCC("free")}) << -1;
        QTest::newRow("64-bit size smaller than its header") << Raw({1, FourCC("free"), 0, 8}) << -1;
        QTest::newRow("size past the end") << Raw({16, FourCC("free"), 0}) << -1;
        QTest::newRow("64-bit size that overflows") << Raw({1, FourCC("free"), 0xffffffff, 0xfffffff0}) << -1;
        QTest::newRow("size 0 inside the header") << Raw({0, FourCC("free")}) << -1;
        QTest::newRow("child past its container") << Raw({16, FourCC("trak"), 12, FourCC("tkhd")}) << -1;
        Bytes nested;
        for (int level = 40; level > 0; --level) {
            const Bytes inner = nested;
            nested = Raw({uint32_t(8 + inner.size()), FourCC("trak")});
            nested.insert(nested.end(), inner.begin(), inner.end());
        }
        QTest::newRow("containers nested forty deep") << nested << -1;
    }

    void boxSizesAreBoundedByTheirParent()
    {
        QFETCH(Bytes, bytes);
        QFETCH(int, boxes);
        try {
            const auto parsed = ParseBoxes(bytes);
            QCOMPARE(int(parsed.size()), boxes);
        } catch (const MovieError &) {
            QCOMPARE(boxes, -1);
        }
    }

    void topLevelScanReadsHeadersOnly()
    {
        // A last box of size 0 runs to the end of the file.
        Bytes file = Raw({8, FourCC("ftyp"), 0, FourCC("mdat")});
        file.resize(file.size() + 100000, 0x55);
        MemorySource source(file);
        const TopLevelLayout layout = ScanTopLevel(source);
        QCOMPARE(int(layout.boxes.size()), 2);
        QVERIFY(layout.boxes[1].sizeToEnd);
        QCOMPARE(layout.boxes[1].size, uint64_t(100008));
        QVERIFY(!layout.truncated);
        QVERIFY(source.BytesRead() <= 32);

        Bytes cut = Raw({8, FourCC("ftyp"), 500, FourCC("mdat"), 1});
        MemorySource cutSource(cut);
        QVERIFY(ScanTopLevel(cutSource).truncated);
    }

    void anythingElseIsNotAMovie_data()
    {
        QTest::addColumn<Bytes>("bytes");
        QTest::newRow("empty") << Bytes{};
        QTest::newRow("JPEG") << Bytes{0xff, 0xd8, 0xff, 0xe0, 0, 0x10, 'J', 'F', 'I', 'F', 0, 1};
        QTest::newRow("text") << Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'};
        QTest::newRow("no movie header") << Raw({16, FourCC("ftyp"), FourCC("qt  "), 0, 8, FourCC("mdat")});
        QTest::newRow("compressed header")
            << Serialized(Box::Container(FourCC("moov"), {Box::Leaf(FourCC("cmov"), Raw({0}))}));
    }

    void anythingElseIsNotAMovie()
    {
        QFETCH(Bytes, bytes);
        MemorySource source(bytes);
        QVERIFY_THROWS_EXCEPTION(MovieError, ReadMovieDocument(source));
    }

    void versionOneHeadersAreRead()
    {
        MemorySource source(VersionOneMovie());
        const MovieDocument document = ReadMovieDocument(source);
        QCOMPARE(document.DurationSeconds(), 5'000'000.0);
        const auto tracks = document.Tracks();
        QCOMPARE(int(tracks.size()), 2);
        QCOMPARE(tracks[0].layer, int16_t(-2));
        QCOMPARE(tracks[0].durationSeconds, 5'000'000.0);
        QCOMPARE(tracks[1].durationSeconds, 2'500'000.0);
        QVERIFY(tracks[0].enabled);
        QVERIFY(!tracks[1].enabled);
        int width = 0;
        int height = 0;
        document.PictureSize(width, height);
        QCOMPARE(width, 320);
        QCOMPARE(height, 240);
        // Only the header was read, never the media.
        QVERIFY(source.BytesRead() < 16 * 3 + BoxSize(document.Moov()));

        // A new track takes the next free ID, and the version 1 header
        // counts on from it.
        MovieDocument edited = document;
        TextTrackProperties turned;
        turned.width = 100;
        turned.height = 20;
        turned.matrix.RotateRight(100, 20);
        MovieEditor(edited, source).Apply(AddTextTrackEdit{"text", turned});
        QCOMPARE(edited.Tracks().back().trackId, 3u);
        // The picture is the bounds of the enabled tracks through their
        // matrices: the video at (5, 6) and the turned text from y = -40.
        edited.PictureSize(width, height);
        QCOMPARE(QSize(width, height), QSize(320, 286));
        MemorySource saved(SavedInMemory(VersionOneMovie(), PlanSave(edited, source)));
        const MovieDocument reread = ReadMovieDocument(saved);
        QCOMPARE(ReadMovieHeader(*reread.Moov().Child(FourCC("mvhd"))).nextTrackId, 4u);

        // The movie lasts longer than 32 bits of its time scale: the text
        // track and its one sample still last the whole movie.
        QCOMPARE(reread.Tracks().back().durationSeconds, 5'000'000.0);
        const Box &mdia = *reread.Moov().children.back().Child(FourCC("mdia"));
        const MediaHeader media = ReadMediaHeader(*mdia.Child(FourCC("mdhd")));
        QCOMPARE(double(media.duration) / media.timescale, 5'000'000.0);
        ByteReader stts(mdia.Find({FourCC("minf"), FourCC("stbl"), FourCC("stts")})->payload);
        stts.Skip(8);
        QCOMPARE(stts.U32(), 1u);
        QCOMPARE(double(stts.U32()) / media.timescale, 5'000'000.0);
    }

    void trackHeaderWritesKeepTheirVersion()
    {
        for (Box tkhd : {TrackHeaderV1(7, 10, 4), NewTrackHeader({0, 3, 7, 10, 4, {}, 320, 240})}) {
            const uint8_t version = tkhd.payload[0];
            TrackHeader header = ReadTrackHeader(tkhd);
            header.layer = -5;
            header.flags = 2;
            header.matrix.FlipHorizontally(header.width, header.height);
            WriteTrackHeader(tkhd, header);
            const TrackHeader back = ReadTrackHeader(tkhd);
            QCOMPARE(tkhd.payload[0], version);
            QCOMPARE(back.layer, int16_t(-5));
            QCOMPARE(back.flags, 2u);
            QCOMPARE(back.trackId, 7u);
            QVERIFY(back.matrix == header.matrix);
            QCOMPARE(back.width, 320.0);
        }
    }

    void chunkOffsetsUseSixtyFourBitsOnlyWhenNeeded()
    {
        const Box small = NewChunkOffsets({8, UINT32_MAX});
        QCOMPARE(small.type, FourCC("stco"));
        const Box large = NewChunkOffsets({8, uint64_t(UINT32_MAX) + 1});
        QCOMPARE(large.type, FourCC("co64"));
        const ChunkOffsets offsets(large);
        QCOMPARE(offsets.Count(), 2u);
        QCOMPARE(offsets[1], uint64_t(8));
        QCOMPARE(offsets[2], uint64_t(UINT32_MAX) + 1);
        // A count that the box cannot hold is refused before anything is read.
        const Box absurd = Box::Leaf(FourCC("stco"), Raw({0, 0xfffffff0, 8}));
        QVERIFY_THROWS_EXCEPTION(MovieError, ChunkOffsets{absurd});
        QVERIFY_THROWS_EXCEPTION(MovieError, WalkChunks(Box::Leaf(FourCC("stsc"), Raw({0, 0x20000000})), offsets, 1,
                                                        [](const ChunkRun &) {}));
    }

    // A text track's sample sizes in either size table, and in 'stz2' at
    // either field width, are read alike where its samples are read and where
    // the media of the file is mapped.
    void sampleSizesReadAlikeFromEitherTable_data()
    {
        QTest::addColumn<int>("fieldBits"); // 32: 'stsz'
        QTest::newRow("stsz") << 32;
        QTest::newRow("stz2, 8-bit sizes") << 8;
        QTest::newRow("stz2, 16-bit sizes") << 16;
    }

    void sampleSizesReadAlikeFromEitherTable()
    {
        QFETCH(int, fieldBits);
        MemorySource original(VersionOneMovie());
        MovieDocument stamped = ReadMovieDocument(original);
        MovieEditor(stamped, original).Apply(AddTextTrackEdit{"Stamp", DefaultTextTrackProperties(QSize(320, 240))});
        const Bytes saved = SavedInMemory(VersionOneMovie(), PlanSave(stamped, original));
        MemorySource savedSource(saved);
        const MovieDocument document = ReadMovieDocument(savedSource);
        const int text = int(document.Tracks().size());
        const std::vector<PendingSample> expected = document.CurrentSamples(text, savedSource);
        QCOMPARE(int(expected.size()), 1);
        const uint64_t mediaEnd = document.Chunks().End();

        // The same movie with the text track's sizes in the table under test.
        Box moov = document.Moov();
        Box &stbl = *moov.children[moov.children.size() - 1].Find({FourCC("mdia"), FourCC("minf"), FourCC("stbl")});
        if (fieldBits != 32) {
            Bytes stz2 = Raw({0, uint32_t(fieldBits), 1});
            ByteWriter writer(stz2);
            if (fieldBits == 8)
                writer.U8(uint8_t(expected[0].bytes.size()));
            else
                writer.U16(uint16_t(expected[0].bytes.size()));
            *stbl.Child(FourCC("stsz")) = Box::Leaf(FourCC("stz2"), stz2);
        }
        Bytes file(saved.begin(), saved.begin() + std::ptrdiff_t(document.LiveMoov().offset));
        const Bytes header = Serialized(moov);
        file.insert(file.end(), header.begin(), header.end());
        MemorySource source(file);
        const MovieDocument reread = ReadMovieDocument(source);
        const std::vector<PendingSample> samples = reread.CurrentSamples(text, source);
        QCOMPARE(int(samples.size()), 1);
        QCOMPARE(samples[0].bytes, expected[0].bytes);
        QCOMPARE(reread.Chunks().End(), mediaEnd);
        QVERIFY(reread.InPlaceRefusal().empty());
    }

    void textDescriptionReadsBothStyleForms()
    {
        TextDescription written;
        written.displayFlags = DisplayFlags::DropShadow;
        written.justification = -1;
        written.background = {1, 2, 3};
        written.boxBottom = 60;
        written.boxRight = 480;
        written.fontSize = 24;
        written.foreground = {4, 5, 6};
        written.fontName = "Courier";
        const Box ours = NewTextDescriptionBox(written);
        QCOMPARE(TextDescriptionLayout(ours), std::optional(TextLayout::QuickTime));
        // The same with one more reserved byte before the style.
        Box longer = ours;
        Bytes &longerPayload = longer.payload.Mutable();
        longerPayload.insert(longerPayload.begin() + 8 + 16 + 22, 0);
        PutU32(longerPayload, 8, ReadTextDescription(ours).fontName.size() + 16 + 43 + 1);
        for (const Box &box : {ours, longer}) {
            const TextDescription read = ReadTextDescription(box);
            QCOMPARE(read.layout, TextLayout::QuickTime);
            QCOMPARE(read.entryType, FourCC("text"));
            QCOMPARE(read.justification, -1);
            QCOMPARE(read.background, (Rgb16{1, 2, 3}));
            QCOMPARE(read.fontSize, uint16_t(24));
            QCOMPARE(read.foreground, (Rgb16{4, 5, 6}));
            QCOMPARE(read.fontName, std::string("Courier"));
        }
    }

    void textDescriptionReadsThe3gppLayoutUnderEitherType_data()
    {
        QTest::addColumn<uint32_t>("entryType");
        QTest::newRow("tx3g") << FourCC("tx3g");
        QTest::newRow("text, as FFmpeg writes it into QuickTime files") << FourCC("text");
    }

    void textDescriptionReadsThe3gppLayoutUnderEitherType()
    {
        QFETCH(uint32_t, entryType);
        // An FFmpeg description: right-justified, at the bottom, blue half
        // see-through background, 22-point green text in "DejaVu Sans"
        // (font 2 of a table of two), and a bit-rate box after the table.
        const Bytes fields{0x40, 0, 0, 0, 0xff, 0xff, 0, 0, 0xff, 0x80, 0, 1, 0, 2, 0, 3, 0, 4,
                           0, 0, 0, 0, 0, 2, 1, 22, 0, 0xff, 0, 0xee,
                           0, 0, 0, 0x1c, 'f', 't', 'a', 'b', 0, 2, 0, 1, 1, 'X', 0, 2,
                           11, 'D', 'e', 'j', 'a', 'V', 'u', ' ', 'S', 'a', 'n', 's',
                           0, 0, 0, 20, 'b', 't', 'r', 't', 0, 0, 0, 0, 0, 0, 0, 0x50, 0, 0, 0, 0x50};
        Bytes payload = Raw({0, 1, uint32_t(16 + fields.size()), entryType, 0, 1});
        payload.insert(payload.end(), fields.begin(), fields.end());
        const Box stsd = Box::Leaf(FourCC("stsd"), payload);
        QCOMPARE(TextDescriptionLayout(stsd), std::optional(TextLayout::ThreeGpp));

        const TextDescription read = ReadTextDescription(stsd);
        QCOMPARE(read.entryType, entryType);
        QCOMPARE(read.layout, TextLayout::ThreeGpp);
        QCOMPARE(read.displayFlags, DisplayFlags::SomeSamplesForced);
        QCOMPARE(read.justification, -1);
        QCOMPARE(read.verticalJustification, int8_t(-1));
        QCOMPARE(read.background, (Rgb16{0, 0, 65535}));
        QCOMPARE(read.backgroundAlpha, uint8_t(0x80));
        QCOMPARE(read.boxTop, int16_t(1));
        QCOMPARE(read.boxLeft, int16_t(2));
        QCOMPARE(read.boxBottom, int16_t(3));
        QCOMPARE(read.boxRight, int16_t(4));
        QCOMPARE(read.fontNumber, uint16_t(2));
        QCOMPARE(read.fontFace, uint8_t(1));
        QCOMPARE(read.fontSize, uint16_t(22));
        QCOMPARE(read.foreground, (Rgb16{0, 65535, 0}));
        QCOMPARE(read.foregroundAlpha, uint8_t(0xee));
        QCOMPARE(read.fontName, std::string("DejaVu Sans"));
        QCOMPARE(int(read.otherBoxes.size()), 1);

        // Written back in the same layout and type, with the font it uses.
        TextDescription changed = read;
        changed.fontSize = 300;
        changed.fontName = "Courier";
        const Box back = NewTextDescriptionBox(changed);
        QCOMPARE(back.payload.size(), size_t(8 + 16 + 30 + 8 + 2 + 3 + 7 + 20));
        QCOMPARE(ByteReader(std::span(back.payload).subspan(12)).U32(), entryType);
        const TextDescription reread = ReadTextDescription(back);
        QCOMPARE(reread.fontName, std::string("Courier"));
        QCOMPARE(reread.fontSize, uint16_t(255)); // one byte holds the size
        QCOMPARE(reread.foregroundAlpha, uint8_t(0xee));
        QCOMPARE(reread.otherBoxes[0].type, FourCC("btrt"));
    }

    void textSampleKeepsForeignStyling_data()
    {
        QTest::addColumn<TextLayout>("layout");
        QTest::addColumn<size_t>("highlightSize");
        QTest::addColumn<Rgb16>("highlight"); // 3GPP colours have 8 bits
        QTest::newRow("QuickTime") << TextLayout::QuickTime << size_t(6) << Rgb16{0x1100, 0x2200, 0x3300};
        QTest::newRow("3GPP") << TextLayout::ThreeGpp << size_t(4) << Rgb16{0x1111, 0x2222, 0x3333};
    }

    void textSampleKeepsForeignStyling()
    {
        QFETCH(TextLayout, layout);
        QFETCH(size_t, highlightSize);
        QFETCH(Rgb16, highlight);
        TextSample sample;
        sample.text = "Stamp \xc3\xa9";
        sample.shadowOffsetX = -3;
        sample.shadowOpacity = 256;
        sample.shadowBoxes = true;
        sample.highlight = {0x1100, 0x2200, 0x3300};
        sample.otherBoxes.push_back(Box::Leaf(FourCC("styl"), Raw({0})));
        const Bytes bytes = WriteTextSample(sample, layout);
        const TextSample back = ReadTextSample(bytes);
        QCOMPARE(back.text, sample.text);
        QCOMPARE(back.shadowOffsetX, int16_t(-3));
        QCOMPARE(back.shadowOpacity, uint16_t(256));
        QCOMPARE(back.highlight, highlight);
        QCOMPARE(int(back.otherBoxes.size()), 1);
        QCOMPARE(back.otherBoxes[0].type, FourCC("styl"));
        const std::vector<Box> boxes = ParseBoxes(std::span(bytes).subspan(2 + sample.text.size()));
        const auto hclr = std::find_if(boxes.begin(), boxes.end(), [](const Box &box) { return box.type == FourCC("hclr"); });
        QCOMPARE(hclr->payload.size(), highlightSize);
        // 3GPP text is UTF-8 without being told.
        const bool hasEncoding = std::any_of(boxes.begin(), boxes.end(), [](const Box &box) { return box.type == FourCC("encd"); });
        QCOMPARE(hasEncoding, layout == TextLayout::QuickTime);
        // A length past the sample's end is refused, not read beyond.
        QVERIFY_THROWS_EXCEPTION(MovieError, ReadTextSample(Bytes{0x10, 0x00, 'a'}));
    }

    void deletingATrackDropsEveryReferenceToIt()
    {
        // An initial object descriptor listing tracks 1 and 2.
        const Bytes iodsPayload{0, 0, 0, 0, 0x10, 0x80, 0x80, 0x80, 25, 0x00, 0x4f, 1, 2, 3, 4, 5,
                                0x0e, 0x80, 0x80, 0x80, 4, 0, 0, 0, 1,
                                0x0e, 0x80, 0x80, 0x80, 4, 0, 0, 0, 2};
        Bytes file = VersionOneMovie();
        MemorySource source(file);
        MovieDocument document = ReadMovieDocument(source);
        Box &moov = const_cast<Box &>(document.Moov());
        moov.children.push_back(Box::Leaf(FourCC("iods"), iodsPayload));
        MovieEditor(document, source).Apply(DeleteTrackEdit{1});

        const auto tracks = document.Tracks();
        QCOMPARE(int(tracks.size()), 1);
        QCOMPARE(tracks[0].trackId, 2u);
        QVERIFY(!document.Moov().Find({FourCC("trak"), FourCC("tref")}));
        const Box *iods = document.Moov().Child(FourCC("iods"));
        const Bytes expected{0, 0, 0, 0, 0x10, 0x80, 0x80, 0x80, 16, 0x00, 0x4f, 1, 2, 3, 4, 5,
                             0x0e, 0x80, 0x80, 0x80, 4, 0, 0, 0, 2};
        QCOMPARE(iods->payload, expected);
    }

    // Chunks: at 100 (two samples of 10 and 20 bytes) and at 500 (one of 30)
    // in a file of [0, 1000) boxes: ftyp [0, 50), mdat [50, 900), free after.
    void mediaIsMappedChunkByChunk_data()
    {
        QTest::addColumn<Bytes>("stsc");
        QTest::addColumn<uint64_t>("end");
        QTest::newRow("two runs") << Raw({0, 2, 1, 2, 1, 2, 1, 1}) << uint64_t(530);
        // A run of no samples still places its chunks, which readers read.
        QTest::newRow("a chunk of no samples") << Raw({0, 2, 1, 3, 1, 2, 0, 1}) << uint64_t(500);
    }

    void mediaIsMappedChunkByChunk()
    {
        QFETCH(Bytes, stsc);
        QFETCH(uint64_t, end);
        const Box stbl = Box::Container(FourCC("stbl"), {
            Box::Leaf(FourCC("stsc"), stsc),
            NewSampleSizes({10, 20, 30}),
            NewChunkOffsets({100, 500}),
        });
        const Box moov = Box::Container(FourCC("moov"), {
            Box::Container(FourCC("trak"), {Box::Container(FourCC("mdia"), {Box::Container(FourCC("minf"), {stbl})})}),
        });
        TopLevelLayout layout;
        layout.boxes = {{FourCC("ftyp"), 0, 50, 8, false}, {FourCC("mdat"), 50, 850, 8, false},
                        {FourCC("free"), 900, 100, 8, false}};
        const ChunkMap map = ChunkMap::Of(moov, layout);
        QCOMPARE(map.End(), end);
        QVERIFY(map.Overlaps(100, 101));
        QVERIFY(map.Overlaps(129, 140));
        QVERIFY(!map.Overlaps(0, 50));   // the ftyp
        QVERIFY(!map.Overlaps(50, 58));  // the mdat's own header
        QVERIFY(!map.Overlaps(900, 1000));
        // Between the first and the last byte of media of a box counts as
        // media: the map keeps no more than that per box.
        QVERIFY(map.Overlaps(300, 301));
    }

    // 37 chunks of so many samples, out of order: the one that begins first
    // lies in the middle of the table, and the one that ends last, the last
    // of the table, is not the one that begins last. Enough chunks that
    // loops which take several at a time run, with the last one left over.
    void mediaExtentSpansEveryChunk_data()
    {
        QTest::addColumn<uint32_t>("samplesPerChunk");
        QTest::addColumn<uint64_t>("base"); // of every offset
        for (uint32_t samples : {1u, 2u, 3u}) {
            QTest::addRow("%u a chunk", samples) << samples << uint64_t(0);
            QTest::addRow("%u a chunk, 64-bit offsets", samples) << samples << (uint64_t(1) << 33);
        }
    }

    void mediaExtentSpansEveryChunk()
    {
        QFETCH(uint32_t, samplesPerChunk);
        QFETCH(uint64_t, base);
        std::vector<uint64_t> offsets;
        std::vector<uint32_t> sizes;
        for (uint32_t chunk = 0; chunk < 37; ++chunk) {
            // Chunk 11 at base + 1000, chunk 28 at base + 4600, the highest.
            offsets.push_back(base + 1000 + 100 * ((chunk * 13 + 5) % 37));
            for (uint32_t sample = 0; sample < samplesPerChunk; ++sample)
                sizes.push_back(chunk == 36 && sample + 1 == samplesPerChunk ? 50'000 : 10);
        }
        const Box stbl = Box::Container(FourCC("stbl"), {
            Box::Leaf(FourCC("stsc"), Raw({0, 1, 1, samplesPerChunk, 1})),
            NewSampleSizes(sizes),
            NewChunkOffsets(offsets),
        });
        const Box moov = Box::Container(FourCC("moov"), {
            Box::Container(FourCC("trak"), {Box::Container(FourCC("mdia"), {Box::Container(FourCC("minf"), {stbl})})}),
        });
        // Chunk 36, at base + 3900, ends last.
        const uint64_t end = base + 3900 + 10 * (samplesPerChunk - 1) + 50'000;
        const MediaExtent extent = MediaExtent::Of(moov);
        QCOMPARE(extent.begin, base + 1000);
        QCOMPARE(extent.end, end);
        TopLevelLayout layout;
        layout.boxes = {{FourCC("mdat"), 0, base + 100'000, 8, false}};
        const ChunkMap map = ChunkMap::Of(moov, layout);
        QCOMPARE(map.End(), end);
        QVERIFY(!map.Overlaps(8, base + 1000));
        QVERIFY(map.Overlaps(end - 1, end));
        QVERIFY(!map.Overlaps(end, end + 1));
    }

    // A track interleaved with another: short runs of one and of two
    // samples a chunk by turns, a long run of one-sample chunks and a run of
    // three, the chunks out of order. The chunk that ends last lies in each
    // kind of run in turn; the one that begins first in a short run.
    void interleavedRunsSpanEveryChunk_data()
    {
        QTest::addColumn<uint32_t>("largest"); // the chunk, from 0, whose last sample is large
        QTest::addColumn<uint64_t>("base");    // of every offset
        for (const uint64_t base : {uint64_t(0), uint64_t(1) << 33})
            for (const auto &[name, chunk] : {std::pair("a run of one", 8u), std::pair("a run of two", 12u),
                                              std::pair("the long run", 40u), std::pair("the run of three", 57u)})
                QTest::addRow("%s, %s offsets", name, base ? "64-bit" : "32-bit") << chunk << base;
    }

    void interleavedRunsSpanEveryChunk()
    {
        QFETCH(uint32_t, largest);
        QFETCH(uint64_t, base);
        // Runs of so many chunks of so many samples: 67 chunks.
        const std::vector<std::pair<uint32_t, uint32_t>> runs{{1, 1}, {7, 2}, {1, 1}, {7, 2}, {40, 1},
                                                              {3, 3}, {1, 1}, {7, 2}};
        Bytes stscPayload;
        ByteWriter stsc(stscPayload);
        stsc.U32(0);
        stsc.U32(uint32_t(runs.size()));
        std::vector<uint32_t> samplesPerChunk;
        for (const auto &[chunks, samples] : runs) {
            stsc.U32(uint32_t(samplesPerChunk.size() + 1));
            stsc.U32(samples);
            stsc.U32(1);
            samplesPerChunk.insert(samplesPerChunk.end(), chunks, samples);
        }
        const uint32_t count = uint32_t(samplesPerChunk.size());
        std::vector<uint64_t> offsets;
        std::vector<uint32_t> sizes;
        uint64_t end = 0;
        for (uint32_t chunk = 0; chunk < count; ++chunk) {
            // Chunk 5 begins first, at base + 1000.
            offsets.push_back(base + 1000 + 100 * ((chunk * 13 + 2) % count));
            uint64_t bytes = 0;
            for (uint32_t sample = 0; sample < samplesPerChunk[chunk]; ++sample) {
                sizes.push_back(chunk == largest && sample + 1 == samplesPerChunk[chunk] ? 50'000 : 10 + sample);
                bytes += sizes.back();
            }
            end = std::max(end, offsets.back() + bytes);
        }
        const uint64_t before = samplesPerChunk[largest] - 1; // samples before the large one, of 10, 11, ...
        QCOMPARE(end, offsets[largest] + 10 * before + before * (before - 1) / 2 + 50'000);
        const Box stbl = Box::Container(FourCC("stbl"), {
            Box::Leaf(FourCC("stsc"), stscPayload),
            NewSampleSizes(sizes),
            NewChunkOffsets(offsets),
        });
        const Box moov = Box::Container(FourCC("moov"), {
            Box::Container(FourCC("trak"), {Box::Container(FourCC("mdia"), {Box::Container(FourCC("minf"), {stbl})})}),
        });
        const MediaExtent extent = MediaExtent::Of(moov);
        QCOMPARE(extent.begin, base + 1000);
        QCOMPARE(extent.end, end);
        TopLevelLayout layout;
        layout.boxes = {{FourCC("mdat"), 0, base + 100'000, 8, false}};
        QCOMPARE(ChunkMap::Of(moov, layout).End(), end);
    }

    // A track of thousands of chunks, several blocks of the extent pass:
    // its sample-to-chunk table alternates a chunk of one sample with seven
    // of two, as interleaved sound does, then runs of three and of five
    // samples a chunk. The table begins at chunk 3, so chunks 1 and 2, the
    // lowest of all, hold no media. Sizes near 2^32 make sums pass 32 bits.
    // The extent is measured as a chunk-by-chunk walk measures it, whichever
    // chunk ends last, however the chunks lie, and after another track.
    void longTracksMeasureAsChunkByChunk_data()
    {
        QTest::addColumn<int>("layout"); // 0 in order, 1 backwards, 2 shuffled
        QTest::addColumn<int>("largest"); // the chunk whose last sample is large, -1 for none
        QTest::addColumn<uint64_t>("base"); // of every offset
        QTest::addColumn<uint64_t>("before"); // where another track's chunk of 100 bytes lies, 0 for none
        for (const int layout : {0, 1, 2}) {
            const char *name = layout == 0 ? "in order" : layout == 1 ? "backwards" : "shuffled";
            QTest::addRow("%s", name) << layout << -1 << uint64_t(1000) << uint64_t(0);
            for (const int largest : {5, 1500, 2043, 3100})
                QTest::addRow("%s, chunk %d large", name, largest) << layout << largest << uint64_t(1000) << uint64_t(0);
            QTest::addRow("%s, 64-bit offsets", name) << layout << 1500 << (uint64_t(1) << 33) << uint64_t(0);
        }
        QTest::newRow("after a track that ends further") << 0 << 1500 << uint64_t(1000) << (uint64_t(1) << 40);
        QTest::newRow("after a track that begins sooner") << 2 << 1500 << uint64_t(1000) << uint64_t(8);
    }

    void longTracksMeasureAsChunkByChunk()
    {
        QFETCH(int, layout);
        QFETCH(int, largest);
        QFETCH(uint64_t, base);
        QFETCH(uint64_t, before);
        std::vector<uint32_t> samplesPerChunk{0, 0}; // chunks 1 and 2, outside the table
        Bytes stscPayload;
        ByteWriter stsc(stscPayload);
        stsc.U32(0);
        stsc.U32(0); // the count, put in below
        uint32_t runs = 0;
        const auto addRun = [&](uint32_t chunks, uint32_t samples) {
            stsc.U32(uint32_t(samplesPerChunk.size() + 1));
            stsc.U32(samples);
            stsc.U32(1);
            samplesPerChunk.insert(samplesPerChunk.end(), chunks, samples);
            ++runs;
        };
        while (samplesPerChunk.size() < 2500) {
            addRun(1, 1);
            addRun(7, 2);
        }
        addRun(600, 3);
        addRun(1, 0);
        addRun(100, 5);
        PutU32(stscPayload, 4, runs);
        const uint32_t count = uint32_t(samplesPerChunk.size());
        uint32_t state = 777;
        const auto next = [&] { return state = state * 1664525u + 1013904223u; };
        std::vector<uint64_t> offsets(count);
        std::vector<uint32_t> order(count);
        for (uint32_t i = 0; i < count; ++i)
            order[i] = i;
        if (layout == 1)
            std::reverse(order.begin(), order.end());
        for (uint32_t i = 0; layout == 2 && i + 1 < count; ++i)
            std::swap(order[i], order[i + next() % (count - i)]);
        // Chunks 1 and 2 lie lowest; the others 1 MiB apart, within 32 bits
        // unless the base is not.
        for (uint32_t i = 0; i < count; ++i)
            offsets[i] = i < 2 ? base + i : base + 0x10000 + uint64_t(order[i]) * 0x100000;
        std::vector<uint32_t> sizes;
        uint64_t begin = before ? before : UINT64_MAX;
        uint64_t end = before ? before + 100 : 0;
        for (uint32_t chunk = 0; chunk < count; ++chunk) {
            uint64_t bytes = 0;
            for (uint32_t sample = 0; sample < samplesPerChunk[chunk]; ++sample) {
                const bool large = int(chunk) == largest && sample + 1 == samplesPerChunk[chunk];
                sizes.push_back(large ? UINT32_MAX - 7 : next() % 0x1000);
                bytes += sizes.back();
            }
            if (chunk >= 2) {
                begin = std::min(begin, offsets[chunk]);
                end = std::max(end, offsets[chunk] + bytes);
            }
        }
        // The large sample's chunk ends last, past 32 bits.
        QVERIFY(largest < 0 || before > UINT32_MAX || end > UINT32_MAX);
        const auto trak = [](std::vector<Box> tables) {
            return Box::Container(FourCC("trak"), {Box::Container(FourCC("mdia"), {Box::Container(
                                                       FourCC("minf"), {Box::Container(FourCC("stbl"), tables)})})});
        };
        std::vector<Box> traks;
        if (before)
            traks.push_back(
                trak({Box::Leaf(FourCC("stsc"), Raw({0, 1, 1, 1, 1})), NewSampleSizes({100}), NewChunkOffsets({before})}));
        traks.push_back(trak({Box::Leaf(FourCC("stsc"), stscPayload), NewSampleSizes(sizes), NewChunkOffsets(offsets)}));
        const Box moov = Box::Container(FourCC("moov"), traks);
        const MediaExtent extent = MediaExtent::Of(moov);
        QCOMPARE(extent.begin, begin);
        QCOMPARE(extent.end, end);
        TopLevelLayout fileLayout;
        fileLayout.boxes = {{FourCC("mdat"), 0, end + 1, 8, false}};
        QCOMPARE(ChunkMap::Of(moov, fileLayout).End(), end);
    }

    // Tables that do not hold what the sample-to-chunk table places are
    // measured, or refused, as the chunk-by-chunk walk does, also after
    // thousands of regular chunks: samples that run out leave the last
    // chunks short; a size table that ends early and an entry that runs
    // backwards are refused with the walk's own message.
    void irregularTablesMeasureAsChunkByChunk_data()
    {
        QTest::addColumn<uint32_t>("counted"); // samples the size table counts
        QTest::addColumn<uint32_t>("listed");  // sizes it lists
        QTest::addColumn<int>("backwards");    // the entry that runs backwards, -1 for none
        QTest::addColumn<QString>("error");    // empty where measured
        const uint32_t all = 2000 * 2; // 2,000 chunks of two samples
        QTest::newRow("every sample") << all << all << -1 << QString();
        QTest::newRow("samples run out") << all - 1 << all << -1 << QString();
        QTest::newRow("sizes end early") << all << all - 3 << -1 << QString("ends before");
        QTest::newRow("an entry runs backwards") << all << all << 150 << QString("damaged");
        QTest::newRow("sizes end early, then an entry runs backwards") << all << 100u << 150 << QString("ends before");
    }

    void irregularTablesMeasureAsChunkByChunk()
    {
        QFETCH(uint32_t, counted);
        QFETCH(uint32_t, listed);
        QFETCH(int, backwards);
        QFETCH(QString, error);
        // Entries of ten chunks of two samples each.
        Bytes stsc = Raw({0, 200});
        for (uint32_t run = 0; run < 200; ++run) {
            const Bytes entry = Raw({int(run) == backwards ? 5 : 1 + 10 * run, 2, 1});
            stsc.insert(stsc.end(), entry.begin(), entry.end());
        }
        std::vector<uint64_t> offsets;
        for (uint64_t chunk = 0; chunk < 2000; ++chunk)
            offsets.push_back(1000 + 100 * chunk);
        Bytes stsz = Raw({0, 0, counted});
        for (uint32_t sample = 0; sample < listed; ++sample)
            stsz.insert(stsz.end(), {0, 0, 0, uint8_t(10 + sample % 2)});
        const Box moov = Box::Container(
            FourCC("moov"), {Box::Container(FourCC("trak"), {Box::Container(FourCC("mdia"), {Box::Container(
                                                                 FourCC("minf"), {Box::Container(FourCC("stbl"), {
                                                                     Box::Leaf(FourCC("stsc"), stsc),
                                                                     Box::Leaf(FourCC("stsz"), stsz),
                                                                     NewChunkOffsets(offsets),
                                                                 })})})})});
        TopLevelLayout layout;
        layout.boxes = {{FourCC("mdat"), 0, 1'000'000, 8, false}};
        if (!error.isEmpty()) {
            for (const auto &measure : std::vector<std::function<void()>>{[&] { MediaExtent::Of(moov); },
                                                                          [&] { ChunkMap::Of(moov, layout); }}) {
                try {
                    measure();
                    QFAIL("measured");
                } catch (const MovieError &thrown) {
                    QVERIFY2(QString(thrown.what()).contains(error), thrown.what());
                }
            }
            return;
        }
        // Chunk 2,000 at 200,900: 21 bytes, or its first sample's 10 only
        // where the samples run out.
        const uint64_t end = counted == listed ? 200'921 : 200'910;
        const MediaExtent extent = MediaExtent::Of(moov);
        QCOMPARE(extent.begin, uint64_t(1000));
        QCOMPARE(extent.end, end);
        QCOMPARE(ChunkMap::Of(moov, layout).End(), end);
    }

    // Every loop the extent pass may take over runs of one-sample chunks,
    // the plain one on every machine, measures as a chunk-by-chunk walk
    // does: runs of every length around the vector widths, the chunk that
    // begins first and the one that ends last anywhere in the run (both
    // near 2^32, so that the end needs more than 32 bits), and an extent
    // that already reaches further than the run.
    void everyExtentLoopMeasuresAsChunkByChunk()
    {
        const std::vector<WidenExtentLoop> loops = RunnableWidenExtentLoops();
        QCOMPARE(QByteArray(loops.front().name), QByteArray("plain"));
        uint32_t state = 12345;
        const auto next = [&] { return state = state * 1664525u + 1013904223u; };
        struct Extent
        {
            uint64_t begin;
            uint64_t end;
        };
        for (uint32_t count = 0; count <= 70; ++count) {
            Bytes offsets;
            Bytes sizes;
            ByteWriter offsetWriter(offsets);
            ByteWriter sizeWriter(sizes);
            const uint32_t first = count > 0 ? next() % count : 0;
            // Another chunk than the first, where there is one.
            const uint32_t last = count > 1 ? (first + 1 + next() % (count - 1)) % count : 0;
            for (uint32_t i = 0; i < count; ++i) {
                offsetWriter.U32(i == first ? 1000 + count : 0x10000000u + next() % 0xE0000000u);
                sizeWriter.U32(i == last ? UINT32_MAX - count : next() % 0x10000000u);
            }
            if (count > 0)
                PutU32(offsets, 4 * last, 0xFFFFFFF0u - count);
            for (const Extent start : {Extent{UINT64_MAX, 0}, Extent{999, uint64_t(1) << 40}}) {
                Extent expected = start;
                for (uint32_t i = 0; i < count; ++i) {
                    const uint64_t offset = BigEndian32(offsets.data() + 4 * i);
                    const uint64_t size = BigEndian32(sizes.data() + 4 * i);
                    expected = {std::min(expected.begin, offset), std::max(expected.end, offset + size)};
                }
                if (count > 1 && start.begin == UINT64_MAX)
                    QVERIFY(expected.begin == 1000 + count && expected.end > UINT32_MAX);
                for (const WidenExtentLoop &loop : loops) {
                    Extent measured = start;
                    loop.widen(offsets.data(), sizes.data(), count, measured.begin, measured.end);
                    QVERIFY2(measured.begin == expected.begin && measured.end == expected.end,
                             qPrintable(QStringLiteral("%1 loop, %2 chunks").arg(loop.name).arg(count)));
                }
            }
            // The least and greatest offset, and the sum of the sizes, which
            // passes 32 bits from two sizes on.
            uint64_t sum = 0;
            uint32_t least = UINT32_MAX;
            uint32_t greatest = 0;
            for (uint32_t i = 0; i < count; ++i) {
                sum += BigEndian32(sizes.data() + 4 * i);
                least = std::min(least, BigEndian32(offsets.data() + 4 * i));
                greatest = std::max(greatest, BigEndian32(offsets.data() + 4 * i));
            }
            for (const WidenExtentLoop &loop : loops) {
                const QString where = QStringLiteral("%1 loop, %2 words").arg(loop.name).arg(count);
                QVERIFY2(loop.sum(sizes.data(), count) == sum, qPrintable(where));
                uint32_t low = UINT32_MAX;
                uint32_t high = 0;
                loop.span(offsets.data(), count, low, high);
                QVERIFY2(low == least && high == greatest, qPrintable(where));
                // A span already wider than the words stays as it is.
                low = 5;
                high = UINT32_MAX;
                loop.span(offsets.data(), count, low, high);
                QVERIFY2(low == std::min(5u, least) && high == UINT32_MAX, qPrintable(where));
            }
        }
    }

    // Old-style sound, whose size table gives every sample 1 byte and whose
    // every sample lasts one unit: a chunk of 1,000 samples at 100 spans
    // what its sound description says, in whole frames, also where frames
    // hold fewer bytes than samples (IMA, MACE, GSM); one byte a sample
    // where its frames are not known.
    void oldStyleSoundChunksSpanTheirDescriptionsFrames_data()
    {
        QTest::addColumn<uint32_t>("format");
        QTest::addColumn<Bytes>("fields"); // after the entry's 16-byte header
        QTest::addColumn<uint64_t>("bytes");
        const auto v0 = [](uint32_t channels, uint32_t bits, int16_t compression) {
            return Raw({0, 0, channels << 16 | bits, uint32_t(uint16_t(compression)) << 16, 44100u << 16});
        };
        const auto v1 = [&](uint32_t samplesPerPacket, uint32_t bytesPerFrame) {
            Bytes fields = v0(2, 16, -2);
            fields[1] = 1;
            const Bytes more = Raw({samplesPerPacket, 999, bytesPerFrame, 7});
            fields.insert(fields.end(), more.begin(), more.end());
            return fields;
        };
        const auto v2 = [](uint32_t channels, uint32_t bits, uint32_t bytesPerPacket, uint32_t framesPerPacket,
                           uint32_t flags = 0) {
            return Raw({2u << 16, 0, 3u << 16 | 16, 0xfffe0000, 1u << 16, 72, 0x40e58880, 0, channels, 0x7f000000,
                        bits, flags, bytesPerPacket, framesPerPacket});
        };
        QTest::newRow("twos, 16-bit stereo") << FourCC("twos") << v0(2, 16, 0) << uint64_t(4000);
        QTest::newRow("sowt, 24-bit mono") << FourCC("sowt") << v0(1, 24, 0) << uint64_t(3000);
        QTest::newRow("raw, 8-bit, three channels") << FourCC("raw ") << v0(3, 8, 0) << uint64_t(3000);
        QTest::newRow("in32, stereo") << FourCC("in32") << v0(2, 16, 0) << uint64_t(8000);
        QTest::newRow("other uncompressed, 16-bit, 5 channels") << FourCC("abcd") << v0(5, 16, 0) << uint64_t(10000);
        QTest::newRow("other compressed, unknown frames") << FourCC("abcd") << v0(2, 16, -1) << uint64_t(1000);
        QTest::newRow("ima4 by name, stereo") << FourCC("ima4") << v0(2, 16, -1) << uint64_t(16 * 68);
        QTest::newRow("ima4 by name, mono") << FourCC("ima4") << v0(1, 16, -1) << uint64_t(16 * 34);
        QTest::newRow("ima4 by name, over version 1 frames") << FourCC("ima4") << v1(160, 300) << uint64_t(16 * 68);
        QTest::newRow("MACE 3:1 by name, stereo") << FourCC("MAC3") << v0(2, 8, -1) << uint64_t(167 * 4);
        QTest::newRow("MACE 6:1 by name, mono") << FourCC("MAC6") << v0(1, 8, -1) << uint64_t(167);
        QTest::newRow("GSM by name") << FourCC("agsm") << v0(1, 16, -1) << uint64_t(7 * 33);
        QTest::newRow("version 1 frames") << FourCC("abcd") << v1(160, 300) << uint64_t(7 * 300);
        QTest::newRow("version 1 frames smaller than their samples") << FourCC("abcd") << v1(1024, 256)
                                                                      << uint64_t(256);
        QTest::newRow("version 2 frames") << FourCC("abcd") << v2(2, 16, 400, 100) << uint64_t(10 * 400);
        QTest::newRow("version 2 lpcm, 24-bit, 6 channels") << FourCC("lpcm") << v2(6, 24, 18, 1) << uint64_t(18000);
        QTest::newRow("a description cut short") << FourCC("twos") << Raw({0, 0}) << uint64_t(1000);
        // Uncompressed sound of every name readers decode, whatever its
        // compression ID says (-2 in each of these): 'ms' or 'TS' with a
        // wave format number, linear PCM by its bits, and descriptions
        // without a format name.
        const uint32_t wavePcm = FourCC("ms\0\0") | 0x0001;
        QTest::newRow("wave PCM, 16-bit stereo") << wavePcm << v0(2, 16, -2) << uint64_t(4000);
        QTest::newRow("wave PCM, 8-bit, three channels") << wavePcm << v0(3, 8, -2) << uint64_t(3000);
        QTest::newRow("wave PCM, 12 bits taken as 16") << wavePcm << v0(1, 12, -2) << uint64_t(2000);
        QTest::newRow("wave PCM under TS, 24-bit stereo") << (FourCC("TS\0\0") | 0x0001) << v0(2, 24, -2)
                                                          << uint64_t(6000);
        QTest::newRow("wave PCM, version 1, a sample a packet") << wavePcm << v1(1, 4) << uint64_t(4000);
        QTest::newRow("wave float, mono") << (FourCC("ms\0\0") | 0x0003) << v0(1, 16, -2) << uint64_t(4000);
        QTest::newRow("wave mu-law, stereo") << (FourCC("ms\0\0") | 0x0007) << v0(2, 16, -2) << uint64_t(2000);
        QTest::newRow("wave ADPCM, unknown frames") << (FourCC("ms\0\0") | 0x0002) << v0(2, 16, -2) << uint64_t(1000);
        QTest::newRow("lpcm, 12 bits taken as 16") << FourCC("lpcm") << v0(2, 12, -2) << uint64_t(4000);
        QTest::newRow("ipcm, 32-bit mono") << FourCC("ipcm") << v0(1, 32, -2) << uint64_t(4000);
        QTest::newRow("twos, 8-bit stereo") << FourCC("twos") << v0(2, 8, -2) << uint64_t(2000);
        QTest::newRow("in24, whatever its sample size") << FourCC("in24") << v0(2, 16, -2) << uint64_t(6000);
        QTest::newRow("fl32, mono") << FourCC("fl32") << v0(1, 16, -2) << uint64_t(4000);
        QTest::newRow("fl64, stereo") << FourCC("fl64") << v0(2, 32, -2) << uint64_t(16000);
        QTest::newRow("NONE, 16-bit stereo") << FourCC("NONE") << v0(2, 16, -2) << uint64_t(4000);
        QTest::newRow("no format name, 16-bit stereo") << uint32_t(0) << v0(2, 16, -2) << uint64_t(4000);
        QTest::newRow("no format name, 24-bit: unknown") << uint32_t(0) << v0(2, 24, -2) << uint64_t(1000);
        QTest::newRow("version 2 lpcm, signed 12-bit in 2 bytes, 3 channels")
            << FourCC("lpcm") << v2(3, 12, 6, 1, 0x4) << uint64_t(6000);
        QTest::newRow("version 2 lpcm, float 64-bit stereo") << FourCC("lpcm") << v2(2, 64, 16, 1, 0x1)
                                                              << uint64_t(16000);
        QTest::newRow("version 2 lpcm, float 24-bit: unknown") << FourCC("lpcm") << v2(2, 24, 6, 1, 0x1)
                                                                << uint64_t(1000);
        QTest::newRow("version 2 lpcm, unsigned 64-bit: unknown") << FourCC("lpcm") << v2(1, 64, 8, 1, 0x2)
                                                                   << uint64_t(1000);
        QTest::newRow("version 2 lpcm, signed 64-bit mono") << FourCC("lpcm") << v2(1, 64, 8, 1, 0x6)
                                                             << uint64_t(8000);
    }

    void oldStyleSoundChunksSpanTheirDescriptionsFrames()
    {
        QFETCH(uint32_t, format);
        QFETCH(Bytes, fields);
        QFETCH(uint64_t, bytes);
        const Box moov = SoundMovie(format, fields, {FourCC("soun")}, true);
        const MediaExtent extent = MediaExtent::Of(moov);
        QCOMPARE(extent.begin, uint64_t(100));
        QCOMPARE(extent.end, 100 + bytes);
        TopLevelLayout layout;
        layout.boxes = {{FourCC("mdat"), 0, 100'000, 8, false}};
        QCOMPARE(ChunkMap::Of(moov, layout).End(), 100 + bytes);
    }

    // Readers take a track to be sound from its handlers, or where none
    // names video or sound, from a description of a sound format; they read
    // its chunks whole only where every sample lasts one unit, and
    // otherwise sample by sample, each at least a byte. A track that names
    // both is measured both ways. An IMA chunk of 1,000 samples at 100:
    // 16 frames of 34 bytes, or 1,000 samples of 1 byte.
    void soundIsMeasuredAsReadersTakeIt_data()
    {
        QTest::addColumn<uint32_t>("format");
        QTest::addColumn<std::vector<uint32_t>>("handlers");
        QTest::addColumn<bool>("oneUnit");
        QTest::addColumn<uint64_t>("bytes");
        const uint32_t ima4 = FourCC("ima4");
        const uint32_t data = FourCC("url ");
        QTest::newRow("sound") << ima4 << std::vector<uint32_t>{FourCC("soun"), data} << true << uint64_t(16 * 34);
        QTest::newRow("sound, samples of two units") << ima4 << std::vector<uint32_t>{FourCC("soun")} << false
                                                     << uint64_t(1000);
        QTest::newRow("a handler of no kind, a sound format")
            << ima4 << std::vector<uint32_t>{FourCC("sou.")} << true << uint64_t(16 * 34);
        QTest::newRow("no handler, a sound format") << ima4 << std::vector<uint32_t>{} << true << uint64_t(16 * 34);
        QTest::newRow("video") << ima4 << std::vector<uint32_t>{FourCC("vide")} << true << uint64_t(1000);
        QTest::newRow("video and sound") << ima4 << std::vector<uint32_t>{FourCC("vide"), FourCC("soun")} << true
                                         << uint64_t(1000);
        QTest::newRow("a handler of no kind, another format")
            << FourCC("abcd") << std::vector<uint32_t>{FourCC("sou.")} << true << uint64_t(1000);
        // Uncompressed: 16-bit mono, 2 bytes a sample.
        const uint32_t wavePcm = FourCC("ms\0\0") | 0x0001;
        QTest::newRow("no handler, wave PCM") << wavePcm << std::vector<uint32_t>{} << true << uint64_t(2000);
        QTest::newRow("no handler, version 0 lpcm") << FourCC("lpcm") << std::vector<uint32_t>{} << true
                                                    << uint64_t(2000);
        QTest::newRow("video, wave PCM") << wavePcm << std::vector<uint32_t>{FourCC("vide")} << true << uint64_t(1000);
        // Readers take a description without a format name as sound only
        // under a sound handler.
        QTest::newRow("no handler, no format name") << uint32_t(0) << std::vector<uint32_t>{} << true << uint64_t(1000);
        QTest::newRow("sound, no format name") << uint32_t(0) << std::vector<uint32_t>{FourCC("soun")} << true
                                               << uint64_t(2000);
    }

    void soundIsMeasuredAsReadersTakeIt()
    {
        QFETCH(uint32_t, format);
        QFETCH(std::vector<uint32_t>, handlers);
        QFETCH(bool, oneUnit);
        QFETCH(uint64_t, bytes);
        const Box moov = SoundMovie(format, Raw({0, 0, 1u << 16 | 16, 0xffff0000, 8000u << 16}), handlers, oneUnit);
        QCOMPARE(MediaExtent::Of(moov).end, 100 + bytes);
    }

    // Readers that take sample tables from anywhere in a track would read
    // media where the map has none: such a track is refused.
    void sampleTablesOutOfPlaceAreRefused_data()
    {
        QTest::addColumn<Box>("trak");
        const Box stsc = Box::Leaf(FourCC("stsc"), Raw({0, 1, 1, 1, 1}));
        const Box stsz = NewSampleSizes({10});
        const Box stco = NewChunkOffsets({100});
        const auto trak = [](std::vector<Box> mdia) {
            return Box::Container(FourCC("trak"), {Box::Container(FourCC("mdia"), std::move(mdia))});
        };
        const auto minf = [](std::vector<Box> stbl) {
            return Box::Container(FourCC("minf"), {Box::Container(FourCC("stbl"), std::move(stbl))});
        };
        // A handler box whose size swallowed the media information box
        // leaves its tables straight in the media box.
        QTest::newRow("tables in the media box") << trak({stsc, stsz, stco});
        QTest::newRow("a second sample table elsewhere")
            << trak({minf({stsc, stsz, stco}), Box::Container(FourCC("mvex"), {Box::Container(FourCC("stbl"), {stco})})});
        QTest::newRow("chunk offsets beside the track")
            << Box::Container(FourCC("trak"), {Box::Container(FourCC("mdia"), {minf({stsc, stsz})}), stco});
        QTest::newRow("two chunk offset tables") << trak({minf({stsc, stsz, stco, NewChunkOffsets({900})})});
        QTest::newRow("two size tables") << trak({minf({stsc, stsz, stco, NewSampleSizes({900})})});
        QTest::newRow("two sample-to-chunk tables") << trak({minf({stsc, stsz, stco, stsc})});
    }

    void sampleTablesOutOfPlaceAreRefused()
    {
        QFETCH(Box, trak);
        TopLevelLayout layout;
        layout.boxes = {{FourCC("mdat"), 0, 1000, 8, false}};
        QVERIFY_THROWS_EXCEPTION(MovieError, ChunkMap::Of(Box::Container(FourCC("moov"), {trak}), layout));
    }

    // A track no edit touched is written as it was read, byte for byte, even
    // where its boxes are laid out as this engine would not write them (a
    // 64-bit size on a small box, a container ending in a zero word); a
    // track an edit touched is written anew.
    void untouchedTracksKeepTheirBytes_data()
    {
        QTest::addColumn<int>("editedTrack"); // 0: a new text track only
        QTest::newRow("a track added") << 0;
        QTest::newRow("the other track's layer set") << 2;
    }

    void untouchedTracksKeepTheirBytes()
    {
        QFETCH(int, editedTrack);
        const auto wide = [](const Box &box) {
            Bytes bytes = Raw({1, box.type, 0, uint32_t(16 + box.payload.size())});
            bytes.insert(bytes.end(), box.payload.begin(), box.payload.end());
            return bytes;
        };
        const auto container = [](uint32_t type, std::vector<Bytes> children) {
            Bytes content;
            for (const Bytes &child : children)
                content.insert(content.end(), child.begin(), child.end());
            Bytes bytes = Raw({uint32_t(8 + content.size()), type});
            bytes.insert(bytes.end(), content.begin(), content.end());
            return bytes;
        };
        const Bytes mdia = Serialized(Box::Container(FourCC("mdia"), {NewMediaHeader(600, 600),
                                                                     NewHandler(FourCC("mhlr"), FourCC("vide"), "")}));
        const Bytes first = container(FourCC("trak"), {wide(TrackHeaderV1(1, 600, -2)), mdia, Raw({0})});
        const Bytes second = container(FourCC("trak"), {wide(TrackHeaderV1(2, 600, 0)), mdia});
        const Bytes moov = container(FourCC("moov"), {Serialized(MovieHeaderV1(600, 600, 3)), first, second});
        Bytes file = Serialized(Box::Leaf(FourCC("ftyp"), Raw({FourCC("qt  "), 0})));
        file.insert(file.end(), moov.begin(), moov.end());

        MemorySource source(file);
        MovieDocument document = ReadMovieDocument(source);
        if (editedTrack > 0)
            MovieEditor(document, source).Apply(SetLayerEdit{editedTrack, 9});
        else
            MovieEditor(document, source).Apply(AddTextTrackEdit{"Stamp", DefaultTextTrackProperties(QSize(320, 240))});
        const Bytes saved = SavedInMemory(file, PlanSave(document, source));
        MemorySource savedSource(saved);
        const MovieDocument reread = ReadMovieDocument(savedSource);
        const auto header = std::span(saved).subspan(size_t(reread.LiveMoov().offset), size_t(reread.LiveMoov().size));
        const auto holds = [&](const Bytes &bytes) {
            return std::search(header.begin(), header.end(), bytes.begin(), bytes.end()) != header.end();
        };
        QVERIFY(holds(first));
        QCOMPARE(holds(second), editedTrack == 0);
        QCOMPARE(reread.Tracks()[0].layer, int16_t(-2));
        QCOMPARE(reread.Tracks()[1].layer, int16_t(editedTrack == 2 ? 9 : 0));
        QCOMPARE(int(reread.Tracks().size()), editedTrack == 0 ? 3 : 2);
    }

    // Boxes of one type and size in a row are kept as one run: read over
    // several windows, with other boxes among them, with 64-bit sizes, or
    // with a last one cut short, they are the boxes the file holds, in a
    // handful of runs.
    void runsOfBoxesAreReadAsTheirBoxes_data()
    {
        QTest::addColumn<Bytes>("file");
        QTest::addColumn<int>("runs"); // -1: not counted
        const Bytes ftyp = BoxRun(FourCC("ftyp"), 16, 1);
        QTest::newRow("8-byte boxes over several windows") << Joined({ftyp, BoxRun(FourCC("wide"), 8, 100'000)}) << 2;
        QTest::newRow("other boxes among them")
            << Joined({ftyp, BoxRun(FourCC("wide"), 8, 30'000), BoxRun(FourCC("free"), 8, 1), BoxRun(FourCC("wide"), 8, 32'770),
                       BoxRun(FourCC("wide"), 16, 1), BoxRun(FourCC("wide"), 8, 30'000), BoxRun(FourCC("skip"), 8, 2)})
            << 7;
        // One at each place of the boxes compared at once.
        Bytes everyFew = Joined({ftyp, BoxRun(FourCC("wide"), 8, 10'000)});
        for (int run = 1; run <= 70; ++run)
            everyFew = Joined({everyFew, BoxRun(FourCC("free"), 8, 1), BoxRun(FourCC("wide"), 8, run)});
        QTest::newRow("another box every few") << everyFew << 142;
        QTest::newRow("boxes with different insides") << Joined({ftyp, BoxRun(FourCC("free"), 24, 20'000)}) << 2;
        QTest::newRow("64-bit sizes")
            << Joined({ftyp, BoxRun(FourCC("wide"), 16, 20'000, true), BoxRun(FourCC("wide"), 24, 20'000, true)}) << 3;
        Bytes cut = Joined({ftyp, BoxRun(FourCC("wide"), 16, 40'000)});
        cut.resize(cut.size() - 4);
        QTest::newRow("the last one cut short") << cut << -1;
        QTest::newRow("the last one running to the end")
            << Joined({ftyp, BoxRun(FourCC("wide"), 8, 5'000), Raw({0, FourCC("wide"), 7})}) << 3;
    }

    void runsOfBoxesAreReadAsTheirBoxes()
    {
        QFETCH(Bytes, file);
        QFETCH(int, runs);
        const std::vector<TopLevelBox> expected = BoxesOneByOne(file);
        MemorySource source(file);
        const TopLevelLayout layout = ScanTopLevel(source);
        QCOMPARE(layout.boxes.size(), expected.size());
        QVERIFY(std::equal(layout.boxes.begin(), layout.boxes.end(), expected.begin()));
        QCOMPARE(layout.boxes.back(), expected.back());
        for (const size_t index : {size_t(0), expected.size() / 3, expected.size() - 1})
            QCOMPARE(layout.boxes[index], expected[index]);
        const bool cut = expected.back().offset + expected.back().size > file.size();
        QCOMPARE(layout.truncated, cut);
        QCOMPARE(layout.tail, cut ? FileTail::CutBox : FileTail::None);
        if (runs >= 0)
            QCOMPARE(int(layout.boxes.Runs().size()), runs);
        // The same boxes added one by one make an equal list.
        TopLevelBoxes oneByOne;
        for (const TopLevelBox &box : expected)
            oneByOne.Add(box);
        QVERIFY(oneByOne == layout.boxes);
        // Each box is found from any byte of it.
        for (const TopLevelBox &box : {expected[1], expected[expected.size() / 2], expected.back()})
            for (const uint64_t at : {box.offset, box.offset + box.size - 1})
                QCOMPARE(*layout.boxes.From(at), box);
        QVERIFY(source.BytesRead() <= file.size() + 16 * 16);
    }

    // The check before a save finds a file whose boxes changed, wherever
    // in a run of like boxes the change lies.
    void aChangedBoxInARunIsFound_data()
    {
        QTest::addColumn<Bytes>("file");
        const Bytes original = Joined({BoxRun(FourCC("ftyp"), 16, 1), BoxRun(FourCC("wide"), 8, 50'000)});
        QTest::newRow("unchanged") << original;
        // Boxes counted from the file type box: the first small one, one by
        // the end of the first window of a run, and the last.
        for (const size_t box : {size_t(1), size_t(32'770), size_t(50'000)}) {
            const size_t at = 16 + (box - 1) * 8;
            Bytes retyped = original;
            std::copy_n("free", 4, retyped.begin() + std::ptrdiff_t(at + 4));
            QTest::addRow("box %zu of another type", box) << retyped;
            Bytes resized = original;
            resized[at + 3] = box == 50'000 ? 0 : 16; // the last runs to the end instead
            QTest::addRow("box %zu swallowing the next", box) << resized;
            if (box < 50'000) {
                Bytes wide = original;
                const Bytes header = Raw({1, FourCC("wide"), 0, 16});
                std::copy(header.begin(), header.end(), wide.begin() + std::ptrdiff_t(at));
                QTest::addRow("boxes %zu and the next as one with a 64-bit size", box) << wide;
            }
        }
        QTest::newRow("one box more") << Joined({original, BoxRun(FourCC("wide"), 8, 1)});
        QTest::newRow("one box fewer") << Bytes(original.begin(), original.end() - 8);
        QTest::newRow("a cut box more") << Joined({original, Bytes{0, 0, 0, 8, 'w', 'i'}});
    }

    void aChangedBoxInARunIsFound()
    {
        QFETCH(Bytes, file);
        MemorySource original(Joined({BoxRun(FourCC("ftyp"), 16, 1), BoxRun(FourCC("wide"), 8, 50'000)}));
        const TopLevelLayout layout = ScanTopLevel(original);
        MemorySource changed(file);
        QCOMPARE(IsLaidOutAs(changed, layout), QByteArray(QTest::currentDataTag()) == "unchanged");
    }

    // The boxes of a file after writes are found from the boxes before and
    // the ranges written: a box whose header no write touched is taken as
    // it was, one whose header a write touched by a single byte is read
    // again, and so is every box that follows one read, as with a full
    // scan. Writes only inside boxes read nearly nothing.
    void boxesAfterWritesAreFoundFromThoseBefore_data()
    {
        QTest::addColumn<Bytes>("before");
        QTest::addColumn<Bytes>("after");
        QTest::addColumn<uint64_t>("keptSize");
        QTest::addColumn<WrittenRanges>("written");
        // 24-byte boxes, each header 8 bytes, then 32-byte ones with 64-bit sizes.
        const Bytes file = Joined({BoxRun(FourCC("ftyp"), 16, 1), BoxRun(FourCC("wide"), 24, 1'000),
                                   BoxRun(FourCC("wide"), 32, 500, true)});
        const uint64_t narrow = 16;          // the first 24-byte box
        const uint64_t wide = 16 + 24'000;   // the first 64-bit one
        const auto written = [&](uint64_t at, const Bytes &bytes, Bytes into = {}) {
            if (into.empty())
                into = file;
            std::copy(bytes.begin(), bytes.end(), into.begin() + std::ptrdiff_t(at));
            return into;
        };
        const auto add = [&](const char *name, const Bytes &after, WrittenRanges ranges, uint64_t kept = 0) {
            QTest::newRow(name) << file << after << (kept ? kept : uint64_t(file.size())) << ranges;
        };
        const uint64_t box500 = narrow + 500 * 24;
        add("a type changed in the middle of a run", written(box500 + 4, Raw({FourCC("free")})), {{box500 + 4, box500 + 8}});
        add("the last byte of a header", written(box500 + 7, Bytes{'x'}), {{box500 + 7, box500 + 8}});
        add("a box made to take the next in", written(box500, Raw({48})), {{box500, box500 + 4}});
        add("inside boxes only", written(box500 + 32, Bytes(16, 7), written(box500 + 8, Bytes(16, 7))),
            {{box500 + 32, box500 + 48}, {box500 + 8, box500 + 24}});
        add("up to the byte before a header", written(box500 + 20, Bytes(4, 9)), {{box500 + 20, box500 + 24}});
        const uint64_t box700 = wide + 200 * 32;
        add("inside a 64-bit size", written(box700 + 12, Raw({64})), {{box700 + 12, box700 + 16}});
        add("after a 64-bit header", written(box700 + 16, Bytes(16, 3)), {{box700 + 16, box700 + 32}});
        // A save cut the file inside the first run and appended boxes.
        const Bytes appended = Joined({BoxRun(FourCC("free"), 8, 3), BoxRun(FourCC("moov"), 40, 1)});
        Bytes cut(file.begin(), file.begin() + std::ptrdiff_t(box500));
        add("cut inside a run, then appended", Joined({cut, appended}), {{box500, box500 + appended.size()}}, box500);
        add("appended after the last box", Joined({file, appended}), {{file.size(), file.size() + appended.size()}});
        add("a header rewritten as it was", file, {{box500, box500 + 8}});
    }

    void boxesAfterWritesAreFoundFromThoseBefore()
    {
        QFETCH(Bytes, before);
        QFETCH(Bytes, after);
        QFETCH(uint64_t, keptSize);
        QFETCH(WrittenRanges, written);
        MemorySource original(before);
        const TopLevelLayout layout = ScanTopLevel(original);
        MemorySource now(after);
        MemorySource whole(after);
        QVERIFY(ScanTopLevelAfterWrites(now, layout, keptSize, written) == ScanTopLevel(whole));
        if (QByteArray(QTest::currentDataTag()).startsWith("inside boxes") || QByteArray(QTest::currentDataTag()) == "after a 64-bit header")
            QVERIFY2(now.BytesRead() <= 16, qPrintable(QString::number(now.BytesRead())));
    }

    // After a save, the boxes in memory are those of the saved file, whether
    // runs of small boxes lie between the media and the header or after it,
    // free space among them or not: a second save finds the file as the
    // first left it.
    void boxesAfterASaveAreThoseOfTheSavedFile_data()
    {
        QTest::addColumn<Bytes>("before"); // between the media and the header
        QTest::addColumn<Bytes>("after");  // after the header
        QTest::newRow("8-byte boxes after") << Bytes{} << BoxRun(FourCC("wide"), 8, 100'000);
        QTest::newRow("64-bit sizes after") << Bytes{} << BoxRun(FourCC("wide"), 16, 30'000, true);
        QTest::newRow("boxes with insides after") << Bytes{} << Joined({BoxRun(FourCC("wide"), 8, 3), BoxRun(FourCC("wide"), 24, 20'000)});
        QTest::newRow("free space after") << Bytes{} << Joined({BoxRun(FourCC("free"), 16, 3'000), BoxRun(FourCC("wide"), 8, 40'000)});
        QTest::newRow("before and after")
            << Joined({BoxRun(FourCC("wide"), 8, 40'001), BoxRun(FourCC("free"), 8, 500)})
            << Joined({BoxRun(FourCC("skip"), 8, 70'000), BoxRun(FourCC("wide"), 16, 9'000, true)});
    }

    void boxesAfterASaveAreThoseOfTheSavedFile()
    {
        QFETCH(Bytes, before);
        QFETCH(Bytes, after);
        const Bytes movie = VersionOneMovie();
        const size_t header = 16 + 1008; // the file type and media boxes
        Bytes file = Joined({Bytes(movie.begin(), movie.begin() + header), before,
                             Bytes(movie.begin() + header, movie.end()), after});
        MemorySource source(file);
        MovieDocument document = ReadMovieDocument(source);
        for (const int layer : {9, 5}) {
            MemorySource current(file);
            MovieEditor(document, current).Apply(SetLayerEdit{1, layer});
            SavePlan plan = PlanSave(document, current);
            CheckFileUnchanged(document, plan, current);
            file = SavedInMemory(file, plan);
            MemorySource saved(file);
            QVERIFY(FileHoldsSave(plan, saved));
            ApplySavedPlan(document, plan, saved);
            MemorySource again(file);
            QVERIFY(document.Layout() == ScanTopLevel(again));
        }
        MemorySource saved(file);
        QCOMPARE(ReadMovieDocument(saved).Tracks()[0].layer, int16_t(5));
    }

    // After a save, what the record of the file knows is not read again: the
    // header the save retired was compared with the file just before, and
    // free space the save did not write holds what it held. Only the block
    // where the save shortened a free box is read.
    void aSaveRenewsItsRecordWithoutReadingWhatItKnows()
    {
        Bytes file = VersionOneMovie();
        Bytes free = Serialized(Box::Leaf(FourCC("free"), Bytes(4 << 20, 0)));
        for (size_t at = 8; at < free.size(); at += 4096)
            free[at] = uint8_t(at >> 12);
        file.insert(file.end(), free.begin(), free.end());
        MemorySource source(file);
        MovieDocument document = ReadMovieDocument(source);
        const uint64_t header = document.LiveMoov().size;
        for (const int layer : {9, 5}) {
            MemorySource current(file);
            MovieEditor(document, current).Apply(SetLayerEdit{1, layer});
            SavePlan plan = PlanSave(document, current);
            CheckFileUnchanged(document, plan, current);
            file = SavedInMemory(file, plan);
            MemorySource saved(file);
            QVERIFY(FileHoldsSave(plan, saved));
            const uint64_t checked = saved.BytesRead();
            ApplySavedPlan(document, plan, saved);
            QVERIFY2(saved.BytesRead() - checked <= 64 << 10, qPrintable(QString::number(saved.BytesRead() - checked)));
            // The check after the writes read each byte written once.
            QVERIFY2(checked <= header + 4096, qPrintable(QString::number(checked)));
        }
        // The second save went into the same free space: the record held.
        MemorySource saved(file);
        const MovieDocument reread = ReadMovieDocument(saved);
        QCOMPARE(reread.Tracks()[0].layer, int16_t(5));
        QVERIFY(reread.LiveMoov().offset < VersionOneMovie().size() + free.size());
    }

    // A second whole header after the live one. One that a save of ours
    // wrote and was cut short before making live is retired with the live
    // one, before it. Another program's stays as it is: the new header must
    // come before it, into free space, or the save is refused and changes
    // nothing.
    void aSecondHeaderIsRetiredOnlyWhenASaveOfOursLeftIt_data()
    {
        QTest::addColumn<bool>("ours");
        QTest::addColumn<bool>("room");
        QTest::newRow("a save's, cut short") << true << false;
        QTest::newRow("another program's") << false << false;
        QTest::newRow("another program's, room before it") << false << true;
    }

    void aSecondHeaderIsRetiredOnlyWhenASaveOfOursLeftIt()
    {
        QFETCH(bool, ours);
        QFETCH(bool, room);
        Bytes file = VersionOneMovie();
        const Bytes again = ours ? Serialized(ReadMovieDocument(*std::make_unique<MemorySource>(file)).Moov())
                                 : Serialized(Box::Container(FourCC("moov"), {Box::Leaf(FourCC("udta"), Bytes(40, 7))}));
        if (room) {
            const Bytes free = Serialized(Box::Leaf(FourCC("free"), Bytes(again.size() + 2000, 0)));
            file.insert(file.end(), free.begin(), free.end());
        }
        const uint64_t second = file.size();
        file.insert(file.end(), again.begin(), again.end());
        MemorySource source(file);
        MovieDocument document = ReadMovieDocument(source);
        const uint64_t live = document.LiveMoov().offset;
        MovieEditor(document, source).Apply(SetLayerEdit{1, 9});
        if (!ours && !room) {
            try {
                PlanSave(document, source);
                QFAIL("a header appended after the second one would not be read");
            } catch (const MovieError &error) {
                QVERIFY2(QString(error.what()).contains("second movie header"), error.what());
            }
            return;
        }
        // The commit retires the live header last.
        const SavePlan plan = PlanSave(document, source);
        const auto &retire = plan.phases.back();
        QCOMPARE(int(retire.size()), ours ? 2 : 1);
        QCOMPARE(retire.back().offset, live + 4);
        QCOMPARE(retire.back().original, (Bytes{'m', 'o', 'o', 'v'}));
        if (ours)
            QCOMPARE(retire.front().offset, second + 4);
        const Bytes saved = SavedInMemory(file, plan);
        QCOMPARE(std::equal(again.begin(), again.end(), saved.begin() + std::ptrdiff_t(second)), !ours);
        MemorySource savedSource(saved);
        const MovieDocument reread = ReadMovieDocument(savedSource);
        QCOMPARE(reread.Tracks()[0].layer, int16_t(9));
    }
};

QTEST_GUILESS_MAIN(TestBoxReader)
#include "tst_BoxReader.moc"
