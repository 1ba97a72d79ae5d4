#include <filesystem>
#include <string>

#include <SDL.h>

#include "game/screens/HighScoresState.h"
#include "game/screens/LoseGameState.h"
#include "game/screens/StartupState.h"
#include "game/screens/WinGameState.h"
#include "gameplay/LevelInstructionsState.h"
#include "gameplay/RunningState.h"
#include "support/GameTestSupport.h"
#include "transitions/ZoomInFirstState.h"
#include "transitions/ZoomInState.h"
#include "transitions/ZoomOutState.h"

namespace {

class ParvoxEngineTest : public GameTest
{
protected:
    /// Runs the loop past a whole zoom: its first update, then one second later.
    void runZoom()
    {
        tick += 10;
        iterateAt(tick);
        tick += 1000;
        iterateAt(tick);
    }

    void expectCurrent(EngineState* state, const char* what)
    {
        ASSERT_EQ(engine->currentState(), state) << "expected the " << what;
    }

    /// Esc and a few keys that mean nothing on this screen leave it where it is.
    void expectEscapeIgnored()
    {
        EngineState* before = engine->currentState();
        pressKey(keyEscape);
        EXPECT_EQ(engine->currentState(), before);
        EXPECT_EQ(engine->getExitCode(), -1);
    }

    int tick = 2000;
};

TEST_F(ParvoxEngineTest, AWinningGameRunsThroughEveryLevelToTheHighScores)
{
    startGame();
    pressKey(keyEnter);
    expectCurrent(engine->zoomInFirstState(), "first zoom-in");
    runZoom();
    for (int level = 0; level < 4; ++level) {
        SCOPED_TRACE(level);
        expectCurrent(engine->levelInstructionsState(), "level introduction");
        EXPECT_EQ(engine->levelInstructionsState()->getLevelIndex(), level);
        expectEscapeIgnored();
        pressKey(keyEnter);
        expectCurrent(engine->runningState(), "level play");
        EXPECT_EQ(engine->runningState()->getLevelIndex(), level);
        expectEscapeIgnored();
        if (level < 3) {
            pressKey('n');
            expectCurrent(engine->zoomInState(), "zoom-in");
            EXPECT_EQ(engine->zoomInState()->level(), level);
            runZoom();
            expectCurrent(engine->zoomOutState(), "zoom-out");
            EXPECT_EQ(engine->zoomOutState()->level(), level + 1);
            runZoom();
        }
    }
    // The last level is won by loading a game with 30 points and no virus left: the next check ends the level.
    writeFile("SavedGame.txt", "3 4 30 512 300 0 0 0 0 0 0 \n");
    pressKey('l');
    iterateAt(tick += 10);
    expectCurrent(engine->zoomInState(), "zoom-in after the last level");
    EXPECT_EQ(engine->zoomInState()->level(), 3);
    runZoom();
    expectCurrent(engine->winGameState(), "win screen");
    expectEscapeIgnored();
    pressKey(keyEnter);
    expectCurrent(engine->highScoresState(), "high-score screen");
    EXPECT_EQ(engine->highScoresState()->entryRow(), 250);
    for (int key : {'a', 'c', 'e'}) {
        pressKey(key);
    }
    expectEscapeIgnored();
    pressKey(keyEnter);
    finishScoreSave();
    expectCurrent(engine->startupState(), "menu");
    EXPECT_EQ(engine->score, 0u);
    EXPECT_EQ(readFile("HighScores.txt"), "ACE 30\n");
    EXPECT_EQ(engine->getObjectCount(), 7);
}

TEST_F(ParvoxEngineTest, QuittingALevelLosesAndReturnsToTheMenuWithoutAScore)
{
    startGame();
    pressKey(keyEnter);
    runZoom();
    pressKey(keyEnter);
    expectCurrent(engine->runningState(), "level play");
    engine->score = 70; // as if carried from an earlier level
    pressKey('q');
    expectCurrent(engine->loseGameState(), "lose screen");
    pressKey(keyEnter);
    expectCurrent(engine->startupState(), "menu");
    EXPECT_EQ(engine->score, 0u);
    EXPECT_FALSE(std::filesystem::exists("HighScores.txt"));
}

TEST_F(ParvoxEngineTest, HooksReachTheCurrentScreen)
{
    startGame();
    pressKey('c');
    // Rebuilding the objects asks the current screen to populate them again.
    engine->goToWinGame();
    const int lines = static_cast<int>(engine->winGameLines.size());
    ASSERT_EQ(engine->getObjectCount(), lines + 1);
    engine->rebuildObjects();
    EXPECT_EQ(engine->getObjectCount(), lines + 1);
    // The update step reaches the screen before its objects.
    iterateAt(tick);
    EXPECT_EQ(engine->winGameState()->firstUpdate(), tick);
}

TEST_F(ParvoxEngineTest, ClosingTheWindowEndsTheLoopFromAnyScreen)
{
    startGame();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(engine->handleEvent(quit));
    pressKey(keyEnter);
    EXPECT_FALSE(engine->handleEvent(quit));
}

} // namespace
