#include "transitions/ZoomOutState.h"
#include "ZoomTestSupport.h"
#include "gameplay/LevelInstructionsState.h"

namespace {

using ZoomOutStateTest = ZoomTest;

constexpr int startTick = 2000;
constexpr int backdrop = 0x123456;

TEST_F(ZoomOutStateTest, FirstFrameShowsTwentyOneTimesTheCentreOfThePicture)
{
    startQuietly();
    engine->goToZoomOut(2);
    ZoomOutState* zoom = engine->zoomOutState();
    ASSERT_EQ(engine->currentState(), static_cast<EngineState*>(zoom));
    EXPECT_EQ(zoom->scaling().stretchX, 21);
    EXPECT_EQ(zoom->scaling().stretchY, 21);
    EXPECT_EQ(zoom->translation().offsetX, -488);
    EXPECT_EQ(zoom->translation().offsetY, -366);

    engine->fillBackgroundSurface(backdrop);
    iterateAt(startTick);
    const int picture = 3; // level index 2 shows "images/level3background.png"
    // Picture columns 488 to 535 and rows 366 to 401 as 21 by 21 blocks.
    EXPECT_EQ(foregroundColour(0, 0), distinctColour(488, 366, picture));
    EXPECT_EQ(foregroundColour(20, 20), distinctColour(488, 366, picture));
    EXPECT_EQ(foregroundColour(21, 0), distinctColour(489, 366, picture));
    EXPECT_EQ(foregroundColour(0, 21), distinctColour(488, 367, picture));
    EXPECT_EQ(foregroundColour(1007, 755), distinctColour(535, 401, picture));
    // The window's last 16 columns and 12 rows show the part of the next picture pixel that reaches them: the
    // picture covers the whole window, and nothing of the background shows.
    EXPECT_EQ(foregroundColour(1008, 0), distinctColour(536, 366, picture));
    EXPECT_EQ(foregroundColour(1023, 767), distinctColour(536, 402, picture));
    EXPECT_EQ(foregroundColour(0, 756), distinctColour(488, 402, picture));
    EXPECT_EQ(countColour(true, backdrop, 0, 0, 1024, 768), 0);
}

TEST_F(ZoomOutStateTest, ShrinksToFullSizeThenIntroducesItsLevel)
{
    startQuietly();
    engine->goToZoomOut(1);
    ZoomOutState* zoom = engine->zoomOutState();
    iterateAt(startTick);
    iterateAt(startTick + 500);
    EXPECT_EQ(zoom->scaling().stretchX, 11);
    iterateAt(startTick + 990); // updates come every 10 ms at most
    EXPECT_EQ(zoom->scaling().stretchX, 2);
    EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(zoom));

    iterateAt(startTick + 1000);
    ASSERT_EQ(engine->currentState(), static_cast<EngineState*>(engine->levelInstructionsState()));
    EXPECT_EQ(engine->levelInstructionsState()->getLevelIndex(), 1);
    EXPECT_EQ(zoom->scaling().stretchX, 1);
    EXPECT_EQ(zoom->scaling().shrinkX, 1);
    EXPECT_EQ(zoom->translation().offsetX, 0);
    EXPECT_EQ(zoom->translation().offsetY, 0);
    EXPECT_FALSE(zoom->sound().isPlaying());
    // The introduction's own picture lands exactly where it would without any zoom.
    iterateAt(startTick + 1010);
    EXPECT_EQ(foregroundColour(1023, 767), distinctColour(1023, 767, 2));
    EXPECT_EQ(foregroundColour(300, 150), distinctColour(300, 150, 2));
}

} // namespace
