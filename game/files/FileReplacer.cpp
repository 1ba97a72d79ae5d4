#include "game/files/FileReplacer.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#else
#include <dirent.h>
#endif

#include "game/files/FileDescriptor.h"
#include "game/files/SystemError.h"
#include "game/files/WindowsFiles.h"
#include "game/text/Translation.h"

namespace {

// The system gives up on a chain of links this long too.
constexpr int longestLinkChain = 40;
constexpr const char* temporaryPattern = "XXXXXX";
constexpr std::size_t temporaryNameLength = 6;
// A replace takes well under a second; a temporary file this old was left by a game that stopped half-way.
constexpr std::time_t staleAfterSeconds = 60;

/// A few words a player understands for what the system said.
std::string shortReason(int error)
{
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
        return tr("disk full");
    case EROFS:
        return tr("read-only disk");
    case EACCES:
    case EPERM:
        return tr("folder not writable");
    default:
        return tr("write failed");
    }
}

bool fail(FileFailure& failure, int error, const std::string& what)
{
    failure.reason = shortReason(error);
    failure.details = fillIn(tr("{what}: {why}"), {{"what", what}, {"why", systemError(error)}});
    return false;
}

bool refuse(FileFailure& failure, const std::string& reason, const std::string& details)
{
    failure.reason = reason;
    failure.details = details;
    return false;
}

#ifdef _WIN32
constexpr const char* separators = "/\\";
#else
constexpr const char* separators = "/";
#endif

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of(separators);
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of(separators);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// What is at a path, and whether the player may write it.
struct PathStatus
{
    bool exists = false;
    bool folder = false;
    bool regular = false;
    int refusal = 0; ///< 0 when the player may write it, else why not (EACCES, EROFS)
};

#ifdef _WIN32
PathStatus statusOf(const std::string& path)
{
    // Windows has no permission bits of the kind the game keeps: a file the player marked read-only is the one to
    // leave alone. Folders carry a read-only mark that Windows itself ignores, so a folder counts as writable
    // until making a file in it fails.
    const WindowsFiles::PathKind kind = WindowsFiles::kindOf(path);
    PathStatus status;
    status.exists = kind.exists;
    status.folder = kind.folder;
    status.regular = kind.exists && !kind.folder;
    status.refusal = kind.readOnly && !kind.folder ? EACCES : 0;
    return status;
}

int removeTemporary(const std::string& path)
{
    return WindowsFiles::removeFile(path);
}

int openToRewrite(const std::string& path)
{
    return WindowsFiles::openForRewrite(path);
}
#else
/// 0 when the player may write what status describes, else why not (EACCES, EROFS). The system's own answer,
/// except for root, whom it lets write anything: for root a file or folder with no write permission at all is
/// one the player made read-only, and is left so.
int writeRefusal(const std::string& path, const struct stat& status)
{
    if (::geteuid() == 0) {
        const bool anyWriteBit = (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
        if (!anyWriteBit) {
            return EACCES;
        }
        return ::access(path.c_str(), W_OK) == 0 || errno != EROFS ? 0 : EROFS;
    }
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

/// The permissions a new file gets here, as a plain open would give it.
mode_t permissionsForNewFile()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

PathStatus statusOf(const std::string& path)
{
    PathStatus status;
    struct stat found;
    if (::stat(path.c_str(), &found) != 0) {
        return status;
    }
    status.exists = true;
    status.folder = S_ISDIR(found.st_mode);
    status.regular = S_ISREG(found.st_mode);
    status.refusal = writeRefusal(path, found);
    return status;
}

int removeTemporary(const std::string& path)
{
    return std::remove(path.c_str());
}

int openToRewrite(const std::string& path)
{
    return ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
}
#endif

bool isTemporaryNameOf(const std::string& name, const std::string& prefix)
{
    if (name.size() != prefix.size() + temporaryNameLength || name.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) {
            return false;
        }
    }
    return true;
}

#ifdef _WIN32
int removeStaleIn(const std::string& folder, const std::string& baseName, std::time_t now)
{
    const std::string prefix = baseName + ".";
    int removed = 0;
    for (const WindowsFiles::FolderEntry& entry : WindowsFiles::filesIn(folder)) {
        if (isTemporaryNameOf(entry.name, prefix) && entry.lastChange + staleAfterSeconds <= now &&
            WindowsFiles::removeFile(folder + "\\" + entry.name) == 0) {
            ++removed;
        }
    }
    return removed;
}
#else
int removeStaleIn(const std::string& folder, const std::string& baseName, std::time_t now)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing) {
        return 0;
    }
    const std::string prefix = baseName + ".";
    int removed = 0;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string name = entry->d_name;
        if (!isTemporaryNameOf(name, prefix)) {
            continue;
        }
        const std::string path = folder + "/" + name;
        struct stat status;
        if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_mtime + staleAfterSeconds <= now && ::unlink(path.c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}
#endif

} // namespace

std::string FileReplacer::finalTarget(const std::string& fileName)
{
#ifdef _WIN32
    // Links on Windows need rights a player rarely has, and the game makes none: a file is its own target.
    return fileName;
#else
    std::string path = fileName;
    for (int step = 0; step < longestLinkChain; ++step) {
        struct stat status;
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return path;
        }
        std::vector<char> link(PATH_MAX);
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) {
            return path;
        }
        const std::string to(link.data(), static_cast<std::size_t>(length));
        path = to.front() == '/' ? to : folderOf(path) + "/" + to;
    }
    return path;
#endif
}

int FileReplacer::removeStaleTemporaryFiles(const std::string& fileName, std::time_t now)
{
    const std::string target = finalTarget(fileName);
    int removed = removeStaleIn(folderOf(target), baseNameOf(target), now);
    if (folderOf(target) != folderOf(fileName) || baseNameOf(target) != baseNameOf(fileName)) {
        removed += removeStaleIn(folderOf(fileName), baseNameOf(fileName), now);
    }
    return removed;
}

bool FileReplacer::replace(const std::string& fileName, const std::string& text, FileFailure& failure) const
{
    // Through a link the target is replaced, so the link (and whoever else reads the target) sees the new text.
    const std::string target = finalTarget(fileName);
    const PathStatus status = statusOf(target);
    const bool exists = status.exists;
    if (status.folder) {
        return refuse(failure, tr("it is a folder"), target + " is a folder, not a file");
    }
    if (exists && !status.regular) {
        return refuse(failure, tr("not a regular file"),
                      fillIn(tr("{file} is not a regular file"), {{"file", target}}));
    }
    const int fileRefusal = exists ? status.refusal : 0;
    if (fileRefusal == EROFS) {
        return fail(failure, EROFS, fillIn(tr("cannot write {file}"), {{"file", target}}));
    }
    if (fileRefusal != 0) {
        return refuse(failure, tr("the file is read-only"), target + " is read-only: the player may not write it");
    }
    const std::string folder = folderOf(target);
    const PathStatus folderStatus = statusOf(folder);
    const bool folderWritable = folderStatus.exists && folderStatus.refusal == 0;
    if (!folderWritable && !exists) {
        return fail(failure, EACCES,
                    fillIn(tr("cannot create {file} in {folder}"), {{"file", target}, {"folder", folder}}));
    }
    if (folderWritable && replaceThroughTemporary(target, text, failure)) {
        return true;
    }
    if (exists && (!folderWritable || failure.reason == shortReason(EACCES))) {
        // The folder is shut but the file is open to the player (a score table shared from a protected folder):
        // the way the file was always written.
        std::cerr << fillIn(tr("The folder of {file} cannot be written: the file is rewritten in place"),
                            {{"file", target}})
                  << std::endl;
        return rewriteInPlace(target, text, failure);
    }
    return false;
}

bool FileReplacer::replaceThroughTemporary(const std::string& target, const std::string& text,
                                           FileFailure& failure) const
{
    const std::string pattern = target + "." + temporaryPattern;
    std::vector<char> temporary(pattern.begin(), pattern.end());
    temporary.push_back('\0');
    FileDescriptor file(createUniqueFile(temporary.data()));
    if (!file.isOpen()) {
        return fail(failure, errno, fillIn(tr("cannot create a temporary file beside {file}"), {{"file", target}}));
    }
#ifndef _WIN32
    // On Windows a new file takes the permissions its folder hands down, and owners are not the game's to keep.
    struct stat existing;
    if (::stat(target.c_str(), &existing) == 0) {
        // Owner first: a change of owner may clear the permission bits just set.
        const int ignored = ::fchown(file.get(), existing.st_uid, existing.st_gid); // allowed or not, it goes on
        static_cast<void>(ignored);
        ::fchmod(file.get(), existing.st_mode & 07777);
    } else {
        ::fchmod(file.get(), permissionsForNewFile());
    }
#endif
    bool written = writeAll(file.get(), text);
    if (!written) {
        fail(failure, errno, fillIn(tr("cannot write {file}"), {{"file", temporary.data()}}));
    } else if (flushToDisk(file.get()) != 0) {
        written = fail(failure, errno, fillIn(tr("cannot flush {file}"), {{"file", temporary.data()}}));
    }
    if (file.close() != 0 && written) {
        written = fail(failure, errno, fillIn(tr("cannot close {file}"), {{"file", temporary.data()}}));
    }
    if (written && renameOver(temporary.data(), target.c_str()) != 0) {
        written = fail(failure, errno, fillIn(tr("cannot replace {file}"), {{"file", target}}));
    }
    if (!written) {
        removeTemporary(temporary.data());
    }
    return written;
}

bool FileReplacer::rewriteInPlace(const std::string& target, const std::string& text, FileFailure& failure) const
{
    FileDescriptor file(openToRewrite(target));
    if (!file.isOpen()) {
        return fail(failure, errno, fillIn(tr("cannot open {file} to rewrite it"), {{"file", target}}));
    }
    struct stat status;
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return refuse(failure, tr("not a regular file"),
                      fillIn(tr("{file} is not a regular file"), {{"file", target}}));
    }
    // Written over the old text and cut to length after, rather than cut first: a write that fails half-way
    // leaves more of the old file.
    if (!writeAll(file.get(), text)) {
        return fail(failure, errno, fillIn(tr("cannot write {file}"), {{"file", target}}));
    }
    if (::ftruncate(file.get(), static_cast<off_t>(text.size())) != 0) {
        return fail(failure, errno, fillIn(tr("cannot cut {file} to length"), {{"file", target}}));
    }
    if (flushToDisk(file.get()) != 0) {
        return fail(failure, errno, fillIn(tr("cannot flush {file}"), {{"file", target}}));
    }
    if (file.close() != 0) {
        return fail(failure, errno, fillIn(tr("cannot close {file}"), {{"file", target}}));
    }
    return true;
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
                errno = EIO;
            }
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return true;
}

#ifdef _WIN32
int FileReplacer::createUniqueFile(char* pattern) const
{
    // As mkstemp does, with a wide path: the XXXXXX become letters and digits until the name is a new one.
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static constexpr int tries = 100;
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    const std::size_t length = std::strlen(pattern);
    if (length < temporaryNameLength) {
        errno = EINVAL;
        return -1;
    }
    for (int attempt = 0; attempt < tries; ++attempt) {
        for (std::size_t i = length - temporaryNameLength; i < length; ++i) {
            pattern[i] = letters[pick(random)];
        }
        const int descriptor = WindowsFiles::createNew(pattern);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    return -1;
}

long FileReplacer::writeSome(int descriptor, const char* data, std::size_t size) const
{
    return static_cast<long>(::_write(descriptor, data, static_cast<unsigned int>(size)));
}

int FileReplacer::flushToDisk(int descriptor) const
{
    return WindowsFiles::flushToDisk(descriptor);
}

int FileReplacer::renameOver(const char* from, const char* to) const
{
    return WindowsFiles::moveOver(from, to);
}
#else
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
#endif
