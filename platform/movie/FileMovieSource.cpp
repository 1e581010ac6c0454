#include "platform/movie/FileMovieSource.h"

#include "platform/movie/MovieError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileMovieSource::FileMovieSource(const QString &path)
{
    // Opened without blocking and checked before anything is read: a FIFO or
    // a device named like a movie would otherwise hang the opening.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        throw MovieError(std::string("it cannot be opened for reading (") + std::strerror(errno) + ")");
    struct stat status{};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw MovieError(S_ISDIR(status.st_mode) ? "it is a folder, not a movie file" : "it is not a regular file");
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    if (!file_.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        throw MovieError("it cannot be opened for reading (" + file_.errorString().toStdString() + ")");
    }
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
