#include "platform/movie/MovieFileWriter.h"

#include "platform/movie/MovieError.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/uio.h>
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
    WritePiecesAt(offset, std::span(&bytes, 1));
}

void MovieFileWriter::WritePiecesAt(uint64_t offset, std::span<const std::span<const uint8_t>> pieces)
{
    std::vector<uint8_t> gathered;
    for (const auto &piece : pieces)
        gathered.insert(gathered.end(), piece.begin(), piece.end());
    WriteAt(offset, gathered);
}

void DiskMovieFileWriter::WritePiecesAt(uint64_t offset, std::span<const std::span<const uint8_t>> pieces)
{
    std::vector<iovec> vectors;
    for (const auto &piece : pieces)
        if (!piece.empty())
            vectors.push_back({const_cast<uint8_t *>(piece.data()), piece.size()});
    size_t next = 0;
    while (next < vectors.size()) {
        const int count = int(std::min<size_t>(vectors.size() - next, IOV_MAX));
        const ssize_t written = ::pwritev(descriptor_, vectors.data() + next, count, off_t(offset));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw SystemError("it cannot be written");
        }
        if (written == 0) {
            errno = ENOSPC;
            throw SystemError("it cannot be written");
        }
        // A short write leaves the rest of its pieces for the next.
        offset += uint64_t(written);
        for (size_t done = size_t(written); done > 0;) {
            iovec &vector = vectors[next];
            const size_t part = std::min(done, vector.iov_len);
            vector.iov_base = static_cast<uint8_t *>(vector.iov_base) + part;
            vector.iov_len -= part;
            done -= part;
            if (vector.iov_len == 0)
                ++next;
        }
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
