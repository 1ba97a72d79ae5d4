#include "game/files/HighScoreFile.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <limits>
#include <thread>

#include <fcntl.h>
#include <unistd.h>
#ifndef _WIN32
#include <sys/file.h>
#endif

#include "game/files/FileDescriptor.h"
#include "game/files/FileReplacer.h"
#include "game/files/GameFileReader.h"
#include "game/files/WindowsFiles.h"
#include "game/text/Translation.h"

namespace {

/// A whitespace-separated word of the high-score file and the line it starts on.
struct Word
{
    std::string text;
    int line = 0;
};

/// Every word of the text with the line it starts on.
std::vector<Word> splitWords(const std::string& text)
{
    std::vector<Word> words;
    int line = 1;
    bool inWord = false;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            inWord = false;
            line += c == '\n' ? 1 : 0;
            continue;
        }
        if (!inWord) {
            words.push_back(Word{std::string(), line});
            inWord = true;
        }
        words.back().text.push_back(c);
    }
    return words;
}

/// A score as a formatted unsigned read takes it: an optional plus sign, then decimal digits (leading zeros
/// too), at most 4294967295.
bool parseScore(const std::string& text, std::uint32_t& score)
{
    const std::size_t digitsFrom = !text.empty() && text.front() == '+' ? 1 : 0;
    if (text.size() == digitsFrom) {
        return false;
    }
    unsigned long long value = 0;
    for (std::size_t i = digitsFrom; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + static_cast<unsigned long long>(c - '0');
        if (value > std::numeric_limits<std::uint32_t>::max()) {
            return false;
        }
    }
    score = static_cast<std::uint32_t>(value);
    return true;
}

void reportSkippedLine(const std::string& fileName, int line, const std::string& why)
{
    std::cerr << fillIn(tr("Error in high score file {file} line {number}: {why}; the line is skipped"),
                        {{"file", fileName}, {"number", std::to_string(line)}, {"why", why}})
              << std::endl;
}

bool isScore(const Word& word)
{
    std::uint32_t ignored = 0;
    return parseScore(word.text, ignored);
}

/// The first word after index from that starts on a later line than the word at from.
std::size_t firstOnNextLine(const std::vector<Word>& words, std::size_t from)
{
    std::size_t next = from + 1;
    while (next < words.size() && words[next].line == words[from].line) {
        ++next;
    }
    return next;
}

/// Reads the entry that starts at words[at] into table, or reports why its line is skipped. Returns where the
/// next entry starts.
std::size_t readEntry(const std::string& fileName, const std::vector<Word>& words, std::size_t at,
                      std::vector<HighScoreEntry>& table)
{
    const Word& initials = words[at];
    // Initials with nothing after them on their line and no score on the next: the next line is an entry of its
    // own, not this one's score.
    const bool scoreFollows = at + 1 < words.size() && (words[at + 1].line == initials.line || isScore(words[at + 1]));
    if (!scoreFollows) {
        reportSkippedLine(fileName, initials.line,
                          fillIn(tr("no score after \"{initials}\""), {{"initials", quoteForMessage(initials.text)}}));
        return at + 1;
    }
    const Word& scoreWord = words[at + 1];
    HighScoreEntry entry{initials.text, 0};
    if (!parseScore(scoreWord.text, entry.score)) {
        reportSkippedLine(fileName, scoreWord.line,
                          fillIn(tr("\"{word}\" is not a score"), {{"word", quoteForMessage(scoreWord.text)}}));
        return firstOnNextLine(words, at + 1);
    }
    if (holdsControlCharacter(initials.text)) {
        reportSkippedLine(fileName, initials.line,
                          fillIn(tr("the initials \"{initials}\" hold a control character"),
                                 {{"initials", quoteForMessage(initials.text)}}));
        return firstOnNextLine(words, at + 1);
    }
    table.push_back(entry);
    return at + 2;
}
#ifdef _WIN32
/// Holds the lock of a file's table against other copies of the game: Windows locks no folder, so the lock is
/// taken (LockFileEx) on a lock file beside the table, which stays there, empty.
class FolderLock
{
public:
    FolderLock(const std::string& fileName, std::chrono::milliseconds patience)
        : lock(fileName + ".lock", patience, retryEvery)
    {
    }

    /// Another copy held the lock all the time this one was willing to wait.
    bool isBusy() const { return lock.isBusy(); }

private:
    static constexpr std::chrono::milliseconds retryEvery{20};

    WindowsFiles::FileLock lock;
};
#else
/// Holds the lock of the folder a file lies in, so that copies of the game take turns at the file. A copy that
/// holds it for too long (one stopped in a terminal, say) is not waited for beyond the patience given.
class FolderLock
{
public:
    FolderLock(const std::string& fileName, std::chrono::milliseconds patience)
        : folder(::open(folderOf(fileName).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        // Without a lock the entry is still added; only a copy adding at the very same moment could be missed.
        if (!folder.isOpen()) {
            return;
        }
        const auto giveUpAt = std::chrono::steady_clock::now() + patience;
        while (::flock(folder.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                return;
            }
            if (std::chrono::steady_clock::now() >= giveUpAt) {
                busy = true;
                return;
            }
            std::this_thread::sleep_for(retryEvery);
        }
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    /// Another copy held the lock all the time this one was willing to wait.
    bool isBusy() const { return busy; }

private:
    static constexpr std::chrono::milliseconds retryEvery{20};

    static std::string folderOf(const std::string& fileName)
    {
        const std::size_t slash = fileName.rfind('/');
        return slash == std::string::npos ? "." : fileName.substr(0, slash + 1);
    }

    FileDescriptor folder; ///< closing it releases the lock
    bool busy = false;
};
#endif

} // namespace

std::vector<HighScoreEntry> readHighScoreFile(const std::string& fileName)
{
    std::vector<HighScoreEntry> table;
    std::string text;
    FileFailure failure;
    const GameFileRead outcome = readGameFile(fileName, maxHighScoreFileBytes, text, failure);
    if (outcome == GameFileRead::refused) {
        std::cerr << fillIn(tr("Error Can't read high score file {file}: {why} ({details})"),
                            {{"file", fileName}, {"why", failure.reason}, {"details", failure.details}})
                  << std::endl;
    }
    if (outcome != GameFileRead::read) {
        return table;
    }
    const std::vector<Word> words = splitWords(text);
    std::size_t at = 0;
    while (table.size() < maxHighScores && at < words.size()) {
        at = readEntry(fileName, words, at, table);
    }
    return table;
}

int insertHighScore(std::vector<HighScoreEntry>& table, const HighScoreEntry& entry)
{
    std::size_t row = 0;
    while (row < table.size() && table[row].score >= entry.score) {
        ++row;
    }
    if (row >= maxHighScores) {
        return noHighScoreRow;
    }
    table.insert(table.begin() + static_cast<std::ptrdiff_t>(row), entry);
    if (table.size() > maxHighScores) {
        table.resize(maxHighScores);
    }
    return static_cast<int>(row);
}

std::string formatHighScores(const std::vector<HighScoreEntry>& table)
{
    std::string text;
    for (const HighScoreEntry& entry : table) {
        text += entry.initials + " " + std::to_string(entry.score) + "\n";
    }
    return text;
}

bool addToHighScoreFile(const std::string& fileName, const HighScoreEntry& entry, const FileReplacer& replacer,
                        HighScoreAddition& addition, FileFailure& failure)
{
    // Links are followed, so copies reaching one table by different paths lock the same folder.
    const FolderLock lock(FileReplacer::finalTarget(fileName), addition.lockPatience);
    addition.table = readHighScoreFile(fileName);
    addition.row = insertHighScore(addition.table, entry);
    if (lock.isBusy()) {
        failure.reason = tr("score table busy");
        failure.details = fillIn(tr("another copy of the game kept the score table locked for more than {ms} ms"),
                                 {{"ms", std::to_string(addition.lockPatience.count())}});
        return false;
    }
    return replacer.replace(fileName, formatHighScores(addition.table), failure);
}
