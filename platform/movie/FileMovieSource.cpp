#include "platform/movie/FileMovieSource.h"

#include "platform/movie/MovieError.h"

FileMovieSource::FileMovieSource(const QString &path) : file_(path)
{
    if (!file_.open(QIODevice::ReadOnly))
        throw MovieError("it cannot be opened for reading (" + file_.errorString().toStdString() + ")");
}

uint64_t FileMovieSource::Size() const
{
    return uint64_t(file_.size());
}

void FileMovieSource::ReadAt(uint64_t offset, std::span<uint8_t> buffer)
{
    if (offset > Size() || Size() - offset < buffer.size())
        throw MovieError("the file ends in the middle of a box");
    if (!file_.seek(qint64(offset)))
        throw MovieError("it cannot be read (" + file_.errorString().toStdString() + ")");
    const qint64 got = file_.read(reinterpret_cast<char *>(buffer.data()), qint64(buffer.size()));
    if (got != qint64(buffer.size()))
        throw MovieError("it cannot be read (" + file_.errorString().toStdString() + ")");
    bytesRead_ += buffer.size();
}
