#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <SDL.h>

#include "game/replay/Replay.h"
#include "game/screens/HighScoresState.h"
#include "game/screens/StartupState.h"
#include "game/screens/WinGameState.h"
#include "support/GameTestSupport.h"

namespace {

constexpr int highlight = 0xFFF200;
constexpr int white = 0xFFFFFF;
constexpr int rowYs[] = {250, 300, 350, 400, 450};

class HighScoresStateTest : public GameTest
{
protected:
    /// Starts the game with this table and opens the high-score screen as the end of a game would.
    HighScoresState* showTable(const char* table, std::uint32_t finalScore)
    {
        writeFile("HighScores.txt", table);
        startGame();
        // Leave the menu through a silent screen first: the dummy audio driver opens one device at a time,
        // and every real way into this screen has stopped the previous screen's sound.
        pressKey('c');
        engine->score = finalScore;
        engine->goToHighScores();
        return engine->highScoresState();
    }

    /// Pixels of the colour in the score column of the row at y.
    int scorePixels(int y, int colour) const { return countColour(false, colour, 550, y, 750, y + 40); }
    int initialsPixels(int y, int colour) const { return countColour(false, colour, 350, y, 500, y + 40); }
};

struct EntryRowCase
{
    const char* name;
    const char* table;
    std::uint32_t score;
    int entryRowY; ///< 0: no row offered
};

void PrintTo(const EntryRowCase& c, std::ostream* os)
{
    *os << c.name;
}

class HighScoresEntryRowTest : public HighScoresStateTest, public ::testing::WithParamInterface<EntryRowCase>
{
};

TEST_P(HighScoresEntryRowTest, OffersTheRowWhereTheScoreWillGo)
{
    const EntryRowCase& c = GetParam();
    HighScoresState* screen = showTable(c.table, c.score);
    ASSERT_EQ(engine->currentState(), static_cast<EngineState*>(screen));
    EXPECT_EQ(screen->entryRow(), c.entryRowY);

    for (int y : rowYs) {
        SCOPED_TRACE(y);
        const bool isEntryRow = y == c.entryRowY;
        EXPECT_EQ(scorePixels(y, highlight) > 0, isEntryRow);
        if (isEntryRow) {
            EXPECT_EQ(scorePixels(y, white), 0);
        }
    }
    // The tune plays only for a new entry.
    EXPECT_EQ(screen->sound().isPlaying(), c.entryRowY != 0);
    EXPECT_EQ(screen->sound().startCount(), c.entryRowY != 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, HighScoresEntryRowTest,
    ::testing::Values(EntryRowCase{"ZeroScoreEmptyTable", "", 0, 0}, EntryRowCase{"FirstScoreEmptyTable", "", 100, 250},
                      EntryRowCase{"BelowAnEqualScore", "AAA 900\nBBB 500\nCCC 100\n", 500, 350},
                      EntryRowCase{"AfterAShortTable", "AAA 900\nBBB 800\nCCC 700\n", 100, 400},
                      EntryRowCase{"LastRowOfAFullTable", "A 900\nB 800\nC 700\nD 600\nE 500\n", 550, 450},
                      EntryRowCase{"EqualToTheLastOfAFullTable", "A 900\nB 800\nC 700\nD 600\nE 500\n", 500, 0},
                      EntryRowCase{"TopOfAFullTable", "A 900\nB 800\nC 700\nD 600\nE 500\n", 1000, 250}),
    [](const ::testing::TestParamInfo<EntryRowCase>& info) { return std::string(info.param.name); });

TEST_F(HighScoresStateTest, TableRowsMoveDownBelowTheEntryRow)
{
    // 900, 500, 100 with 500 to place: the old 100 is shown a row lower, at rank 4, and rank 5 is empty.
    showTable("AAA 900\nBBB 500\nCCC 100\n", 500);
    EXPECT_GT(scorePixels(400, white), 0);
    EXPECT_EQ(scorePixels(450, white), 0);
    EXPECT_EQ(initialsPixels(450, white), 0);
}

TEST_F(HighScoresStateTest, InitialsAreThreeUpperCaseLettersAtMost)
{
    HighScoresState* screen = showTable("", 500);
    pressKey(keyEnter); // nothing typed yet: Enter does nothing
    EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(screen));

    const int keys[] = {'a', '1', 'b', keyEscape, 'c', 'd', SDLK_PAGEUP, ' '};
    for (int key : keys) {
        pressKey(key);
    }
    EXPECT_EQ(screen->initials(), "ABC");
    pressKey(keyBackspace);
    EXPECT_EQ(screen->initials(), "AB");
    pressKey(keyDelete);
    EXPECT_EQ(screen->initials(), "A");
    pressKey('z');
    EXPECT_EQ(screen->initials(), "AZ");
    EXPECT_GT(initialsPixels(250, highlight), 0);
    EXPECT_EQ(initialsPixels(250, white), 0);

    pressKey(keyEnter);
    finishScoreSave();
    EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(engine->startupState()));
    EXPECT_EQ(readFile("HighScores.txt"), "AZ 500\n");
    EXPECT_EQ(engine->score, 0u);
    EXPECT_FALSE(screen->sound().isPlaying());
}

struct ArrowEditCase
{
    const char* name;
    std::vector<int> keys;
    const char* initials;
    std::size_t cursor;
};

void PrintTo(const ArrowEditCase& c, std::ostream* os)
{
    *os << c.name;
}

class HighScoresArrowEditTest : public HighScoresStateTest, public ::testing::WithParamInterface<ArrowEditCase>
{
};

// Up and down turn the letter under the cursor (bringing in A or Z on the free place), right moves on to the next
// place, left goes back; letters typed on the keyboard still go on the end.
TEST_P(HighScoresArrowEditTest, ArrowsEditTheLetterUnderTheCursor)
{
    const ArrowEditCase& c = GetParam();
    HighScoresState* screen = showTable("AAA 900\n", 500);
    for (int key : c.keys) {
        pressKey(key);
    }
    EXPECT_EQ(screen->initials(), c.initials);
    EXPECT_EQ(screen->cursorIndex(), c.cursor);
}

constexpr int up = SDLK_UP;
constexpr int down = SDLK_DOWN;
constexpr int left = SDLK_LEFT;
constexpr int right = SDLK_RIGHT;
constexpr int backspace = SDLK_BACKSPACE;

INSTANTIATE_TEST_SUITE_P(
    Keys, HighScoresArrowEditTest,
    ::testing::Values(ArrowEditCase{"UpBringsInA", {up}, "A", 0}, ArrowEditCase{"DownBringsInZ", {down}, "Z", 0},
                      ArrowEditCase{"UpTurnsOn", {up, up, up}, "C", 0},
                      ArrowEditCase{"DownTurnsBackRoundZ", {up, down, down}, "Y", 0},
                      ArrowEditCase{"RightMovesOn", {up, right, up, up, right, down}, "ABZ", 2},
                      ArrowEditCase{"RightOnTheFreePlaceStays", {right, up, right, right, up}, "AA", 1},
                      ArrowEditCase{"NeverPastTheThirdPlace", {up, right, up, right, up, right, up}, "AAB", 2},
                      ArrowEditCase{"ZTurnsToA", {down, up}, "A", 0},
                      ArrowEditCase{"AfterThreeTypedUpChangesTheLast", {'j', 'o', 'e', up}, "JOF", 2},
                      ArrowEditCase{"LeftGoesBack", {'j', 'o', 'e', left, left, up}, "JPE", 1},
                      ArrowEditCase{"LeftStopsAtTheFirst", {'j', left, left, left, down}, "I", 0},
                      ArrowEditCase{"TypedLetterGoesOnTheEnd", {up, 'x'}, "AX", 2},
                      ArrowEditCase{"BackspaceKeepsTheCursorInside", {up, right, up, backspace, up}, "AA", 1}),
    [](const ::testing::TestParamInfo<ArrowEditCase>& info) { return std::string(info.param.name); });

TEST_F(HighScoresStateTest, ArrowInitialsAreSavedAndTheCursorIsShownUnderTheLetter)
{
    HighScoresState* screen = showTable("", 500);
    const int blankField = initialsPixels(250, highlight);
    for (int key : {up, right, up, up, left}) {
        pressKey(key);
    }
    ASSERT_EQ(screen->initials(), "AB");
    // "AB" with the cursor mark under A rather than after B: more yellow under the first letter.
    const auto underFirstLetter = [this] { return countColour(false, highlight, 350, 250, 370, 290); };
    const int withCursorOnA = underFirstLetter();
    pressKey(right);
    pressKey(right);
    EXPECT_EQ(screen->cursorIndex(), 2u);
    const int withCursorOnFreePlace = underFirstLetter();
    EXPECT_GT(blankField, 0);
    EXPECT_GT(withCursorOnFreePlace, 0);
    EXPECT_GT(withCursorOnA, withCursorOnFreePlace);
    pressKey(left);
    pressKey(left);
    EXPECT_EQ(underFirstLetter(), withCursorOnA);

    pressKey(keyEnter);
    finishScoreSave();
    EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(engine->startupState()));
    EXPECT_EQ(readFile("HighScores.txt"), "AB 500\n");
}

TEST_F(HighScoresStateTest, ArrowsWithoutEntryDoNothing)
{
    HighScoresState* screen = showTable("A 900\n", 0);
    for (int key : {up, down, right, left}) {
        pressKey(key);
    }
    EXPECT_EQ(screen->initials(), "");
    EXPECT_EQ(initialsPixels(250, highlight), 0);
}

TEST_F(HighScoresStateTest, BackspaceOnEmptyInitialsAndLettersWithoutEntryDoNothing)
{
    HighScoresState* screen = showTable("A 900\nB 800\nC 700\nD 600\nE 500\n", 100);
    pressKey('a');
    pressKey(keyBackspace);
    EXPECT_EQ(screen->initials(), "");
    pressKey(keyEnter); // no entry offered: Enter leaves and the file is untouched
    EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(engine->startupState()));
    EXPECT_EQ(readFile("HighScores.txt"), "A 900\nB 800\nC 700\nD 600\nE 500\n");
}

TEST_F(HighScoresStateTest, FromTheMenuTheTableIsOnlyShown)
{
    writeFile("HighScores.txt", "AAA 900\n");
    startGame();
    pressKey('h');
    HighScoresState* screen = engine->highScoresState();
    ASSERT_EQ(engine->currentState(), static_cast<EngineState*>(screen));
    EXPECT_EQ(screen->entryRow(), 0);
    EXPECT_GT(scorePixels(250, white), 0);
    EXPECT_EQ(engine->getObjectCount(), 0);
    pressKey(keyEnter);
    EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(engine->startupState()));
    EXPECT_EQ(engine->getObjectCount(), 7);
}

TEST_F(HighScoresStateTest, WinScreenHandsTheFinalScoreOver)
{
    writeFile("HighScores.txt", "AAA 900\n");
    startGame();
    engine->score = 700;
    engine->goToWinGame();
    pressKey(keyEnter);
    HighScoresState* screen = engine->highScoresState();
    ASSERT_EQ(engine->currentState(), static_cast<EngineState*>(screen));
    EXPECT_EQ(screen->scoreToPlace(), 700u);
    EXPECT_EQ(screen->entryRow(), 300);
    EXPECT_EQ(engine->getObjectCount(), 0);
}

TEST_F(HighScoresStateTest, TableIsReadWhenTheSetUpStoppedEarly)
{
    writeFile("HighScores.txt", "AAA 900\nBBB 500\n");
    std::filesystem::remove("resources/Instructions.txt");
    ::testing::internal::CaptureStderr();
    startGame();
    ::testing::internal::GetCapturedStderr();
    engine->score = 700;
    engine->goToHighScores();
    EXPECT_EQ(engine->highScoresState()->entryRow(), 300);
    EXPECT_GT(scorePixels(250, white), 0);
    EXPECT_GT(scorePixels(350, white), 0);
}

struct StaleTableCase
{
    const char* name;
    const char* otherCopyWrites; ///< the table another copy of the game writes while this one shows the screen
    const char* fileAfter;       ///< the file after this copy's Enter
    const char* outcome;         ///< the line the screen shows after Enter; empty when it goes back to the menu
};

// This copy started with one entry and made 700; another copy rewrote the table in the meantime.
TEST_F(HighScoresStateTest, TheScoreGoesWhereTheTableAsItIsNowPutsItAndTheScreenSaysWhenItNoLongerRanks)
{
    const StaleTableCase cases[] = {
        {"still the same table", "AAA 900\n", "AAA 900\nJOE 700\n", ""},
        {"another row now", "AAA 900\nB 850\nC 800\n", "AAA 900\nB 850\nC 800\nJOE 700\n", ""},
        {"no longer ranks", "A 950\nB 900\nC 850\nD 800\nE 750\n", "A 950\nB 900\nC 850\nD 800\nE 750\n",
         "Your score no longer makes the table"},
    };
    for (const StaleTableCase& c : cases) {
        SCOPED_TRACE(c.name);
        HighScoresState* screen = showTable("AAA 900\n", 700);
        ASSERT_EQ(screen->entryRow(), 300) << "the row the table held at the screen's start";
        writeFile("HighScores.txt", c.otherCopyWrites);
        for (int key : {'j', 'o', 'e'}) {
            pressKey(key);
        }
        pressKey(keyEnter);
        finishScoreSave();
        EXPECT_EQ(readFile("HighScores.txt"), c.fileAfter);
        EXPECT_EQ(screen->outcomeLine(), c.outcome);
        if (*c.outcome == '\0') {
            EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(engine->startupState()));
        } else {
            // Still on the table, which is the other copy's now, with the reason in yellow and no entry offered.
            EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(screen));
            EXPECT_EQ(screen->entryRow(), 0);
            EXPECT_GT(countColour(false, highlight, 150, 560, 1024, 600), 100);
            EXPECT_GT(scorePixels(450, white), 0) << "the fifth row of the table now";
            pressKey('x');
            EXPECT_EQ(screen->initials(), "JOE");
            pressKey(keyEnter);
            EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(engine->startupState()));
            EXPECT_EQ(readFile("HighScores.txt"), c.fileAfter);
        }
        engine.reset();
    }
}

TEST_F(HighScoresStateTest, TheRowOfferedIsARowOfTheTableAsTheFileHoldsItWhenTheScreenOpens)
{
    writeFile("HighScores.txt", "AAA 900\n");
    startGame();
    pressKey('c');
    // Another copy fills the table after this one started.
    writeFile("HighScores.txt", "A 950\nB 900\nC 850\nD 800\nE 750\n");
    engine->score = 700;
    engine->goToHighScores();
    EXPECT_EQ(engine->highScoresState()->entryRow(), 0);
    EXPECT_GT(scorePixels(450, white), 0);
}

TEST_F(HighScoresStateTest, ALongNameStopsShortOfTheScoreColumnAndTheFileKeepsItWhole)
{
    const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Everything right of the name's column, from the gap before the scores to the window's edge.
    const auto rightOfNames = [this] {
        std::vector<int> rows;
        for (int y : rowYs) {
            rows.push_back(countColour(false, white, 530, y, 1024, y + 40));
        }
        return rows;
    };
    showTable("A 900\nB 800\n", 0);
    const std::vector<int> withShortNames = rightOfNames();
    engine.reset();

    showTable((longName + " 900\nB 800\n").c_str(), 0);
    EXPECT_EQ(rightOfNames(), withShortNames) << "the name runs into the score column";
    EXPECT_GT(initialsPixels(250, white), initialsPixels(300, white)) << "the name is shown, cut";
    engine.reset();

    showTable((longName + " 900\nB 800\n").c_str(), 850);
    for (int key : {'j', 'o', 'e'}) {
        pressKey(key);
    }
    pressKey(keyEnter);
    finishScoreSave();
    EXPECT_EQ(readFile("HighScores.txt"), longName + " 900\nJOE 850\nB 800\n");
}

TEST_F(HighScoresStateTest, WhileAnotherCopyHoldsTheTableTheScreenRepaintsAndWaits)
{
    HighScoresState* screen = showTable("AAA 900\n", 700);
    // The lock another copy of the game takes on the table: the folder's.
    const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::flock(folder, LOCK_EX), 0);
    for (int key : {'j', 'o', 'e'}) {
        pressKey(key);
    }
    pressKey(keyEnter);
    const unsigned long presented = engine->presentedPictures();
    int tick = engine->getCurrentTick();
    for (int frame = 0; frame < 20; ++frame) {
        iterateAt(tick += 20);
    }
    EXPECT_GT(engine->presentedPictures(), presented) << "the screen stopped repainting";
    EXPECT_GT(countColour(false, white, 150, 650, 500, 690), 100) << "a line at the foot says what goes on";
    // Nothing reaches the file while the other copy holds it, and the initials stay as typed.
    EXPECT_EQ(readFile("HighScores.txt"), "AAA 900\n");
    pressKey(keyBackspace);
    EXPECT_EQ(screen->initials(), "JOE");
    ::close(folder);
    finishScoreSave();
    // Let go within the few seconds the game waits, the table takes the score; on a machine so busy that those
    // seconds ran out first, the screen says the table was busy.
    if (screen->outcomeLine().empty()) {
        EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(engine->startupState()));
        EXPECT_EQ(readFile("HighScores.txt"), "AAA 900\nJOE 700\n");
    } else {
        EXPECT_EQ(screen->outcomeLine(), "Score not saved: score table busy");
        EXPECT_EQ(readFile("HighScores.txt"), "AAA 900\n");
    }
}

} // namespace

namespace {

/// A disk that holds every write until the test lets it go.
class HeldDisk : public FileReplacer
{
public:
    void letGo() { held = false; }

protected:
    long writeSome(int descriptor, const char* data, std::size_t size) const override
    {
        while (held) {
            SDL_Delay(1);
        }
        return FileReplacer::writeSome(descriptor, data, size);
    }

private:
    std::atomic<bool> held{true};
};

TEST_F(HighScoresStateTest, ARepaintWhileTheInitialsAreWrittenStillSaysSo)
{
    HeldDisk disk;
    HighScoresState* screen = showTable("", 300);
    engine->useFileReplacer(&disk);
    pressKey('a');
    pressKey(keyEnter);
    const bool saving = screen->isSavingScore();
    const int footerPixels = countColour(false, white, 0, 650, 1024, 690);
    engine->repaintBackground();
    const int repainted = countColour(false, white, 0, 650, 1024, 690);
    disk.letGo();
    finishScoreSave();
    engine->useFileReplacer(nullptr);
    EXPECT_TRUE(saving);
    EXPECT_GT(footerPixels, 0);
    EXPECT_EQ(repainted, footerPixels) << "a whole repaint shows the footer the screen shows";
    EXPECT_EQ(readFile("HighScores.txt"), "A 300\n");
}

} // namespace

// A kept game chosen on the table: ENTER watches it, so the line at the foot says how to leave instead (ESC), and
// ESC leaves for the menu, as it does with nothing chosen.
TEST_F(HighScoresStateTest, WithAGameChosenEnterWatchesItAndEscLeaves)
{
    writeFile("HighScores.txt", "ACE 1200\n");
    startGame();
    Replay best;
    FileFailure failure;
    ASSERT_TRUE(best.readFile(ParvoxEngine::demoReplayFileName, failure)) << failure.details;
    best.initials = "ACE";
    best.score = 1200;
    ASSERT_TRUE(best.writeFile(engine->keptReplayFileName(0), engine->fileReplacer(), failure));

    pressKey('h');
    ASSERT_EQ(engine->currentState(), static_cast<EngineState*>(engine->highScoresState()));
    const auto footer = [this] { return countColour(false, white, 150, 650, 900, 740); };
    const int unchosen = footer();
    ASSERT_GT(unchosen, 0);
    pressKey(SDLK_DOWN);
    EXPECT_NE(footer(), unchosen) << "the foot of the screen still says ENTER returns to the menu";
    pressKey(keyEnter);
    EXPECT_TRUE(engine->isWatching());
    pressKey(SDLK_ESCAPE);
    EXPECT_FALSE(engine->isWatching());
    ASSERT_EQ(engine->currentState(), static_cast<EngineState*>(engine->highScoresState()));
    pressKey(SDLK_ESCAPE);
    EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(engine->startupState()));

    // Nothing chosen, ESC leaves too; ENTER as ever.
    pressKey('h');
    pressKey(SDLK_ESCAPE);
    EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(engine->startupState()));
    EXPECT_EQ(engine->getExitCode(), -1) << "ESC on the table must not reach the menu and quit";
}
