// The game engine's files: the three screen texts and the high-score table.
#include "game/ParvoxEngine.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>

namespace {

constexpr const char* instructionsFileName = "resources/Instructions.txt";
constexpr const char* winGameFileName = "resources/WinGame.txt";
constexpr const char* loseGameFileName = "resources/LoseGame.txt";
constexpr const char* highScoreFileName = "HighScores.txt";
constexpr const char* highScoreTempFileName = "HighScores.txt.tmp";
constexpr std::size_t maxHighScores = 5;

/// Appends every line of the file to lines; prints message and returns true when it cannot be opened.
bool readTextLines(const char* fileName, const char* message, std::vector<std::string>& lines)
{
    std::ifstream file(fileName);
    if (!file) {
        std::cerr << message << std::endl;
        return true;
    }
    std::string line;
    while (std::getline(file, line)) {
        // A file saved with carriage-return line ends would otherwise show a stray character.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return false;
}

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

/// A score is a plain unsigned decimal number that fits 32 bits.
bool parseScore(const std::string& text, std::uint32_t& score)
{
    if (text.empty() || text.size() > 10) {
        return false;
    }
    unsigned long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + static_cast<unsigned long long>(c - '0');
    }
    if (value > std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    score = static_cast<std::uint32_t>(value);
    return true;
}

void reportBadEntry(int line, const std::string& why)
{
    std::cerr << "Error in high score file " << highScoreFileName << " line " << line << ": " << why
              << "; the rest of the file is ignored" << std::endl;
}

} // namespace

bool ParvoxEngine::readInstructionsText()
{
    return readTextLines(instructionsFileName, "Error Can't open instructions file", instructionLines);
}

bool ParvoxEngine::readWinGameText()
{
    return readTextLines(winGameFileName, "Error Can't open win game text file", winGameLines);
}

bool ParvoxEngine::readLoseGameText()
{
    return readTextLines(loseGameFileName, "Error Can't open lose game text file", loseGameLines);
}

void ParvoxEngine::readHighScores()
{
    highScores.clear();
    highScoresRead = true;
    std::ifstream file(highScoreFileName);
    if (!file) {
        return;
    }
    int line = 1;
    Word initials;
    Word scoreWord;
    while (highScores.size() < maxHighScores && nextWord(file, line, initials)) {
        if (!nextWord(file, line, scoreWord)) {
            reportBadEntry(initials.line, "no score after \"" + initials.text + "\"");
            return;
        }
        HighScoreEntry entry{initials.text, 0};
        if (!parseScore(scoreWord.text, entry.score)) {
            reportBadEntry(scoreWord.line, "\"" + scoreWord.text + "\" is not a score");
            return;
        }
        highScores.push_back(entry);
    }
}

void ParvoxEngine::ensureHighScoresRead()
{
    if (!highScoresRead) {
        readHighScores();
    }
}

void ParvoxEngine::addHighScore(const std::string& initials)
{
    ensureHighScoresRead();
    const HighScoreEntry entry{initials, score};
    bool placed = false;
    for (auto it = highScores.begin(); it != highScores.end(); ++it) {
        if (it->score < score) {
            highScores.insert(it, entry);
            placed = true;
            break;
        }
    }
    if (!placed && highScores.size() < maxHighScores) {
        highScores.push_back(entry);
    }
    if (highScores.size() > maxHighScores) {
        highScores.resize(maxHighScores);
    }
    writeHighScores();
}

void ParvoxEngine::writeHighScores() const
{
    // Written beside the old file and renamed over it, so the table on disk is always whole.
    bool written = false;
    {
        std::ofstream file(highScoreTempFileName, std::ios::trunc);
        if (file) {
            for (const HighScoreEntry& entry : highScores) {
                file << entry.initials << ' ' << entry.score << '\n';
            }
            file.close();
            written = !file.fail();
        }
    }
    if (written && std::rename(highScoreTempFileName, highScoreFileName) == 0) {
        return;
    }
    std::remove(highScoreTempFileName);
    std::cerr << "Error Can't write high score file " << highScoreFileName << std::endl;
}
