/*
 * Reads a whole file into memory under a byte limit, and checks or quotes text for messages.
 * readGameFile opens the file first and examines the open descriptor with fstat, so the checks and
 * the reads concern the same file even if the name is given to another one in between. Type and
 * size are tested before the first read, and each refusal goes through one helper that fills the
 * failure and supplies the result to return.
 */
#include "game/files/GameFileReader.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "game/files/FileDescriptor.h"
#include "game/files/FileReplacer.h"
#include "game/files/SystemError.h"
#include "game/files/WindowsFiles.h"
#include "game/text/Translation.h"

namespace {

constexpr std::size_t longestQuote = 40;

GameFileRead refuse(FileFailure& failure, const std::string& reason, const std::string& details)
{
    failure.reason = reason;
    failure.details = details;
    return GameFileRead::refused;
}

bool isControl(char c)
{
    // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20; the
    // cast keeps the bytes of accented UTF-8 letters from being taken for control characters.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

/// Why a file that is there is not one to read, or an empty string when it is.
std::string refusalFor(const struct stat& status)
{
    if (S_ISDIR(status.st_mode)) {
        return tr("it is a folder");
    }
    if (!S_ISREG(status.st_mode)) {
        return tr("not a regular file");
    }
    return "";
}

/// Opens fileName for reading; the descriptor, or -1 with errno set.
int openToRead(const std::string& fileName)
{
#ifdef _WIN32
    return WindowsFiles::openForReading(fileName);
#else
    // Without O_NONBLOCK a pipe in the file's place would keep the open waiting for a writer for ever.
    return ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
#endif
}

} // namespace

GameFileRead readGameFile(const std::string& fileName, std::size_t maxBytes, std::string& text, FileFailure& failure)
{
    text.clear();
    const FileDescriptor file(openToRead(fileName));
    if (!file.isOpen()) {
        // A missing file leaves failure untouched, so the caller has no reason to show for it.
        if (errno == ENOENT) {
            return GameFileRead::missing;
        }
        if (errno == EISDIR) {
            return refuse(failure, tr("it is a folder"),
                          fillIn(tr("{file} is not a regular file"), {{"file", fileName}}));
        }
        return refuse(failure, tr("cannot read file"),
                      fillIn(tr("{what}: {why}"), {{"what", fileName}, {"why", systemError(errno)}}));
    }
    struct stat status;
    if (::fstat(file.get(), &status) != 0) {
        return refuse(failure, tr("cannot read file"),
                      fillIn(tr("{what}: {why}"), {{"what", fileName}, {"why", systemError(errno)}}));
    }
    const std::string notAFile = refusalFor(status);
    if (!notAFile.empty()) {
        return refuse(failure, notAFile, fillIn(tr("{file} is not a regular file"), {{"file", fileName}}));
    }
    if (status.st_size < 0 || static_cast<unsigned long long>(status.st_size) > maxBytes) {
        return refuse(
            failure, tr("file too large"),
            fillIn(tr("{file} holds {size} bytes, more than the {most} any such file needs"),
                   {{"file", fileName}, {"size", std::to_string(status.st_size)}, {"most", std::to_string(maxBytes)}}));
    }
    // Read one byte past the limit, so that a file that grew since fstat is still caught.
    char buffer[4096];
    // With maxBytes 100, a file of 100 bytes passes the test once more and the next read returns
    // 0, which is success; at 101 bytes the loop ends and the file is refused.
    while (text.size() <= maxBytes) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        // A signal interrupted the read before any byte arrived, so nothing is lost by trying
        // again.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return refuse(failure, tr("cannot read file"),
                          fillIn(tr("{what}: {why}"), {{"what", fileName}, {"why", systemError(errno)}}));
        }
        if (count == 0) {
            return GameFileRead::read;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    text.clear();
    return refuse(failure, tr("file too large"), fileName + " grew past " + std::to_string(maxBytes) + " bytes");
}

std::string quoteForMessage(const std::string& text)
{
    std::string quoted = text.substr(0, longestQuote);
    for (char& c : quoted) {
        if (isControl(c)) {
            c = '?';
        }
    }
    // The size of the original text decides: 40 bytes are quoted without dots, while 45 become the
    // first 40 and three dots.
    if (text.size() > longestQuote) {
        quoted += "...";
    }
    return quoted;
}

bool holdsControlCharacter(const std::string& text)
{
    // Tabs and line breaks count as control characters too, so this suits single words rather than
    // whole files.
    for (const char c : text) {
        if (isControl(c)) {
            return true;
        }
    }
    return false;
}
