// Mines on their own: dragging and the report of every button release.
#include "gameplay/Mine.h"

#include <gtest/gtest.h>

#include "gameplay/GameplayTestSupport.h"

namespace {

using MineTest = SpriteTest;

// The press at (310, 210) grips the mine 10 pixels in from its corner on both axes, so moving to
// (400, 260) puts the corner at (390, 250).
TEST_F(MineTest, LaidMineIsDraggedAndEveryReleaseIsReported)
{
    Mine mine(&callbacks, engine.get(), Mine::imageFileName, 300, 200, true, 0, true, true, true);
    mine.handleButtonPress(1, 310, 210);
    mine.handleMouseMotion(400, 260);
    EXPECT_EQ(mine.getPosX(), 390);
    EXPECT_EQ(mine.getPosY(), 250);
    EXPECT_TRUE(callbacks.reports.empty());
    mine.handleButtonRelease(1, 400, 260);
    EXPECT_FALSE(mine.isDragging());
    mine.handleMouseMotion(600, 600);
    EXPECT_EQ(mine.getPosX(), 390);
    // A release with no drag running is reported too.
    mine.handleButtonRelease(3, 10, 10);
    ASSERT_EQ(callbacks.names(), (std::vector<std::string>{"mineReleased", "mineReleased"}));
    EXPECT_EQ(callbacks.reports[0].who, static_cast<CollidableInterface*>(&mine));
}

TEST_F(MineTest, PressOutsideOrOnALoadedMineDragsNothing)
{
    Mine laid(&callbacks, engine.get(), Mine::imageFileName, 300, 200, true, 0, true, true, true);
    // The false where the laid mine has true is what keeps this mine from being dragged.
    Mine loaded(&callbacks, engine.get(), Mine::imageFileName, 500, 200, true, 0, false, true, true);
    // One pixel left of the mine's edge at 300 is already a miss. The next press does land on the
    // loaded mine, so there only its flag can stop the drag.
    laid.handleButtonPress(1, 299, 210);
    loaded.handleButtonPress(1, 505, 205);
    laid.handleMouseMotion(100, 100);
    loaded.handleMouseMotion(100, 100);
    EXPECT_EQ(laid.getPosX(), 300);
    EXPECT_EQ(loaded.getPosX(), 500);
    EXPECT_EQ(loaded.getPosY(), 200);
}

} // namespace
