/*
 * Runs the zoom that ends a level once for each of four levels, on a clock set by hand: the first
 * frame at 1:1, the halfway point, and the end after one second. What follows depends on the
 * level: the win screen after index 3, otherwise a zoom-out of the next level.
 */
#include <string>

#include "ZoomTestSupport.h"
#include "game/screens/WinGameState.h"
#include "transitions/ZoomInState.h"
#include "transitions/ZoomOutState.h"

namespace {

constexpr int startTick = 2000;

class ZoomInStateTest : public ZoomTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(ZoomInStateTest, MagnifiesTheFinishedLevelThenLeadsOn)
{
    const int level = GetParam();
    startQuietly();
    engine->goToZoomIn(level);
    ZoomInState* zoom = engine->zoomInState();
    ASSERT_EQ(engine->currentState(), static_cast<EngineState*>(zoom));
    EXPECT_EQ(zoom->level(), level);
    EXPECT_EQ(zoom->scaling().stretchX, 1);

    iterateAt(startTick);
    EXPECT_EQ(foregroundColour(700, 500), distinctColour(700, 500, level + 1)) << "its own level's picture at 1:1";
    // At 50 ms a step, 500 ms make ten steps, and the stretch grows from 1 to 11.
    iterateAt(startTick + 500);
    EXPECT_EQ(zoom->scaling().stretchX, 11);
    EXPECT_EQ(zoom->scaling().stretchY, 11);

    iterateAt(startTick + 1000);
    // Back to 1:1 before leaving.
    EXPECT_EQ(zoom->scaling().stretchX, 1);
    EXPECT_EQ(zoom->scaling().shrinkX, 1);
    EXPECT_EQ(zoom->translation().offsetX, 0);
    EXPECT_EQ(zoom->translation().offsetY, 0);
    EXPECT_FALSE(zoom->sound().isPlaying());

    if (level == 3) {
        EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(engine->winGameState()));
        return;
    }
    ZoomOutState* next = engine->zoomOutState();
    ASSERT_EQ(engine->currentState(), static_cast<EngineState*>(next));
    EXPECT_EQ(next->level(), level + 1);
    // The zoom-out starts at 21 times with offsets -488 and -366, so the window's corner shows
    // picture pixel (488, 366). Pictures count from 1, so level index 1 has picture 2.
    iterateAt(startTick + 1010);
    EXPECT_EQ(foregroundColour(0, 0), distinctColour(488, 366, level + 2)) << "the next level's picture";
}

INSTANTIATE_TEST_SUITE_P(Levels, ZoomInStateTest, ::testing::Values(0, 1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

} // namespace
