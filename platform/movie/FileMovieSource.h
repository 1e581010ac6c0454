#pragma once

#include "platform/movie/MovieSource.h"

#include <QFile>

// A movie file on disk, opened read-only.
class FileMovieSource : public MovieSource
{
public:
    // Throws MovieError when the file cannot be opened.
    explicit FileMovieSource(const QString &path);

    uint64_t Size() const override;
    void ReadAt(uint64_t offset, std::span<uint8_t> buffer) override;
    uint64_t BytesRead() const { return bytesRead_; }

private:
    QFile file_;
    uint64_t bytesRead_ = 0;
};
