#include "transitions/ZoomInFirstState.h"
#include "ZoomTestSupport.h"
#include "gameplay/LevelInstructionsState.h"

namespace {

using ZoomInFirstStateTest = ZoomTest;

constexpr int startTick = 2000;

TEST_F(ZoomInFirstStateTest, FirstFrameShowsTheWholePictureAtOneTwentyFirstInTheMiddle)
{
    startGame();
    pressKey(keyEnter); // the menu stops its tune and starts a new game
    ZoomInFirstState* zoom = engine->zoomInFirstState();
    ASSERT_EQ(engine->currentState(), static_cast<EngineState*>(zoom));
    EXPECT_EQ(engine->getObjectCount(), 1);
    EXPECT_EQ(zoom->scaling().shrinkX, 21);
    EXPECT_EQ(zoom->scaling().shrinkY, 21);
    EXPECT_EQ(zoom->translation().offsetX, 10240);
    EXPECT_EQ(zoom->translation().offsetY, 7680);
    EXPECT_EQ(screenX(0), 487);
    EXPECT_EQ(screenY(0), 365);
    EXPECT_EQ(screenX(1023), 536);
    EXPECT_EQ(screenY(767), 402);

    iterateAt(startTick); // records the start; the frame is drawn before any step
    EXPECT_EQ(zoom->stepsDone(), 0);
    // The picture fills exactly columns 487 to 536 and rows 365 to 402; the rest is black.
    EXPECT_EQ(countColour(true, 0, 0, 0, 1024, 768), 1024 * 768 - 50 * 38);
    EXPECT_EQ(foregroundColour(486, 365), 0);
    EXPECT_EQ(foregroundColour(487, 364), 0);
    EXPECT_EQ(foregroundColour(537, 402), 0);
    EXPECT_EQ(foregroundColour(536, 403), 0);
    // Of the picture pixels that share a window pixel, the last drawn stays.
    EXPECT_EQ(foregroundColour(487, 365), distinctColour(7, 5, 1));
    EXPECT_EQ(foregroundColour(536, 402), distinctColour(1023, 767, 1));
}

TEST_F(ZoomInFirstStateTest, StepsFollowElapsedGameTimeAndCatchUp)
{
    startGame();
    pressKey(keyEnter); // the menu stops its tune and starts a new game
    ZoomInFirstState* zoom = engine->zoomInFirstState();
    iterateAt(startTick);
    const struct
    {
        int elapsed;
        int steps;
    } cases[] = {{40, 0}, {50, 1}, {160, 3}, {999, 19}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsed);
        iterateAt(startTick + c.elapsed);
        EXPECT_EQ(zoom->stepsDone(), c.steps);
        EXPECT_EQ(zoom->scaling().shrinkX, 21 - c.steps);
        EXPECT_EQ(zoom->scaling().shrinkY, 21 - c.steps);
        EXPECT_EQ(zoom->scaling().stretchX, 1);
    }
    EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(zoom));
}

TEST_F(ZoomInFirstStateTest, HandsOverToTheFirstLevelAfterOneSecond)
{
    startGame();
    pressKey(keyEnter); // the menu stops its tune and starts a new game
    ZoomInFirstState* zoom = engine->zoomInFirstState();
    iterateAt(startTick);
    iterateAt(startTick + 1000);
    ASSERT_EQ(engine->currentState(), static_cast<EngineState*>(engine->levelInstructionsState()));
    EXPECT_EQ(engine->levelInstructionsState()->getLevelIndex(), 0);
    EXPECT_FALSE(zoom->sound().isPlaying());

    // The chain stays installed at 1:1 and draws exactly like the clip filter alone.
    EXPECT_EQ(engine->foregroundSurface()->getFilter(), &zoom->translation());
    EXPECT_EQ(engine->backgroundSurface()->getFilter(), &zoom->translation());
    EXPECT_EQ(zoom->scaling().shrinkX, 1);
    EXPECT_EQ(zoom->translation().offsetX, 0);
    EXPECT_EQ(zoom->translation().offsetY, 0);
    engine->foregroundSurface()->plotPixel(10, 700, 0x123456);
    EXPECT_EQ(foregroundColour(10, 700), 0x123456);
    EXPECT_EQ(foregroundColour(11, 700) == 0x123456, false);
}

TEST_F(ZoomInFirstStateTest, KeysDuringTheZoomDoNothing)
{
    startGame();
    pressKey(keyEnter); // the menu stops its tune and starts a new game
    iterateAt(startTick);
    const int keys[] = {keyEnter, keyEscape, 'p', 'i', 'q', 'n', ' '};
    for (int key : keys) {
        SCOPED_TRACE(key);
        pressKey(key);
        EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(engine->zoomInFirstState()));
        EXPECT_EQ(engine->getObjectCount(), 1);
        EXPECT_EQ(engine->getExitCode(), -1);
    }
}

TEST_F(ZoomInFirstStateTest, SecondNewGameStartsFromTheSameFilters)
{
    startGame();
    pressKey(keyEnter); // the menu stops its tune and starts a new game
    iterateAt(startTick);
    iterateAt(startTick + 1000);
    engine->goToZoomInFirst();
    ZoomInFirstState* zoom = engine->zoomInFirstState();
    EXPECT_EQ(zoom->startTime(), 0);
    EXPECT_EQ(zoom->stepsDone(), 0);
    EXPECT_EQ(zoom->scaling().shrinkX, 21);
    EXPECT_EQ(zoom->translation().offsetX, 10240);
}

} // namespace
