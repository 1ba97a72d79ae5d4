/*
 * Checks where a picture sprite is placed, how it is cut when turned, and which of its pixels
 * reach the window. Each test writes a small PNG, builds a sprite from it by name, and either
 * reads the sprite's geometry or paints it and compares window pixels with the source colours.
 * Pixels the sprite must not touch are expected to keep the background value.
 */
#include "display/GameImageObject.h"

#include <gtest/gtest.h>

#include "DisplayTestSupport.h"

namespace
{
// Half of pi: setRotation() takes radians.
constexpr double quarterTurn = 1.5707963267948966;

// Drops the alpha byte, because window pixels are compared as plain 0xRRGGBB values.
int pictureColour(int x, int y)
{
    return static_cast<int>(distinctColour(x, y) & 0xFFFFFF);
}

class GameImageObjectTest : public EngineTest
{
protected:
    // The size is part of the file name, so pictures of different sizes never share a file within
    // a test. EXPECT is used because the fatal ASSERT form cannot stand in a function that returns
    // a value.
    std::string writePicture(int width, int height)
    {
        const std::string name = "picture" + std::to_string(width) + "x" + std::to_string(height) + ".png";
        EXPECT_TRUE(writePng(name, width, height, distinctColour));
        return name;
    }
};

// The arguments for one sprite, then the position and the drawing corner expected from them.
struct PlacementCase
{
    const char* label;
    int width, height;
    int x, y;
    bool useTopLeft;
    int posX, posY, left, top;
};

// GoogleTest finds this overload by the parameter's type and prints the label instead of the raw
// bytes of the struct.
void PrintTo(const PlacementCase& placement, std::ostream* out)
{
    *out << placement.label;
}

class GameImageObjectPlacementTest : public GameImageObjectTest, public testing::WithParamInterface<PlacementCase>
{
};

// The limits do not depend on the picture's size. A 20-pixel picture centred at x = 10 would span
// 0 to 20 and fit, yet it is moved to 50; its own size then gives the drawing corner, 50 - 10 =
// 40. For an odd width the half is rounded down: 100 - 31 / 2 = 85.
TEST_P(GameImageObjectPlacementTest, PullsTheProvisionalBoxInsideTheWindowThenTakesThePictureSize)
{
    const PlacementCase& c = GetParam();
    const GameImageObject sprite(engine.get(), writePicture(c.width, c.height), c.x, c.y, false, 0, false, c.useTopLeft,
                                 true);
    EXPECT_EQ(sprite.getPosX(), c.posX);
    EXPECT_EQ(sprite.getPosY(), c.posY);
    EXPECT_EQ(sprite.getDrawLeft(), c.left);
    EXPECT_EQ(sprite.getDrawTop(), c.top);
    EXPECT_EQ(sprite.getDrawWidth(), c.width);
    EXPECT_EQ(sprite.getDrawHeight(), c.height);
    // The exact position keeps the arguments, not the pulled-in position.
    EXPECT_EQ(sprite.getExactX(), c.x);
    EXPECT_EQ(sprite.getExactY(), c.y);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, GameImageObjectPlacementTest,
    testing::Values(PlacementCase{"CentredOddSize", 31, 20, 100, 100, false, 100, 100, 85, 90},
                    PlacementCase{"TopLeftNearTheRightEdge", 20, 20, 1000, 300, true, 924, 300, 924, 300},
                    PlacementCase{"CentredNearTheLeftEdge", 20, 20, 10, 300, false, 50, 300, 40, 290},
                    PlacementCase{"TopLeftNearTheBottom", 10, 10, 5, 700, true, 5, 668, 5, 668}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return info.param.label; });

// One picture size and turn, with the number of box pixels that still find a source pixel after
// the turn.
struct TurnCase
{
    const char* label;
    int width, height;
    int quarterTurns; // 0 or 1
    int drawnPixels;
};

void PrintTo(const TurnCase& turn, std::ostream* out)
{
    *out << turn.label;
}

class GameImageObjectTurnTest : public GameImageObjectTest, public testing::WithParamInterface<TurnCase>
{
};

// The expected window is worked out backwards: for each target pixel the source pixel that lands
// there is computed, so gaps and cut edges show up as sources outside the picture.
TEST_P(GameImageObjectTurnTest, ShowsThePictureTurnedAboutItsCentreCutToItsBox)
{
    const TurnCase& turn = GetParam();
    GameImageObject sprite(engine.get(), writePicture(turn.width, turn.height), 100, 100, false, 0, false, true, true);
    sprite.setRotation(turn.quarterTurns * quarterTurn);
    sprite.paint();

    const int halfWidth = turn.width / 2;
    const int halfHeight = turn.height / 2;
    int drawn = 0;
    // Both loops run one pixel past the box on every side, to catch drawing that spills over its
    // edge.
    for (int ty = -1; ty <= turn.height; ++ty)
        for (int tx = -1; tx <= turn.width; ++tx) {
            const bool inBox = tx >= 0 && ty >= 0 && tx < turn.width && ty < turn.height;
            // A quarter turn anticlockwise: the target right of the centre shows the source below it.
            const int sx = turn.quarterTurns ? halfWidth - (ty - halfHeight) : tx;
            const int sy = turn.quarterTurns ? halfHeight + (tx - halfWidth) : ty;
            const bool onPicture = sx >= 0 && sy >= 0 && sx < turn.width && sy < turn.height;
            const int expected = inBox && onPicture ? pictureColour(sx, sy) : static_cast<int>(untouched);
            ASSERT_EQ(pixel(100 + tx, 100 + ty), expected) << "at " << tx << "," << ty;
            drawn += expected != static_cast<int>(untouched);
        }
    // The count comes from the expected values, so it ties the formula above to the hand-written
    // table; the window itself was already compared pixel by pixel.
    EXPECT_EQ(drawn, turn.drawnPixels);
}

INSTANTIATE_TEST_SUITE_P(Turns, GameImageObjectTurnTest,
                         testing::Values(TurnCase{"Unturned", 6, 4, 0, 24},
                                         TurnCase{"OddSquareFullyDrawn", 5, 5, 1, 25},
                                         // The centre is the integer half, so the top row has no source.
                                         TurnCase{"EvenSquareLosesTheTopRow", 4, 4, 1, 12},
                                         TurnCase{"WidePictureLosesWhatTurnsOutOfItsBox", 6, 2, 1, 4},
                                         TurnCase{"TallPictureLosesWhatTurnsOutOfItsBox", 3, 7, 1, 9}),
                         [](const testing::TestParamInfo<TurnCase>& info) { return info.param.label; });

TEST_F(GameImageObjectTest, TransparentColourLetsTheBackgroundShowOnlyWhenOn)
{
    // Fully transparent corners load as black, as does the opaque black centre.
    ASSERT_TRUE(writePng("sprite.png", 5, 5, [](int x, int y) -> std::uint32_t {
        if ((x == 0 || x == 4) && (y == 0 || y == 4))
            return 0x00FF0000;
        return x == 2 && y == 2 ? 0xFF000000 : 0xFF00FF00;
    }));
    for (const bool transparencyOn : {true, false}) {
        SCOPED_TRACE(transparencyOn ? "transparency on" : "transparency off");
        // Both passes paint at the same spot, so the background is restored before each.
        fillForeground(untouched);
        GameImageObject sprite(engine.get(), "sprite.png", 200, 200, transparencyOn, 0x000000, false, true, true);
        sprite.paint();
        const int black = transparencyOn ? static_cast<int>(untouched) : 0x000000;
        EXPECT_EQ(pixel(200, 200), black);
        EXPECT_EQ(pixel(204, 204), black);
        EXPECT_EQ(pixel(202, 202), black);
        EXPECT_EQ(pixel(201, 200), 0x00FF00);
    }
}

TEST_F(GameImageObjectTest, TurnedSpriteKeepsItsTransparency)
{
    ASSERT_TRUE(writePng("sprite.png", 5, 5, [](int x, int) { return x == 0 ? 0xFF000000u : 0xFFFFFFFFu; }));
    GameImageObject sprite(engine.get(), "sprite.png", 300, 300, true, 0x000000, false, true, true);
    // With a 5 x 5 picture the source column is 4 - ty: column 0 lands in row 4, and the window
    // pixel at the sprite's top left shows the white source pixel (4, 0).
    sprite.setRotation(quarterTurn);
    sprite.paint();
    // The black left column turns to the bottom row, where it is skipped.
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(pixel(300 + x, 304), static_cast<int>(untouched)) << "column " << x;
    EXPECT_EQ(pixel(300, 300), 0xFFFFFF);
}

// The last constructor argument sets the visibility. Painting the same sprite again after
// setVisible(true) shows that the empty first result was due to that flag and not to a bad picture
// or position.
TEST_F(GameImageObjectTest, InvisibleSpriteDrawsNothing)
{
    GameImageObject sprite(engine.get(), writePicture(4, 4), 10, 10, false, 0, false, true, false);
    sprite.paint();
    EXPECT_EQ(pixel(11, 11), static_cast<int>(untouched));
    sprite.setVisible(true);
    sprite.paint();
    EXPECT_EQ(pixel(11, 11), pictureColour(1, 1));
}
} // namespace
