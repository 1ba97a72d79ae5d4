// The saved game and the high scores against whatever a player (or a hostile folder) puts in their place: a pipe,
// a link to a device, a huge file, a folder, NUL bytes, a link to a file elsewhere, a file or a folder made
// read-only, leftovers of a crash, a score at the top of its range. Nothing hangs, nothing is lost silently.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "game/files/FileReplacer.h"
#include "game/files/HighScoreFile.h"
#include "game/screens/PlayerNotice.h"
#include "gameplay/GameplayTestSupport.h"
#include "gameplay/RunningState.h"
#include "gameplay/SavedGame.h"

namespace {

namespace fs = std::filesystem;

const std::string goodSave = "2 4 30 512 300 0.4 12.5 -3 1 0 0 100 200 1124 50 3000 1.5 0.01 \n";
const std::string goodTable = "ABC 900\nDEF 800\n";

/// What stands where the game's file should be.
enum class Hostile
{
    pipe,
    linkToDevZero,
    hugeFile,
    folder,
    nulInANumber,
    linkToAFileElsewhere,
};

const char* nameOf(Hostile kind)
{
    switch (kind) {
    case Hostile::pipe:
        return "a pipe";
    case Hostile::linkToDevZero:
        return "a link to /dev/zero";
    case Hostile::hugeFile:
        return "a 300 MB file";
    case Hostile::folder:
        return "a folder";
    case Hostile::nulInANumber:
        return "NUL bytes in a number";
    case Hostile::linkToAFileElsewhere:
        return "a link to a file elsewhere";
    }
    return "";
}

constexpr const char* elsewhere = "elsewhere";

/// Puts the hostile thing in place of fileName; good is the file's text where the case has one.
void makeHostile(Hostile kind, const std::string& fileName, const std::string& good, const std::string& nulText)
{
    std::error_code ignored;
    fs::remove_all(fileName, ignored);
    switch (kind) {
    case Hostile::pipe:
        ASSERT_EQ(::mkfifo(fileName.c_str(), 0644), 0) << std::strerror(errno);
        break;
    case Hostile::linkToDevZero:
        fs::create_symlink("/dev/zero", fileName);
        break;
    case Hostile::hugeFile:
        // Sparse, so that it costs no disk: 300 MB of NUL bytes without a single separator.
        writeFile(fileName, "");
        ASSERT_EQ(::truncate(fileName.c_str(), 300L * 1024 * 1024), 0);
        break;
    case Hostile::folder:
        fs::create_directory(fileName);
        break;
    case Hostile::nulInANumber:
        writeFile(fileName, nulText);
        break;
    case Hostile::linkToAFileElsewhere:
        fs::create_directories(elsewhere);
        writeFile(std::string(elsewhere) + "/" + fileName, good);
        fs::create_symlink(std::string(elsewhere) + "/" + fileName, fileName);
        break;
    }
}

/// Every name in the folder that starts with prefix, but prefix itself.
std::vector<std::string> leftoversOf(const std::string& folder, const std::string& prefix)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && name != prefix) {
            names.push_back(name);
        }
    }
    return names;
}

std::string tableText(const std::vector<HighScoreEntry>& table)
{
    return formatHighScores(table);
}

class HostileFolderTest : public RunningStateTest
{
public:
    /// A folder a case made read-only, to open again afterwards.
    fs::path shutFolder;

protected:
    void TearDown() override
    {
        // A folder made read-only by a case must be writable again to be removed.
        if (!shutFolder.empty()) {
            fs::permissions(shutFolder, fs::perms::owner_all, fs::perm_options::add);
        }
        RunningStateTest::TearDown();
    }

    /// The notice under the heads-up display after a key during play.
    std::string noticeAfter(int key)
    {
        pressKey(key);
        finishSave();
        iterateAt(lastTick += 10);
        return running().getNotice().isShown(engine->gameClock()) ? running().getNotice().text() : std::string();
    }
};

struct ReadCase
{
    Hostile kind;
    const char* loadNotice;  ///< the notice after L during play; empty when the save loads
    const char* tableErrors; ///< a word of the one line the high-score reader prints; empty for none
    const char* table;       ///< what the high-score table reads as
};

TEST_F(HostileFolderTest, ReadersNeverHangAndRefuseWhatIsNoFileWithTheTrueReason)
{
    const std::string nulSave = std::string("2 4 5") + '\0' + "junk 512 300 0 0 0 0 0 0 \n";
    const std::string nulTable = std::string("ABC 5") + '\0' + "junk\nDEF 800\n";
    const ReadCase cases[] = {
        {Hostile::pipe, "Saved game not loaded: not a regular file", "not a regular file", ""},
        {Hostile::linkToDevZero, "Saved game not loaded: not a regular file", "not a regular file", ""},
        {Hostile::hugeFile, "Saved game not loaded: file too large", "file too large", ""},
        {Hostile::folder, "Saved game not loaded: it is a folder", "it is a folder", ""},
        {Hostile::nulInANumber, "Saved game not loaded: damaged file", "line 1", "DEF 800\n"},
        {Hostile::linkToAFileElsewhere, "", "", "ABC 900\nDEF 800\n"},
    };
    playLevel(0);
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(nameOf(c.kind));
        makeHostile(c.kind, "SavedGame.txt", goodSave, nulSave);
        makeHostile(c.kind, "HighScores.txt", goodTable, nulTable);

        ::testing::internal::CaptureStderr();
        const std::string notice = noticeAfter('l');
        const std::string loadErrors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(notice, c.loadNotice);
        if (*c.loadNotice == '\0') {
            EXPECT_EQ(running().getLevelIndex(), 2) << "the linked save loads";
            EXPECT_EQ(running().getScore(), 30);
            EXPECT_EQ(loadErrors, "");
        } else {
            EXPECT_EQ(std::count(loadErrors.begin(), loadErrors.end(), '\n'), 1) << loadErrors;
            EXPECT_LT(loadErrors.size(), 300u) << "a short line, not the file";
        }

        ::testing::internal::CaptureStderr();
        engine->readHighScores();
        const std::string tableErrors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(tableText(engine->highScores), c.table);
        if (*c.tableErrors == '\0') {
            EXPECT_EQ(tableErrors, "");
        } else {
            EXPECT_NE(tableErrors.find(c.tableErrors), std::string::npos) << tableErrors;
            EXPECT_NE(tableErrors.find("HighScores.txt"), std::string::npos) << tableErrors;
            EXPECT_EQ(std::count(tableErrors.begin(), tableErrors.end(), '\n'), 1) << tableErrors;
            EXPECT_LT(tableErrors.size(), 300u);
        }
        playLevel(0);
    }
}

struct WriteCase
{
    const char* name;
    std::function<void(HostileFolderTest&)> prepare; ///< puts something hostile in place of both files
    const char* saveNotice;
    const char* saveError;  ///< a word of the log's line about the save; empty for none
    const char* tableError; ///< a word of the log's lines about the new score; empty for none
    const char* tableAfter; ///< what the high-score file holds after; null when it is no file to read
};

/// The file the name leads to, once links are followed.
std::string contentBehind(const std::string& name)
{
    return readFile(FileReplacer::finalTarget(name));
}

TEST_F(HostileFolderTest, WritersNeverHangNeverReplaceALinkAndRespectWhatThePlayerSet)
{
    const auto both = [](Hostile kind) {
        return [kind](HostileFolderTest&) {
            makeHostile(kind, "SavedGame.txt", goodSave, "");
            makeHostile(kind, "HighScores.txt", goodTable, "");
        };
    };
    const auto readOnly = [](HostileFolderTest&) {
        for (const char* name : {"SavedGame.txt", "HighScores.txt"}) {
            writeFile(name, name == std::string("SavedGame.txt") ? goodSave : goodTable);
            ::chmod(name, 0444);
        }
    };
    // The game's folder shut (no write permission for anyone), its two files open to the player.
    const auto shut = [](HostileFolderTest& test) {
        writeFile("SavedGame.txt", goodSave);
        writeFile("HighScores.txt", goodTable);
        test.shutFolder = fs::current_path();
        ::chmod(".", 0555);
    };
    const WriteCase cases[] = {
        {"a pipe", both(Hostile::pipe), "Game not saved: not a regular file", "not a regular file",
         "not a regular file", nullptr},
        {"a link to /dev/zero", both(Hostile::linkToDevZero), "Game not saved: not a regular file",
         "not a regular file", "not a regular file", nullptr},
        {"a folder", both(Hostile::folder), "Game not saved: it is a folder", "folder", "folder", nullptr},
        // Nothing in it is worth keeping: it is replaced.
        {"a 300 MB file", both(Hostile::hugeFile), "Game saved", "", "file too large", "NEW 850\n"},
        {"a link to a file elsewhere", both(Hostile::linkToAFileElsewhere), "Game saved", "", "",
         "ABC 900\nNEW 850\nDEF 800\n"},
        {"a file without write permission", readOnly, "Game not saved: the file is read-only", "read-only", "read-only",
         "ABC 900\nDEF 800\n"},
        {"a shut folder with writable files", shut, "Game saved", "in place", "in place",
         "ABC 900\nNEW 850\nDEF 800\n"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        playLevel(0);
        c.prepare(*this);
        struct stat saveBefore;
        struct stat tableBefore;
        ASSERT_EQ(::lstat("SavedGame.txt", &saveBefore), 0);
        ASSERT_EQ(::lstat("HighScores.txt", &tableBefore), 0);
        const fs::path linkBefore = S_ISLNK(saveBefore.st_mode) ? fs::read_symlink("SavedGame.txt") : fs::path();
        const bool saves = std::string(c.saveNotice) == "Game saved";
        const std::string saveText = !saves && S_ISREG(saveBefore.st_mode) ? readFile("SavedGame.txt") : "";

        ::testing::internal::CaptureStderr();
        const std::string notice = noticeAfter('s');
        const std::string saveErrors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(notice, c.saveNotice);

        engine->score = 850;
        ::testing::internal::CaptureStderr();
        engine->addHighScore("NEW");
        const std::string tableErrors = ::testing::internal::GetCapturedStderr();

        for (const auto& [errors, word] : {std::pair{saveErrors, c.saveError}, std::pair{tableErrors, c.tableError}}) {
            if (*word == '\0') {
                EXPECT_EQ(errors, "");
            } else {
                EXPECT_NE(errors.find(word), std::string::npos) << errors;
            }
        }
        // What stands there is still what stood there: a link stays the same link, a pipe a pipe, a mode its mode.
        struct stat saveAfter;
        struct stat tableAfter;
        ASSERT_EQ(::lstat("SavedGame.txt", &saveAfter), 0);
        ASSERT_EQ(::lstat("HighScores.txt", &tableAfter), 0);
        EXPECT_EQ(saveAfter.st_mode, saveBefore.st_mode);
        EXPECT_EQ(tableAfter.st_mode, tableBefore.st_mode);
        if (S_ISLNK(saveBefore.st_mode)) {
            EXPECT_EQ(fs::read_symlink("SavedGame.txt"), linkBefore);
        }
        if (saves) {
            SavedGame saved;
            std::string why;
            EXPECT_TRUE(saved.parse(contentBehind("SavedGame.txt"), why)) << why;
            EXPECT_EQ(saved.viruses.size(), 3u) << "the level being played";
        } else if (S_ISREG(saveBefore.st_mode)) {
            EXPECT_EQ(readFile("SavedGame.txt"), saveText);
        }
        if (c.tableAfter != nullptr) {
            EXPECT_EQ(contentBehind("HighScores.txt"), c.tableAfter);
        }
        for (const char* folderName : {".", elsewhere}) {
            if (fs::is_directory(folderName)) {
                EXPECT_TRUE(leftoversOf(folderName, "SavedGame.txt").empty()) << folderName;
                EXPECT_TRUE(leftoversOf(folderName, "HighScores.txt").empty()) << folderName;
            }
        }

        if (!shutFolder.empty()) {
            fs::permissions(shutFolder, fs::perms::owner_all, fs::perm_options::add);
            shutFolder.clear();
        }
        std::error_code ignored;
        fs::remove_all("SavedGame.txt", ignored);
        fs::remove_all("HighScores.txt", ignored);
        fs::remove_all(elsewhere, ignored);
    }
}

TEST_F(HostileFolderTest, AScoreAtTheTopOfItsRangeStaysThereAndEveryFileWrittenLoadsBack)
{
    // A virus on a mine: the next step adds the mine's points to a score 7 short of the top.
    playLevel(1);
    writeSave("1 5 2147483640 470 340 0 0 0 2 0 1 600 200 600 200 9000 0 0 900 650 900 650 9000 0 0 610 210 \n");
    ASSERT_TRUE(running().loadGame(true));
    iterateAt(lastTick += 10);
    ASSERT_TRUE(running().getLiveMines().empty()) << "the mine went off";
    EXPECT_EQ(running().getScore(), RunningState::highestScore);

    EXPECT_EQ(noticeAfter('s'), "Game saved");
    SavedGame saved;
    FileFailure failure;
    ASSERT_TRUE(saved.readFile("SavedGame.txt", failure)) << failure.details;
    EXPECT_EQ(saved.score, INT_MAX);
    EXPECT_EQ(noticeAfter('l'), "");
    EXPECT_EQ(running().getScore(), RunningState::highestScore);

    // The high scores hold it too, and the whole range of theirs.
    for (const std::uint32_t top : {static_cast<std::uint32_t>(RunningState::highestScore), 4294967295u}) {
        engine->score = top;
        EXPECT_EQ(engine->addHighScore("TOP"), 0);
        engine->readHighScores();
        ASSERT_FALSE(engine->highScores.empty());
        EXPECT_EQ(engine->highScores[0].score, top);
    }
    // A level started with the highest table score begins at the top of the game's own range, not below zero.
    playLevel(2);
    EXPECT_EQ(running().getScore(), RunningState::highestScore);
}

struct LeftoverCase
{
    const char* name;
    int ageSeconds;
    bool removed;
};

TEST_F(HostileFolderTest, StartUpRemovesOnlyItsOwnOldTemporaryFiles)
{
    const LeftoverCase cases[] = {
        {"SavedGame.txt.a1B2c3", 120, true},        {"HighScores.txt.Zz9yX1", 61, true},
        {"SavedGame.txt.fresh1", 5, false},    // another copy may be writing it now
        {"SavedGame.txt.a1B2c3d", 120, false}, // not a name of ours
        {"SavedGame.txt.ab_de1", 120, false},  // nor this
        {"Notes.txt.a1B2c3", 120, false},      // nor this
        {"HighScores.txt.old", 120, false},    // nor this
        {"settings.txt.r4T5y6", 90, true},          {"settings.txt.fresh3", 5, false},
        {"replays/last.replay.k8L9m0", 90, true},   {"replays/saved.replay.n1B2v3", 90, true},
        {"replays/best5.replay.c4X5z6", 90, true},  {"replays/best5.replay.fresh4", 5, false},
        {"replays/other.replay.a1B2c3", 90, false}, // not a file of ours
    };
    fs::create_directories("replays");
    fs::create_directories(elsewhere);
    writeFile(std::string(elsewhere) + "/SavedGame.txt", goodSave);
    fs::remove("SavedGame.txt");
    fs::create_symlink(std::string(elsewhere) + "/SavedGame.txt", "SavedGame.txt");
    const std::string behindTheLink = std::string(elsewhere) + "/SavedGame.txt.q1W2e3";
    const std::time_t now = std::time(nullptr);
    const auto age = [now](const std::string& name, int seconds) {
        writeFile(name, "half a file");
        const struct timespec times[2] = {{now - seconds, 0}, {now - seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
    };
    for (const LeftoverCase& c : cases) {
        age(c.name, c.ageSeconds);
    }
    age(behindTheLink, 300);

    engine.reset();
    startGame();
    for (const LeftoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fs::exists(c.name), !c.removed);
    }
    EXPECT_FALSE(fs::exists(behindTheLink)) << "left beside the link's target";
    EXPECT_EQ(contentBehind("SavedGame.txt"), goodSave);
    EXPECT_TRUE(fs::is_symlink("SavedGame.txt"));
}

TEST_F(HostileFolderTest, AnotherCopyHoldingTheScoreLockIsWaitedForOnlySoLong)
{
    writeFile("HighScores.txt", goodTable);
    // The lock another copy takes: the folder's.
    const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::flock(folder, LOCK_EX), 0);
    HighScoreAddition addition;
    addition.lockPatience = std::chrono::milliseconds(50);
    FileFailure failure;
    EXPECT_FALSE(addToHighScoreFile("HighScores.txt", {"NEW", 950}, FileReplacer(), addition, failure));
    EXPECT_EQ(failure.reason, "score table busy");
    EXPECT_EQ(readFile("HighScores.txt"), goodTable);
    EXPECT_EQ(addition.row, 0) << "where it would have gone";
    ::close(folder);
    // Once let go, the same addition goes through.
    EXPECT_TRUE(addToHighScoreFile("HighScores.txt", {"NEW", 950}, FileReplacer(), addition, failure));
    EXPECT_EQ(readFile("HighScores.txt"), "NEW 950\n" + goodTable);
}

/// Replaces files as the game does on a disk whose flush lasts until the test lets it end. Called on the thread
/// that runs the test, it does not wait (that would stop the test for good) but notes that it was.
class SlowFlushReplacer : public FileReplacer
{
public:
    explicit SlowFlushReplacer(std::thread::id testThread) : testThread(testThread) {}

    void release()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }
    void waitUntilFlushing() const
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return flushing; });
    }
    bool flushedOnTheTestThread() const { return onTestThread.load(); }

protected:
    int flushToDisk(int descriptor) const override
    {
        if (std::this_thread::get_id() == testThread) {
            onTestThread = true;
            return FileReplacer::flushToDisk(descriptor);
        }
        std::unique_lock<std::mutex> lock(mutex);
        flushing = true;
        changed.notify_all();
        changed.wait(lock, [this] { return released; });
        return FileReplacer::flushToDisk(descriptor);
    }

private:
    const std::thread::id testThread;
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    mutable bool flushing = false;
    bool released = false;
    mutable std::atomic<bool> onTestThread{false};
};

TEST_F(HostileFolderTest, ASlowDiskNeitherStopsTheGameNorShortensTheNotice)
{
    constexpr int savedColour = 0x66ff66;
    const auto noticePixels = [this] { return countColour(true, savedColour, 0, 125, 1024, 175); };
    playLevel(1);
    SlowFlushReplacer replacer(std::this_thread::get_id());
    engine->useFileReplacer(&replacer);
    int tick = lastTick;
    iterateAt(tick += 10);

    pressKey('s');
    ASSERT_FALSE(replacer.flushedOnTheTestThread()) << "the save was written on the main loop";
    replacer.waitUntilFlushing();
    // The disk is stuck: the game plays on, a frame at a time, and says it is saving, not that it saved.
    const unsigned long presentedBefore = engine->presentedPictures();
    const std::vector<std::uint8_t> pictureBefore = shownPicture();
    for (int frame = 0; frame < 100; ++frame) {
        iterateAt(tick += 20);
    }
    EXPECT_GE(engine->presentedPictures(), presentedBefore + 50);
    EXPECT_FALSE(firstDifference(pictureBefore, shownPicture()).empty()) << "the viruses stood still";
    EXPECT_TRUE(running().isSaving());
    EXPECT_EQ(running().getNotice().text(), "Saving game");
    EXPECT_EQ(noticePixels(), 0);

    // The write ends two seconds of game time after S: the notice shows for its full time from then.
    replacer.release();
    finishSave();
    // Play time goes by a step at a time.
    const int writtenAt = engine->gameClock();
    iterateAt(tick += 10);
    EXPECT_EQ(running().getNotice().text(), "Game saved");
    EXPECT_GT(noticePixels(), 100);
    while (engine->gameClock() < writtenAt + PlayerNotice::shownFor - 100) {
        iterateAt(tick += 10);
    }
    EXPECT_GT(noticePixels(), 100) << "still up 1.9 s after the write";
    while (engine->gameClock() < writtenAt + PlayerNotice::shownFor + 100) {
        iterateAt(tick += 10);
    }
    EXPECT_EQ(noticePixels(), 0) << "gone 2.1 s after the write";
    SavedGame saved;
    FileFailure failure;
    EXPECT_TRUE(saved.readFile("SavedGame.txt", failure)) << failure.details;
    engine->useFileReplacer(nullptr);
}

TEST_F(HostileFolderTest, LDuringASlowSaveSaysSoAndChangesNothing)
{
    playLevel(1);
    writeSave(goodSave);
    SlowFlushReplacer replacer(std::this_thread::get_id());
    engine->useFileReplacer(&replacer);
    iterateAt(lastTick += 10);
    pressKey('s');
    replacer.waitUntilFlushing();
    ::testing::internal::CaptureStderr();
    pressKey('l');
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("still being written"), std::string::npos) << errors;
    EXPECT_EQ(running().getNotice().text(), "Saved game not loaded: still saving");
    EXPECT_EQ(running().getLevelIndex(), 1) << "the old save (level 3) was not loaded";
    replacer.release();
    finishSave();
    EXPECT_EQ(running().getNotice().text(), "Game saved");
    engine->useFileReplacer(nullptr);
}

} // namespace
