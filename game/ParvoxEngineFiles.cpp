// The game engine's files: the three screen texts, the high-score table and what interrupted writes left behind.
#include "game/ParvoxEngine.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "game/files/FileReplacer.h"
#include "game/files/HighScoreFile.h"
#include "game/text/LanguageChoice.h"
#include "game/text/Translation.h"
#include "gameplay/RunningState.h"

namespace {

constexpr const char* instructionsFileName = "resources/Instructions.txt";
constexpr const char* winGameFileName = "resources/WinGame.txt";
constexpr const char* loseGameFileName = "resources/LoseGame.txt";
constexpr const char* highScoreFileName = "HighScores.txt";

/// Appends every line of the file, in the player's language where the game has it, to lines. True when it was
/// read; false, after printing message, when it cannot be.
bool readTextLines(const char* englishFileName, const char* message, std::vector<std::string>& lines)
{
    std::error_code ignored;
    const std::string fileName = LanguageChoice::localisedFile(englishFileName);
    std::ifstream file(fileName);
    // A folder in the file's place opens, but holds no lines to read.
    if (!file || std::filesystem::is_directory(fileName, ignored)) {
        std::cerr << message << std::endl;
        return false;
    }
    std::string line;
    while (std::getline(file, line)) {
        // A file saved with carriage-return line ends would otherwise show a stray character.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return true;
}

} // namespace

bool ParvoxEngine::readInstructionsText()
{
    return readTextLines(instructionsFileName, tr("Error Can't open instructions file"), instructionLines);
}

bool ParvoxEngine::readWinGameText()
{
    return readTextLines(winGameFileName, tr("Error Can't open win game text file"), winGameLines);
}

bool ParvoxEngine::readLoseGameText()
{
    return readTextLines(loseGameFileName, tr("Error Can't open lose game text file"), loseGameLines);
}

void ParvoxEngine::readHighScores()
{
    highScores = readHighScoreFile(playerFile(highScoreFileName));
}

int ParvoxEngine::addHighScore(const std::string& initials)
{
    const auto addition = std::make_shared<HighScoreAddition>();
    FileFailure failure;
    const bool written = highScoreWrite(initials, addition)(failure);
    return takeHighScoreOutcome(*addition, written, failure);
}

BackgroundWriter::Write ParvoxEngine::highScoreWrite(const std::string& initials,
                                                     std::shared_ptr<HighScoreAddition> addition) const
{
    // Another copy of the game may have added to the file since it was read: the entry goes into the table
    // the file holds now.
    const FileReplacer& replacer = fileReplacer();
    return [entry = HighScoreEntry{initials, score}, addition, &replacer, fileName = playerFile(highScoreFileName)](
               FileFailure& failure) { return addToHighScoreFile(fileName, entry, replacer, *addition, failure); };
}

int ParvoxEngine::takeHighScoreOutcome(const HighScoreAddition& addition, bool written, const FileFailure& failure)
{
    highScoreFailure = written ? FileFailure() : failure;
    if (!written) {
        std::cerr << fillIn(tr("Error Can't write high score file {file}: {why}"),
                            {{"file", playerFile(highScoreFileName)}, {"why", failure.details}})
                  << std::endl;
    }
    highScores = addition.table;
    if (addition.row >= 0 && addition.row < static_cast<int>(addition.table.size())) {
        keepReplayForRow(addition.row, addition.table[static_cast<std::size_t>(addition.row)].initials);
    }
    return addition.row;
}

void ParvoxEngine::removeStaleTemporaryFiles() const
{
    const std::time_t now = std::time(nullptr);
    std::vector<std::string> kept = {playerFile(highScoreFileName), playerFile(RunningState::savedGameFileName),
                                     settingsStore.path(), playerFile(lastReplayFileName),
                                     playerFile(savedReplayFileName)};
    for (std::size_t row = 0; row < maxHighScores; ++row) {
        kept.push_back(keptReplayFileName(static_cast<int>(row)));
    }
    for (const std::string& fileName : kept) {
        const int removed = FileReplacer::removeStaleTemporaryFiles(fileName, now);
        if (removed > 0) {
            std::cout << fillIn(tr("Removed {count} temporary file(s) an interrupted write of {file} left behind"),
                                {{"count", std::to_string(removed)}, {"file", fileName}})
                      << std::endl;
        }
    }
}

const FileReplacer& ParvoxEngine::fileReplacer() const
{
    return replacer != nullptr ? *replacer : plainReplacer;
}
