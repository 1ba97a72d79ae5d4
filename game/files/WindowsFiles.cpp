/*
 * Opens, creates, flushes, renames, deletes and lists files through the wide Windows calls, and
 * locks a file against other processes. widePath converts a path for the call that needs it, and
 * descriptorFor turns an opened handle into a C library descriptor. The functions that open,
 * flush, move or remove give -1 with errno on failure, usually translated from the Windows error
 * by errnoFor. kindOf and filesIn report no errors: a failure looks as if nothing were there.
 * FileLock keeps its own handle from construction to destruction.
 */
#include "game/files/WindowsFiles.h"

#ifdef _WIN32

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <thread>

#include <windows.h>

namespace WindowsFiles {

namespace {

/// Sets errno for the last Windows error and gives -1, as the C library's calls fail.
int failWithLastError()
{
    // Call this straight after the failed call: any later Windows call may replace the last error.
    errno = errnoFor(::GetLastError());
    return -1;
}

/// A C library descriptor that owns handle, or -1 (and the handle closed) when none can be had.
int descriptorFor(HANDLE handle, int flags)
{
    if (handle == INVALID_HANDLE_VALUE) {
        return failWithLastError();
    }
    // On success the descriptor owns the handle, and closing the descriptor closes both; nothing
    // else may close the handle.
    const int descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
    if (descriptor < 0) {
        ::CloseHandle(handle);
        errno = EMFILE;
    }
    return descriptor;
}

constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Another program (a virus scanner, a backup) may hold a file for a moment: a rename is tried a few times.
constexpr int renameTries = 10;
// Ten tries have nine pauses between them, so a file that stays held costs about 180 ms.
constexpr auto renameRetryEvery = std::chrono::milliseconds(20);

std::time_t timeOf(const FILETIME& time)
{
    // From 100 ns steps since 1601 to seconds since 1970.
    constexpr unsigned long long stepsPerSecond = 10000000ULL;
    constexpr unsigned long long secondsFrom1601To1970 = 11644473600ULL;
    // FILETIME comes as two 32-bit halves. Joined, 116444736000000000 steps are 11644473600
    // seconds, which gives 0, the start of 1970.
    const unsigned long long steps = (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return static_cast<std::time_t>(steps / stepsPerSecond - secondsFrom1601To1970);
}

} // namespace

std::wstring widePath(const std::string& path)
{
    // MultiByteToWideChar fails for a length of 0, so an empty path is answered here.
    if (path.empty()) {
        return std::wstring();
    }
    // The first call only measures, the second fills: the 4 bytes of "Zoë" give a length of 3. No
    // terminator is counted, because the size is passed.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), length);
    return wide;
}

std::string utf8Path(const std::wstring& path)
{
    if (path.empty()) {
        return std::string();
    }
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), narrow.data(), length, nullptr,
                          nullptr);
    return narrow;
}

int errnoFor(unsigned long error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
        return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    // Three errors share EACCES, so moveOver looks at the Windows code, before this conversion, to
    // decide whether to retry.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    default:
        return EIO;
    }
}

PathKind kindOf(const std::string& path)
{
    PathKind kind;
    const DWORD attributes = ::GetFileAttributesW(widePath(path).c_str());
    // Any failure of the query counts as nothing there, a refused one too.
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return kind;
    }
    kind.exists = true;
    kind.folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    kind.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    return kind;
}

int openForReading(const std::string& path)
{
    // CreateFileW refuses a folder with ERROR_ACCESS_DENIED, which would come out as EACCES;
    // asking first gives EISDIR.
    if (kindOf(path).folder) {
        errno = EISDIR;
        return -1;
    }
    return descriptorFor(::CreateFileW(widePath(path).c_str(), GENERIC_READ, shareAll, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr),
                         _O_RDONLY);
}

int createNew(const std::string& path)
{
    // CREATE_NEW tests and creates in one step, so of two copies of the game only one gets the
    // file.
    return descriptorFor(::CreateFileW(widePath(path).c_str(), GENERIC_WRITE, shareAll, nullptr, CREATE_NEW,
                                       FILE_ATTRIBUTE_NORMAL, nullptr),
                         _O_WRONLY);
}

int openForRewrite(const std::string& path)
{
    // OPEN_EXISTING neither creates nor truncates: the old bytes stay until they are overwritten
    // or the caller cuts the file.
    return descriptorFor(::CreateFileW(widePath(path).c_str(), GENERIC_WRITE, shareAll, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr),
                         _O_WRONLY);
}

int flushToDisk(int descriptor)
{
    // The handle still belongs to the descriptor and must not be closed here. Bytes waiting in a
    // stdio buffer are not covered; flush those first.
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return -1;
    }
    return ::FlushFileBuffers(handle) ? 0 : failWithLastError();
}

int moveOver(const std::string& from, const std::string& to)
{
    const std::wstring source = widePath(from);
    const std::wstring target = widePath(to);
    for (int attempt = 1;; ++attempt) {
        // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of becoming a copy,
        // which is not one step.
        if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return 0;
        }
        const DWORD error = ::GetLastError();
        // A denial can also be lasting, as with a read-only target; it then uses up all the tries
        // before errno is set.
        const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED;
        if (!held || attempt == renameTries) {
            errno = errnoFor(error);
            return -1;
        }
        std::this_thread::sleep_for(renameRetryEvery);
    }
}

int removeFile(const std::string& path)
{
    return ::DeleteFileW(widePath(path).c_str()) ? 0 : failWithLastError();
}

std::vector<FolderEntry> filesIn(const std::string& folder)
{
    std::vector<FolderEntry> entries;
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW(widePath(folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return entries;
    }
    do {
        // Dropping folders also drops "." and ".."; links and other reparse points are left out
        // too.
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0) {
            entries.push_back({utf8Path(found.cFileName), timeOf(found.ftLastWriteTime)});
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return entries;
}

// Ends in one of three states: locked, busy after the patience ran out, or neither when the file
// cannot be opened or locking fails in another way. So isBusy() being false does not prove that
// the lock is held. One try is made even with a patience of 0.
FileLock::FileLock(const std::string& path, std::chrono::milliseconds patience, std::chrono::milliseconds retryEvery)
    : handle(::CreateFileW(widePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, shareAll, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr))
{
    // Without a lock the entry is still added; only a copy adding at the very same moment could be missed.
    if (handle == INVALID_HANDLE_VALUE) {
        return;
    }
    const auto giveUpAt = std::chrono::steady_clock::now() + patience;
    for (;;) {
        OVERLAPPED whole = {};
        // One byte at offset 0 stands for the whole file, and Windows lets it be locked even in an
        // empty one. Failing immediately leaves the waiting to this loop, as a blocking LockFileEx
        // has no time limit.
        if (::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
            locked = true;
            return;
        }
        if (::GetLastError() != ERROR_LOCK_VIOLATION && ::GetLastError() != ERROR_IO_PENDING) {
            return;
        }
        if (std::chrono::steady_clock::now() >= giveUpAt) {
            busy = true;
            return;
        }
        std::this_thread::sleep_for(retryEvery);
    }
}

FileLock::~FileLock()
{
    if (handle == INVALID_HANDLE_VALUE) {
        return;
    }
    // Unlocks the same range explicitly, because after a mere close Windows may release the lock
    // only later.
    if (locked) {
        OVERLAPPED whole = {};
        ::UnlockFileEx(handle, 0, 1, 0, &whole);
    }
    ::CloseHandle(handle);
}

} // namespace WindowsFiles

#endif
