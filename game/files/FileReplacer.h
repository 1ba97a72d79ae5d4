#pragma once

#include <cstddef>
#include <ctime>
#include <string>

/// Why a file of the game could not be read or written: a few words for the screen, the details for the log.
struct FileFailure
{
    std::string reason;
    std::string details;
};

/// Replaces a file of the game whole. The new text goes to a temporary file with a unique name beside the old
/// one, is flushed to the disk and only then renamed over it, so a reader (another copy of the game included)
/// only ever finds the old file or the new one, whole. A link is followed: its target is what is replaced, with
/// its permissions and, where allowed, its owner. What the player set is respected: a file without write
/// permission is left alone, and a writable file in a folder that cannot be written is rewritten in place. The
/// system calls are virtual hooks, so that a full disk, a folder that cannot be written or a slow disk can be put
/// in their place; they may be called on a thread other than the main loop's.
class FileReplacer
{
public:
    FileReplacer() = default;
    virtual ~FileReplacer() = default;
    FileReplacer(const FileReplacer&) = delete;
    FileReplacer& operator=(const FileReplacer&) = delete;

    /// Writes text as the whole new content of fileName. On false the old file is as it was (unless it had to be
    /// rewritten in place and that failed), no temporary file is left behind and failure says why.
    bool replace(const std::string& fileName, const std::string& text, FileFailure& failure) const;

    /// The file that fileName names once every link on the way is followed; fileName itself when it is no link.
    static std::string finalTarget(const std::string& fileName);
    /// Removes what an interrupted replace of fileName left behind: files of its folder (the folder of the link's
    /// target, for a link) named like its temporary files and last changed more than a minute before now.
    /// Returns how many were removed.
    static int removeStaleTemporaryFiles(const std::string& fileName, std::time_t now);

protected:
    /// Creates and opens a new file from a mkstemp pattern (ending in XXXXXX, replaced by the name made);
    /// the file descriptor, or -1 with errno set.
    virtual int createUniqueFile(char* pattern) const;
    /// Writes up to size bytes; the number written, or -1 with errno set.
    virtual long writeSome(int descriptor, const char* data, std::size_t size) const;
    /// Flushes the file's data to the disk; 0, or -1 with errno set.
    virtual int flushToDisk(int descriptor) const;
    /// Renames from over to; 0, or -1 with errno set.
    virtual int renameOver(const char* from, const char* to) const;

private:
    bool replaceThroughTemporary(const std::string& target, const std::string& text, FileFailure& failure) const;
    bool rewriteInPlace(const std::string& target, const std::string& text, FileFailure& failure) const;
    bool writeAll(int descriptor, const std::string& text) const;
};
