// Missiles on their own: flight along the heading, removal at the window edges and the drawn line.
#include "gameplay/Missile.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/PixelSurface.h"
#include "gameplay/GameplayTestSupport.h"

namespace {

// Headings are in radians from straight up and grow to the left, so this value, half of pi, points
// left.
constexpr double quarterTurn = 1.5707963267948966;

class MissileTest : public SpriteTest
{
protected:
    // The position is the top left corner of the ship's box, and the two sizes let the missile
    // find the ship's centre and from it the nose where its front point starts.
    std::unique_ptr<Missile> missileAt(double heading, int x, int y)
    {
        return std::make_unique<Missile>(heading, &callbacks, engine.get(), x, y, shipSize, shipSize);
    }
};

TEST_F(MissileTest, FliesAlongItsHeadingAt400PixelsPerSecond)
{
    const struct
    {
        const char* name;
        double heading;
        double dx, dy;
    } cases[] = {
        {"Up", 0.0, 0.0, -200.0},
        {"QuarterTurnLeft", quarterTurn, -200.0, 0.0},
        {"Down", 2 * quarterTurn, 0.0, 200.0},
        {"QuarterTurnRight", 3 * quarterTurn, 200.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Missile> missile = missileAt(c.heading, 500, 400);
        missile->advance(1000); // its first advance does not move it
        EXPECT_DOUBLE_EQ(missile->getExactX(), 500.0);
        EXPECT_DOUBLE_EQ(missile->getExactY(), 400.0);
        // 500 ms after the first advance, at 400 pixels a second, makes 200 pixels.
        missile->advance(1500);
        // A small tolerance is needed because sines and cosines of these headings are not exactly
        // 0 or 1 in floating point.
        EXPECT_NEAR(missile->getExactX(), 500.0 + c.dx, 1e-9);
        EXPECT_NEAR(missile->getExactY(), 400.0 + c.dy, 1e-9);
        EXPECT_EQ(missile->getPosX(), static_cast<int>(missile->getExactX()));
        EXPECT_EQ(missile->getPosY(), static_cast<int>(missile->getExactY()));
    }
    EXPECT_TRUE(callbacks.reports.empty());
}

// The edges belong to the window: 0 and the full width or height still count as inside, and one
// pixel beyond is out. A single advance is enough, since the first one checks the position
// although it does not move the missile.
TEST_F(MissileTest, LeavesOnlyOnceItsPositionIsOutsideTheWindow)
{
    const struct
    {
        const char* name;
        int x, y;
        bool gone;
    } cases[] = {
        {"JustLeftOfTheWindow", -1, 300, true},
        {"JustAboveTheWindow", 300, -1, true},
        {"OnTheLeftEdge", 0, 300, false},
        {"OnTheTopEdge", 300, 0, false},
        {"OnTheRightEdge", windowWidth, 300, false},
        {"OnTheBottomEdge", 300, windowHeight, false},
        {"PastTheRightEdge", windowWidth + 1, 300, true},
        {"PastTheBottomEdge", 300, windowHeight + 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one recorder, so the reports of the case before must go first.
        callbacks.reports.clear();
        std::unique_ptr<Missile> missile = missileAt(0.0, c.x, c.y);
        missile->advance(1000);
        if (c.gone) {
            ASSERT_EQ(callbacks.names(), std::vector<std::string>{"missileGone"});
            EXPECT_EQ(callbacks.reports[0].who, static_cast<CollidableInterface*>(missile.get()));
        } else {
            EXPECT_TRUE(callbacks.reports.empty());
        }
    }
}

// An advance checks the position before it moves. The step from 10 to -30 therefore passes
// unreported, and the next advance reports the missile and leaves it at -30 instead of moving it 4
// pixels further.
TEST_F(MissileTest, FlyingOffTheTopIsReportedOnTheNextAdvance)
{
    std::unique_ptr<Missile> missile = missileAt(0.0, 500, 10);
    missile->advance(1000);
    missile->advance(1100); // 40 pixels up: now above the window
    EXPECT_TRUE(callbacks.reports.empty());
    EXPECT_DOUBLE_EQ(missile->getExactY(), -30.0);
    missile->advance(1110);
    EXPECT_EQ(callbacks.names(), std::vector<std::string>{"missileGone"});
    EXPECT_DOUBLE_EQ(missile->getExactY(), -30.0);
}

TEST_F(MissileTest, NewMissileTestsFromTheFrontPointItWillDraw)
{
    std::unique_ptr<Missile> missile = missileAt(quarterTurn, 500, 400);
    // The front point is read before any painting, because a virus may test a missile that has not
    // been drawn yet. Painting must then give the same point.
    const double tipX = missile->getTipX();
    const double tipY = missile->getTipY();
    // A quarter turn left: the nose is half the ship's height left of its centre (520.5, 420.5).
    EXPECT_NEAR(tipX, 500.0, 1e-9);
    EXPECT_NEAR(tipY, 420.5, 1e-9);
    missile->paint();
    EXPECT_DOUBLE_EQ(missile->getTipX(), tipX);
    EXPECT_DOUBLE_EQ(missile->getTipY(), tipY);
}

TEST_F(MissileTest, PaintDrawsAWideLineBehindTheFrontPointAndFollowsTheFlight)
{
    std::unique_ptr<Missile> missile = missileAt(0.0, 500, 400);
    PixelSurface* surface = engine->foregroundSurface();
    // The mask drops the top byte, so only the 24 colour bits are compared.
    const auto colourAt = [surface](int x, int y) { return static_cast<int>(surface->getPixel(x, y) & 0xFFFFFF); };
    surface->beginDrawing();
    missile->paint();
    surface->endDrawing();
    // Up from (520, 400) to (520, 420), about 5 / sqrt(2) wide.
    EXPECT_EQ(colourAt(520, 401), Missile::lineColour);
    EXPECT_EQ(colourAt(520, 418), Missile::lineColour);
    EXPECT_EQ(colourAt(519, 410), Missile::lineColour);
    // These two points lie just past the tail at 420 and just beside the line, which bounds its
    // length and width.
    EXPECT_NE(colourAt(520, 430), Missile::lineColour);
    EXPECT_NE(colourAt(526, 410), Missile::lineColour);

    missile->advance(1000);
    // 250 ms after the first advance the missile is 100 pixels higher, so its line now runs from
    // 300 to 320 and covers row 310.
    missile->advance(1250);
    surface->beginDrawing();
    missile->paint();
    surface->endDrawing();
    EXPECT_DOUBLE_EQ(missile->getTipY(), 300.0);
    EXPECT_EQ(colourAt(520, 310), Missile::lineColour);
}

} // namespace
