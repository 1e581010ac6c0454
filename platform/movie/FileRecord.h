#pragma once

#include "platform/movie/Box.h"
#include "platform/movie/FourCC.h"
#include "platform/movie/FreeSpaceRecord.h"
#include "platform/movie/MovieSource.h"
#include "platform/movie/SaveAppends.h"
#include "platform/movie/SavePlan.h"
#include "platform/movie/TopLevelLayout.h"

#include <cstdint>
#include <vector>

// What a movie file held when its header was read, renewed after each save
// from what the save wrote: where its top-level boxes lie, the bytes of its
// live header, what its free boxes held and what follows its last box. A
// save plans from it, and every check of the file asks it: before the
// save's first write, that the file still holds all it relies on; after
// its last write, that the file holds what it wrote.
class FileRecord
{
public:
    // Reads where the file's top-level boxes and its whole headers lie.
    void Scan(MovieSource &source);
    // Takes the rest once the live header is read: its bytes, as the file
    // holds them from its offset, and the boxes read from them.
    void Take(MovieSource &source, Payload header, const Box &moov);

    const TopLevelLayout &Layout() const { return layout_; }
    uint64_t FileSize() const { return fileSize_; }
    // The offsets of the file's whole moov boxes, the live one first.
    const std::vector<uint64_t> &MoovOffsets() const { return moovOffsets_; }
    const TopLevelBox &LiveMoov() const { return *layout_.First(FourCC("moov")); }
    const TailJudgement &Tail() const { return tail_; }
    // What the free boxes held: a save writes only into free space recorded here.
    const FreeSpaceRecord &FreeSpace() const { return freeSpace_; }

    // Whether `source` still has the size and the live header recorded.
    bool IsFileOf(MovieSource &source) const;
    // Throws ChangedByAnotherProgram unless `file` still holds what `plan`
    // was made from: the live header and the top-level boxes recorded, and
    // every byte the plan overwrites or cuts, as recorded. Made while the
    // save holds the file, just before its first write, so that no other
    // program's change is written over.
    void CheckUnchanged(const SavePlan &plan, MovieSource &file) const;
    // Renews the record from what `plan`, checked by FileHoldsSave, wrote
    // into `saved`, reading as little of it as it can. The live header's
    // bytes are then those the plan wrote from the document's boxes.
    void Renew(const SavePlan &plan, MovieSource &saved);
    // Makes the live header's bytes the record's own: called before the
    // document whose boxes a save wrote the header from changes them.
    void KeepHeader();

private:
    // Takes `layout`, read from `source`, with the file's size and headers.
    void TakeLayout(MovieSource &source, TopLevelLayout layout);

    TopLevelLayout layout_;
    uint64_t fileSize_ = 0;
    std::vector<uint64_t> moovOffsets_;
    // The live header's bytes, its box header included: pieces of memory
    // that `headerKeeper_` keeps, or after a save until KeepHeader, the
    // document's boxes.
    std::vector<std::span<const uint8_t>> header_;
    std::shared_ptr<const void> headerKeeper_;
    std::shared_ptr<const Payload> headerCopy_; // the same in one piece, when it is
    TailJudgement tail_;
    FreeSpaceRecord freeSpace_;
};

// Whether `file` holds what a save by `plan` wrote, and is as long: checked
// after the save's last write, where no lock kept other programs out. It
// reads every byte written once.
bool FileHoldsSave(const SavePlan &plan, MovieSource &file);
