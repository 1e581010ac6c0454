#pragma once

#include "platform/movie/MovieSource.h"

#include <QString>

#include <memory>

// A movie file on disk, opened read-only. Its size is taken once, when it is
// opened, and each read is one positioned read of the file.
class FileMovieSource : public MovieSource
{
public:
    // Throws MovieError when the file cannot be opened.
    explicit FileMovieSource(const QString &path);
    // Reads through a descriptor opened elsewhere, which it leaves open.
    // Throws MovieError unless it is a regular file.
    struct Borrowed
    {
        int descriptor = -1;
    };
    explicit FileMovieSource(Borrowed file);
    ~FileMovieSource() override;
    FileMovieSource(const FileMovieSource &) = delete;
    FileMovieSource &operator=(const FileMovieSource &) = delete;

    uint64_t Size() const override { return size_; }
    void ReadAt(uint64_t offset, std::span<uint8_t> buffer) override;
    uint64_t BytesRead() const { return bytesRead_; }

private:
    // Takes the size of a regular file; else closes it if it is ours and throws.
    void TakeSize();

    int descriptor_ = -1;
    bool owned_ = true;
    uint64_t size_ = 0;
    uint64_t bytesRead_ = 0;
};

// A movie file opened on its first use, for work that mostly reads nothing
// of it, such as most edits.
class DeferredFileSource : public MovieSource
{
public:
    explicit DeferredFileSource(const QString &path) : path_(path) {}

    uint64_t Size() const override { return File().Size(); }
    void ReadAt(uint64_t offset, std::span<uint8_t> buffer) override { File().ReadAt(offset, buffer); }

private:
    FileMovieSource &File() const
    {
        if (!file_)
            file_ = std::make_unique<FileMovieSource>(path_);
        return *file_;
    }

    QString path_;
    mutable std::unique_ptr<FileMovieSource> file_;
};
