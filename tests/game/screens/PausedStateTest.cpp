/*
 * Checks that pausing stops the game clock, lays a message over the level's display and makes the
 * game ignore the keys tried here other than P. Each test calls startLevel first, which goes from
 * the menu through another screen into level 0, and then presses P to pause. Ticks are passed in
 * by hand through iterateAt, so the tests control time. The two pixel counters judge the picture
 * by counting one colour inside fixed rectangles.
 */
#include <filesystem>

#include "game/screens/PausedState.h"
#include "gameplay/RunningState.h"
#include "support/GameTestSupport.h"

namespace {

constexpr int highlight = 0xFFF200;

class PausedStateTest : public GameTest
{
protected:
    void startLevel()
    {
        startGame();
        pressKey('c'); // leave the menu through a silent screen
        engine->goToRunning(0);
        iterateAt(2000);
    }

    int pauseMessagePixels() const { return countColour(true, highlight, 350, 350, 760, 400); }
    int livesLabelPixels() const { return countColour(true, highlight, 150, 25, 260, 65); }
};

TEST_F(PausedStateTest, GameClockStandsStillWhilePaused)
{
    startLevel();
    ASSERT_EQ(engine->currentState(), static_cast<EngineState*>(engine->runningState()));
    const int before = engine->gameClock();

    pressKey('p');
    ASSERT_EQ(engine->currentState(), static_cast<EngineState*>(engine->pausedState()));
    iterateAt(5000);
    iterateAt(60000);
    EXPECT_EQ(engine->gameClock(), before);

    pressKey('p');
    EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(engine->runningState()));
    EXPECT_EQ(engine->gameClock(), before);
    // Play time goes by one step of play an update step, whatever the wall clock did meanwhile.
    iterateAt(60100);
    EXPECT_EQ(engine->gameClock(), before + ParvoxEngine::playStepLength);
}

TEST_F(PausedStateTest, MessageIsDrawnOverTheLevelsOwnDisplay)
{
    startLevel();
    // The level may already show this colour inside the rectangle, so the count while running is
    // the baseline for both later comparisons.
    const int runningMessagePixels = pauseMessagePixels();
    pressKey('p');
    iterateAt(3000);
    EXPECT_GT(pauseMessagePixels(), runningMessagePixels + 50);
    EXPECT_GT(livesLabelPixels(), 20);

    pressKey('p');
    iterateAt(3100);
    EXPECT_EQ(pauseMessagePixels(), runningMessagePixels);
}

TEST_F(PausedStateTest, EveryKeyButPIsIgnored)
{
    startLevel();
    pressKey('p');
    const int keys[] = {keyEnter, keyEscape, 'q', 'n', 's', 'l', 'm', ' ', SDLK_UP};
    for (int key : keys) {
        SCOPED_TRACE(key);
        pressKey(key);
        EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(engine->pausedState()));
        // An exit code of -1 means the game has not been ended. Escape on the title screen would
        // set it to 0.
        EXPECT_EQ(engine->getExitCode(), -1);
    }
    EXPECT_FALSE(std::filesystem::exists("SavedGame.txt"));
}

} // namespace
