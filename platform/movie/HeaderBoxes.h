#pragma once

#include "platform/movie/Box.h"
#include "platform/movie/TrackMatrix.h"

#include <cstdint>
#include <vector>

// One reader (and where the engine changes it, one writer) per header box
// type. Each reads only inside its box's payload.

struct MovieHeader // mvhd
{
    uint8_t version = 0;
    uint32_t timescale = 0;
    uint64_t duration = 0;
    TrackMatrix matrix;
    uint32_t nextTrackId = 0;
};
MovieHeader ReadMovieHeader(const Box &mvhd);
void WriteNextTrackId(Box &mvhd, uint32_t nextTrackId);

namespace TrackFlags {
constexpr uint32_t Enabled = 0x1;
constexpr uint32_t InMovie = 0x2;
}

struct TrackHeader // tkhd
{
    uint8_t version = 0;
    uint32_t flags = 0;
    uint32_t trackId = 0;
    uint64_t duration = 0; // in the movie's time scale
    int16_t layer = 0;
    TrackMatrix matrix;
    double width = 0;
    double height = 0;
};
TrackHeader ReadTrackHeader(const Box &tkhd);
// Rewrites flags, layer, matrix and size in place, keeping the box's version.
void WriteTrackHeader(Box &tkhd, const TrackHeader &header);
Box NewTrackHeader(const TrackHeader &header);

struct MediaHeader // mdhd
{
    uint8_t version = 0;
    uint32_t timescale = 0;
    uint64_t duration = 0;
};
MediaHeader ReadMediaHeader(const Box &mdhd);
// `language` is a QuickTime language code or a packed ISO 639-2 code; 0 is
// English in QuickTime files.
namespace MediaLanguage {
constexpr uint16_t Undetermined = 0x55c4; // 'und', packed
}
Box NewMediaHeader(uint32_t timescale, uint64_t duration, uint16_t language = 0);

// hdlr: the component subtype, which names the media type in a track's mdia.
uint32_t ReadHandlerType(const Box &hdlr);
Box NewHandler(uint32_t componentType, uint32_t subtype, const char *name);
// The MPEG-4 family form: no component type, the name a C string.
Box NewIsoHandler(uint32_t handlerType, const char *name);

struct EditListEntry // elst
{
    uint64_t segmentDuration = 0;
    int64_t mediaTime = 0;
    double rate = 1;
};
std::vector<EditListEntry> ReadEditList(const Box &elst);
// edts holding an elst of the entries; version 1 when a field needs 64 bits.
Box NewEditList(const std::vector<EditListEntry> &entries);

// The sample tables are read by SampleTables.h.
// stco, or co64 when an offset needs more than 32 bits.
Box NewChunkOffsets(const std::vector<uint64_t> &offsets);

struct SampleToChunk // one stsc entry
{
    uint32_t firstChunk = 0;
    uint32_t samplesPerChunk = 0;
    uint32_t descriptionIndex = 0;
};
Box NewSampleToChunk(const std::vector<SampleToChunk> &entries);
// stsz: the size of every sample.
Box NewSampleSizes(const std::vector<uint32_t> &sizes);

// A child of tref: the IDs of the tracks that a track refers to.
std::vector<uint32_t> ReadTrackIds(const Box &reference);
Box NewTrackIds(uint32_t type, const std::vector<uint32_t> &ids);

// iods without the ES_ID_Inc descriptors naming `trackId`; unchanged when it
// holds none or is not an object descriptor this reader knows.
Box WithoutTrackInObjectDescriptor(const Box &iods, uint32_t trackId);

// Fixed-point numbers of the header boxes.
double FromFixed16(int32_t value);
int32_t ToFixed16(double value);
double FromFixed30(int32_t value);
int32_t ToFixed30(double value);
