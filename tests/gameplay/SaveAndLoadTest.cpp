// Saving and loading a game in the real level: the round trip, the example save, and damaged
// files refused with nothing changed, during play and from the menu.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

#include <SDL.h>
#include <gtest/gtest.h>

#include "display/ImageManager.h"
#include "game/screens/EngineState.h"
#include "game/screens/StartupState.h"
#include "gameplay/GameplayTestSupport.h"
#include "gameplay/Mine.h"
#include "gameplay/Missile.h"
#include "gameplay/RunningState.h"
#include "gameplay/SavedGame.h"
#include "gameplay/Ship.h"
#include "gameplay/Virus.h"
#include "support/FaultyReplacer.h"

namespace {

// Drives saving and loading through the real engine and compares what the player would get back:
// the field, the file, the log lines and the coloured notice on the screen. A test writes a save
// as text or lets the game write one, loads it by the L key or by loadSavedGame, then reads the
// running state. The fixture's fieldNow turns the whole field into one string, so that a single
// comparison before and after shows whether a load restored it or a refusal left it alone. The
// tables of file texts run the same checks over many inputs.
const std::string exampleSave = "1 4 30 512 300 0.4 12.5 -3 1 1 1 100 200 1124 50 3000 1.5 0.01 600 250 0.4 300 400 \n";

// The notice's colour tells success from refusal, so the tests count pixels of exactly these
// values, written as red, green, blue.
constexpr int savedColour = 0x66ff66;
constexpr int refusedColour = 0xff6666;

/// Files of the working folder left beside the save by a write (its temporary files).
std::vector<std::string> filesBesideTheSave()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        // Finding the prefix at position 0 means that the name begins with it. The dot at its end
        // keeps SavedGame.txt itself out: SavedGame.txt.x would be listed, SavedGame.txt not.
        if (name.rfind("SavedGame.txt.", 0) == 0) {
            names.push_back(name);
        }
    }
    return names;
}

class SaveAndLoadTest : public RunningStateTest
{
protected:
    // The bare addresses are compared, which relies on the EngineState part lying at the start of
    // each screen's object.
    bool isCurrent(const void* state) const { return static_cast<const void*>(engine->currentState()) == state; }

    /// Everything a save holds, as the running state has it now.
    std::string fieldNow() const
    {
        const RunningState& state = running();
        SavedGame field;
        field.levelIndex = state.getLevelIndex();
        field.lives = state.getLives();
        field.score = state.getScore();
        field.shipX = state.getShip()->getPosX();
        field.shipY = state.getShip()->getPosY();
        field.shipAngle = state.getShip()->getRotation();
        field.velocityX = state.getVelocityX();
        field.velocityY = state.getVelocityY();
        for (const Virus* virus : state.getLiveViruses()) {
            // A virus is recorded from where it is now with the time it has left, not from where
            // its path began, since a load starts a new path at that point.
            field.viruses.push_back({virus->getCurrentX(), virus->getCurrentY(), virus->getEndX(), virus->getEndY(),
                                     virus->getRemainingTime(), virus->getRotation(), virus->getSpinRate()});
        }
        for (const Missile* missile : state.getLiveMissiles()) {
            field.missiles.push_back({missile->getPosX(), missile->getPosY(), missile->getHeading()});
        }
        for (const Mine* mine : state.getLiveMines()) {
            field.mines.push_back({mine->getPosX(), mine->getPosY()});
        }
        // The numbers go through the file's own format, so both sides of a comparison are rounded
        // alike. Mines left and the object count are not in the file; they are added here so that
        // a load that gets them wrong, or leaves an object of the old field on display, is seen as
        // well.
        return field.format() + " minesLeft " + std::to_string(state.getMinesLeft()) + " objects " +
               std::to_string(engine->getObjectCount());
    }

    /// Pixels of a colour in the band under the heads-up display where the answer to S and L shows.
    int noticePixels(int colour) const { return countColour(true, colour, 0, 125, 1024, 175); }
    /// Drags the mine whose box holds (fromX, fromY) by the mouse so that it moves by (dx, dy).
    void dragMine(int fromX, int fromY, int dx, int dy)
    {
        // The press must fall inside the mine's box. Press and release keep the same offset from
        // its corner, so the corner moves by exactly (dx, dy).
        mouseButton(true, fromX, fromY);
        mouseMotion(fromX + dx, fromY + dy);
        mouseButton(false, fromX + dx, fromY + dy);
    }
};

TEST_F(SaveAndLoadTest, SaveThenLoadGivesBackTheSameField)
{
    playLevel(3);
    holdKey(SDLK_UP);
    holdKey(SDLK_LEFT);
    holdKey(' ');
    // Forty iterations of thrust, turning and fire give the ship an uneven angle and speed and put
    // missiles in flight, so that the round trip has more than start values to carry.
    for (int tick = 1010; tick <= 1400; tick += 10) {
        iterateAt(tick);
    }
    releaseKey(SDLK_UP);
    releaseKey(SDLK_LEFT);
    releaseKey(' ');
    pressKey('m');
    pressKey('m');
    ASSERT_FALSE(running().getLiveMissiles().empty());
    ASSERT_EQ(running().getLiveMines().size(), 2u);
    // Taken before the save, so that it also shows a save that disturbs the field.
    const std::string before = fieldNow();
    const std::string shipAngle = std::to_string(running().getShip()->getRotation());

    saveAndWait();
    const std::string saved = readFile("SavedGame.txt");
    EXPECT_TRUE(filesBesideTheSave().empty());
    // Lay the last mines and fly on: the load throws all of it away.
    pressKey('m');
    iterateAt(1500);
    pressKey('l');

    // The field comes back; doubles come back as the file's six significant digits, which fieldNow prints the same way.
    EXPECT_EQ(fieldNow(), before);
    // Mines left are worked out from the level's allowance less the mines in the file: here 5 - 2
    // = 3, although the third mine laid after the save had brought the count down to 2.
    EXPECT_EQ(running().getMinesLeft(), 3);
    // Loading reads the file and must not write it.
    EXPECT_EQ(readFile("SavedGame.txt"), saved);
    for (const Mine* mine : running().getLiveMines()) {
        // This flag is in neither the file nor fieldNow, so it needs its own check.
        EXPECT_FALSE(mine->getIsDraggable());
    }
}

TEST_F(SaveAndLoadTest, TheExampleSaveLoadsFromTheMenuToTheObjectsItDescribes)
{
    // The text holds the level index, lives, score, ship x, y and angle, velocity x and y, then
    // the counts of viruses, missiles and mines. The records follow in that order: seven values
    // for a virus (100 200 to 1124 50 in 3000 ms, angle 1.5, spin 0.01), three for a missile (600
    // 250 0.4) and two for a mine (300 400).
    writeSave(exampleSave);
    ASSERT_TRUE(engine->loadSavedGame());
    ASSERT_TRUE(isCurrent(engine->runningState()));
    const RunningState& state = running();
    EXPECT_EQ(state.getLevelIndex(), 1);
    EXPECT_EQ(state.getLives(), 4);
    EXPECT_EQ(state.getScore(), 30);
    // The score is held both by the engine and by the running state, and a load has to set the two
    // alike.
    EXPECT_EQ(engine->score, 30u);
    // The level at index 1 allows two mines and the file holds one, which leaves one.
    EXPECT_EQ(state.getMinesLeft(), 1);
    EXPECT_EQ(state.getShip()->getPosX(), 512);
    EXPECT_EQ(state.getShip()->getPosY(), 300);
    EXPECT_DOUBLE_EQ(state.getShip()->getRotation(), 0.4);
    // The ship under thrust is a second object at the same place and angle. The file has no record
    // of it, so the load must place it from the ship's values and keep it hidden.
    EXPECT_DOUBLE_EQ(state.getThrustShip()->getRotation(), 0.4);
    EXPECT_EQ(state.getThrustShip()->getPosX(), 512);
    EXPECT_TRUE(state.getShip()->getVisible());
    EXPECT_FALSE(state.getThrustShip()->getVisible());
    EXPECT_DOUBLE_EQ(state.getVelocityX(), 12.5);
    EXPECT_DOUBLE_EQ(state.getVelocityY(), -3.0);

    ASSERT_EQ(state.getLiveViruses().size(), 1u);
    const Virus* virus = state.getLiveViruses()[0];
    EXPECT_EQ(virus->getPosX(), 100);
    EXPECT_EQ(virus->getPosY(), 200);
    EXPECT_EQ(virus->getStartX(), 100);
    EXPECT_EQ(virus->getEndX(), 1124);
    EXPECT_EQ(virus->getEndY(), 50);
    // Path times are ticks of the running game, so only their difference can be compared with the
    // file's remaining 3000 ms.
    EXPECT_EQ(virus->getPathEndTime() - virus->getPathStartTime(), 3000);
    EXPECT_DOUBLE_EQ(virus->getRotation(), 1.5);
    EXPECT_DOUBLE_EQ(virus->getSpinRate(), 0.01);
    // The entry side is not saved; it comes from the table for the level, index 1 here.
    EXPECT_EQ(virus->getEntrySide(), RunningState::entrySidePerLevel[1]);

    ASSERT_EQ(state.getLiveMissiles().size(), 1u);
    const Missile* missile = state.getLiveMissiles()[0];
    EXPECT_EQ(missile->getPosX(), 600);
    EXPECT_EQ(missile->getPosY(), 250);
    EXPECT_DOUBLE_EQ(missile->getHeading(), 0.4);
    ASSERT_EQ(state.getLiveMines().size(), 1u);
    const Mine* mine = state.getLiveMines()[0];
    EXPECT_EQ(mine->getPosX(), 300);
    EXPECT_EQ(mine->getPosY(), 400);
    EXPECT_FALSE(mine->getIsDraggable());

    // The virus tests the ship, then the missile, then the mine; all are drawn, the ships on top.
    EXPECT_EQ(virus->getCollidables(),
              (std::vector<CollidableInterface*>{const_cast<Ship*>(state.getShip()), const_cast<Missile*>(missile),
                                                 const_cast<Mine*>(mine)}));
    // One virus, one missile and one mine take places 0 to 2; the two ships come last because
    // later objects are drawn over earlier ones.
    ASSERT_EQ(engine->getObjectCount(), 5);
    EXPECT_EQ(engine->getObjectAt(3), state.getShip());
    EXPECT_EQ(engine->getObjectAt(4), state.getThrustShip());
    // The saved level's picture is the background now.
    const ImageRef picture = ImageManager::loadImagebyURL("images/level2background.png", true);
    for (const auto& point : {std::pair<int, int>{5, 5}, {1000, 700}, {512, 384}}) {
        EXPECT_EQ(backgroundColour(point.first, point.second), picture.getPixelColour(point.first, point.second));
    }
}

TEST_F(SaveAndLoadTest, ASaveWithNoVirusesCompletesItsLevelAtOnce)
{
    writeSave("2 4 30 512 300 0.4 12.5 -3 0 0 0 \n");
    ASSERT_TRUE(engine->loadSavedGame());
    iterateAt(1010);
    // With no virus left to shoot, a single iteration has to end the level.
    EXPECT_TRUE(isCurrent(engine->zoomInState()));
    EXPECT_EQ(engine->score, 30u);
}

TEST_F(SaveAndLoadTest, ASaveReplacesTheOldFileWhole)
{
    // The old file, 5001 bytes long, is far longer than the new save. A write over its start alone
    // would leave nines behind the new text, and parse would then refuse it.
    writeSave(std::string(5000, '9') + "\n");
    playLevel(0);
    saveAndWait();
    const std::string text = readFile("SavedGame.txt");
    SavedGame game;
    std::string why;
    ASSERT_TRUE(game.parse(text, why)) << why;
    // The level at index 0 starts with three viruses.
    EXPECT_EQ(game.viruses.size(), 3u);
    EXPECT_EQ(text.back(), '\n');
    // Each value is followed by a space, the last one too, so a space stands before the closing
    // newline.
    EXPECT_EQ(text[text.size() - 2], ' ');
}

TEST_F(SaveAndLoadTest, AFailedSaveIsReportedAndLeavesNoTemporaryFile)
{
    // A directory of the save's name cannot be replaced by a file, which makes the write fail
    // without changing any folder rights.
    std::filesystem::create_directory("SavedGame.txt");
    playLevel(0);
    testing::internal::CaptureStderr();
    saveAndWait();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("not saved"), std::string::npos) << errors;
    // One failure gives one line in the log, not one for each step that failed.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1);
    EXPECT_TRUE(std::filesystem::is_directory("SavedGame.txt"));
    EXPECT_TRUE(filesBesideTheSave().empty());
    EXPECT_TRUE(isCurrent(&running()));
}

struct DamagedFile
{
    const char* name;
    std::string text;
};

// Each text breaks one rule of the format. The truncated one ends after 40 characters, at the
// virus's y, with two of its seven values. The one with too high a count announces two viruses, so
// 14 + 3 + 2 = 19 values should follow the counts where only 12 do. The table uses exampleSave,
// which is ready in time because it is defined above in the same file.
const DamagedFile damagedFiles[] = {
    {"Empty", ""},
    {"Truncated", exampleSave.substr(0, 40)},
    {"CountsAboveTheRecords", "1 4 30 512 300 0.4 12.5 -3 2 1 1 100 200 1124 50 3000 1.5 0.01 600 250 0.4 300 400 \n"},
    {"LevelOutside0To3", "7 4 30 512 300 0.4 12.5 -3 0 0 0 \n"},
    {"Letters", "1 4 thirty 512 300 0.4 12.5 -3 0 0 0 \n"},
    {"HugeCount", "1 4 30 512 300 0.4 12.5 -3 4000000000 0 0 \n"},
    {"NotANumber", "1 4 30 512 300 nan 12.5 -3 0 0 0 \n"},
    {"TrailingGarbage", exampleSave + "garbage\n"},
};

TEST_F(SaveAndLoadTest, DamagedFilesAreRefusedDuringPlayWithNothingChanged)
{
    playLevel(2);
    iterateAt(1010);
    pressKey('m');
    iterateAt(1020);
    const std::string before = fieldNow();
    for (const DamagedFile& file : damagedFiles) {
        SCOPED_TRACE(file.name);
        writeSave(file.text);
        // Captured anew for each file, so that the count of lines below belongs to this file
        // alone.
        testing::internal::CaptureStderr();
        pressKey('l');
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_NE(errors.find("not loaded"), std::string::npos) << errors;
        EXPECT_TRUE(isCurrent(&running()));
        // Compared after every file, so a refusal that had already replaced part of the field
        // would show at the file that caused it.
        EXPECT_EQ(fieldNow(), before);
    }
    // The game goes on.
    iterateAt(1030);
    EXPECT_TRUE(isCurrent(&running()));
    EXPECT_EQ(running().getLiveViruses().size(), 10u);
}

TEST_F(SaveAndLoadTest, DamagedFilesAreRefusedFromTheMenuWhichStays)
{
    const int menuObjects = engine->getObjectCount();
    ASSERT_GT(menuObjects, 0);
    // The object's address is kept besides the count: a menu taken down and built again could have
    // the same count.
    const DisplayableObject* firstMenuObject = engine->getObjectAt(0);
    for (const DamagedFile& file : damagedFiles) {
        SCOPED_TRACE(file.name);
        writeSave(file.text);
        testing::internal::CaptureStderr();
        pressKey('l');
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_TRUE(isCurrent(engine->startupState()));
        EXPECT_EQ(engine->getObjectCount(), menuObjects);
        EXPECT_EQ(engine->getObjectAt(0), firstMenuObject);
        // A file refused halfway must not leave viruses behind in the running state, which the
        // menu would not show.
        EXPECT_TRUE(running().getLiveViruses().empty());
    }
    iterateAt(1010);
    EXPECT_TRUE(isCurrent(engine->startupState()));
}

TEST_F(SaveAndLoadTest, NoSavedGameAtTheMenuSaysNothingAndChangesNothing)
{
    const int menuObjects = engine->getObjectCount();
    testing::internal::CaptureStderr();
    // A missing save returns false like a damaged one, but without a log line, since having no
    // save is no error.
    EXPECT_FALSE(engine->loadSavedGame());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(isCurrent(engine->startupState()));
    EXPECT_EQ(engine->getObjectCount(), menuObjects);
}

struct SaveOutcome
{
    const char* name;
    FaultyReplacer::Fault fault;
    bool saveThere; ///< an older save is in the folder
    const char* notice;
    int colour;
    int logLines; ///< lines on the standard error stream
};

TEST_F(SaveAndLoadTest, SayingWhetherTheGameWasSavedInTheHeadsUpAreaForAboutTwoSeconds)
{
    const SaveOutcome outcomes[] = {
        {"writable folder", FaultyReplacer::Fault::none, true, "Game saved", savedColour, 0},
        {"read-only folder, no save yet", FaultyReplacer::Fault::readOnlyFolder, false,
         "Game not saved: folder not writable", refusedColour, 1},
        // The save itself is the player's to write: it is rewritten in place, which the log notes.
        {"read-only folder, writable save", FaultyReplacer::Fault::readOnlyFolder, true, "Game saved", savedColour, 1},
        {"full disk", FaultyReplacer::Fault::fullDisk, true, "Game not saved: disk full", refusedColour, 1},
    };
    // All outcomes run in one level with a tick that only grows, so each notice must be gone
    // before the next case counts its pixels.
    playLevel(1);
    int tick = levelStartTick;
    for (const SaveOutcome& outcome : outcomes) {
        SCOPED_TRACE(outcome.name);
        // Whether the save succeeds is read from the expected colour, which spares the table
        // another column.
        const bool saves = outcome.colour == savedColour;
        std::filesystem::remove("SavedGame.txt");
        if (outcome.saveThere) {
            writeSave(exampleSave);
        }
        FaultyReplacer replacer(outcome.fault);
        // The engine is given a pointer to a local object, so it has to be taken back at the end
        // of the pass, before the object goes.
        engine->useFileReplacer(&replacer);
        iterateAt(tick += 10);
        // The band may already hold some pixels of this colour, so the notice is judged by the
        // increase over this count.
        const int before = noticePixels(outcome.colour);

        testing::internal::CaptureStderr();
        saveAndWait();
        const std::string errors = testing::internal::GetCapturedStderr();
        iterateAt(tick += 10);
        EXPECT_EQ(running().getNotice().text(), outcome.notice);
        EXPECT_GT(noticePixels(outcome.colour), before + 100);
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), outcome.logLines) << errors;
        // The old text may survive only where the save fails and a file was there. For the full
        // disk that gives true; a successful save has replaced the text, and with no file there is
        // nothing to keep.
        EXPECT_EQ(readFile("SavedGame.txt") == exampleSave, !saves && outcome.saveThere)
            << "a failed save keeps the old one";
        EXPECT_EQ(std::filesystem::exists("SavedGame.txt"), saves || outcome.saveThere);
        EXPECT_TRUE(filesBesideTheSave().empty());

        // Play time goes by a step at a time.
        for (int step = 0; step < 190; ++step) {
            iterateAt(tick += 10);
        }
        EXPECT_GT(noticePixels(outcome.colour), before + 100) << "still up after 1.9 s";
        // 190 steps of 10 ms made 1.9 s; these 20 bring it to 2.1 s, so the notice must end
        // between the two.
        for (int step = 0; step < 20; ++step) {
            iterateAt(tick += 10);
        }
        EXPECT_LE(noticePixels(outcome.colour), before) << "gone after 2.1 s";
        engine->useFileReplacer(nullptr);
    }
}

TEST_F(SaveAndLoadTest, ARefusedLoadDuringPlayIsShownInTheHeadsUpArea)
{
    playLevel(0);
    iterateAt(1010);
    const int before = noticePixels(refusedColour);
    // Two viruses are announced and no record follows, so the file is refused.
    writeSave("0 5 0 470 340 0 0 0 2 0 0 \n");
    testing::internal::CaptureStderr();
    pressKey('l');
    // Ends the capture and drops the text; only the notice matters in this test.
    testing::internal::GetCapturedStderr();
    iterateAt(1020);
    EXPECT_EQ(running().getNotice().text(), "Saved game not loaded: damaged file");
    EXPECT_GT(noticePixels(refusedColour), before + 100);
    // With no saved game at all, L does nothing and says nothing, as before.
    for (int tick = 1030; tick <= 3100; tick += 10) {
        iterateAt(tick);
    }
    // The notice of tick 1020 has had more than two seconds to go by tick 3100, so any left at
    // 3110 would come from the second press of L.
    std::filesystem::remove("SavedGame.txt");
    pressKey('l');
    iterateAt(3110);
    EXPECT_LE(noticePixels(refusedColour), before);
}

TEST_F(SaveAndLoadTest, ARefusedLoadOnTheMenuShowsWhyUnderTheMenu)
{
    const auto linePixels = [this] { return countColour(true, refusedColour, 0, 700, 1024, 745); };
    iterateAt(1010);
    EXPECT_EQ(linePixels(), 0);
    // The word nan stands where the ship's angle belongs and makes the file damaged.
    writeSave("0 5 0 470 340 nan 0 0 0 0 0 \n");
    testing::internal::CaptureStderr();
    pressKey('l');
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not loaded"), std::string::npos);
    iterateAt(1020);
    EXPECT_EQ(engine->startupState()->notice().text(), "Saved game not loaded: damaged file");
    EXPECT_GT(linePixels(), 100);
    // One jump of nearly eight seconds, far past the two seconds that a notice lasts in play.
    iterateAt(9000);
    EXPECT_GT(linePixels(), 100) << "the line stays while the menu does";
    // Leaving the menu and coming back clears it.
    pressKey('c');
    pressKey(keyEnter);
    iterateAt(9010);
    EXPECT_EQ(linePixels(), 0);
}

struct FormerlyRefused
{
    const char* name;
    std::string text;
};

// Texts that parse accepts although their numbers lie outside what a level starts with: the load
// has to take them and, where needed, fit them to the game.
const FormerlyRefused formerlyRefused[] = {
    {"a mine far off the window", "0 5 0 470 340 0 0 0 1 0 1 100 200 1124 50 3000 1.5 0.01 5485 -3000 \n"},
    {"more mines than the level allows",
     "0 5 0 470 340 0 0 0 1 0 3 100 200 1124 50 3000 1.5 0.01 10 10 40 40 70 70 \n"},
    {"an angle far below zero", "2 5 0 470 340 -1040.6 0 0 1 0 0 100 200 1124 50 3000 -1040.6 0.01 \n"},
    {"fifteen viruses on level 1",
     [] {
         // The count of 15 has to match the loop below, which writes seven values for each virus;
         // one more or fewer would make the file damaged.
         std::string text = "0 5 0 470 340 0 0 0 15 0 0 ";
         for (int i = 0; i < 15; ++i) {
             // Viruses start 60 pixels apart at y -49 and head for y 817: the last, i = 14, goes
             // from (840, -49) to (700, 817) in 2500 ms.
             text += std::to_string(i * 60) + " -49 " + std::to_string(i * 50) + " 817 2500 0.5 0.01 ";
         }
         return text + "\n";
     }()},
};

TEST_F(SaveAndLoadTest, FilesTheGameOrTheFormatAllowsLoadDuringPlayAndFromTheMenu)
{
    for (const FormerlyRefused& file : formerlyRefused) {
        SCOPED_TRACE(file.name);
        SavedGame expected;
        std::string why;
        // The same parser gives the expected values, so the checks below compare the loaded game
        // with what the text says.
        ASSERT_TRUE(expected.parse(file.text, why)) << why;
        for (const bool duringPlay : {true, false}) {
            SCOPED_TRACE(duringPlay ? "during play" : "from the menu");
            // A new engine for each file and each way of loading, so that nothing from the load
            // before can help or hinder this one.
            engine.reset();
            startGame();
            if (duringPlay) {
                playLevel(3);
            }
            writeSave(file.text);
            testing::internal::CaptureStderr();
            pressKey('l');
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            ASSERT_TRUE(isCurrent(engine->runningState()));
            EXPECT_EQ(running().getLoadRefusal(), "");
            EXPECT_EQ(running().getLiveViruses().size(), expected.viruses.size());
            EXPECT_EQ(running().getLiveMines().size(), expected.mines.size());
            // The difference stops at zero: a file with more mines than the level allows keeps
            // them all and leaves none to lay, not a negative number.
            EXPECT_EQ(running().getMinesLeft(), std::max(0, RunningState::minesPerLevel[expected.levelIndex] -
                                                                static_cast<int>(expected.mines.size())));
            // The angle is taken as it stands: -1040.6 is not brought into a single turn.
            EXPECT_DOUBLE_EQ(running().getShip()->getRotation(), expected.shipAngle);
        }
    }
    // The far mine came back at the nearest edge of the window (the mine picture is 25 x 25).
    engine.reset();
    startGame();
    writeSave(formerlyRefused[0].text);
    pressKey('l');
    ASSERT_EQ(running().getLiveMines().size(), 1u);
    // The window is 1024 wide, so x 5485 becomes 1024 - 25 = 999, and y -3000 becomes 0.
    EXPECT_EQ(running().getLiveMines()[0]->getPosX(), 999);
    EXPECT_EQ(running().getLiveMines()[0]->getPosY(), 0);
}

TEST_F(SaveAndLoadTest, AMineComesBackExactlyWhereItWasSaved)
{
    playLevel(3);
    iterateAt(1010);
    pressKey('m');
    const Mine* mine = running().getLiveMines().back();
    const int laidX = mine->getPosX();
    const int laidY = mine->getPosY();
    // Dragged so that one column of it is off the right edge.
    dragMine(laidX + 5, laidY + 5, 1000 - laidX, 700 - laidY);
    // At x 1000 the 25 columns of the mine are 1000 to 1024, and the window ends at 1023. Such a
    // mine is still in view and must keep its place, not be moved to 999.
    ASSERT_EQ(mine->getPosX(), 1000);
    ASSERT_EQ(mine->getPosY(), 700);
    saveAndWait();
    pressKey('l');
    // The mines are asked for again, since a load replaces the objects that the earlier pointers
    // named.
    ASSERT_EQ(running().getLiveMines().size(), 1u);
    EXPECT_EQ(running().getLiveMines()[0]->getPosX(), 1000);
    EXPECT_EQ(running().getLiveMines()[0]->getPosY(), 700);

    // A laid mine dragged far off the window is saved where the load brings it back, at the nearest edge.
    pressKey('m');
    const Mine* second = running().getLiveMines().back();
    dragMine(second->getPosX() + 5, second->getPosY() + 5, 5485 - second->getPosX(), 0);
    ASSERT_EQ(second->getPosX(), 5485);
    // Read before the load, while this mine is still the one on the field.
    const int secondY = second->getPosY();
    saveAndWait();
    const std::string saved = readFile("SavedGame.txt");
    pressKey('l');
    ASSERT_EQ(running().getLiveMines().size(), 2u);
    EXPECT_EQ(running().getLiveMines()[1]->getPosX(), 999);
    EXPECT_EQ(running().getLiveMines()[1]->getPosY(), secondY);
    saveAndWait();
    // Saving the loaded game gives the same text only if the first save already held 999: with
    // 5485 in it, the two files would differ.
    EXPECT_EQ(readFile("SavedGame.txt"), saved);
}

} // namespace
