#pragma once

#include "platform/movie/MovieSource.h"

#include <QString>

// A movie file on disk, opened read-only. Its size is taken once, when it is
// opened, and each read is one positioned read of the file.
class FileMovieSource : public MovieSource
{
public:
    // Throws MovieError when the file cannot be opened.
    explicit FileMovieSource(const QString &path);
    ~FileMovieSource() override;
    FileMovieSource(const FileMovieSource &) = delete;
    FileMovieSource &operator=(const FileMovieSource &) = delete;

    uint64_t Size() const override { return size_; }
    void ReadAt(uint64_t offset, std::span<uint8_t> buffer) override;
    uint64_t BytesRead() const { return bytesRead_; }

private:
    int descriptor_ = -1;
    uint64_t size_ = 0;
    uint64_t bytesRead_ = 0;
};
