#include "platform/movie/MovieDocument.h"

#include "platform/movie/FourCC.h"
#include "platform/movie/MovieError.h"
#include "platform/movie/TextMedia.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A header bigger than this is no header a real movie has.
constexpr uint64_t kMaximumMoovSize = 512ull << 20;
// A text track's samples are read whole; these bound what a damaged table
// could make us read.
constexpr size_t kMaximumTextSamples = 100'000;
constexpr uint64_t kMaximumTextBytes = 64ull << 20;

uint32_t TrackHandler(const Box &trak)
{
    const Box *hdlr = trak.Find({FourCC("mdia"), FourCC("hdlr")});
    return hdlr ? ReadHandlerType(*hdlr) : 0;
}

const Box &RequiredChild(const Box &parent, std::initializer_list<uint32_t> path, const char *what)
{
    const Box *box = parent.Find(path);
    if (!box)
        throw MovieError(std::string("a track has no ") + what);
    return *box;
}

// The track header's duration; when a writer left it 0, the length of the
// track's edits, or else of its media.
double TrackDurationSeconds(const Box &trak, const TrackHeader &header, const MovieHeader &movie)
{
    if (header.duration > 0)
        return double(header.duration) / movie.timescale;
    if (const Box *elst = trak.Find({FourCC("edts"), FourCC("elst")})) {
        uint64_t total = 0;
        for (const EditListEntry &edit : ReadEditList(*elst))
            total += edit.segmentDuration;
        if (total > 0)
            return double(total) / movie.timescale;
    }
    if (const Box *mdhd = trak.Find({FourCC("mdia"), FourCC("mdhd")})) {
        const MediaHeader media = ReadMediaHeader(*mdhd);
        if (media.timescale > 0)
            return double(media.duration) / media.timescale;
    }
    return 0;
}

bool IsQuickTimeTextTrak(const Box &trak)
{
    const Box *stsd = trak.Find({FourCC("mdia"), FourCC("minf"), FourCC("stbl"), FourCC("stsd")});
    if (!stsd || stsd->payload.size() < 16)
        return false;
    ByteReader reader(stsd->payload);
    reader.Skip(12);
    return reader.U32() == FourCC("text");
}

std::string ToStd(const QString &text)
{
    return text.toStdString();
}

TextDescription DescriptionFrom(const TextTrackProperties &p, TextDescription d)
{
    d.displayFlags &= ~(DisplayFlags::DropShadow | DisplayFlags::KeyedText | DisplayFlags::AntiAlias);
    if (p.dropShadow)
        d.displayFlags |= DisplayFlags::DropShadow;
    if (p.keyed)
        d.displayFlags |= DisplayFlags::KeyedText;
    if (p.antiAlias)
        d.displayFlags |= DisplayFlags::AntiAlias;
    d.justification = p.justification;
    d.background = p.background;
    d.boxTop = 0;
    d.boxLeft = 0;
    d.boxBottom = int16_t(std::clamp(std::lround(p.height), 0l, 32767l));
    d.boxRight = int16_t(std::clamp(std::lround(p.width), 0l, 32767l));
    d.fontSize = p.textSize;
    d.foreground = p.foreground;
    d.fontName = ToStd(p.fontName);
    return d;
}

Box NewGraphicsModeInfo(uint16_t mode, const Rgb16 &opColor)
{
    Bytes payload;
    ByteWriter writer(payload);
    writer.U32(0);
    writer.U16(mode);
    writer.U16(opColor.red);
    writer.U16(opColor.green);
    writer.U16(opColor.blue);
    writer.U16(0); // balance
    writer.U16(0);
    return Box::Leaf(FourCC("gmin"), std::move(payload));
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

Box NewDataInformation()
{
    Bytes dref;
    ByteWriter writer(dref);
    writer.U32(0);
    writer.U32(1);
    writer.U32(12);
    writer.U32(FourCC("alis"));
    writer.U32(1); // self-contained: the media is in this file
    return Box::Container(FourCC("dinf"), {Box::Leaf(FourCC("dref"), dref)});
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

MovieDocument MovieDocument::Read(MovieSource &source)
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
    for (const Box *trak : const_cast<MovieDocument &>(document).Traks()) {
        ReadTrackHeader(RequiredChild(*trak, {FourCC("tkhd")}, "track header"));
        RequiredChild(*trak, {FourCC("mdia"), FourCC("hdlr")}, "media handler");
    }
    document.Tracks(); // every field the listing needs must read now, not later
    return document;
}

double MovieDocument::DurationSeconds() const
{
    const MovieHeader header = ReadMovieHeader(*moov_.Child(FourCC("mvhd")));
    return double(header.duration) / header.timescale;
}

std::vector<Box *> MovieDocument::Traks()
{
    std::vector<Box *> traks;
    for (Box &child : moov_.children)
        if (child.type == FourCC("trak"))
            traks.push_back(&child);
    return traks;
}

Box &MovieDocument::Trak(int number)
{
    const auto traks = Traks();
    if (number < 1 || size_t(number) > traks.size())
        throw MovieError("the movie has no track " + std::to_string(number));
    return *traks[size_t(number - 1)];
}

const Box &MovieDocument::Trak(int number) const
{
    return const_cast<MovieDocument *>(this)->Trak(number);
}

std::vector<TrackSummary> MovieDocument::Tracks() const
{
    const MovieHeader movie = ReadMovieHeader(*moov_.Child(FourCC("mvhd")));
    std::vector<TrackSummary> tracks;
    for (const Box *trak : const_cast<MovieDocument *>(this)->Traks()) {
        const TrackHeader header = ReadTrackHeader(*trak->Child(FourCC("tkhd")));
        TrackSummary track;
        track.trackId = header.trackId;
        track.handlerType = TrackHandler(*trak);
        track.enabled = header.flags & TrackFlags::Enabled;
        track.durationSeconds = TrackDurationSeconds(*trak, header, movie);
        track.layer = header.layer;
        track.width = header.width;
        track.height = header.height;
        track.matrix = header.matrix;
        track.isQuickTimeText = IsQuickTimeTextTrak(*trak);
        tracks.push_back(track);
    }
    return tracks;
}

void MovieDocument::PictureSize(int &width, int &height) const
{
    const MovieHeader movie = ReadMovieHeader(*moov_.Child(FourCC("mvhd")));
    double left = std::numeric_limits<double>::max();
    double top = left;
    double right = std::numeric_limits<double>::lowest();
    double bottom = right;
    for (const Box *trak : const_cast<MovieDocument *>(this)->Traks()) {
        const TrackHeader header = ReadTrackHeader(*trak->Child(FourCC("tkhd")));
        if (!(header.flags & TrackFlags::Enabled) || header.width <= 0 || header.height <= 0)
            continue;
        const double corners[4][2] = {{0, 0}, {header.width, 0}, {0, header.height}, {header.width, header.height}};
        for (const auto &corner : corners) {
            double x = 0;
            double y = 0;
            double screenX = 0;
            double screenY = 0;
            header.matrix.Map(corner[0], corner[1], x, y);
            movie.matrix.Map(x, y, screenX, screenY);
            left = std::min(left, screenX);
            right = std::max(right, screenX);
            top = std::min(top, screenY);
            bottom = std::max(bottom, screenY);
        }
    }
    if (right < left) {
        width = height = 0;
        return;
    }
    width = int(std::clamp(std::lround(right - left), 0l, long(std::numeric_limits<int>::max())));
    height = int(std::clamp(std::lround(bottom - top), 0l, long(std::numeric_limits<int>::max())));
}

std::string MovieDocument::InPlaceRefusal() const
{
    if (layout_.Has(FourCC("moof")) || moov_.Child(FourCC("mvex")))
        return "it is a fragmented movie, which cannot be changed in place";
    if (layout_.truncated)
        return "the file is incomplete: it ends in the middle of a box";
    const TopLevelBox &last = layout_.boxes.back();
    if (last.sizeToEnd && last.size > UINT32_MAX)
        return "its last box has no stored size and is too large to be given one";
    return {};
}

void MovieDocument::AddTextTrack(const std::string &utf8Text, const TextTrackProperties &p)
{
    if (utf8Text.size() > 0xffff)
        throw MovieError("the text is longer than a text track can hold");
    Box &mvhd = *moov_.Child(FourCC("mvhd"));
    const MovieHeader movie = ReadMovieHeader(mvhd);
    uint32_t trackId = std::max<uint32_t>(movie.nextTrackId, 1);
    for (const TrackSummary &track : Tracks())
        trackId = std::max(trackId, track.trackId + 1);
    if (trackId == UINT32_MAX)
        throw MovieError("the movie has no free track ID left");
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
    header.flags = TrackFlags::InMovie | (p.enabled ? TrackFlags::Enabled : 0);
    header.trackId = trackId;
    header.duration = duration;
    header.layer = p.layer;
    header.matrix = p.matrix;
    header.width = p.width;
    header.height = p.height;

    Box stbl = Box::Container(FourCC("stbl"), {
        NewTextDescriptionBox(DescriptionFrom(p, {})),
        NewTimeToSample(1, mediaDuration),
        NewSampleToChunk({{1, 1, 1}}),
        NewSampleSizes({0}),
        NewChunkOffsets({0}),
    });
    Box minf = Box::Container(FourCC("minf"), {
        Box::Container(FourCC("gmhd"), {NewGraphicsModeInfo(p.graphicsMode, p.opColor), NewTextMediaInfo()}),
        NewHandler(FourCC("dhlr"), FourCC("alis"), "Alias Data Handler"),
        NewDataInformation(),
        std::move(stbl),
    });
    Box mdia = Box::Container(FourCC("mdia"), {
        NewMediaHeader(mediaTimescale, mediaDuration),
        NewHandler(FourCC("mhlr"), FourCC("text"), "Text Media Handler"),
        std::move(minf),
    });
    Box trak = Box::Container(FourCC("trak"), {NewTrackHeader(header), std::move(mdia)});

    // The new track goes after the last track, before udta and the like.
    auto position = moov_.children.end();
    for (auto it = moov_.children.begin(); it != moov_.children.end(); ++it)
        if (it->type == FourCC("trak"))
            position = it + 1;
    WriteNextTrackId(mvhd, trackId + 1);
    moov_.children.insert(position, std::move(trak)); // mvhd may move now

    TextSample sample;
    sample.text = utf8Text;
    sample.shadowOffsetX = p.shadowOffsetX;
    sample.shadowOffsetY = p.shadowOffsetY;
    sample.shadowOpacity = p.shadowOpacity;
    sample.highlight = p.highlight;
    pendingSamples_[trackId] = {{WriteTextSample(sample), 1}};
}

void MovieDocument::DeleteTrack(int number)
{
    const Box &doomed = Trak(number);
    const uint32_t trackId = ReadTrackHeader(*doomed.Child(FourCC("tkhd"))).trackId;
    moov_.children.erase(moov_.children.begin() + (&doomed - moov_.children.data()));
    pendingSamples_.erase(trackId);
    for (Box *trak : Traks()) {
        Box *tref = trak->Child(FourCC("tref"));
        if (!tref)
            continue;
        std::vector<Box> kept;
        for (const Box &reference : tref->children) {
            std::vector<uint32_t> ids = ReadTrackIds(reference);
            std::erase(ids, trackId);
            if (!ids.empty())
                kept.push_back(NewTrackIds(reference.type, ids));
        }
        tref->children = std::move(kept);
        if (tref->children.empty())
            trak->children.erase(trak->children.begin() + (tref - trak->children.data()));
    }
    if (Box *iods = moov_.Child(FourCC("iods")))
        *iods = WithoutTrackInObjectDescriptor(*iods, trackId);
}

void MovieDocument::SetLayer(int number, int16_t layer)
{
    Box &tkhd = *Trak(number).Child(FourCC("tkhd"));
    TrackHeader header = ReadTrackHeader(tkhd);
    header.layer = layer;
    WriteTrackHeader(tkhd, header);
}

const Box &MovieDocument::QuickTimeTextTrak(int number) const
{
    const Box &trak = Trak(number);
    if (TrackHandler(trak) != FourCC("text") || !IsQuickTimeTextTrak(trak))
        throw MovieError("track " + std::to_string(number) + " is not a QuickTime text track");
    return trak;
}

std::vector<MovieDocument::SampleLocation> MovieDocument::SampleLocations(const Box &trak) const
{
    const Box &stbl = RequiredChild(trak, {FourCC("mdia"), FourCC("minf"), FourCC("stbl")}, "sample table");
    const Box *offsetsBox = stbl.Child(FourCC("stco"));
    if (!offsetsBox)
        offsetsBox = stbl.Child(FourCC("co64"));
    if (!offsetsBox)
        throw MovieError("a text track has no chunk offsets");
    const std::vector<uint64_t> chunks = ReadChunkOffsets(*offsetsBox);
    const std::vector<SampleToChunk> runs = ReadSampleToChunk(RequiredChild(stbl, {FourCC("stsc")}, "sample-to-chunk table"));
    const std::vector<uint32_t> sizes = ReadSampleSizes(RequiredChild(stbl, {FourCC("stsz")}, "sample size table"));
    if (sizes.size() > kMaximumTextSamples)
        throw MovieError("a text track has an absurd number of samples");

    std::vector<SampleLocation> locations;
    size_t sample = 0;
    uint64_t totalBytes = 0;
    for (size_t run = 0; run < runs.size() && sample < sizes.size(); ++run) {
        const uint64_t first = runs[run].firstChunk;
        const uint64_t end = run + 1 < runs.size() ? runs[run + 1].firstChunk : chunks.size() + 1;
        if (first < 1 || end < first || end > chunks.size() + 1)
            throw MovieError("a text track's sample-to-chunk table is damaged");
        for (uint64_t chunk = first; chunk < end && sample < sizes.size(); ++chunk) {
            uint64_t offset = chunks[size_t(chunk - 1)];
            for (uint32_t i = 0; i < runs[run].samplesPerChunk && sample < sizes.size(); ++i, ++sample) {
                totalBytes += sizes[sample];
                if (totalBytes > kMaximumTextBytes || offset > fileSize_ || sizes[sample] > fileSize_ - offset)
                    throw MovieError("a text track's samples lie outside the file");
                locations.push_back({offset, sizes[sample], runs[run].descriptionIndex});
                offset += sizes[sample];
            }
        }
    }
    if (sample != sizes.size())
        throw MovieError("a text track's sample tables do not agree");
    return locations;
}

std::vector<MovieDocument::PendingSample> MovieDocument::CurrentSamples(const Box &trak, MovieSource &source) const
{
    const uint32_t trackId = ReadTrackHeader(*trak.Child(FourCC("tkhd"))).trackId;
    if (auto pending = pendingSamples_.find(trackId); pending != pendingSamples_.end())
        return pending->second;
    std::vector<PendingSample> samples;
    for (const SampleLocation &location : SampleLocations(trak)) {
        PendingSample sample;
        sample.bytes.resize(location.size);
        source.ReadAt(location.offset, sample.bytes);
        sample.descriptionIndex = location.descriptionIndex;
        samples.push_back(std::move(sample));
    }
    return samples;
}

TextTrackProperties MovieDocument::TextProperties(int number, MovieSource &source) const
{
    const Box &trak = QuickTimeTextTrak(number);
    const TrackHeader header = ReadTrackHeader(*trak.Child(FourCC("tkhd")));
    TextTrackProperties p;
    p.enabled = header.flags & TrackFlags::Enabled;
    p.layer = header.layer;
    p.matrix = header.matrix;
    p.width = header.width;
    p.height = header.height;
    if (const Box *gmin = trak.Find({FourCC("mdia"), FourCC("minf"), FourCC("gmhd"), FourCC("gmin")})) {
        ByteReader reader(gmin->payload);
        reader.Skip(4);
        p.graphicsMode = reader.U16();
        p.opColor.red = reader.U16();
        p.opColor.green = reader.U16();
        p.opColor.blue = reader.U16();
    }
    const TextDescription d = ReadTextDescription(
        RequiredChild(trak, {FourCC("mdia"), FourCC("minf"), FourCC("stbl"), FourCC("stsd")}, "sample description"));
    p.fontName = QString::fromUtf8(d.fontName.data(), qsizetype(d.fontName.size()));
    p.keyed = d.displayFlags & DisplayFlags::KeyedText;
    p.dropShadow = d.displayFlags & DisplayFlags::DropShadow;
    p.antiAlias = d.displayFlags & DisplayFlags::AntiAlias;
    p.justification = d.justification;
    p.background = d.background;
    p.foreground = d.foreground;
    p.textSize = d.fontSize;
    const auto samples = CurrentSamples(trak, source);
    if (!samples.empty()) {
        const TextSample sample = ReadTextSample(samples.front().bytes);
        p.text = QString::fromUtf8(sample.text.data(), qsizetype(sample.text.size()));
        p.shadowOffsetX = sample.shadowOffsetX;
        p.shadowOffsetY = sample.shadowOffsetY;
        p.shadowOpacity = sample.shadowOpacity;
        p.highlight = sample.highlight;
    }
    return p;
}

void MovieDocument::SetTextProperties(int number, const TextTrackProperties &p, MovieSource &source)
{
    const Box &constTrak = QuickTimeTextTrak(number);
    std::vector<PendingSample> samples = CurrentSamples(constTrak, source);
    Box &trak = Trak(number);

    Box &tkhd = *trak.Child(FourCC("tkhd"));
    TrackHeader header = ReadTrackHeader(tkhd);
    header.flags = p.enabled ? (header.flags | TrackFlags::Enabled) : (header.flags & ~TrackFlags::Enabled);
    header.layer = p.layer;
    header.matrix = p.matrix;
    header.width = p.width;
    header.height = p.height;
    WriteTrackHeader(tkhd, header);

    Box *minf = trak.Find({FourCC("mdia"), FourCC("minf")});
    Box *gmhd = minf->Child(FourCC("gmhd"));
    if (!gmhd) {
        minf->children.insert(minf->children.begin(), Box::Container(FourCC("gmhd"), {NewTextMediaInfo()}));
        gmhd = &minf->children.front();
    }
    if (Box *gmin = gmhd->Child(FourCC("gmin")))
        *gmin = NewGraphicsModeInfo(p.graphicsMode, p.opColor);
    else
        gmhd->children.insert(gmhd->children.begin(), NewGraphicsModeInfo(p.graphicsMode, p.opColor));

    // The first description is rewritten; any further ones are dropped, and
    // their samples use the first.
    Box &stbl = *minf->Child(FourCC("stbl"));
    Box &stsd = *stbl.Child(FourCC("stsd"));
    stsd = NewTextDescriptionBox(DescriptionFrom(p, ReadTextDescription(stsd)));

    for (size_t i = 0; i < samples.size(); ++i) {
        TextSample sample = ReadTextSample(samples[i].bytes);
        if (i == 0 && !p.text.isNull())
            sample.text = ToStd(p.text);
        if (sample.text.size() > 0xffff)
            throw MovieError("the text is longer than a text track can hold");
        sample.shadowOffsetX = p.shadowOffsetX;
        sample.shadowOffsetY = p.shadowOffsetY;
        sample.shadowOpacity = p.shadowOpacity;
        sample.highlight = p.highlight;
        samples[i] = {WriteTextSample(sample), 1};
    }
    pendingSamples_[header.trackId] = std::move(samples);
}

SavePlan MovieDocument::PlanSave() const
{
    if (const std::string refusal = InPlaceRefusal(); !refusal.empty())
        throw MovieError(refusal);
    SavePlan plan;
    plan.originalSize = fileSize_;
    const TopLevelBox &last = layout_.boxes.back();
    if (last.sizeToEnd) {
        plan.fixOpenEndedBox = true;
        plan.openEndedBoxOffset = last.offset;
        plan.openEndedBoxSize = uint32_t(last.size);
    }

    Box moov = moov_;
    Bytes mdatPayload;
    std::map<uint32_t, std::vector<uint64_t>> sampleOffsets;
    uint64_t mdatSize = 0;
    for (const auto &[trackId, samples] : pendingSamples_)
        for (const PendingSample &sample : samples)
            mdatSize += sample.bytes.size();
    const uint64_t mdatHeader = mdatSize + 8 > UINT32_MAX ? 16 : 8;
    uint64_t offset = fileSize_ + mdatHeader;
    for (const auto &[trackId, samples] : pendingSamples_) {
        for (const PendingSample &sample : samples) {
            sampleOffsets[trackId].push_back(offset);
            mdatPayload.insert(mdatPayload.end(), sample.bytes.begin(), sample.bytes.end());
            offset += sample.bytes.size();
        }
    }
    for (Box &trak : moov.children) {
        if (trak.type != FourCC("trak"))
            continue;
        const uint32_t trackId = ReadTrackHeader(*trak.Child(FourCC("tkhd"))).trackId;
        auto pending = pendingSamples_.find(trackId);
        if (pending == pendingSamples_.end())
            continue;
        // One sample per chunk, each pointing into the new mdat.
        Box &stbl = *trak.Find({FourCC("mdia"), FourCC("minf"), FourCC("stbl")});
        std::vector<SampleToChunk> runs;
        std::vector<uint32_t> sizes;
        for (size_t i = 0; i < pending->second.size(); ++i) {
            const uint32_t description = pending->second[i].descriptionIndex;
            if (runs.empty() || runs.back().descriptionIndex != description)
                runs.push_back({uint32_t(i + 1), 1, description});
            sizes.push_back(uint32_t(pending->second[i].bytes.size()));
        }
        std::erase_if(stbl.children, [](const Box &box) {
            return box.type == FourCC("stsc") || box.type == FourCC("stsz") || box.type == FourCC("stz2")
                || box.type == FourCC("stco") || box.type == FourCC("co64");
        });
        stbl.children.push_back(NewSampleToChunk(runs));
        stbl.children.push_back(NewSampleSizes(sizes));
        stbl.children.push_back(NewChunkOffsets(sampleOffsets[trackId]));
    }

    if (!mdatPayload.empty())
        AppendBox(plan.appended, Box::Leaf(FourCC("mdat"), std::move(mdatPayload)));
    AppendBox(plan.appended, moov);
    for (auto it = moovOffsets_.rbegin(); it != moovOffsets_.rend(); ++it)
        plan.retireOffsets.push_back(*it + 4);
    return plan;
}
