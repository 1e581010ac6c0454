#include "platform/movie/FileMovieSource.h"

#include "platform/movie/MovieError.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileMovieSource::FileMovieSource(const QString &path)
{
    // Opened without blocking and checked before anything is read: a FIFO or
    // a device named like a movie would otherwise hang the opening.
    descriptor_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor_ < 0)
        throw MovieError(std::string("it cannot be opened for reading (") + std::strerror(errno) + ")");
    TakeSize();
    // Of the flags this clears, the opening set only O_NONBLOCK.
    ::fcntl(descriptor_, F_SETFL, 0);
}

FileMovieSource::FileMovieSource(Borrowed file) : descriptor_(file.descriptor), owned_(false)
{
    TakeSize();
}

void FileMovieSource::TakeSize()
{
    struct stat status{};
    if (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (owned_)
            ::close(descriptor_);
        throw MovieError(S_ISDIR(status.st_mode) ? "it is a folder, not a movie file" : "it is not a regular file");
    }
    size_ = uint64_t(status.st_size);
}

FileMovieSource::~FileMovieSource()
{
    if (owned_)
        ::close(descriptor_);
}

void FileMovieSource::ReadAt(uint64_t offset, std::span<uint8_t> buffer)
{
    if (offset > size_ || size_ - offset < buffer.size())
        throw MovieError("the file ends in the middle of a box");
    size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t got = ::pread(descriptor_, buffer.data() + done, buffer.size() - done, off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw MovieError(std::string("it cannot be read (") + std::strerror(errno) + ")");
        if (got == 0)
            throw MovieError("the file ends in the middle of a box"); // it was cut short since it was opened
        done += size_t(got);
    }
    bytesRead_ += buffer.size();
}
