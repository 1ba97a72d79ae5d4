// Saving and loading a game in the real level: the round trip, the example save, and damaged
// files refused with nothing changed, during play and from the menu.
#include <algorithm>
#include <cmath>
#include <utility>
#include <filesystem>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "display/ImageManager.h"
#include "game/EngineState.h"
#include "game/StartupState.h"
#include "gameplay/GameplayTestSupport.h"
#include "gameplay/Mine.h"
#include "gameplay/Missile.h"
#include "gameplay/RunningState.h"
#include "gameplay/SavedGame.h"
#include "gameplay/Ship.h"
#include "gameplay/Virus.h"

namespace {

const std::string exampleSave =
    "1 4 30 512 300 0.4 12.5 -3 1 1 1 100 200 1124 50 3000 1.5 0.01 600 250 0.4 300 400 \n";

class SaveAndLoadTest : public RunningStateTest
{
protected:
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
            field.viruses.push_back({virus->getCurrentX(), virus->getCurrentY(), virus->getEndX(), virus->getEndY(),
                                     virus->getRemainingTime(), virus->getRotation(), virus->getSpinRate()});
        }
        for (const Missile* missile : state.getLiveMissiles()) {
            field.missiles.push_back({missile->getPosX(), missile->getPosY(), missile->getHeading()});
        }
        for (const Mine* mine : state.getLiveMines()) {
            field.mines.push_back({mine->getPosX(), mine->getPosY()});
        }
        return field.format() + " minesLeft " + std::to_string(state.getMinesLeft()) + " objects " +
               std::to_string(engine->getObjectCount());
    }
};

TEST_F(SaveAndLoadTest, SaveThenLoadGivesBackTheSameField)
{
    playLevel(3);
    holdKey(SDLK_UP);
    holdKey(SDLK_LEFT);
    holdKey(' ');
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
    const std::string before = fieldNow();
    const std::string shipAngle = std::to_string(running().getShip()->getRotation());

    pressKey('s');
    const std::string saved = readFile("SavedGame.txt");
    EXPECT_FALSE(std::filesystem::exists("SavedGame.txt.tmp"));
    // Lay the last mines and fly on: the load throws all of it away.
    pressKey('m');
    iterateAt(1500);
    pressKey('l');

    // The field comes back; doubles come back as the file's six significant digits, which fieldNow prints the same way.
    EXPECT_EQ(fieldNow(), before);
    EXPECT_EQ(running().getMinesLeft(), 3);
    EXPECT_EQ(readFile("SavedGame.txt"), saved);
    for (const Mine* mine : running().getLiveMines()) {
        EXPECT_FALSE(mine->getIsDraggable());
    }
}

TEST_F(SaveAndLoadTest, TheExampleSaveLoadsFromTheMenuToTheObjectsItDescribes)
{
    writeSave(exampleSave);
    ASSERT_TRUE(engine->loadSavedGame());
    ASSERT_TRUE(isCurrent(engine->runningState()));
    const RunningState& state = running();
    EXPECT_EQ(state.getLevelIndex(), 1);
    EXPECT_EQ(state.getLives(), 4);
    EXPECT_EQ(state.getScore(), 30);
    EXPECT_EQ(engine->score, 30u);
    EXPECT_EQ(state.getMinesLeft(), 1);
    EXPECT_EQ(state.getShip()->getPosX(), 512);
    EXPECT_EQ(state.getShip()->getPosY(), 300);
    EXPECT_DOUBLE_EQ(state.getShip()->getRotation(), 0.4);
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
    EXPECT_EQ(virus->getPathEndTime() - virus->getPathStartTime(), 3000);
    EXPECT_DOUBLE_EQ(virus->getRotation(), 1.5);
    EXPECT_DOUBLE_EQ(virus->getSpinRate(), 0.01);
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
    EXPECT_TRUE(isCurrent(engine->zoomInState()));
    EXPECT_EQ(engine->score, 30u);
}

TEST_F(SaveAndLoadTest, ASaveReplacesTheOldFileWhole)
{
    writeSave(std::string(5000, '9') + "\n");
    playLevel(0);
    pressKey('s');
    const std::string text = readFile("SavedGame.txt");
    SavedGame game;
    std::string why;
    ASSERT_TRUE(game.parse(text, why)) << why;
    EXPECT_EQ(game.viruses.size(), 3u);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text[text.size() - 2], ' ');
}

TEST_F(SaveAndLoadTest, AFailedSaveIsReportedAndLeavesNoTemporaryFile)
{
    std::filesystem::create_directory("SavedGame.txt");
    playLevel(0);
    testing::internal::CaptureStderr();
    pressKey('s');
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("not saved"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1);
    EXPECT_TRUE(std::filesystem::is_directory("SavedGame.txt"));
    EXPECT_FALSE(std::filesystem::exists("SavedGame.txt.tmp"));
    EXPECT_TRUE(isCurrent(&running()));
}

struct DamagedFile
{
    const char* name;
    std::string text;
};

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
        testing::internal::CaptureStderr();
        pressKey('l');
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_NE(errors.find("not loaded"), std::string::npos) << errors;
        EXPECT_TRUE(isCurrent(&running()));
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
        EXPECT_TRUE(running().getLiveViruses().empty());
    }
    iterateAt(1010);
    EXPECT_TRUE(isCurrent(engine->startupState()));
}

TEST_F(SaveAndLoadTest, NoSavedGameAtTheMenuSaysNothingAndChangesNothing)
{
    const int menuObjects = engine->getObjectCount();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(engine->loadSavedGame());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(isCurrent(engine->startupState()));
    EXPECT_EQ(engine->getObjectCount(), menuObjects);
}

} // namespace
