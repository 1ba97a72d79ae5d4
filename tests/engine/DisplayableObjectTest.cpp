/*
 * Checks where a display object is placed, which points and pixels its box covers, and which part
 * of the screen it asks to have redrawn. The fixture starts a real engine before each test,
 * because the constructor fits the object to the window and painting goes to the engine's
 * foreground surface. The position plus the draw offsets gives the top-left corner of the drawn
 * box, and the hit test, painting and redraw area are all checked against that box.
 */
#include "engine/DisplayableObject.h"

#include <gtest/gtest.h>

#include "EngineTestSupport.h"

namespace
{
using enginetest::countPixels;
using enginetest::opaque;
using enginetest::OpenEngine;

/// An object whose protected offsets the tests can read.
class OpenObject : public DisplayableObject
{
public:
    using DisplayableObject::DisplayableObject;
    using DisplayableObject::drawOffsetX;
    using DisplayableObject::drawOffsetY;
};

/// An engine with the game's 1024 x 768 window, since objects are kept inside it.
class DisplayableObjectTest : public testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on an engine that
    // failed to start.
    void SetUp() override { ASSERT_EQ(engine.initialise("objects", 1024, 768, nullptr, 0), 0); }

    // Writes zero to the alpha bits too, so an untouched pixel reads as 0 and differs from opaque
    // black.
    void clearForeground() { SDL_FillRect(engine.foregroundSurface()->getSDLSurface(), nullptr, 0); }

    OpenEngine engine;
};

TEST_F(DisplayableObjectTest, ConstructionPullsTheObjectInsideTheWindow)
{
    // With topLeft set, x and y name the corner of the box, otherwise its centre; posX and posY
    // are the expected position in the same terms.
    struct PlaceCase
    {
        const char* name;
        int x, y, width, height;
        bool topLeft;
        int posX, posY;
    };
    // A centred box 100 wide may go no further right than 1024 - 50 = 974. When the box is wider
    // than the window the left edge wins: centred and 2000 wide, it ends at 1000, which puts its
    // left side at 0.
    const PlaceCase cases[] = {
        {"centred, left edge out", 10, 384, 100, 100, false, 50, 384},
        {"centred, right edge out", 1000, 384, 100, 100, false, 974, 384},
        {"top-left, left edge out", -20, 0, 100, 10, true, 0, 0},
        {"top-left, touching the right edge", 924, 0, 100, 10, true, 924, 0},
        {"top-left, right edge out", 925, 0, 100, 10, true, 924, 0},
        {"centred, wider than the window", 500, 384, 2000, 10, false, 1000, 384},
        {"top-left, wider than the window", 500, 0, 2000, 10, true, 0, 0},
        {"centred, odd height at the top", 40, 0, 10, 5, false, 40, 2},
        {"top-left, bottom edge out", 0, 760, 10, 50, true, 0, 718},
        {"inside", 300, 300, 20, 20, false, 300, 300},
    };
    for (const PlaceCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        OpenObject object(c.x, c.y, &engine, c.width, c.height, c.topLeft);
        EXPECT_EQ(object.getPosX(), c.posX);
        EXPECT_EQ(object.getPosY(), c.posY);
    }
}

TEST_F(DisplayableObjectTest, CentredOffsetsTruncateHalfTheSize)
{
    OpenObject centred(&engine, 5, 7, false);
    // Half of 5 is cut to 2 before or after the sign is applied; rounding down would give -3.
    EXPECT_EQ(centred.drawOffsetX, -2);
    EXPECT_EQ(centred.drawOffsetY, -3);
    OpenObject topLeft(&engine, 5, 7, true);
    EXPECT_EQ(topLeft.drawOffsetX, 0);
    EXPECT_EQ(topLeft.drawOffsetY, 0);
}

TEST_F(DisplayableObjectTest, ContainsPointIncludesTheLeftAndTopEdgesOnly)
{
    // The box covers x from 10 to 39 and y from 20 to 59, so x = 40 and y = 60 are the first
    // values outside.
    DisplayableObject object(10, 20, &engine, 30, 40, true);
    const struct
    {
        int x, y;
        bool inside;
    } cases[] = {{10, 20, true},  {39, 59, true}, {25, 40, true}, {40, 20, false},
                 {10, 60, false}, {9, 20, false}, {10, 19, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(object.containsPoint(c.x, c.y), c.inside);
    }
}

TEST_F(DisplayableObjectTest, PlaceTopLeftPutsTheDrawnBoxAtThePoint)
{
    DisplayableObject object(&engine, 10, 6, false);
    object.placeTopLeft(100, 200);
    // The offset of -5 is taken away from the wanted left edge: 100 + 5 = 105.
    EXPECT_EQ(object.getPosX(), 105);
    EXPECT_EQ(object.getPosY(), 203);
    EXPECT_EQ(object.getDrawLeft(), 100);
    EXPECT_EQ(object.getDrawTop(), 200);
}

TEST_F(DisplayableObjectTest, DefaultPaintFillsTheBoxOnlyWhenVisible)
{
    DisplayableObject object(50, 60, &engine, 4, 3, true);
    object.setColour(0x00FF00);

    clearForeground();
    object.paint();
    PixelSurface& foreground = *engine.foregroundSurface();
    EXPECT_EQ(countPixels(foreground, opaque | 0x00FF00u), 12);
    // Finding the same 4 x 3 = 12 pixels inside the box as on the whole surface proves that
    // nothing was painted outside it.
    EXPECT_EQ(countPixels(foreground, 50, 60, 53, 62, opaque | 0x00FF00u), 12);

    clearForeground();
    object.setVisible(false);
    object.paint();
    EXPECT_EQ(countPixels(foreground, 0u), 1024 * 768);
}

TEST_F(DisplayableObjectTest, OwnAreaRedrawCoversTheBoxWithAOnePixelMargin)
{
    // Starts with no redraw pending, so the area read below comes from the object's request alone.
    engine.refreshScreen();
    ASSERT_FALSE(engine.isRedrawPending());

    DisplayableObject object(10, 20, &engine, 30, 40, true);
    object.requestOwnAreaRedraw();
    EXPECT_TRUE(engine.isRedrawPending());
    EXPECT_FALSE(engine.isFullRedrawPending());
    const RedrawArea& area = engine.getVirtualRedrawArea();
    EXPECT_EQ(area.minX, 9);
    EXPECT_EQ(area.minY, 19);
    // The right edge is 10 + 30 = 40 and the margin makes it 41; the bottom is 20 + 40 + 1 = 61.
    EXPECT_EQ(area.maxX, 41);
    EXPECT_EQ(area.maxY, 61);

    object.requestScreenRedraw();
    EXPECT_TRUE(engine.isFullRedrawPending());
}

TEST_F(DisplayableObjectTest, DefaultsAreOwnedVisibleAndSilent)
{
    DisplayableObject object(&engine, 1, 1, true);
    EXPECT_TRUE(object.ownedByContainer());
    EXPECT_TRUE(object.getVisible());
    EXPECT_EQ(object.getColour(), 0xFF00FF);
    EXPECT_EQ(object.handleMessage(1, 2, 3), 0);
    EXPECT_FALSE(object.claimButtonPress(1, 0, 0));
}
} // namespace
