/*
 * Checks the arithmetic that the three zooms share. Single steps are made by hand, and then the
 * factors and offsets are read back or window points are mapped through the installed filters. The
 * last test runs each zoom on a hand-set clock instead and looks at whether it asks for frames.
 */
#include "ZoomTestSupport.h"
#include "transitions/ZoomInFirstState.h"
#include "transitions/ZoomInState.h"
#include "transitions/ZoomOutState.h"

namespace {

using ZoomStateTest = ZoomTest;

// What a zoom's two filters should hold, one factor standing for both axes. At least one of
// stretch and shrink is 1 in each case here.
struct Factors
{
    int stretch;
    int shrink;
    int offsetX;
    int offsetY;
};

void expectFactors(const ZoomState& zoom, const Factors& expected)
{
    EXPECT_EQ(zoom.scaling().stretchX, expected.stretch);
    EXPECT_EQ(zoom.scaling().stretchY, expected.stretch);
    EXPECT_EQ(zoom.scaling().shrinkX, expected.shrink);
    EXPECT_EQ(zoom.scaling().shrinkY, expected.shrink);
    EXPECT_EQ(zoom.translation().offsetX, expected.offsetX);
    EXPECT_EQ(zoom.translation().offsetY, expected.offsetY);
}

TEST_F(ZoomStateTest, TwentyStepsEachWayComeBackExactlyToOneToOne)
{
    startGame();
    ZoomState& zoom = *engine->zoomInFirstState();
    expectFactors(zoom, {1, 1, 0, 0});

    for (int i = 0; i < 20; ++i) {
        zoom.zoomInStep();
    }
    // Twenty steps take the stretch from 1 to 21. The offsets keep the centre in place: 512 / 21
    // is 24 in whole numbers and 512 - 24 = 488; likewise 384 - 18 = 366.
    expectFactors(zoom, {21, 1, -488, -366});
    for (int i = 0; i < 20; ++i) {
        zoom.zoomOutStep();
    }
    expectFactors(zoom, {1, 1, 0, 0});

    for (int i = 0; i < 20; ++i) {
        zoom.zoomOutStep();
    }
    // Shrinking shifts the picture the other way, by half a window for each step: 20 * 512 = 10240
    // and 20 * 384 = 7680, and (512 + 10240) / 21 is 512 again.
    expectFactors(zoom, {1, 21, 10240, 7680});
    for (int i = 0; i < 20; ++i) {
        zoom.zoomInStep();
    }
    expectFactors(zoom, {1, 1, 0, 0});
}

TEST_F(ZoomStateTest, EveryStepKeepsThePointUnderTheWindowCentre)
{
    startGame();
    pressKey(keyEnter); // the menu stops its tune; the zoom installs its chain
    ZoomState& zoom = *engine->zoomInFirstState();
    const int centreX = virtualX(512);
    const int centreY = virtualY(384);
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        // The zoom starts at one twenty-first, so twenty steps in reach 1:1 and twenty out lead
        // back to the start; the stretched side is not passed through.
        i < 20 ? zoom.zoomInStep() : zoom.zoomOutStep();
        EXPECT_EQ(virtualX(512), centreX);
        EXPECT_EQ(virtualY(384), centreY);
    }
}

TEST(ZoomPictureNameTest, LevelIndexNamesItsBackground)
{
    EXPECT_EQ(ZoomState::levelPictureName(0), "images/level1background.png");
    EXPECT_EQ(ZoomState::levelPictureName(3), "images/level4background.png");
}

} // namespace

namespace {

// Every update of a zoom asks for a frame, its first too (which only starts the zoom's clock), so that the frames
// of a zoom come evenly from the first on.
TEST_F(ZoomStateTest, EveryUpdateFromTheFirstAsksForAFrame)
{
    const struct
    {
        const char* label;
        // Lambdas without captures convert to this plain function pointer.
        ZoomState* (*start)(ClockedParvoxEngine&);
    } zooms[] = {
        {"first zoom-in",
         [](ClockedParvoxEngine& game) -> ZoomState* {
             game.goToZoomInFirst();
             return game.zoomInFirstState();
         }},
        {"zoom-in",
         [](ClockedParvoxEngine& game) -> ZoomState* {
             game.goToZoomIn(0);
             return game.zoomInState();
         }},
        {"zoom-out",
         [](ClockedParvoxEngine& game) -> ZoomState* {
             game.goToZoomOut(1);
             return game.zoomOutState();
         }},
    };
    startQuietly();
    // Runs on through all three zooms, so that the clock never goes back between them.
    int tick = 2000;
    for (const auto& zoom : zooms) {
        SCOPED_TRACE(zoom.label);
        engine->clearObjectSlots(true);
        engine->emptyObjectSlots();
        const ZoomState* state = zoom.start(*engine);
        engine->refreshScreen(); // the screen's first frame, before any update
        for (int update = 0; update < 3; ++update) {
            SCOPED_TRACE(update);
            engine->advanceAt(tick += 10);
            // The third update comes 20 ms after the first, which started the clock, and a step
            // takes 50 ms: a frame is due although the picture has not moved.
            EXPECT_EQ(state->stepsDone(), 0);
            EXPECT_TRUE(engine->isRedrawPending());
            engine->refreshScreen();
        }
    }
}

} // namespace
