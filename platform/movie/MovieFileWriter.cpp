#include "platform/movie/MovieFileWriter.h"

#include "platform/movie/MovieError.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

MovieError SystemError(const char *what)
{
    const int error = errno;
    if (error == ENOSPC || error == EFBIG || error == EDQUOT)
        return MovieError(std::string(what) + ": the disk is full");
    return MovieError(std::string(what) + ": " + std::strerror(error));
}

}

DiskMovieFileWriter::DiskMovieFileWriter(const QString &path)
{
    // A size limit must show as an error, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    descriptor_ = ::open(path.toLocal8Bit().constData(), O_RDWR | O_CLOEXEC);
    if (descriptor_ < 0) {
        if (errno == EACCES || errno == EROFS || errno == EPERM)
            throw MovieError("the file is read-only");
        throw SystemError("it cannot be opened for writing");
    }
}

DiskMovieFileWriter::~DiskMovieFileWriter()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

void DiskMovieFileWriter::WriteAt(uint64_t offset, std::span<const uint8_t> bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::pwrite(descriptor_, bytes.data() + done, bytes.size() - done, off_t(offset + done));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw SystemError("it cannot be written");
        }
        if (written == 0) {
            errno = ENOSPC;
            throw SystemError("it cannot be written");
        }
        done += size_t(written);
    }
}

void DiskMovieFileWriter::Flush()
{
    if (::fsync(descriptor_) != 0)
        throw SystemError("it cannot be written to the disk");
}

void DiskMovieFileWriter::Truncate(uint64_t size)
{
    if (::ftruncate(descriptor_, off_t(size)) != 0)
        throw SystemError("it cannot be restored");
}
