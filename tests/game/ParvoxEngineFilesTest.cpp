/*
 * Checks what the engine makes of the text files in its working folder: the three screen texts
 * read at the start, and the high-score table, which is read, added to and written back. The tests
 * put a file in place, start a game or call the reader, then compare the engine's lines, its table
 * and its messages on stderr with what is expected. Cases in a loop share one folder, so each sets
 * up the files it depends on, and where a case starts its own game the engine is reset before the
 * next.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "display/ImageManager.h"
#include "game/screens/InstructionsState.h"
#include "game/screens/StartupState.h"
#include "support/FaultyReplacer.h"
#include "support/GameTestSupport.h"

namespace {

using ParvoxEngineFilesTest = GameTest;

// Gives the table in the layout of a rewritten file, one "ABC 1200" and a line break for each
// entry, so one expected string can be held against both the file and the memory. An empty table
// gives an empty string.
std::string tableText(const std::vector<HighScoreEntry>& table)
{
    std::string text;
    for (const HighScoreEntry& entry : table) {
        text += entry.initials + " " + std::to_string(entry.score) + "\n";
    }
    return text;
}

/// Files of the working folder left beside the high-score file by a write (its temporary files).
int filesBesideTheTable()
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        // The dot at the end of the prefix keeps the table itself out of the count: HighScores.txt
        // does not match, while a name that goes on after that dot does.
        count += entry.path().filename().string().rfind("HighScores.txt.", 0) == 0 ? 1 : 0;
    }
    return count;
}

// One file content and the lines the engine must hold after reading it, without their line
// endings.
struct TextFileCase
{
    const char* name;
    const char* content;
    std::vector<std::string> lines;
};

TEST_F(ParvoxEngineFilesTest, TextFilesKeepEveryLineVerbatim)
{
    // A final line break closes the last line and does not open an empty one, so "\n\nthird\n"
    // makes three lines. Spaces are kept, also at the end of a line, and only the carriage return
    // is removed.
    const TextFileCase cases[] = {
        {"two lines", "First line\nsecond  line \n", {"First line", "second  line "}},
        {"no final line break", "one\ntwo", {"one", "two"}},
        {"empty file", "", {}},
        {"empty lines kept", "\n\nthird\n", {"", "", "third"}},
        {"carriage returns dropped", "one\r\ntwo\r\n", {"one", "two"}},
    };
    for (const TextFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All three files get the same content, so the three texts are held to the same reading
        // rules. They have to be written before startGame, which is when the engine reads them.
        writeFile("resources/Instructions.txt", c.content);
        writeFile("resources/WinGame.txt", c.content);
        writeFile("resources/LoseGame.txt", c.content);
        startGame();
        EXPECT_EQ(engine->instructionLines, c.lines);
        EXPECT_EQ(engine->winGameLines, c.lines);
        EXPECT_EQ(engine->loseGameLines, c.lines);
        engine.reset();
    }
}

// One way for a screen text to be unreadable, with the message expected for it.
struct MissingTextCase
{
    const char* file;
    const char* message;
    bool folderInItsPlace; ///< a folder of that name, which opens but cannot be read
};

TEST_F(ParvoxEngineFilesTest, AMissingTextFileIsReportedAndTheFirstMenuComesUpWhole)
{
    const MissingTextCase cases[] = {
        {"resources/Instructions.txt", "Error Can't open instructions file\n", false},
        {"resources/WinGame.txt", "Error Can't open win game text file\n", false},
        {"resources/LoseGame.txt", "Error Can't open lose game text file\n", false},
        {"resources/Instructions.txt", "Error Can't open instructions file\n", true},
    };
    for (const MissingTextCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.folderInItsPlace ? " (a folder)" : ""));
        // A known table on disk lets the check below show that a missing text does not keep the
        // scores from being read.
        writeFile("HighScores.txt", "ABC 1200\n");
        std::filesystem::remove(c.file);
        if (c.folderInItsPlace) {
            std::filesystem::create_directory(c.file);
        }
        ::testing::internal::CaptureStderr();
        startGame();
        // The whole of stderr is compared, so a second message, or one about a text that is
        // present, fails as well.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message);
        // The menu is all there: its keys, its labels, its tune and the score table.
        EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(engine->startupState()));
        EXPECT_EQ(engine->getObjectCount(), 7);
        EXPECT_GT(countColour(false, 0xFFFFFF, 520, 515, 800, 555), 0) << "no \"Load Saved Game\" label";
        EXPECT_TRUE(engine->startupState()->sound().isPlaying()) << "the tune is not playing";
        EXPECT_EQ(tableText(engine->highScores), "ABC 1200\n");
        engine.reset();
        // remove_all also clears the folder of the last case. The file is then put back so that
        // the next case lacks only its own: without that, the WinGame.txt case would report the
        // instructions too.
        std::filesystem::remove_all(c.file);
        writeFile(c.file, "back again\n");
    }
}

TEST_F(ParvoxEngineFilesTest, TheScreenOfAMissingTextShowsItsBannerAndEnterLeavesIt)
{
    std::filesystem::remove("resources/Instructions.txt");
    ::testing::internal::CaptureStderr();
    startGame();
    ::testing::internal::GetCapturedStderr();
    pressKey('i');
    ASSERT_EQ(engine->currentState(), static_cast<EngineState*>(engine->instructionsState()));
    const ImageRef banner = ImageManager::loadImagebyURL("images/CVBanner.png", true);
    // An image that failed to load would make the pixel comparison below meaningless, so the test
    // stops here in that case.
    ASSERT_GT(banner.getWidth(), 0);
    iterateAt(firstTick + 500);
    // Screen and image are read at the same coordinates, which fits only a banner drawn unscaled
    // from the top left corner.
    EXPECT_EQ(foregroundColour(512, 80), banner.getPixelColour(512, 80));
    pressKey(keyEnter);
    EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(engine->startupState()));
    EXPECT_EQ(engine->getObjectCount(), 7);
}

// One content of the score file, the entries that must survive it and the place the error has to
// name.
struct HighScoreReadCase
{
    const char* name;
    std::string content;
    std::vector<HighScoreEntry> expected;
    const char* errorLine; ///< null when nothing is to be reported
};

TEST_F(ParvoxEngineFilesTest, HighScoreFileReadsWhatIsGoodAndInventsNothing)
{
    // Scores are judged by value and not by length: 4294967295, the largest 32-bit unsigned
    // number, is good even behind many zeros, and 4294967296 is refused. Initials may have their
    // score on the next line, as QX and 350 do, yet XYZ followed by "DEF 800" must lose XYZ alone
    // and still read DEF.
    const HighScoreReadCase cases[] = {
        {"two entries", "ABC 1200\nQX 350\n", {{"ABC", 1200}, {"QX", 350}}, nullptr},
        {"last entry without line break", "ABC 1200", {{"ABC", 1200}}, nullptr},
        {"any whitespace between fields", "ABC\t1200\n\n  QX\n350\n", {{"ABC", 1200}, {"QX", 350}}, nullptr},
        {"six entries keep five",
         "A 6\nB 5\nC 4\nD 3\nE 2\nF 1\n",
         {{"A", 6}, {"B", 5}, {"C", 4}, {"D", 3}, {"E", 2}},
         nullptr},
        {"garbage after five entries ignored",
         "A 6\nB 5\nC 4\nD 3\nE 2\nbad bad\n",
         {{"A", 6}, {"B", 5}, {"C", 4}, {"D", 3}, {"E", 2}},
         nullptr},
        {"empty file", "", {}, nullptr},
        {"largest score", "MAX 4294967295\n", {{"MAX", 4294967295u}}, nullptr},
        {"leading zeros", "ABC 00000001200\nZ 0\n", {{"ABC", 1200}, {"Z", 0}}, nullptr},
        {"plus sign", "ABC +5\nQX +0004294967295\n", {{"ABC", 5}, {"QX", 4294967295u}}, nullptr},
        {"largest score after many zeros", "MAX 000000000004294967295\n", {{"MAX", 4294967295u}}, nullptr},
        {"one past the largest score", "ABC 100\nBIG +4294967296\n", {{"ABC", 100}}, "line 2"},
        {"a plus sign alone", "ABC 100\nQX +\n", {{"ABC", 100}}, "line 2"},
        {"two signs", "ABC ++5\n", {}, "line 1"},
        {"score not a number", "ABC 100\nXYZ abc\n", {{"ABC", 100}}, "line 2"},
        {"negative score", "ABC -5\n", {}, "line 1"},
        {"score too large", "ABC 100\nBIG 4294967296\n", {{"ABC", 100}}, "line 2"},
        {"initials without score", "ABC 100\nXYZ\n", {{"ABC", 100}}, "line 2"},
        {"score with trailing letters", "ABC 12x\n", {}, "line 1"},
        // A bad line is skipped, not the end of the table.
        {"a bad middle line", "ABC 900\nXYZ abc\nDEF 800\n", {{"ABC", 900}, {"DEF", 800}}, "line 2"},
        {"a score past the range in the middle",
         "ABC 900\nBIG 4294967296\nDEF 800\n",
         {{"ABC", 900}, {"DEF", 800}},
         "line 2"},
        {"initials alone in the middle", "ABC 900\nXYZ\nDEF 800\n", {{"ABC", 900}, {"DEF", 800}}, "line 2"},
        {"a bad line does not take a place of the five",
         "A 6\nB x\nC 4\nD 3\nE 2\nF 1\n",
         {{"A", 6}, {"C", 4}, {"D", 3}, {"E", 2}, {"F", 1}},
         "line 2"},
        {"a control character in the initials",
         "A\x01"
         "B 900\nDEF 800\n",
         {{"DEF", 800}},
         "line 1"},
        {"a long bad line is quoted short", "ABC " + std::string(5000, 'x') + "\nDEF 800\n", {{"DEF", 800}}, "line 1"},
    };
    // One game serves all the cases, so each read has to replace the table. Entries added to those
    // of the case before would show up in the comparison.
    startGame();
    for (const HighScoreReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("HighScores.txt", c.content);
        ::testing::internal::CaptureStderr();
        engine->readHighScores();
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(tableText(engine->highScores), tableText(c.expected));
        if (c.errorLine == nullptr) {
            EXPECT_EQ(errors, "");
        } else {
            EXPECT_NE(errors.find("HighScores.txt"), std::string::npos) << errors;
            EXPECT_NE(errors.find(c.errorLine), std::string::npos) << errors;
            // Each of the faulty contents has one bad entry, so exactly one line of report is due.
            // The size limit matters for the score of 5000 letters, which must not be quoted in
            // full.
            EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
            EXPECT_LT(errors.size(), 200u) << "a few dozen characters of the line at most";
        }
    }
}

TEST_F(ParvoxEngineFilesTest, MissingHighScoreFileIsAnEmptyTableSilently)
{
    // The game first reads a table with an entry, so the empty table at the end shows that reading
    // a missing file clears the old one.
    writeFile("HighScores.txt", "ABC 100\n");
    startGame();
    std::filesystem::remove("HighScores.txt");
    ::testing::internal::CaptureStderr();
    engine->readHighScores();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(engine->highScores.empty());
}

// A file, a score to add to it, and the text that both the file and the table in memory must then
// match.
struct AddScoreCase
{
    const char* name;
    const char* before;
    std::uint32_t score;
    const char* after;
};

TEST_F(ParvoxEngineFilesTest, AddedScoreTakesItsPlaceAndTheFileIsRewritten)
{
    // In the case of six lines the reader keeps A to E, the new 4 goes behind C's older 4, and the
    // limit of five then drops E. A score too low for a full table still causes a rewrite, seen by
    // the spaces after A shrinking to one and the last line gaining its break.
    const AddScoreCase cases[] = {
        {"empty table", "", 10, "NEW 10\n"},
        {"equal score goes after the older one", "AAA 900\nBBB 500\nCCC 100\n", 500,
         "AAA 900\nBBB 500\nNEW 500\nCCC 100\n"},
        {"best score on top of a full table", "A 5\nB 4\nC 3\nD 2\nE 1\n", 9, "NEW 9\nA 5\nB 4\nC 3\nD 2\n"},
        {"lowest score on a short table", "A 5\nB 4\n", 1, "A 5\nB 4\nNEW 1\n"},
        {"lower than a full table: same five rows", "A   5\nB 4\nC 3\nD 2\nE 1", 1, "A 5\nB 4\nC 3\nD 2\nE 1\n"},
        {"six lines in the file leave five", "A 6\nB 5\nC 4\nD 3\nE 2\nF 1\n", 4, "A 6\nB 5\nC 4\nNEW 4\nD 3\n"},
        {"a bad middle line keeps the good lines after it", "ABC 900\nXYZ abc\nDEF 800\n", 500,
         "ABC 900\nDEF 800\nNEW 500\n"},
    };
    for (const AddScoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("HighScores.txt", c.before);
        ::testing::internal::CaptureStderr();
        // Messages are captured here only to keep them out of the test output, since the last case
        // has a bad line. HighScoreFileReadsWhatIsGoodAndInventsNothing checks their content.
        startGame();
        engine->score = c.score;
        engine->addHighScore("NEW");
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(readFile("HighScores.txt"), c.after);
        EXPECT_EQ(tableText(engine->highScores), c.after);
        EXPECT_EQ(filesBesideTheTable(), 0);
        engine.reset();
    }
}

// One kind of write failure, with the score file before and after it.
struct FailedScoreWriteCase
{
    const char* name;
    FaultyReplacer::Fault fault;
    const char* fileBefore; ///< null: no file yet
    const char* fileAfter;  ///< null: still no file
    // Text the message must contain. "in place" tells the case that fell back to writing the file
    // directly from those where nothing was written.
    const char* logWord;
};

TEST_F(ParvoxEngineFilesTest, FailedWriteKeepsTheOldFileAndTheNewTableAndSaysSo)
{
    const FailedScoreWriteCase cases[] = {
        {"full disk", FaultyReplacer::Fault::fullDisk, "AAA 900\n", "AAA 900\n", "HighScores.txt"},
        {"folder not writable, no file yet", FaultyReplacer::Fault::readOnlyFolder, nullptr, nullptr, "HighScores.txt"},
        // The player's writable table in a folder the game cannot write: rewritten in place, as it always was.
        {"folder not writable, file writable", FaultyReplacer::Fault::readOnlyFolder, "AAA 900\n",
         "NEW 1000\nAAA 900\n", "in place"},
    };
    for (const FailedScoreWriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        // The case before may have left a table, and the second case needs a folder without one.
        std::filesystem::remove("HighScores.txt", ignored);
        if (c.fileBefore != nullptr) {
            writeFile("HighScores.txt", c.fileBefore);
        }
        startGame();
        // The engine is handed the address of this local, so it must not outlive it. The reset at
        // the end of the loop body comes before the replacer goes out of scope.
        const FaultyReplacer replacer(c.fault);
        engine->useFileReplacer(&replacer);
        engine->score = 1000;
        ::testing::internal::CaptureStderr();
        // NEW with 1000 belongs in the top row in all three cases, and the result must be the same
        // whether or not the file could be written.
        EXPECT_EQ(engine->addHighScore("NEW"), 0);
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find(c.logWord), std::string::npos) << errors;
        EXPECT_EQ(std::filesystem::exists("HighScores.txt"), c.fileAfter != nullptr);
        if (c.fileAfter != nullptr) {
            EXPECT_EQ(readFile("HighScores.txt"), c.fileAfter);
        }
        // Memory and file may part here: after a full disk the file still holds only AAA, while
        // the table already has NEW above it.
        EXPECT_EQ(tableText(engine->highScores), c.fileBefore == nullptr ? "NEW 1000\n" : "NEW 1000\nAAA 900\n");
        EXPECT_EQ(filesBesideTheTable(), 0);
        engine.reset();
    }
}

TEST_F(ParvoxEngineFilesTest, ANewScoreGoesIntoTheTableTheFileHoldsNow)
{
    writeFile("HighScores.txt", "AAA 900\nBBB 500\n");
    startGame();
    // Edited (or added to by another copy of the game) after it was read.
    writeFile("HighScores.txt", "AAA 900\nCCC 800\nBBB 500\nDDD 400\nEEE 300\n");
    engine->score = 700;
    engine->addHighScore("NEW");
    // The 700 is placed among the five rows now on disk, third after CCC, and EEE falls off the
    // end. Added to the two rows read at the start, it would have wiped out CCC and DDD.
    const char* now = "AAA 900\nCCC 800\nNEW 700\nBBB 500\nDDD 400\n";
    EXPECT_EQ(readFile("HighScores.txt"), now);
    EXPECT_EQ(tableText(engine->highScores), now);
}

TEST_F(ParvoxEngineFilesTest, TwoCopiesOfTheGameInOneFolderKeepEachOthersScores)
{
    writeFile("HighScores.txt", "AAA 900\n");
    startGame();
    ClockedParvoxEngine& first = *engine;
    // The fixture holds a single engine, so the second is set up by hand, with its tick given
    // before initialise. Both work in the same folder and so on the same file.
    ClockedParvoxEngine second;
    second.setTick(firstTick);
    ASSERT_EQ(second.initialise("Parvox : Size 1024 x 768", 1024, 768, "Cornerstone Regular.ttf", 36), 0);
    ASSERT_EQ(tableText(second.highScores), "AAA 900\n");

    first.score = 500;
    first.addHighScore("ONE");
    second.score = 700;
    second.addHighScore("TWO");
    first.score = 800;
    first.addHighScore("ONE");
    // Each add starts from the file: ONE 500 goes below AAA, then TWO 700 between them, then ONE
    // 800 above TWO. TWO survives the last write although the first engine never had it in memory
    // before.
    const char* both = "AAA 900\nONE 800\nTWO 700\nONE 500\n";
    EXPECT_EQ(readFile("HighScores.txt"), both);
    EXPECT_EQ(tableText(first.highScores), both);
    // The high-score screen shows the table as it now is.
    first.goToHighScores();
    EXPECT_GT(countColour(false, 0xFFFFFF, 550, 400, 750, 440), 0);
    // The second engine is not told of the last write, so its table stays as its own add left it,
    // without ONE 800.
    EXPECT_EQ(tableText(second.highScores), "AAA 900\nTWO 700\nONE 500\n");
}

} // namespace
