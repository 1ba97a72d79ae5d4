// Replacing the game's files whole: the new text or the old file, never a mix, never a temporary left
// behind; and copies of the game saving and adding scores in one folder at the same moment.
#include "game/files/FileReplacer.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "game/files/HighScoreFile.h"
#include "gameplay/SavedGame.h"
#include "support/FaultyReplacer.h"
#include "support/GameTestSupport.h"

namespace {

namespace fs = std::filesystem;

/// A fresh empty working folder, removed afterwards.
class FileReplacerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previous = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "parvox-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        fs::current_path(folder);
    }
    void TearDown() override
    {
        fs::current_path(previous);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    /// Every file of the folder but the one named.
    static std::vector<std::string> othersThan(const std::string& name)
    {
        std::vector<std::string> others;
        for (const auto& entry : fs::directory_iterator(".")) {
            if (entry.path().filename() != name) {
                others.push_back(entry.path().filename().string());
            }
        }
        return others;
    }

    fs::path previous;
    fs::path folder;
};

TEST_F(FileReplacerTest, ReplacesTheWholeFileAndKeepsItsPermissions)
{
    writeFile("table.txt", "a much longer old text that the new one must not keep any of\n");
    ::chmod("table.txt", 0640);
    const FileReplacer replacer;
    FileFailure failure;
    ASSERT_TRUE(replacer.replace("table.txt", "new\n", failure)) << failure.details;
    EXPECT_EQ(readFile("table.txt"), "new\n");
    struct stat status;
    ASSERT_EQ(::stat("table.txt", &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_TRUE(othersThan("table.txt").empty());

    // A new file gets what the process's mask allows of read and write for all, as a plain open would.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(replacer.replace("fresh.txt", "x", failure));
    ::umask(mask);
    ASSERT_EQ(::stat("fresh.txt", &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

struct FaultCase
{
    const char* name;
    FaultyReplacer::Fault fault;
    bool fileThere; ///< a folder that cannot be written still lets the player's writable file be rewritten
    const char* reason;
};

TEST_F(FileReplacerTest, AFailedReplacementKeepsTheOldFileLeavesNothingAndSaysWhy)
{
    const FaultCase cases[] = {
        {"read-only folder, no file yet", FaultyReplacer::Fault::readOnlyFolder, false, "folder not writable"},
        {"full disk", FaultyReplacer::Fault::fullDisk, true, "disk full"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        fs::remove("save.txt", ignored);
        if (c.fileThere) {
            writeFile("save.txt", "old\n");
        }
        const FaultyReplacer replacer(c.fault);
        FileFailure failure;
        EXPECT_FALSE(replacer.replace("save.txt", std::string(4000, '7') + "\n", failure));
        EXPECT_EQ(failure.reason, c.reason);
        EXPECT_NE(failure.details.find("save.txt"), std::string::npos) << failure.details;
        EXPECT_EQ(fs::exists("save.txt"), c.fileThere);
        if (c.fileThere) {
            EXPECT_EQ(readFile("save.txt"), "old\n");
        }
        EXPECT_TRUE(othersThan("save.txt").empty());
    }
    // A folder standing where the file should be cannot be replaced by a file.
    fs::create_directory("folder.txt");
    FileFailure failure;
    EXPECT_FALSE(FileReplacer().replace("folder.txt", "text", failure));
    EXPECT_EQ(failure.reason, "it is a folder");
    EXPECT_TRUE(fs::is_directory("folder.txt"));
    EXPECT_EQ(othersThan("folder.txt").size(), 1u) << "only the old save";
}

TEST_F(FileReplacerTest, AWritableFileInAFolderThatCannotBeWrittenIsRewrittenInPlaceAndTheLogSaysSo)
{
    writeFile("save.txt", "a much longer old text that the new one must not keep any of\n");
    ::chmod("save.txt", 0640);
    const FaultyReplacer replacer(FaultyReplacer::Fault::readOnlyFolder);
    FileFailure failure;
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(replacer.replace("save.txt", "new\n", failure)) << failure.details;
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("in place"), std::string::npos) << log;
    EXPECT_EQ(readFile("save.txt"), "new\n");
    struct stat status;
    ASSERT_EQ(::stat("save.txt", &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_TRUE(othersThan("save.txt").empty());
}

/// A game whose text is long enough that a torn write would show, different for every copy and turn.
SavedGame gameOf(int copy, int turn)
{
    SavedGame game;
    game.levelIndex = copy;
    game.lives = 1 + turn % 2;
    game.score = copy * 1000 + turn % 2;
    for (int i = 0; i < 40 + copy * 30 + turn % 2 * 17; ++i) {
        game.viruses.push_back({i, -i, copy, turn % 2, 2500, 0.5, 0.01});
    }
    return game;
}

/// Whether text is a whole table as the copies write it: lines of one letter and a score, best first.
bool isWholeTable(const std::string& text)
{
    std::istringstream lines(text);
    std::string initials;
    unsigned long score = 0;
    unsigned long previous = ~0ul;
    std::size_t entries = 0;
    while (lines >> initials >> score) {
        if (initials.size() != 1 || score > previous) {
            return false;
        }
        previous = score;
        ++entries;
    }
    return lines.eof() && entries <= maxHighScores && (text.empty() || text.back() == '\n');
}

constexpr int copies = 2;
constexpr auto raceTime = std::chrono::seconds(3);
constexpr std::uint32_t firstScore = 1000000;

/// What one copy of the game does, in a child process: save and add a score, over and over, until the time is
/// up. Writes how many scores it added to the pipe.
[[noreturn]] void saveAndAddScores(int copy, int pipeOut)
{
    const FileReplacer replacer;
    const auto end = std::chrono::steady_clock::now() + raceTime;
    std::uint32_t added = 0;
    while (std::chrono::steady_clock::now() < end) {
        FileFailure failure;
        gameOf(copy, static_cast<int>(added)).writeFile("SavedGame.txt", replacer, failure);
        HighScoreAddition addition;
        const HighScoreEntry entry{std::string(1, static_cast<char>('A' + copy)), firstScore + added * copies + copy};
        addToHighScoreFile("HighScores.txt", entry, replacer, addition, failure);
        ++added;
    }
    const ssize_t written = ::write(pipeOut, &added, sizeof added);
    ::_exit(written == sizeof added ? 0 : 1);
}

TEST_F(FileReplacerTest, CopiesSavingAndAddingScoresAtOnceNeverShowAMixedFileOrLoseAnEntry)
{
    std::set<std::string> wholeSaves;
    for (int copy = 0; copy < copies; ++copy) {
        for (int turn = 0; turn < 2; ++turn) {
            wholeSaves.insert(gameOf(copy, turn).format());
        }
    }
    writeFile("SavedGame.txt", *wholeSaves.begin());

    int pipes[copies][2];
    pid_t children[copies];
    for (int copy = 0; copy < copies; ++copy) {
        ASSERT_EQ(::pipe(pipes[copy]), 0);
        children[copy] = ::fork();
        ASSERT_GE(children[copy], 0);
        if (children[copy] == 0) {
            saveAndAddScores(copy, pipes[copy][1]);
        }
        ::close(pipes[copy][1]);
    }

    // The third copy reads both files as fast as it can while the others write.
    long reads = 0;
    long badSaves = 0;
    long badTables = 0;
    const auto end = std::chrono::steady_clock::now() + raceTime;
    while (std::chrono::steady_clock::now() < end) {
        badSaves += wholeSaves.count(readFile("SavedGame.txt")) == 1 ? 0 : 1;
        badTables += isWholeTable(readFile("HighScores.txt")) ? 0 : 1;
        ++reads;
    }

    std::vector<HighScoreEntry> everyEntry;
    for (int copy = 0; copy < copies; ++copy) {
        std::uint32_t added = 0;
        EXPECT_EQ(::read(pipes[copy][0], &added, sizeof added), static_cast<ssize_t>(sizeof added));
        ::close(pipes[copy][0]);
        int status = 0;
        ::waitpid(children[copy], &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        for (std::uint32_t i = 0; i < added; ++i) {
            everyEntry.push_back({std::string(1, static_cast<char>('A' + copy)), firstScore + i * copies + copy});
        }
    }
    EXPECT_GT(reads, 100);
    EXPECT_EQ(badSaves, 0) << "of " << reads << " reads";
    EXPECT_EQ(badTables, 0) << "of " << reads << " reads";
    // No entry was lost: the file holds the five best of everything both copies added.
    std::sort(everyEntry.begin(), everyEntry.end(),
              [](const HighScoreEntry& a, const HighScoreEntry& b) { return a.score > b.score; });
    everyEntry.resize(std::min<std::size_t>(everyEntry.size(), maxHighScores));
    EXPECT_EQ(readFile("HighScores.txt"), formatHighScores(everyEntry));
    EXPECT_EQ(othersThan("SavedGame.txt").size(), 1u) << "only the high scores beside the save";
}

} // namespace
