#pragma once

#include "platform/movie/Box.h"
#include "platform/movie/HeaderBoxes.h"
#include "platform/movie/MovieSource.h"
#include "platform/movie/TextTrackProperties.h"
#include "platform/movie/TopLevelLayout.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What the track list shows of one track.
struct TrackSummary
{
    uint32_t trackId = 0;
    uint32_t handlerType = 0; // the media type, e.g. 'vide'
    bool enabled = false;
    double durationSeconds = 0;
    int16_t layer = 0;
    double width = 0;
    double height = 0;
    TrackMatrix matrix;
    bool isQuickTimeText = false;
};

// The bytes a save appends and the changes it makes to existing bytes, in
// the order they must reach the disk.
struct SavePlan
{
    uint64_t originalSize = 0;
    // A last box stored with size 0 gets its real size written first.
    bool fixOpenEndedBox = false;
    uint64_t openEndedBoxOffset = 0;
    uint32_t openEndedBoxSize = 0;
    // The new mdat (when there are new samples) and moov, appended at the end.
    Bytes appended;
    // Where each old moov's type is to become 'free', the first one last.
    std::vector<uint64_t> retireOffsets;
};

// The header of a QuickTime or MPEG-4 family file, read from its moov box
// without touching its media, and the edits made to it before a save.
class MovieDocument
{
public:
    // Throws MovieError for anything that is not a readable movie header.
    static MovieDocument Read(MovieSource &source);

    double DurationSeconds() const;
    std::vector<TrackSummary> Tracks() const;
    // The bounds of the enabled visual tracks through their matrices.
    void PictureSize(int &width, int &height) const;
    const TopLevelLayout &Layout() const { return layout_; }
    const Box &Moov() const { return moov_; }

    // Why the file cannot be changed in place, or "" when it can.
    std::string InPlaceRefusal() const;

    // Track numbers count from 1 in file order. Each throws MovieError.
    void AddTextTrack(const std::string &utf8Text, const TextTrackProperties &properties);
    void DeleteTrack(int number);
    void SetLayer(int number, int16_t layer);
    TextTrackProperties TextProperties(int number, MovieSource &source) const;
    void SetTextProperties(int number, const TextTrackProperties &properties, MovieSource &source);

    // The plan for saving every edit so far into the file it was read from.
    SavePlan PlanSave() const;

private:
    struct PendingSample
    {
        Bytes bytes;
        uint32_t descriptionIndex = 1;
    };
    struct SampleLocation
    {
        uint64_t offset = 0;
        uint32_t size = 0;
        uint32_t descriptionIndex = 1;
    };

    Box &Trak(int number);
    const Box &Trak(int number) const;
    std::vector<Box *> Traks();
    const Box &QuickTimeTextTrak(int number) const;
    std::vector<SampleLocation> SampleLocations(const Box &trak) const;
    std::vector<PendingSample> CurrentSamples(const Box &trak, MovieSource &source) const;

    TopLevelLayout layout_;
    uint64_t fileSize_ = 0;
    Box moov_;
    std::vector<uint64_t> moovOffsets_;
    // Samples that the next save writes into a new mdat, by track ID.
    std::map<uint32_t, std::vector<PendingSample>> pendingSamples_;
};
