#pragma once

#include <cstddef>
#include <string>

/// Why a file of the game could not be read or written: a few words for the screen, the details for the log.
struct FileFailure
{
    std::string reason;
    std::string details;
};

/// Replaces a file of the game whole. The new text goes to a temporary file with a unique name beside the old
/// one, is flushed to the disk and only then renamed over it, so a reader (another copy of the game included)
/// only ever finds the old file or the new one, whole. The system calls are virtual hooks, so that a full disk or
/// a folder that cannot be written can be put in their place.
class FileReplacer
{
public:
    FileReplacer() = default;
    virtual ~FileReplacer() = default;
    FileReplacer(const FileReplacer&) = delete;
    FileReplacer& operator=(const FileReplacer&) = delete;

    /// Writes text as the whole new content of fileName. On false the old file is as it was, no temporary file
    /// is left behind and failure says why.
    bool replace(const std::string& fileName, const std::string& text, FileFailure& failure) const;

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
    bool writeAll(int descriptor, const std::string& text) const;
};
