#include "platform/movie/SavePlanner.h"

#include "platform/movie/FourCC.h"
#include "platform/movie/MovieError.h"

#include <array>
#include <cstring>

namespace {

Bytes BigEndian(uint32_t value)
{
    return {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
}

Bytes BoxHeader(uint32_t size, uint32_t type)
{
    Bytes header = BigEndian(size);
    const Bytes typeBytes = BigEndian(type);
    header.insert(header.end(), typeBytes.begin(), typeBytes.end());
    return header;
}

bool IsFreeSpace(uint32_t type)
{
    return type == FourCC("free") || type == FourCC("skip");
}

// New sample tables for every track with pending samples, each sample in a
// chunk of its own in a new mdat at `mdatOffset`; and that mdat's payload.
// What this mdat and the new header come to at most, by which the next save
// tells them cut short from another program's bytes, is MostASaveAppends:
// a save that appends more must raise it (SaveAppends.cpp).
std::map<int, Box> PlaceSamples(const MovieDocument &document, uint64_t mdatOffset, Bytes &mdatPayload)
{
    const auto &pending = document.PendingSamples();
    uint64_t mdatSize = 0;
    for (const auto &[number, samples] : pending)
        for (const PendingSample &sample : samples)
            mdatSize += sample.bytes.size();
    const uint64_t mdatHeader = mdatSize + 8 > UINT32_MAX ? 16 : 8;
    uint64_t offset = mdatOffset + mdatHeader;
    std::map<int, Box> tables;
    for (const auto &[number, samples] : pending) {
        const Box &trak = document.Trak(number);
        std::vector<SampleToChunk> runs;
        std::vector<uint32_t> sizes;
        std::vector<uint64_t> offsets;
        for (size_t i = 0; i < samples.size(); ++i) {
            const PendingSample &sample = samples[i];
            if (runs.empty() || runs.back().descriptionIndex != sample.descriptionIndex)
                runs.push_back({uint32_t(i + 1), 1, sample.descriptionIndex});
            sizes.push_back(uint32_t(sample.bytes.size()));
            offsets.push_back(offset);
            mdatPayload.insert(mdatPayload.end(), sample.bytes.begin(), sample.bytes.end());
            offset += sample.bytes.size();
        }
        Box stbl = *trak.Find({FourCC("mdia"), FourCC("minf"), FourCC("stbl")});
        std::erase_if(stbl.children, [](const Box &box) {
            return box.type == FourCC("stsc") || box.type == FourCC("stsz") || box.type == FourCC("stz2")
                || box.type == FourCC("stco") || box.type == FourCC("co64");
        });
        stbl.children.push_back(NewSampleToChunk(runs));
        stbl.children.push_back(NewSampleSizes(sizes));
        stbl.children.push_back(NewChunkOffsets(offsets));
        tables.emplace(number, std::move(stbl));
    }
    return tables;
}

// The header with the new sample tables, written without copying the rest
// of it: the tables to write in place of the old ones.
BoxReplacements NewTables(const MovieDocument &document, const std::map<int, Box> &tables)
{
    BoxReplacements replacements;
    for (const auto &[number, table] : tables)
        replacements[document.Trak(number).Find({FourCC("mdia"), FourCC("minf"), FourCC("stbl")})] = &table;
    return replacements;
}

// Neighbouring free boxes that hold no media: space a new header can go
// into once they are one 'free' box.
struct FreeRun
{
    uint64_t offset = 0;
    uint64_t size = 0;
    bool oneBox = true; // one box with an 8-byte header: nothing to merge
    bool beforeMedia = false; // a media box follows it
};

std::vector<FreeRun> FreeRuns(const MovieDocument &document)
{
    std::vector<FreeRun> runs;
    bool open = false;
    // Nothing goes ahead of the first file type box: readers take the type
    // from the file's first box, and a header before it is one we refuse.
    const TopLevelBox *fileType = document.Layout().First(FourCC("ftyp"));
    for (const TopLevelRun &run : document.Layout().boxes.Runs()) {
        // Past the first of a run of boxes that are not free space, the rest
        // change nothing here.
        const size_t boxes = IsFreeSpace(run.first.type) ? run.count : 1;
        for (size_t i = 0; i < boxes; ++i) {
            const TopLevelBox box = run.At(i);
            const bool usable = IsFreeSpace(box.type) && !box.sizeToEnd && box.size <= UINT32_MAX
                                && (!fileType || box.offset > fileType->offset)
                                && box.offset + box.size <= document.KeptSize()
                                && document.File().FreeSpace().Recorded(box)
                                && !document.MediaMayOverlap(box.offset, box.offset + box.size);
            if (usable && open && runs.back().size + box.size <= UINT32_MAX) {
                runs.back().size += box.size;
                runs.back().oneBox = false;
            } else if (usable) {
                runs.push_back({box.offset, box.size, box.headerSize == 8});
            } else if (open) {
                runs.back().beforeMedia = box.type == FourCC("mdat");
            }
            open = usable;
        }
    }
    return runs;
}

// Whether `size` bytes fit into free space of `room` bytes with what is
// left over a 'free' box, or nothing.
bool Holds(uint64_t room, uint64_t size)
{
    return room == size || room >= size + 8;
}

uint64_t MdatBoxSize(size_t payload)
{
    return payload == 0 ? 0 : payload + (payload + 8 > UINT32_MAX ? 16 : 8);
}

class Planner
{
public:
    Planner(const MovieDocument &document, MovieSource &source) : document_(document), source_(source) {}

    SavePlan Plan();

private:
    // A write of bytes inside the file keeps what it overwrites, and may
    // touch no media.
    PlannedWrite Write(uint64_t offset, Bytes bytes, std::vector<std::span<const uint8_t>> pieces = {})
    {
        PlannedWrite write{offset, std::move(bytes), {}, std::move(pieces), header_};
        const uint64_t end = offset + write.Size();
        if (offset < plan_.keptSize) {
            if (document_.MediaMayOverlap(offset, end))
                throw MovieError("a track's media lies where the save must write");
            write.original.resize(size_t(std::min(end, plan_.keptSize) - offset));
            source_.ReadAt(offset, write.original);
        }
        return write;
    }

    const MovieDocument &document_;
    MovieSource &source_;
    SavePlan plan_;
    std::shared_ptr<BoxPieces> header_; // the new header
};

SavePlan Planner::Plan()
{
    if (const std::string refusal = document_.InPlaceRefusal(); !refusal.empty())
        throw MovieError(refusal);
    // A file of another size is no longer the one whose header we hold; the
    // rest of it is compared once the save holds the file.
    const TopLevelBox &live = document_.LiveMoov();
    if (source_.Size() != document_.FileSize())
        throw ChangedByAnotherProgram();

    const TopLevelLayout &layout = document_.Layout();
    // A save adds a few boxes; the file must stay one that is read.
    if (layout.boxes.size() + 8 > kMaximumTopLevelBoxes)
        throw MovieError("it holds too many boxes to take more");
    plan_.originalSize = document_.FileSize();
    plan_.keptSize = document_.KeptSize();
    plan_.cutBytes.resize(size_t(plan_.originalSize - plan_.keptSize));
    source_.ReadAt(plan_.keptSize, plan_.cutBytes);

    // Before anything is appended, what lies at the end must end where it
    // ends: a last box stored with size 0 gets its real size, and zero bytes
    // after the last box become a 'free' box, so that readers walk past them.
    std::vector<PlannedWrite> ends;
    const TopLevelBox last = layout.boxes.back();
    if (last.sizeToEnd)
        ends.push_back(Write(last.offset, BigEndian(uint32_t(last.size))));
    if (layout.tail == FileTail::Zeros && plan_.keptSize == plan_.originalSize)
        ends.push_back(Write(layout.tailOffset, BoxHeader(uint32_t(plan_.originalSize - layout.tailOffset), FourCC("free"))));
    if (!ends.empty())
        plan_.phases.push_back(std::move(ends));

    // The new header goes into the first free space that holds it, or else
    // at the end. The new samples go at the far end of free space that media
    // follows, beside the media, so that the free space before them stays
    // one run; or else at the end. Where bytes of another program end the
    // file, nothing may follow them: both go into one free space.
    // Readers take the first header of the file: where another complete one
    // follows the live one, the new one must come before it.
    const uint64_t nextHeader = document_.File().Tail().foreignHeader;
    const bool mayAppend = !document_.File().Tail().foreignBytes && nextHeader == UINT64_MAX;
    std::vector<FreeRun> runs = FreeRuns(document_);
    std::erase_if(runs, [&](const FreeRun &run) { return run.offset > nextHeader; });
    Bytes mdatPayload;
    BoxReplacements replacements;
    uint64_t size = 0;
    const auto placeSamplesAt = [&](uint64_t offset) {
        mdatPayload.clear();
        plan_.newSampleTables = PlaceSamples(document_, offset, mdatPayload);
        replacements = NewTables(document_, plan_.newSampleTables);
        // The new header is laid out to be written from where its parts
        // lie, never copied whole: what did not change, from the header as read.
        header_ = std::make_shared<BoxPieces>();
        size = header_->Append(document_.Moov(), &replacements);
    };
    placeSamplesAt(plan_.keptSize);
    const uint64_t mdatSize = MdatBoxSize(mdatPayload.size());
    const FreeRun *room = nullptr;        // the header's
    const FreeRun *samplesRoom = nullptr; // the samples', unless they are appended
    if (!mayAppend) {
        for (const FreeRun &run : runs) {
            if (run.size < mdatSize)
                continue;
            if (mdatSize > 0)
                placeSamplesAt(run.offset + run.size - mdatSize);
            if (Holds(run.size, size + mdatSize)) {
                room = &run;
                samplesRoom = mdatSize > 0 ? &run : nullptr;
                break;
            }
        }
        if (!room && nextHeader != UINT64_MAX)
            throw MovieError("a second movie header follows its movie header, and the change would have to be written "
                             "after it; the file was not changed");
        if (!room)
            throw MovieError("bytes of another program follow its last box, and the change would have to be written "
                             "after them; the file was not changed");
    } else {
        for (const FreeRun &run : runs) {
            if (mdatSize > 0 && run.beforeMedia && run.size >= mdatSize + 8) {
                samplesRoom = &run;
                placeSamplesAt(run.offset + run.size - mdatSize);
                break;
            }
        }
        for (const FreeRun &run : runs) {
            const uint64_t taken = &run == samplesRoom ? mdatSize : 0;
            if (Holds(run.size - taken, size)) {
                room = &run;
                break;
            }
        }
    }
    Bytes samples;
    Bytes appended;
    if (!mdatPayload.empty())
        AppendBox(samplesRoom ? samples : appended, Box::Leaf(FourCC("mdat"), std::move(mdatPayload)));
    const std::vector<std::span<const uint8_t>> header = header_->Pieces();
    plan_.headerPieces = header;
    plan_.headerKeeper = header_;
    // The header after its box header, for writes that type it themselves.
    const std::vector<std::span<const uint8_t>> body = WithoutFirstBytes(header, 8);

    // The live header becomes 'free', last: until then it is the first
    // header of the file; before it, those of saves cut short. Any other
    // box, another program's header included, stays as it is.
    std::vector<PlannedWrite> retire;
    const auto &unfinished = document_.File().Tail().unfinishedHeaders;
    for (auto it = unfinished.rbegin(); it != unfinished.rend(); ++it)
        retire.push_back(Write(*it + 4, BigEndian(FourCC("free"))));
    retire.push_back(Write(live.offset + 4, BigEndian(FourCC("free"))));

    // Neighbouring free boxes first become one, whose inside the writes
    // below then fill: before and after, readers walk past free space.
    std::vector<PlannedWrite> merges;
    for (const FreeRun *run : {room, samplesRoom == room ? nullptr : samplesRoom})
        if (run && !run->oneBox)
            merges.push_back(Write(run->offset, BoxHeader(uint32_t(run->size), FourCC("free"))));
    if (!merges.empty())
        plan_.phases.push_back(std::move(merges));
    // Bytes inside free boxes, which no reader reaches until the box headers
    // that follow them, written once they are on disk, end those boxes early.
    std::vector<PlannedWrite> inside;
    std::vector<PlannedWrite> reach;
    uint64_t samplesAt = 0;
    if (samplesRoom) {
        samplesAt = samplesRoom->offset + samplesRoom->size - samples.size();
        inside.push_back(Write(samplesAt, std::move(samples)));
        if (samplesRoom != room)
            reach.push_back(Write(samplesRoom->offset, BoxHeader(uint32_t(samplesAt - samplesRoom->offset), FourCC("free"))));
    }
    // Written straight after the samples when it is appended.
    plan_.headerSize = size;
    plan_.headerOffset = plan_.keptSize + appended.size();
    if (!room)
        inside.push_back(Write(plan_.keptSize, std::move(appended), header));
    else if (!appended.empty())
        inside.push_back(Write(plan_.keptSize, std::move(appended)));

    if (!room) {
        // Appended; retiring the old one makes it live.
        plan_.phases.push_back(std::move(inside));
        if (!reach.empty())
            plan_.phases.push_back(std::move(reach));
        plan_.phases.push_back(std::move(retire));
        plan_.commitPhase = plan_.phases.size() - 1;
        return std::move(plan_);
    }

    // Written into free space typed 'free', then retyped 'moov', then the
    // old one retired. Readers take the first 'moov' of the file, which is
    // whole at every moment: the old one, or the new one once it comes first.
    // Free space right after the live header takes the new one at its far
    // end, so that the rest of it and the retired header become one run.
    const bool farEnd = room != samplesRoom && room->offset == live.offset + live.size && room->size > size;
    const uint64_t at = farEnd ? room->offset + room->size - size : room->offset;
    const uint64_t spaceEnd = room == samplesRoom ? samplesAt : room->offset + room->size;
    const Bytes typedFree = BoxHeader(uint32_t(size), FourCC("free"));
    plan_.headerOffset = at;
    if (farEnd) {
        inside.push_back(Write(at, typedFree, body));
        reach.push_back(Write(room->offset, BoxHeader(uint32_t(at - room->offset), FourCC("free"))));
    } else if (at + size < room->offset + room->size) {
        if (spaceEnd > at + size)
            inside.push_back(Write(at + size, BoxHeader(uint32_t(spaceEnd - at - size), FourCC("free"))));
        inside.push_back(Write(at + 8, {}, body));
        reach.push_back(Write(at, typedFree));
    } else {
        inside.push_back(Write(at, typedFree, body));
    }
    plan_.phases.push_back(std::move(inside));
    if (!reach.empty())
        plan_.phases.push_back(std::move(reach));
    plan_.phases.push_back({Write(at + 4, BigEndian(FourCC("moov")))});
    const bool comesFirst = at < live.offset;
    if (comesFirst)
        plan_.commitPhase = plan_.phases.size() - 1;
    plan_.phases.push_back(std::move(retire));
    if (!comesFirst)
        plan_.commitPhase = plan_.phases.size() - 1;
    return std::move(plan_);
}

}

SavePlan PlanSave(const MovieDocument &document, MovieSource &source)
{
    return Planner(document, source).Plan();
}
