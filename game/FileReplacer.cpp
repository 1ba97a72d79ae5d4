/*
 * Writes the new content to a temporary file in the same folder and renames it over the old one
 * once it is written, flushed and closed. The first step to fail fills in the failure and rules
 * out the rename, and the temporary file is then removed. Reasons travel through errno, so a hook
 * that reports failure must leave it set.
 */
#include "game/FileReplacer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// A few words a player understands for what the system said.
std::string shortReason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return "disk full";
    case EROFS:
        return "read-only disk";
    case EACCES:
    case EPERM:
        return "folder not writable";
    default:
        return "write failed";
    }
}

void fail(FileFailure& failure, int error, const std::string& what)
{
    failure.reason = shortReason(error);
    failure.details = what + ": " + std::strerror(error);
}

/// The permissions a new file gets here, or those of the file it replaces, so a replaced file keeps its mode.
mode_t permissionsFor(const std::string& fileName)
{
    struct stat existing;
    if (::stat(fileName.c_str(), &existing) == 0) {
        // Keeps the permission, set-id and sticky bits and drops the file type.
        return existing.st_mode & 07777;
    }
    // umask gives the old mask only in exchange for a new one, so the old one is put straight
    // back. With a mask of 022 a new file gets 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool FileReplacer::replace(const std::string& fileName, const std::string& text, FileFailure& failure) const
{
    const std::string pattern = fileName + ".XXXXXX";
    std::vector<char> temporary(pattern.begin(), pattern.end());
    // mkstemp writes the name it chose into this buffer, so it has to be writable and end in a
    // null.
    temporary.push_back('\0');
    const int descriptor = createUniqueFile(temporary.data());
    if (descriptor < 0) {
        fail(failure, errno, "cannot create a temporary file beside " + fileName);
        return false;
    }
    ::fchmod(descriptor, permissionsFor(fileName));
    bool written = writeAll(descriptor, text);
    if (!written) {
        fail(failure, errno, std::string("cannot write ") + temporary.data());
    } else if (flushToDisk(descriptor) != 0) {
        fail(failure, errno, std::string("cannot flush ") + temporary.data());
        written = false;
    }
    // The descriptor is closed whatever happened before, but a close error is told only when
    // nothing failed earlier, so the first cause stands.
    if (::close(descriptor) != 0 && written) {
        fail(failure, errno, std::string("cannot close ") + temporary.data());
        written = false;
    }
    if (written && renameOver(temporary.data(), fileName.c_str()) != 0) {
        fail(failure, errno, "cannot replace " + fileName);
        written = false;
    }
    if (!written) {
        std::remove(temporary.data());
    }
    return written;
}

bool FileReplacer::writeAll(int descriptor, const std::string& text) const
{
    std::size_t done = 0;
    while (done < text.size()) {
        const long count = writeSome(descriptor, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            if (count == 0) {
                // A write of zero bytes is no system error and sets no errno; without this the
                // caller would report a stale one.
                errno = EIO;
            }
            return false;
        }
        // A write may take only part of the data: if 4096 of 10000 bytes went, the next call gets
        // the other 5904.
        done += static_cast<std::size_t>(count);
    }
    return true;
}

int FileReplacer::createUniqueFile(char* pattern) const
{
    return ::mkstemp(pattern);
}

long FileReplacer::writeSome(int descriptor, const char* data, std::size_t size) const
{
    return static_cast<long>(::write(descriptor, data, size));
}

int FileReplacer::flushToDisk(int descriptor) const
{
    return ::fsync(descriptor);
}

int FileReplacer::renameOver(const char* from, const char* to) const
{
    return std::rename(from, to);
}
