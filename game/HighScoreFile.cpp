#include "game/HighScoreFile.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <limits>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "game/FileReplacer.h"

namespace {

/// A whitespace-separated word of the high-score file and the line it starts on.
struct Word
{
    std::string text;
    int line = 0;
};

/// Reads the next word, counting line breaks on the way; false at the end of the file.
bool nextWord(std::istream& in, int& line, Word& word)
{
    char c = 0;
    while (in.get(c) && std::isspace(static_cast<unsigned char>(c))) {
        if (c == '\n') {
            ++line;
        }
    }
    if (!in) {
        return false;
    }
    word.text.assign(1, c);
    word.line = line;
    while (in.get(c) && !std::isspace(static_cast<unsigned char>(c))) {
        word.text.push_back(c);
    }
    if (in) {
        in.unget(); // leave the separator for the next call to count
    }
    return true;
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

void reportBadEntry(const std::string& fileName, int line, const std::string& why)
{
    std::cerr << "Error in high score file " << fileName << " line " << line << ": " << why
              << "; the rest of the file is ignored" << std::endl;
}

/// Holds the lock of the folder a file lies in, so that copies of the game take turns at the file.
class FolderLock
{
public:
    explicit FolderLock(const std::string& fileName)
    {
        const std::size_t slash = fileName.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : fileName.substr(0, slash + 1);
        descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Without a lock the entry is still added; only a copy adding at the very same moment could be missed.
        if (descriptor >= 0) {
            while (::flock(descriptor, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~FolderLock()
    {
        if (descriptor >= 0) {
            ::close(descriptor); // closing releases the lock
        }
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int descriptor = -1;
};

} // namespace

std::vector<HighScoreEntry> readHighScoreFile(const std::string& fileName)
{
    std::vector<HighScoreEntry> table;
    std::ifstream file(fileName);
    if (!file) {
        return table;
    }
    int line = 1;
    Word initials;
    Word scoreWord;
    while (table.size() < maxHighScores && nextWord(file, line, initials)) {
        if (!nextWord(file, line, scoreWord)) {
            reportBadEntry(fileName, initials.line, "no score after \"" + initials.text + "\"");
            break;
        }
        HighScoreEntry entry{initials.text, 0};
        if (!parseScore(scoreWord.text, entry.score)) {
            reportBadEntry(fileName, scoreWord.line, "\"" + scoreWord.text + "\" is not a score");
            break;
        }
        table.push_back(entry);
    }
    return table;
}

void insertHighScore(std::vector<HighScoreEntry>& table, const HighScoreEntry& entry)
{
    bool placed = false;
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (it->score < entry.score) {
            table.insert(it, entry);
            placed = true;
            break;
        }
    }
    if (!placed && table.size() < maxHighScores) {
        table.push_back(entry);
    }
    if (table.size() > maxHighScores) {
        table.resize(maxHighScores);
    }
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
                        std::vector<HighScoreEntry>& table, FileFailure& failure)
{
    const FolderLock lock(fileName);
    table = readHighScoreFile(fileName);
    insertHighScore(table, entry);
    return replacer.replace(fileName, formatHighScores(table), failure);
}
