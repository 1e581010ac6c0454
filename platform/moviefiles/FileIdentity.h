#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// Which file a path names and when it last changed: another file put in its
// place has another device or inode, and a write changes the size or the
// time of the last change (to the nanosecond where the file system keeps it).
struct FileIdentity
{
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;

    bool operator==(const FileIdentity &) const = default;
};

// The identity of the file at `path` as it is now; nothing when there is none
// or it cannot be read.
std::optional<FileIdentity> ReadFileIdentity(const QString &path);
