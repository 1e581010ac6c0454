#include "platform/movie/MovieFileWriter.h"

#include "platform/movie/FileMovieSource.h"
#include "platform/movie/MovieError.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <thread>
#include <unistd.h>

namespace {

// How long a save waits for another save of the same file to end: long
// enough for a save of a stamp, short enough that no one waits on a hang.
constexpr auto kLockWait = std::chrono::seconds(2);
constexpr auto kLockRetry = std::chrono::milliseconds(5);

MovieError SystemError(const char *what)
{
    const int error = errno;
    if (error == ENOSPC || error == EFBIG || error == EDQUOT)
        return MovieError(std::string(what) + ": the disk is full");
    return MovieError(std::string(what) + ": " + std::strerror(error));
}

}

DiskMovieFileWriter::DiskMovieFileWriter(const QString &path) : path_(path)
{
    // A size limit must show as an error, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    descriptor_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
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

void DiskMovieFileWriter::Lock()
{
    struct flock whole{};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    while (::fcntl(descriptor_, F_OFD_SETLK, &whole) != 0) {
        if (errno == EINTR)
            continue;
        // A file system that keeps no locks: saves go on as they would
        // without them.
        if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP || errno == ENOSYS)
            return;
        if (errno != EAGAIN && errno != EACCES)
            throw SystemError("it cannot be locked for saving");
        if (std::chrono::steady_clock::now() >= deadline) {
            // A program that reads the file may hold a lock on it as well.
            struct flock holder = whole;
            const bool reading = ::fcntl(descriptor_, F_OFD_GETLK, &holder) == 0 && holder.l_type == F_RDLCK;
            throw MovieError(reading ? "another program is using it; the file was not changed"
                                     : "it is being saved by another program; the file was not changed");
        }
        std::this_thread::sleep_for(kLockRetry);
    }
    // A file put in its place since it was opened for writing is another
    // program's: a save into the one opened would be lost.
    struct stat held{};
    struct stat named{};
    if (::fstat(descriptor_, &held) != 0 || ::stat(QFile::encodeName(path_).constData(), &named) != 0
        || held.st_dev != named.st_dev || held.st_ino != named.st_ino) {
        Unlock();
        throw ChangedByAnotherProgram();
    }
}

std::unique_ptr<MovieSource> DiskMovieFileWriter::Reader()
{
    return std::make_unique<FileMovieSource>(FileMovieSource::Borrowed{descriptor_});
}

void DiskMovieFileWriter::Unlock() noexcept
{
    struct flock whole{};
    whole.l_type = F_UNLCK;
    whole.l_whence = SEEK_SET;
    ::fcntl(descriptor_, F_OFD_SETLK, &whole);
}
