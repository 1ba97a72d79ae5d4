// Level play in the real game: what each level puts on the field, the command keys, every kind of
// collision with its lives, score, lists and sounds, and the ends of a level and of a game.
#include <algorithm>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "game/screens/EngineState.h"
#include "gameplay/GameplayTestSupport.h"
#include "gameplay/Mine.h"
#include "gameplay/Missile.h"
#include "gameplay/RunningState.h"
#include "gameplay/Ship.h"
#include "gameplay/Virus.h"

namespace {

// Each test puts a known field into the real engine, either by starting a level or by loading a
// written save, then runs one or more main-loop iterations or sends a key or the mouse. It then
// reads the result from the running state's lists, from the engine's object list and from which
// state is current. A finished level is judged by the engine's score and an emptied field, a level
// still in play by the running state's own score.
class LevelPlayTest : public RunningStateTest
{
protected:
    EngineState* current() const { return engine->currentState(); }
    // The match is by plain address, so it relies on the EngineState part lying at the very start
    // of the state object that is passed in.
    bool isCurrent(const void* state) const { return static_cast<const void*>(current()) == state; }
    // Compares addresses and reads nothing through the pointer, so it can be asked about an object
    // that has already left the engine.
    bool inEngine(const DisplayableObject* object) const
    {
        for (int i = 0; i < engine->getObjectCount(); ++i) {
            if (engine->getObjectAt(i) == object) {
                return true;
            }
        }
        return false;
    }
    // Dead objects count as well as live ones, and neither picture of the ship may still be in the
    // engine. This is the condition expected after a level ends in whatever way.
    bool fieldIsEmpty() const
    {
        const RunningState& state = running();
        return state.getLiveViruses().empty() && state.getLiveMissiles().empty() && state.getLiveMines().empty() &&
               state.getDeadViruses().empty() && state.getDeadMissiles().empty() && state.getDeadMines().empty() &&
               !inEngine(state.getShip()) && !inEngine(state.getThrustShip());
    }
    /// Loads a level-2 game (index 1) with the ship at (470, 340), the given lives and score, and records.
    void loadLevel2(int lives, int score, int viruses, int missiles, int mines, const std::string& records)
    {
        // The level is started first, so the save that follows replaces a field already in play.
        playLevel(1);
        writeSave("1 " + std::to_string(lives) + " " + std::to_string(score) + " 470 340 0 0 0 " +
                  std::to_string(viruses) + " " + std::to_string(missiles) + " " + std::to_string(mines) + " " +
                  records + "\n");
        // ASSERT_TRUE returns from the function it stands in, which is why this helper returns
        // void.
        ASSERT_TRUE(running().loadGame(true));
    }
};

// A virus that stays put far from everything, so that a level is not complete.
const std::string farVirus = "900 650 900 650 9000 0 0 ";

TEST_F(LevelPlayTest, EachLevelStartsWithItsVirusesAndMines)
{
    const struct
    {
        int level;
        int viruses;
        int mines;
    } levels[] = {{0, 3, 1}, {1, 7, 2}, {2, 10, 3}, {3, 15, 5}};
    for (const auto& level : levels) {
        SCOPED_TRACE(level.level);
        // The score is set on the engine before the level starts, because the running state takes
        // its starting score from there.
        engine->score = 40;
        playLevel(level.level);
        const RunningState& state = running();
        ASSERT_TRUE(isCurrent(&state));
        EXPECT_EQ(state.getLevelIndex(), level.level);
        EXPECT_EQ(state.getScore(), 40);
        // These counts are asserted rather than expected, since the lookups below use the virus
        // count as an index. With 3 viruses there are 5 objects: viruses at 0 to 2, the ship at 3
        // and the thrust image at 4.
        ASSERT_EQ(static_cast<int>(state.getLiveViruses().size()), level.viruses);
        EXPECT_EQ(state.getMinesLeft(), level.mines);
        // Viruses first, then the ship and its thrust image on top.
        ASSERT_EQ(engine->getObjectCount(), level.viruses + 2);
        EXPECT_EQ(engine->getObjectAt(level.viruses), state.getShip());
        EXPECT_EQ(engine->getObjectAt(level.viruses + 1), state.getThrustShip());
        EXPECT_TRUE(state.getShip()->getVisible());
        EXPECT_FALSE(state.getThrustShip()->getVisible());
        EXPECT_EQ(state.getShip()->getPosX(), 470);
        EXPECT_EQ(state.getShip()->getPosY(), 340);
        for (const Virus* virus : state.getLiveViruses()) {
            EXPECT_EQ(virus->getEntrySide(), RunningState::entrySidePerLevel[level.level]);
            // A new virus tests for collision with the ship alone; missiles and mines are added as
            // they appear. The cast only makes the pointer types match and nothing is changed
            // through it.
            EXPECT_EQ(virus->getCollidables(), std::vector<CollidableInterface*>{const_cast<Ship*>(state.getShip())});
        }
    }
}

// The save leaves 2 lives on level index 1. Going on to index 2 keeps them, while starting index 0
// sets them back to 5.
TEST_F(LevelPlayTest, LivesAreFiveOnLevelOneAndCarryOverAfterwards)
{
    loadLevel2(2, 0, 1, 0, 0, farVirus);
    playLevel(2);
    EXPECT_EQ(running().getLives(), 2);
    playLevel(0);
    EXPECT_EQ(running().getLives(), 5);
}

TEST_F(LevelPlayTest, VirusMeetingTheShipCostsALifeAndTheVirus)
{
    // The striker's start and end points are the same, so it stays over the ship and a single
    // iteration is enough for the hit. The far virus keeps the level from completing.
    loadLevel2(4, 30, 2, 0, 0, "466 336 466 336 9000 0 0 " + farVirus);
    const Virus* striker = running().getLiveViruses()[0];
    iterateAt(1010);
    const RunningState& state = running();
    ASSERT_TRUE(isCurrent(&state));
    EXPECT_EQ(state.getLives(), 3);
    EXPECT_EQ(state.getScore(), 30);
    ASSERT_EQ(state.getLiveViruses().size(), 1u);
    // A struck virus moves from the live list to the dead list and is not freed at once, so the
    // pointer taken before the iteration can still be read here.
    EXPECT_EQ(state.getDeadViruses(), std::vector<Virus*>{const_cast<Virus*>(striker)});
    EXPECT_TRUE(striker->getCollidables().empty());
    EXPECT_FALSE(inEngine(striker));
    EXPECT_EQ(state.getShip()->getPosX(), 470);
    EXPECT_EQ(state.getShip()->getPosY(), 340);
}

TEST_F(LevelPlayTest, MissileDestroysTheVirusItsFrontPointEnters)
{
    // A missile heading up from (300, 200) has its front point at (320.5, 200); the virus sits on it.
    loadLevel2(5, 30, 2, 1, 0, "296 176 296 176 9000 0 0 " + farVirus + "300 200 0 ");
    const Missile* missile = running().getLiveMissiles()[0];
    const Virus* target = running().getLiveViruses()[0];
    iterateAt(1010);
    const RunningState& state = running();
    // A virus shot by a missile is worth 10 points: 30 + 10 = 40.
    EXPECT_EQ(state.getScore(), 40);
    EXPECT_EQ(state.getLives(), 5);
    EXPECT_TRUE(state.getLiveMissiles().empty());
    EXPECT_EQ(state.getDeadMissiles(), std::vector<Missile*>{const_cast<Missile*>(missile)});
    EXPECT_EQ(state.getDeadViruses(), std::vector<Virus*>{const_cast<Virus*>(target)});
    EXPECT_FALSE(inEngine(missile));
    EXPECT_FALSE(inEngine(target));
    // The other virus no longer tests the missile.
    EXPECT_EQ(state.getLiveViruses()[0]->getCollidables(),
              std::vector<CollidableInterface*>{const_cast<Ship*>(state.getShip())});
}

TEST_F(LevelPlayTest, MineDestroysTheVirusThatTouchesIt)
{
    loadLevel2(5, 30, 2, 0, 1, "600 200 600 200 9000 0 0 " + farVirus + "610 210 ");
    const Mine* mine = running().getLiveMines()[0];
    iterateAt(1010);
    const RunningState& state = running();
    // A virus destroyed by a mine is worth 20 points, twice as much as by a missile: 30 + 20 = 50.
    // The mine is used up with it.
    EXPECT_EQ(state.getScore(), 50);
    EXPECT_TRUE(state.getLiveMines().empty());
    EXPECT_EQ(state.getDeadMines(), std::vector<Mine*>{const_cast<Mine*>(mine)});
    EXPECT_FALSE(inEngine(mine));
    EXPECT_EQ(state.getLiveViruses().size(), 1u);
}

TEST_F(LevelPlayTest, VirusTouchingShipAndMissileOnlyTakesALife)
{
    // The missile's front point (490.5, 340) lies in the virus's circle too, but the ship comes first.
    loadLevel2(5, 0, 2, 1, 0, "466 336 466 336 9000 0 0 " + farVirus + "470 340 0 ");
    iterateAt(1010);
    // The virus is spent on the ship, so one life goes from 5 to 4, the missile earns no 10 points
    // and it stays live.
    EXPECT_EQ(running().getLives(), 4);
    EXPECT_EQ(running().getScore(), 0);
    EXPECT_EQ(running().getLiveMissiles().size(), 1u);
}

TEST_F(LevelPlayTest, LastVirusAndLastLifeInOneUpdateLoseTheGame)
{
    playFirstLevelFromMenu();
    ASSERT_TRUE(hasChannel(running().getMissileSound()));
    // One life and one virus, placed over the ship: the same hit empties the live viruses, which
    // would complete the level, and takes the last life. Losing must win over completing.
    writeSave("1 1 30 470 340 0 0 0 1 0 0 466 336 466 336 9000 0 0 \n");
    ASSERT_TRUE(running().loadGame(true));
    iterateAt(lastTick + 10);
    EXPECT_TRUE(isCurrent(engine->loseGameState()));
    EXPECT_TRUE(fieldIsEmpty());
    EXPECT_EQ(running().getLives(), 0);
    EXPECT_FALSE(isPlaying(running().getMissileSound()));
    // The loaded score went to the engine; the lost level adds nothing.
    EXPECT_EQ(engine->score, 30u);
}

TEST_F(LevelPlayTest, LastVirusShotCompletesTheLevelWithItsPoints)
{
    // There is no far virus this time, so the shot leaves no live virus and the level completes.
    // The 10 points of that last hit must be added before the score is handed to the engine,
    // giving 40 and not 30.
    loadLevel2(3, 30, 1, 1, 0, "296 176 296 176 9000 0 0 300 200 0 ");
    iterateAt(1010);
    EXPECT_TRUE(isCurrent(engine->zoomInState()));
    EXPECT_EQ(engine->score, 40u);
    EXPECT_TRUE(fieldIsEmpty());
}

TEST_F(LevelPlayTest, SpaceLaunchesAMissileAtMostEvery251Milliseconds)
{
    const RunningState& state = playFirstLevelFromMenu();
    ASSERT_TRUE(hasChannel(state.getMissileSound()));
    EXPECT_FALSE(isPlaying(state.getMissileSound()));
    const int start = lastTick + 10;
    holdKey(' ');
    iterateAt(start);
    ASSERT_EQ(state.getLiveMissiles().size(), 1u);
    const Missile* missile = state.getLiveMissiles()[0];
    EXPECT_TRUE(inEngine(missile));
    for (const Virus* virus : state.getLiveViruses()) {
        // A launch appends the missile to the collision list of each live virus, behind the ship,
        // and that order decides which hit counts when a virus touches both.
        EXPECT_EQ(virus->getCollidables().back(), static_cast<const CollidableInterface*>(missile));
    }
    EXPECT_TRUE(isPlaying(state.getMissileSound()));
    // Play time goes by 10 ms a step: 250 ms after the launch no second one, 260 ms after it the second.
    const int launched = engine->gameClock();
    int tick = start;
    // The wait follows the engine's game clock, since that is the time the launch interval is
    // measured in. The loop stops on the step where exactly 250 ms have passed, which is still too
    // early for a second launch.
    while (engine->gameClock() < launched + 250) {
        iterateAt(tick += 10);
    }
    // Live and dead missiles are added together, so that one which has struck a virus or left the
    // window meanwhile still counts as launched.
    EXPECT_EQ(state.getLiveMissiles().size() + state.getDeadMissiles().size(), 1u);
    iterateAt(tick += 10);
    EXPECT_EQ(state.getLiveMissiles().size() + state.getDeadMissiles().size(), 2u);
    releaseKey(' ');
    // 60 steps are 600 ms, more than twice the launch interval, so a key still taken as held would
    // show up as a third missile.
    for (int step = 0; step < 60; ++step) {
        iterateAt(tick += 10);
    }
    EXPECT_EQ(state.getLiveMissiles().size() + state.getDeadMissiles().size(), 2u);
}

TEST_F(LevelPlayTest, NEndsTheLevelAsCompleteWithoutPointsForTheLiving)
{
    playFirstLevelFromMenu();
    ASSERT_TRUE(hasChannel(running().getMissileSound()));
    pressKey('n');
    EXPECT_TRUE(isCurrent(engine->zoomInState()));
    // The viruses still alive are taken off the field without being scored, so the engine's score
    // stays at 0.
    EXPECT_EQ(engine->score, 0u);
    EXPECT_TRUE(fieldIsEmpty());
    EXPECT_FALSE(isPlaying(running().getMissileSound()));
}

TEST_F(LevelPlayTest, QEndsTheGameKeepingTheScoreOfTheLevelStart)
{
    loadLevel2(3, 30, 2, 1, 0, "296 176 296 176 9000 0 0 " + farVirus + "300 200 0 ");
    iterateAt(1010);
    ASSERT_EQ(running().getScore(), 40);
    pressKey('q');
    EXPECT_TRUE(isCurrent(engine->loseGameState()));
    // Points won during a level stay in the running state until the level is completed. Quitting
    // drops the 10 just earned, and the engine keeps the 30 it was given at loading.
    EXPECT_EQ(engine->score, 30u);
    EXPECT_TRUE(fieldIsEmpty());
}

TEST_F(LevelPlayTest, PPausesAndEscAndOtherKeysDoNothing)
{
    playLevel(0);
    const int objects = engine->getObjectCount();
    // 27 is the code of Esc and 13 that of Return.
    for (int key : {27, int{'a'}, int{'x'}, 13}) {
        SCOPED_TRACE(key);
        pressKey(key);
        EXPECT_TRUE(isCurrent(&running()));
        EXPECT_EQ(engine->getObjectCount(), objects);
        EXPECT_EQ(running().getLiveViruses().size(), 3u);
    }
    pressKey('p');
    EXPECT_TRUE(isCurrent(engine->pausedState()));
    // Pausing changes the current state but leaves the objects in the engine, so the same field is
    // there when the second P resumes play.
    EXPECT_EQ(engine->getObjectCount(), objects);
    pressKey('p');
    EXPECT_TRUE(isCurrent(&running()));
}

TEST_F(LevelPlayTest, LWithNoSavedGameChangesNothing)
{
    playLevel(0);
    const std::vector<Virus*> viruses = running().getLiveViruses();
    testing::internal::CaptureStderr();
    pressKey('l');
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(isCurrent(&running()));
    // The pointers themselves are compared, so the viruses must be the same objects and not a new
    // set of equal number.
    EXPECT_EQ(running().getLiveViruses(), viruses);
}

TEST_F(LevelPlayTest, MinesAreLaidUnderTheShipCountedAndRationed)
{
    playLevel(1);
    const RunningState& state = running();
    pressKey('m');
    ASSERT_EQ(state.getLiveMines().size(), 1u);
    const Mine* mine = state.getLiveMines()[0];
    // A mine is laid at a fixed offset of (25, 30) from the ship's position, here at (495, 370).
    EXPECT_EQ(mine->getPosX(), 470 + 25);
    EXPECT_EQ(mine->getPosY(), 340 + 30);
    EXPECT_TRUE(mine->getIsDraggable());
    EXPECT_EQ(state.getMinesLeft(), 1);
    const int count = engine->getObjectCount();
    // The mine goes in just below the ship and its thrust image, which must stay the last two
    // objects to be drawn on top.
    EXPECT_EQ(engine->getObjectAt(count - 3), mine);
    EXPECT_EQ(engine->getObjectAt(count - 2), state.getShip());
    EXPECT_EQ(engine->getObjectAt(count - 1), state.getThrustShip());
    for (const Virus* virus : state.getLiveViruses()) {
        EXPECT_EQ(virus->getCollidables().back(), static_cast<const CollidableInterface*>(mine));
    }
    pressKey('m');
    EXPECT_EQ(state.getMinesLeft(), 0);
    // Level index 1 grants 2 mines, so the third press lays nothing and the count stays at 0
    // instead of going negative.
    pressKey('m');
    EXPECT_EQ(state.getLiveMines().size(), 2u);
    EXPECT_EQ(state.getMinesLeft(), 0);
}

TEST_F(LevelPlayTest, LaidMineIsDraggedWithTheMouse)
{
    playLevel(0);
    pressKey('m');
    const Mine* mine = running().getLiveMines()[0];
    // The press lands 5 pixels right of and 10 below the mine's corner at (495, 370). That grip is
    // kept during the drag, so the pointer at (700, 200) puts the corner at (695, 190).
    mouseButton(true, 500, 380);
    mouseMotion(700, 200);
    mouseButton(false, 700, 200);
    EXPECT_EQ(mine->getPosX(), 495 + 200);
    EXPECT_EQ(mine->getPosY(), 370 - 180);
    EXPECT_FALSE(mine->isDragging());
    // Motion after the release moves nothing.
    mouseMotion(100, 100);
    EXPECT_EQ(mine->getPosX(), 695);
}

TEST_F(LevelPlayTest, HeadsUpDisplayShowsItsLabelsAndValues)
{
    loadLevel2(3, 30, 1, 0, 0, farVirus);
    iterateAt(1010);
    // Labels in yellow on row 25, values in white on row 75, in four columns.
    for (int x : {150, 350, 550, 750}) {
        SCOPED_TRACE(x);
        // Only a minimum number of pixels in the colour is asked for, so the check does not depend
        // on the exact shapes of the letters.
        EXPECT_GT(countColour(true, 0xfff200, x, 25, x + 100, 70), 20);
        EXPECT_GT(countColour(true, 0xffffff, x, 75, x + 60, 120), 10);
    }
}

} // namespace
