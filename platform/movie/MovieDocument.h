#pragma once

#include "platform/movie/Box.h"
#include "platform/movie/ChunkMap.h"
#include "platform/movie/FourCC.h"
#include "platform/movie/FileRecord.h"
#include "platform/movie/HeaderBoxes.h"
#include "platform/movie/MovieSource.h"
#include "platform/movie/TextTrackProperties.h"
#include "platform/movie/TopLevelLayout.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// What the track list shows of one track.
struct TrackSummary
{
    uint32_t trackId = 0;
    // The media type, e.g. 'vide': the handler's, and 'text' for every text
    // track, QuickTime or 3GPP.
    uint32_t handlerType = 0;
    bool enabled = false;
    double durationSeconds = 0;
    int16_t layer = 0;
    double width = 0;
    double height = 0;
    TrackMatrix matrix;
    bool isText = false; // its properties can be read and set
};

// A sample that the next save writes into a new mdat.
struct PendingSample
{
    Bytes bytes;
    uint32_t descriptionIndex = 1;
};

// The header of a QuickTime or MPEG-4 family file as read from its moov box,
// with the edits made to it since. It is read by ReadMovieDocument, changed
// by a MovieEditor and saved through PlanSave; itself it only answers questions.
class MovieDocument
{
public:
    double DurationSeconds() const;
    // The movie's length in the movie header's time scale: the header's, or
    // where it says 0, as readers take it, that of the longest track.
    uint64_t Duration() const;
    // Read once when the header is read and again after each edit.
    const std::vector<TrackSummary> &Tracks() const { return tracks_; }
    // The bounds of the enabled visual tracks through their matrices.
    void PictureSize(int &width, int &height) const;
    // What the file held when the header was read, or as the last save
    // left it: what a save plans from and checks the file against.
    const FileRecord &File() const { return file_; }
    const TopLevelLayout &Layout() const { return file_.Layout(); }
    uint64_t FileSize() const { return file_.FileSize(); }
    const Box &Moov() const { return moov_; }
    // The live moov box.
    const TopLevelBox &LiveMoov() const { return file_.LiveMoov(); }
    // The samples the next save writes, by track number: tracks are told
    // apart by their place in the header, since two may share an ID.
    const std::map<int, std::vector<PendingSample>> &PendingSamples() const { return pendingSamples_; }

    // Whether the file is a QuickTime movie rather than one of the MPEG-4
    // family, by its file type box: a new text track is QuickTime text in the
    // one and 3GPP timed text in the other.
    bool IsQuickTimeFile() const { return quickTimeFile_; }

    // Why the file cannot be changed in place, or "" when it can.
    std::string InPlaceRefusal() const;
    // The bytes the media of the file as read spans; read on first use.
    const MediaExtent &Media() const;
    // Where the media of the file as read lies, box by box; made on first use.
    const ChunkMap &Chunks() const;
    // Whether media may have a byte in [begin, end): the map of where it lies
    // is made only for a range inside the media's extent.
    bool MediaMayOverlap(uint64_t begin, uint64_t end) const;
    // The size the file has once a save has cut what follows its last whole
    // box: a tail left by a save that was cut short, or a few zero bytes.
    uint64_t KeptSize() const { return file_.Tail().keptSize; }

    // Track numbers count from 1 in file order; each throws MovieError for a
    // number that names no track.
    const Box &Trak(int number) const;
    // The properties of a text track; throws MovieError for any other track.
    TextTrackProperties TextProperties(int number, MovieSource &source) const;
    // A text track's samples as the next save writes them: the
    // pending ones, or else those in the file.
    std::vector<PendingSample> CurrentSamples(int number, MovieSource &source) const;
    // Throws MovieError unless track `number` is a text track.
    const Box &TextTrak(int number) const;

private:
    friend MovieDocument ReadMovieDocument(MovieSource &source);
    friend class MovieEditor;
    friend void ApplySavedPlan(MovieDocument &document, SavePlan &plan, MovieSource &saved);

    struct SampleLocation
    {
        uint64_t offset = 0;
        uint32_t size = 0;
        uint32_t descriptionIndex = 1;
    };
    std::vector<SampleLocation> SampleLocations(const Box &trak) const;
    // Reads the track list anew from the header.
    void RefreshTracks();
    // Before an edit: the record of the file keeps the bytes of a header a
    // save wrote from the boxes the edit changes.
    void BeforeEdit() { file_.KeepHeader(); }

    FileRecord file_;
    bool quickTimeFile_ = true;
    Box moov_;
    // What a fragmented movie's fragments add to its tracks, by track ID, in
    // each track's media time scale.
    std::map<uint32_t, uint64_t> fragmentDurations_;
    std::map<int, std::vector<PendingSample>> pendingSamples_; // by track number
    std::vector<TrackSummary> tracks_;
    std::vector<size_t> trakIndices_; // where each track's trak is among moov_'s children
    // What is known of where the media lies, until the header changes.
    struct MediaPlaces
    {
        std::optional<MediaExtent> extent;
        std::optional<ChunkMap> map;
        void reset()
        {
            extent.reset();
            map.reset();
        }
    };
    mutable MediaPlaces chunks_;
};

// The most a save of `document`'s header, as read from its file, appends.
inline AppendLimits MostASaveAppends(const MovieDocument &document)
{
    return MostASaveAppends(document.Moov(), document.LiveMoov().size);
}

// Throws ChangedByAnotherProgram unless `file` still holds what `plan` was
// made from (FileRecord::CheckUnchanged).
inline void CheckFileUnchanged(const MovieDocument &document, const SavePlan &plan, MovieSource &file)
{
    document.File().CheckUnchanged(plan, file);
}

// Makes the document the header that `plan` saved into `saved`, without
// reading the header again.
void ApplySavedPlan(MovieDocument &document, SavePlan &plan, MovieSource &saved);
