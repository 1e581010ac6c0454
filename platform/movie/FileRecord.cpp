#include "platform/movie/FileRecord.h"

#include "platform/movie/FourCC.h"
#include "platform/movie/HeaderDigest.h"
#include "platform/movie/HeaderMemory.h"
#include "platform/movie/MovieError.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace {

// Free space read with the header, beside twice the header's size: room
// writers leave after a header, and headers that saves retired. A save
// writes into no other free space.
constexpr uint64_t kFreeSpaceRead = 16 << 20;

// Reads and comparisons go in parts that stay in the processor's cache.
constexpr size_t kPart = 128 << 10;


// Compares bytes laid out in pieces, from their byte `from` on, with those found.
class WrittenBytes
{
public:
    explicit WrittenBytes(std::vector<std::span<const uint8_t>> pieces) : pieces_(std::move(pieces)) {}
    explicit WrittenBytes(const PlannedWrite &write)
    {
        pieces_.push_back(write.bytes);
        pieces_.insert(pieces_.end(), write.pieces.begin(), write.pieces.end());
    }

    // Whether `found` is what the write put from its byte `from` on; calls
    // come in order of `from`.
    bool Match(uint64_t from, std::span<const uint8_t> found)
    {
        while (piece_ < pieces_.size() && start_ + pieces_[piece_].size() <= from) {
            start_ += pieces_[piece_].size();
            ++piece_;
        }
        size_t done = 0;
        for (size_t piece = piece_, start = size_t(start_); done < found.size() && piece < pieces_.size(); ++piece) {
            const size_t at = size_t(from + done - start);
            const size_t count = std::min(found.size() - done, pieces_[piece].size() - at);
            if (std::memcmp(pieces_[piece].data() + at, found.data() + done, count) != 0)
                return false;
            done += count;
            start += pieces_[piece].size();
        }
        return done == found.size();
    }

private:
    std::vector<std::span<const uint8_t>> pieces_;
    size_t piece_ = 0;
    uint64_t start_ = 0; // the write's byte that begins pieces_[piece_]
};


// Whether `source` holds the bytes of `pieces` one after another from
// `offset`; read a part at a time into memory that stays in the
// processor's cache for the comparison.
bool SourceHolds(MovieSource &source, uint64_t offset, const std::vector<std::span<const uint8_t>> &pieces)
{
    const uint64_t size = PiecesSize(pieces);
    WrittenBytes expected(pieces);
    Bytes part;
    for (uint64_t done = 0; done < size;) {
        part.resize(size_t(std::min<uint64_t>(size - done, kPart)));
        source.ReadAt(offset + done, part);
        if (!expected.Match(done, part))
            return false;
        done += part.size();
    }
    return true;
}

// The file as a save by a plan left it, as far as the plan tells: the box
// headers of the file it was made for, which the save checked were still
// there, with the plan's writes over them. A read of any byte it does not
// know goes to the file.
class SavedFileView : public MovieSource
{
public:
    // `header`: the bytes of the header that was live, at `headerOffset`.
    SavedFileView(const SavePlan &plan, const TopLevelLayout &before, uint64_t headerOffset,
                  std::span<const uint8_t> header, MovieSource &file)
        : plan_(plan), before_(before), headerOffset_(headerOffset), header_(header), file_(file)
    {
        size_ = plan.keptSize;
        for (const auto &phase : plan.phases)
            for (const PlannedWrite &write : phase)
                size_ = std::max(size_, write.offset + write.Size());
    }

    uint64_t Size() const override { return size_; }

    void ReadAt(uint64_t offset, std::span<uint8_t> buffer) override
    {
        if (offset > size_ || size_ - offset < buffer.size())
            throw MovieError("the file ends in the middle of a box");
        if (!Put(offset, buffer)) {
            file_.ReadAt(offset, buffer);
            Put(offset, buffer);
        }
    }

    // Puts into `buffer` the bytes from `offset` that the plan knows; false
    // unless it knows every one.
    bool Put(uint64_t offset, std::span<uint8_t> buffer) const
    {
        const uint64_t end = offset + buffer.size();
        std::vector<std::pair<uint64_t, uint64_t>> known; // file ranges put, neighbours joined
        const auto know = [&](uint64_t from, uint64_t to) {
            if (!known.empty() && known.back().second == from)
                known.back().second = to;
            else
                known.emplace_back(from, to);
        };
        const auto put = [&](uint64_t at, std::span<const uint8_t> bytes) {
            const uint64_t from = std::max(at, offset);
            const uint64_t to = std::min(at + bytes.size(), end);
            if (from >= to)
                return;
            std::memcpy(buffer.data() + (from - offset), bytes.data() + (from - at), size_t(to - from));
            know(from, to);
        };
        // `pattern` over and over from `at` to `to`, in doubling copies.
        const auto putRepeated = [&](uint64_t at, uint64_t to, std::span<const uint8_t> pattern) {
            const uint64_t from = std::max(at, offset);
            to = std::min(to, end);
            if (from >= to)
                return;
            uint8_t *out = buffer.data() + (from - offset);
            const size_t count = size_t(to - from);
            size_t done = std::min(count, pattern.size());
            for (size_t i = 0; i < done; ++i)
                out[i] = pattern[size_t((from - at + i) % pattern.size())];
            for (; done < count; done += std::min(done, count - done))
                std::memcpy(out + done, out, std::min(done, count - done));
            know(from, to);
        };
        const auto &runs = before_.boxes.Runs();
        for (auto run = before_.boxes.RunFrom(offset); run != runs.end() && run->first.offset < end; ++run) {
            // The boxes of a run share their header.
            const TopLevelBox &box = run->first;
            const uint64_t size = box.headerSize == 16 ? 1 : box.sizeToEnd ? 0 : box.size;
            std::array<uint8_t, 16> header{};
            for (int i = 0; i < 4; ++i) {
                header[size_t(i)] = uint8_t(size >> (24 - 8 * i));
                header[size_t(4 + i)] = uint8_t(box.type >> (24 - 8 * i));
            }
            for (int i = 0; i < 8; ++i)
                header[size_t(8 + i)] = uint8_t(box.size >> (56 - 8 * i));
            const auto bytes = std::span(header).first(box.headerSize);
            // Those that begin before the end of the buffer and end in what
            // the save kept: neither cut nor cut short.
            const uint64_t first = offset > box.offset ? (offset - box.offset) / box.size : 0;
            const uint64_t last = std::min<uint64_t>({run->count, (end - box.offset + box.size - 1) / box.size,
                                                      plan_.keptSize < box.offset ? 0 : (plan_.keptSize - box.offset) / box.size});
            if (first < last && box.headerSize == box.size)
                putRepeated(box.offset + first * box.size, box.offset + last * box.size, bytes);
            else
                for (uint64_t i = first; i < last; ++i)
                    put(box.offset + i * box.size, bytes);
        }
        // The header that was live, retired by the plan's writes below.
        if (headerOffset_ < plan_.keptSize)
            put(headerOffset_, header_.first(size_t(std::min<uint64_t>(header_.size(), plan_.keptSize - headerOffset_))));
        for (const auto &phase : plan_.phases) {
            for (const PlannedWrite &write : phase) {
                if (write.offset >= end || write.offset + write.Size() <= offset)
                    continue;
                put(write.offset, write.bytes);
                uint64_t at = write.offset + write.bytes.size();
                for (const auto &piece : write.pieces) {
                    put(at, piece);
                    at += piece.size();
                }
            }
        }
        std::sort(known.begin(), known.end());
        uint64_t reached = offset;
        for (const auto &[from, to] : known) {
            if (from > reached)
                return false;
            reached = std::max(reached, to);
        }
        return reached >= end;
    }

private:
    const SavePlan &plan_;
    const TopLevelLayout &before_;
    uint64_t headerOffset_;
    std::span<const uint8_t> header_;
    MovieSource &file_;
    uint64_t size_ = 0;
};

// Whether every byte `write` puts inside the file as it was read lies in a
// top-level box header of its layout (compared already), in the zeros that
// end it, or in free space recorded when it was read, which the file still
// holds.
bool OverwritesBytesAsRead(const TopLevelLayout &layout, const FreeSpaceRecord &freeSpace, const PlannedWrite &write,
                           uint64_t keptSize, MovieSource &file)
{
    const uint64_t begin = write.offset;
    const uint64_t end = std::min(write.offset + write.Size(), keptSize);
    if (begin >= end)
        return true;
    const auto overlap = [&](uint64_t from, uint64_t to) {
        return from < end && to > begin ? std::min(to, end) - std::max(from, begin) : 0;
    };
    uint64_t known = freeSpace.RecordedBytes(begin, end);
    for (auto box = layout.boxes.From(begin); box != layout.boxes.end() && (*box).offset < end; ++box)
        known += overlap((*box).offset, (*box).offset + (*box).headerSize);
    if (layout.tail == FileTail::Zeros)
        known += overlap(layout.tailOffset, layout.tailOffset + layout.tailStart.size());
    return known == end - begin && freeSpace.Holds(file, begin, end);
}

}

void FileRecord::Scan(MovieSource &source)
{
    TakeLayout(source, ScanTopLevel(source));
}

void FileRecord::TakeLayout(MovieSource &source, TopLevelLayout layout)
{
    fileSize_ = source.Size();
    layout_ = std::move(layout);
    moovOffsets_.clear();
    layout_.boxes.ForEach({FourCC("moov")}, [&](const TopLevelBox &box) {
        if (box.offset + box.size <= fileSize_)
            moovOffsets_.push_back(box.offset);
    });
}

void FileRecord::Take(MovieSource &source, Payload header, const Box &moov)
{
    headerCopy_ = std::make_shared<const Payload>(std::move(header));
    header_ = {*headerCopy_};
    headerKeeper_ = headerCopy_;
    tail_ = JudgeTail(source, layout_, moovOffsets_, moov);
    freeSpace_.Take(source, layout_, kFreeSpaceRead + 2 * LiveMoov().size);
}

bool FileRecord::IsFileOf(MovieSource &source) const
{
    return source.Size() == fileSize_ && SourceHolds(source, LiveMoov().offset, header_);
}

void FileRecord::CheckUnchanged(const SavePlan &plan, MovieSource &file) const
{
    bool same = IsFileOf(file);
    try {
        same = same && IsLaidOutAs(file, layout_);
    } catch (const MovieError &) {
        same = false; // no longer a box tree at all
    }
    Bytes now;
    const auto holds = [&](uint64_t offset, const Bytes &expected) {
        now.resize(expected.size());
        file.ReadAt(offset, now);
        return now == expected;
    };
    // What the save cuts and what it writes over must be what the file held
    // when it was read, not only when the save began.
    same = same && holds(plan.keptSize, plan.cutBytes)
           && (plan.cutBytes.empty() || DigestOf(plan.cutBytes) == tail_.cutDigest);
    for (const auto &phase : plan.phases)
        for (const PlannedWrite &write : phase)
            same = same && holds(write.offset, write.original)
                   && OverwritesBytesAsRead(layout_, freeSpace_, write, plan.keptSize, file);
    if (!same)
        throw ChangedByAnotherProgram();
}

void FileRecord::KeepHeader()
{
    if (headerCopy_)
        return;
    const uint64_t size = PiecesSize(header_);
    const std::shared_ptr<uint8_t[]> memory = HeaderMemory(size_t(size));
    size_t at = 0;
    for (const auto &piece : header_) {
        std::memcpy(memory.get() + at, piece.data(), piece.size());
        at += piece.size();
    }
    headerCopy_ = std::make_shared<const Payload>(memory, std::span<const uint8_t>(memory.get(), size_t(size)));
    header_ = {*headerCopy_};
    headerKeeper_ = headerCopy_;
}

void FileRecord::Renew(const SavePlan &plan, MovieSource &saved)
{
    const TopLevelLayout before = std::move(layout_);
    const TopLevelBox retired = *before.First(FourCC("moov"));
    KeepHeader();
    const std::shared_ptr<const Payload> retiredHeader = std::move(headerCopy_);
    SavedFileView view(plan, before, retired.offset, *retiredHeader, saved);
    std::vector<std::pair<uint64_t, uint64_t>> written;
    for (const auto &phase : plan.phases)
        for (const PlannedWrite &write : phase)
            written.emplace_back(write.offset, write.offset + write.Size());
    TakeLayout(view, ScanTopLevelAfterWrites(view, before, plan.keptSize, written));
    header_ = plan.headerPieces;
    headerKeeper_ = plan.headerKeeper;
    // Free space the save did not write holds what it held; the header it
    // retired holds what was compared with the file before the save.
    FreeSpaceRecord::SaveChanges changes;
    const FreeSpaceRecord recorded = std::move(freeSpace_);
    changes.before = &recorded;
    changes.written = std::move(written);
    changes.memory = retiredHeader;
    changes.memoryOffset = retired.offset;
    freeSpace_.Take(view, layout_, kFreeSpaceRead + 2 * LiveMoov().size, changes);
    tail_ = JudgeTailAfterSave(layout_, fileSize_, moovOffsets_);
}

bool FileHoldsSave(const SavePlan &plan, MovieSource &file)
{
    std::vector<const PlannedWrite *> writes;
    uint64_t size = plan.keptSize;
    for (const auto &phase : plan.phases)
        for (const PlannedWrite &write : phase) {
            writes.push_back(&write);
            size = std::max(size, write.offset + write.Size());
        }
    if (file.Size() != size)
        return false;
    Bytes part;
    for (size_t i = 0; i < writes.size(); ++i) {
        const PlannedWrite &write = *writes[i];
        // Its bytes that no later write covers, read a part at a time.
        std::vector<std::pair<uint64_t, uint64_t>> covered;
        for (size_t later = i + 1; later < writes.size(); ++later)
            covered.emplace_back(writes[later]->offset, writes[later]->offset + writes[later]->Size());
        std::sort(covered.begin(), covered.end());
        covered.emplace_back(UINT64_MAX, UINT64_MAX);
        WrittenBytes written(write);
        uint64_t at = write.offset;
        const uint64_t end = write.offset + write.Size();
        for (const auto &[from, to] : covered) {
            for (const uint64_t stop = std::min(from, end); at < stop;) {
                part.resize(size_t(std::min<uint64_t>(stop - at, kPart)));
                file.ReadAt(at, part);
                if (!written.Match(at - write.offset, part))
                    return false;
                at += part.size();
            }
            if (at >= end)
                break;
            at = std::max(at, to);
        }
    }
    return true;
}
