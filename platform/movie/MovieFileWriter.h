#pragma once

#include "platform/movie/MovieSource.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// The writes of an in-place save. Kept this narrow so that tests can make
// any single step fail and look at what is left on disk.
class MovieFileWriter
{
public:
    virtual ~MovieFileWriter() = default;
    // Each throws MovieError on failure.
    virtual void WriteAt(uint64_t offset, std::span<const uint8_t> bytes) = 0;
    // Writes the pieces one after another from `offset`, as one write. By
    // default they are gathered and written by WriteAt.
    virtual void WritePiecesAt(uint64_t offset, std::span<const std::span<const uint8_t>> pieces);
    virtual void Flush() = 0;
    virtual void Truncate(uint64_t size) = 0;
    // Keeps every other save of the file out until Unlock, waiting a moment
    // for one under way to end. Throws MovieError, before anything is
    // written, when it does not end in time or the file is no longer the
    // one the writer opened. Nothing by default.
    virtual void Lock() {}
    virtual void Unlock() noexcept {}
    // What the file holds now, read through the writer's own opening of it,
    // or nullptr where it has none to read through: then it is opened anew.
    virtual std::unique_ptr<MovieSource> Reader() { return nullptr; }
};

// Writes a file on disk through its descriptor; Flush reaches the disk.
class DiskMovieFileWriter : public MovieFileWriter
{
public:
    // Throws MovieError when the file cannot be opened for writing.
    explicit DiskMovieFileWriter(const QString &path);
    ~DiskMovieFileWriter() override;
    DiskMovieFileWriter(const DiskMovieFileWriter &) = delete;
    DiskMovieFileWriter &operator=(const DiskMovieFileWriter &) = delete;

    void WriteAt(uint64_t offset, std::span<const uint8_t> bytes) override;
    // Written from where they lie, with no copy made.
    void WritePiecesAt(uint64_t offset, std::span<const std::span<const uint8_t>> pieces) override;
    void Flush() override;
    void Truncate(uint64_t size) override;
    // An open file description lock on the whole file: it keeps out saves
    // of other programs and of other threads alike.
    void Lock() override;
    void Unlock() noexcept override;
    // Reads through the descriptor it writes through: what a save checks is
    // the file it writes, with no opening of its own.
    std::unique_ptr<MovieSource> Reader() override;

private:
    QString path_;
    int descriptor_ = -1;
};
