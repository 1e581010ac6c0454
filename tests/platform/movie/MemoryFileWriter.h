#pragma once

#include "platform/movie/ByteStreams.h"
#include "platform/movie/InPlaceSaver.h"
#include "platform/movie/MovieFileWriter.h"

#include <algorithm>

// The writes of a save made on a movie file held in memory.
class MemoryFileWriter : public MovieFileWriter
{
public:
    explicit MemoryFileWriter(Bytes file) : file_(std::move(file)) {}

    void WriteAt(uint64_t offset, std::span<const uint8_t> bytes) override
    {
        if (file_.size() < offset + bytes.size())
            file_.resize(size_t(offset + bytes.size()));
        std::copy(bytes.begin(), bytes.end(), file_.begin() + std::ptrdiff_t(offset));
    }
    void Flush() override {}
    void Truncate(uint64_t size) override { file_.resize(size_t(size)); }

    const Bytes &File() const { return file_; }

private:
    Bytes file_;
};

// The file as a save by `plan` leaves it.
inline Bytes SavedInMemory(Bytes file, const SavePlan &plan)
{
    MemoryFileWriter writer(std::move(file));
    SaveInPlace(plan, writer);
    return writer.File();
}
