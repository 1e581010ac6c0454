#include "platform/movie/SavePlanner.h"

#include "platform/movie/FourCC.h"
#include "platform/movie/MovieError.h"

#include <map>

namespace {

Bytes BigEndian(uint32_t value)
{
    return {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
}

// The header with every pending sample pointing into a new mdat that starts
// at `mdatOffset`, one sample per chunk; and that mdat's payload.
Box PlaceSamples(const MovieDocument &document, uint64_t mdatOffset, Bytes &mdatPayload)
{
    const auto &pending = document.PendingSamples();
    uint64_t mdatSize = 0;
    for (const auto &[trackId, samples] : pending)
        for (const PendingSample &sample : samples)
            mdatSize += sample.bytes.size();
    const uint64_t mdatHeader = mdatSize + 8 > UINT32_MAX ? 16 : 8;
    uint64_t offset = mdatOffset + mdatHeader;
    std::map<uint32_t, std::vector<uint64_t>> sampleOffsets;
    for (const auto &[trackId, samples] : pending) {
        for (const PendingSample &sample : samples) {
            sampleOffsets[trackId].push_back(offset);
            mdatPayload.insert(mdatPayload.end(), sample.bytes.begin(), sample.bytes.end());
            offset += sample.bytes.size();
        }
    }

    Box moov = document.Moov();
    for (Box &trak : moov.children) {
        if (trak.type != FourCC("trak"))
            continue;
        const uint32_t trackId = ReadTrackHeader(*trak.Child(FourCC("tkhd"))).trackId;
        auto samples = pending.find(trackId);
        if (samples == pending.end())
            continue;
        Box &stbl = *trak.Find({FourCC("mdia"), FourCC("minf"), FourCC("stbl")});
        std::vector<SampleToChunk> runs;
        std::vector<uint32_t> sizes;
        for (size_t i = 0; i < samples->second.size(); ++i) {
            const uint32_t description = samples->second[i].descriptionIndex;
            if (runs.empty() || runs.back().descriptionIndex != description)
                runs.push_back({uint32_t(i + 1), 1, description});
            sizes.push_back(uint32_t(samples->second[i].bytes.size()));
        }
        std::erase_if(stbl.children, [](const Box &box) {
            return box.type == FourCC("stsc") || box.type == FourCC("stsz") || box.type == FourCC("stz2")
                || box.type == FourCC("stco") || box.type == FourCC("co64");
        });
        stbl.children.push_back(NewSampleToChunk(runs));
        stbl.children.push_back(NewSampleSizes(sizes));
        stbl.children.push_back(NewChunkOffsets(sampleOffsets[trackId]));
    }
    return moov;
}

}

SavePlan PlanSave(const MovieDocument &document)
{
    if (const std::string refusal = document.InPlaceRefusal(); !refusal.empty())
        throw MovieError(refusal);
    SavePlan plan;
    const uint64_t fileSize = document.FileSize();
    plan.originalSize = fileSize;

    // A last box stored with size 0 gets its real size first, so that what
    // is appended is not taken as part of it.
    const TopLevelBox &last = document.Layout().boxes.back();
    if (last.sizeToEnd)
        plan.phases.push_back({{last.offset, BigEndian(uint32_t(last.size)), BigEndian(0)}});

    // The new mdat (when there are new samples) and moov, appended at the end.
    Bytes mdatPayload;
    const Box moov = PlaceSamples(document, fileSize, mdatPayload);
    Bytes appended;
    if (!mdatPayload.empty())
        AppendBox(appended, Box::Leaf(FourCC("mdat"), std::move(mdatPayload)));
    AppendBox(appended, moov);
    plan.phases.push_back({{fileSize, std::move(appended), {}}});

    // Every old moov becomes 'free', the live one last: its retyping is what
    // makes readers find the new header.
    std::vector<PlannedWrite> retire;
    const auto &offsets = document.MoovOffsets();
    for (auto it = offsets.rbegin(); it != offsets.rend(); ++it)
        retire.push_back({*it + 4, BigEndian(FourCC("free")), BigEndian(FourCC("moov"))});
    plan.phases.push_back(std::move(retire));
    plan.commitPhase = plan.phases.size() - 1;
    return plan;
}
