// Replacing the game's files whole: the new text or the old file, never a mix, never a temporary left
// behind; and copies of the game saving and adding scores in one folder at the same moment.
#include "game/files/FileReplacer.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include "game/files/GameFileReader.h"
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
        folder = makeTemporaryFolder("parvox-files-");
        ASSERT_FALSE(folder.empty());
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
#ifndef _WIN32
    ::chmod("table.txt", 0640);
#endif
    const FileReplacer replacer;
    FileFailure failure;
    ASSERT_TRUE(replacer.replace("table.txt", "new\n", failure)) << failure.details;
    EXPECT_EQ(readFile("table.txt"), "new\n");
    EXPECT_TRUE(othersThan("table.txt").empty());
#ifdef _WIN32
    // Windows keeps no permission bits of this kind: a new file takes what its folder hands down.
    ASSERT_TRUE(replacer.replace("fresh.txt", "x", failure)) << failure.details;
    EXPECT_EQ(readFile("fresh.txt"), "x");
#else
    struct stat status;
    ASSERT_EQ(::stat("table.txt", &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);

    // A new file gets what the process's mask allows of read and write for all, as a plain open would.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(replacer.replace("fresh.txt", "x", failure));
    ::umask(mask);
    ASSERT_EQ(::stat("fresh.txt", &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
#endif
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
#ifndef _WIN32
    ::chmod("save.txt", 0640);
#endif
    const FaultyReplacer replacer(FaultyReplacer::Fault::readOnlyFolder);
    FileFailure failure;
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(replacer.replace("save.txt", "new\n", failure)) << failure.details;
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("in place"), std::string::npos) << log;
    EXPECT_EQ(readFile("save.txt"), "new\n");
#ifndef _WIN32
    struct stat status;
    ASSERT_EQ(::stat("save.txt", &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
#endif
    EXPECT_TRUE(othersThan("save.txt").empty());
}

TEST_F(FileReplacerTest, APlayerFolderWithLettersBeyondAsciiWorksThroughTheWholeLayer)
{
    // A player named Zoë: the folder's UTF-8 name must reach the system whole, never through a narrow code page.
    const std::string zoe = folder.u8string() + "/Zo\xc3\xab";
    fs::create_directory(fs::u8path(zoe));
    const std::string save = zoe + "/SavedGame.txt";
    const std::string table = zoe + "/HighScores.txt";
    const FileReplacer replacer;
    FileFailure failure;
    ASSERT_TRUE(replacer.replace(save, "first\n", failure)) << failure.details;
    ASSERT_TRUE(replacer.replace(save, "second\n", failure)) << failure.details;
    std::string text;
    ASSERT_EQ(readGameFile(save, 100, text, failure), GameFileRead::read) << failure.details;
    EXPECT_EQ(text, "second\n");
    HighScoreAddition addition;
    ASSERT_TRUE(addToHighScoreFile(table, {"ZO", 7}, replacer, addition, failure)) << failure.details;
    ASSERT_EQ(readHighScoreFile(table).size(), 1u);
    EXPECT_EQ(readHighScoreFile(table)[0].initials, "ZO");

    // What a replace stopped half-way left there is found and removed too.
    const fs::path stale = fs::u8path(table + ".Ab12Cd");
    std::ofstream(stale) << "half";
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::minutes(5));
    EXPECT_EQ(FileReplacer::removeStaleTemporaryFiles(table, std::time(nullptr)), 1);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fs::u8path(save)));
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

/// What one copy of the game does: save and add a score, over and over, until the time is up. Returns how many
/// scores it added.
std::uint32_t saveAndAddScores(int copy)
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
    return added;
}

#ifdef _WIN32
// Windows has no fork: each copy is this test program again, running only the test below, told its number and
// its folder through the environment; it leaves how many scores it added in a file beside the folder.
constexpr const char* copyVariable = "PARVOX_FILES_COPY";
constexpr const char* copyTest = "FileReplacerCopy.DISABLED_SavesAndAddsScoresInTheFolderItIsGiven";

std::string addedFileOf(const fs::path& folder, int copy)
{
    return folder.string() + ".added" + std::to_string(copy);
}

TEST(FileReplacerCopy, DISABLED_SavesAndAddsScoresInTheFolderItIsGiven)
{
    const char* given = std::getenv(copyVariable);
    ASSERT_NE(given, nullptr);
    const std::string value = given;
    const std::size_t colon = value.find(':');
    const int copy = std::stoi(value.substr(0, colon));
    const fs::path folder = value.substr(colon + 1);
    fs::current_path(folder);
    writeFile(addedFileOf(folder, copy), std::to_string(saveAndAddScores(copy)));
}

/// The other copies of the game, started at once.
class OtherCopies
{
public:
    explicit OtherCopies(const fs::path& folder) : folder(folder)
    {
        wchar_t program[MAX_PATH];
        ::GetModuleFileNameW(nullptr, program, MAX_PATH);
        const std::wstring filter = L"--gtest_filter=" + fs::path(copyTest).wstring();
        const wchar_t* arguments[] = {program, L"--gtest_also_run_disabled_tests", filter.c_str(), nullptr};
        for (int copy = 0; copy < copies; ++copy) {
            const std::string value = std::to_string(copy) + ":" + folder.string();
            ::_putenv_s(copyVariable, value.c_str());
            children[copy] = ::_wspawnv(_P_NOWAIT, program, arguments);
        }
        ::_putenv_s(copyVariable, "");
    }

    /// Waits for every copy; how many scores each added, or none for a copy that failed.
    std::vector<std::uint32_t> finish()
    {
        std::vector<std::uint32_t> added;
        for (int copy = 0; copy < copies; ++copy) {
            int status = -1;
            EXPECT_NE(children[copy], -1);
            if (children[copy] != -1) {
                ::_cwait(&status, children[copy], 0);
            }
            EXPECT_EQ(status, 0);
            const std::string count = readFile(addedFileOf(folder, copy));
            added.push_back(count.empty() ? 0 : static_cast<std::uint32_t>(std::stoul(count)));
            std::error_code ignored;
            fs::remove(addedFileOf(folder, copy), ignored);
        }
        return added;
    }

private:
    fs::path folder;
    intptr_t children[copies];
};

// Beside the save, the high scores and the lock file a table has on Windows.
constexpr std::size_t filesBesideTheSave = 2;
#else
/// The other copies of the game, started at once: child processes, each writing how many scores it added to a
/// pipe.
class OtherCopies
{
public:
    explicit OtherCopies(const fs::path&)
    {
        for (int copy = 0; copy < copies; ++copy) {
            EXPECT_EQ(::pipe(pipes[copy]), 0);
            children[copy] = ::fork();
            EXPECT_GE(children[copy], 0);
            if (children[copy] == 0) {
                const std::uint32_t added = saveAndAddScores(copy);
                const ssize_t written = ::write(pipes[copy][1], &added, sizeof added);
                ::_exit(written == sizeof added ? 0 : 1);
            }
            ::close(pipes[copy][1]);
        }
    }

    /// Waits for every copy; how many scores each added.
    std::vector<std::uint32_t> finish()
    {
        std::vector<std::uint32_t> added;
        for (int copy = 0; copy < copies; ++copy) {
            std::uint32_t count = 0;
            EXPECT_EQ(::read(pipes[copy][0], &count, sizeof count), static_cast<ssize_t>(sizeof count));
            ::close(pipes[copy][0]);
            int status = 0;
            ::waitpid(children[copy], &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            added.push_back(count);
        }
        return added;
    }

private:
    int pipes[copies][2];
    pid_t children[copies];
};

constexpr std::size_t filesBesideTheSave = 1; // the high scores
#endif

TEST_F(FileReplacerTest, CopiesSavingAndAddingScoresAtOnceNeverShowAMixedFileOrLoseAnEntry)
{
    std::set<std::string> wholeSaves;
    for (int copy = 0; copy < copies; ++copy) {
        for (int turn = 0; turn < 2; ++turn) {
            wholeSaves.insert(gameOf(copy, turn).format());
        }
    }
    writeFile("SavedGame.txt", *wholeSaves.begin());
    OtherCopies others(folder);

    // The third copy reads both files as fast as it can while the others write, as the game reads them: on Windows
    // a reader that did not share the file would keep the others from renaming their new files over it.
    const auto readAsTheGame = [](const char* name) {
        std::string text;
        FileFailure failure;
        readGameFile(name, static_cast<std::size_t>(SavedGame::maxFileBytes), text, failure);
        return text;
    };
    long reads = 0;
    long badSaves = 0;
    long badTables = 0;
    const auto end = std::chrono::steady_clock::now() + raceTime;
    while (std::chrono::steady_clock::now() < end) {
        badSaves += wholeSaves.count(readAsTheGame("SavedGame.txt")) == 1 ? 0 : 1;
        badTables += isWholeTable(readAsTheGame("HighScores.txt")) ? 0 : 1;
        ++reads;
    }

    const std::vector<std::uint32_t> added = others.finish();
    std::vector<HighScoreEntry> everyEntry;
    for (int copy = 0; copy < copies; ++copy) {
        for (std::uint32_t i = 0; i < added[static_cast<std::size_t>(copy)]; ++i) {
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
    EXPECT_EQ(othersThan("SavedGame.txt").size(), filesBesideTheSave) << "only the high scores beside the save";
}

} // namespace
