#pragma once

#ifdef _WIN32

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

// The Windows calls behind the game's files. Paths are UTF-8 in the game and wide strings for Windows, so a
// player folder such as C:\Users\Zoë\AppData\Roaming\Parvox works: no narrow call ever sees a path. Failures set
// errno, as the C library's calls do, so the files layer reports them the same way on every system.
namespace WindowsFiles {

/// The UTF-16 form of a UTF-8 path, as Windows takes it.
std::wstring widePath(const std::string& path);
/// The UTF-8 form of a path Windows gave.
std::string utf8Path(const std::wstring& path);

/// The errno that stands for a Windows error code (ENOSPC for a full disk, EACCES for a refused file...).
int errnoFor(unsigned long error);

/// What is at a path: nothing, a folder, or a file, and whether the file is marked read-only.
struct PathKind
{
    bool exists = false;
    bool folder = false;
    bool readOnly = false;
};
PathKind kindOf(const std::string& path);

/// Opens a file for reading as a C library descriptor, sharing it so that a replacement can be renamed over it
/// meanwhile; -1 with errno set (EISDIR for a folder).
int openForReading(const std::string& path);
/// Creates a new file for writing, failing with EEXIST when there is one; the descriptor, or -1 with errno set.
int createNew(const std::string& path);
/// Opens an existing file for writing over it; the descriptor, or -1 with errno set.
int openForRewrite(const std::string& path);
/// Writes the file's data through to the disk (FlushFileBuffers); 0, or -1 with errno set.
int flushToDisk(int descriptor);
/// Renames from over to in one step, written through to the disk (MoveFileExW); 0, or -1 with errno set.
int moveOver(const std::string& from, const std::string& to);
/// Removes a file; 0, or -1 with errno set.
int removeFile(const std::string& path);

/// A file of a folder: its name and when it last changed.
struct FolderEntry
{
    std::string name;
    std::time_t lastChange = 0;
};
/// The plain files of a folder (no sub-folders).
std::vector<FolderEntry> filesIn(const std::string& folder);

/// Holds an exclusive lock (LockFileEx) on a lock file, taken within the patience given; released when it goes.
class FileLock
{
public:
    FileLock(const std::string& path, std::chrono::milliseconds patience, std::chrono::milliseconds retryEvery);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    /// Another copy held the lock all the time this one was willing to wait.
    bool isBusy() const { return busy; }

private:
    void* handle;
    bool locked = false;
    bool busy = false;
};

} // namespace WindowsFiles

#endif
