// The collision tests at their boundaries: circles about the boxes for the ship and mines, the
// missile's front point for missiles. Touching counts.
#include <memory>

#include <gtest/gtest.h>

#include "gameplay/GameplayTestSupport.h"
#include "gameplay/Mine.h"
#include "gameplay/Missile.h"
#include "gameplay/Ship.h"
#include "gameplay/Virus.h"

namespace {

class CollisionTest : public SpriteTest
{
protected:
    /// A virus standing still with its top-left corner at (x, y).
    std::unique_ptr<Virus> virusAt(int x, int y)
    {
        return std::make_unique<Virus>(0, &callbacks, engine.get(), Virus::imageFileName, x, y, x, y, 0.0, 0, true, 0,
                                       false, true, true);
    }
};

struct CircleCase
{
    const char* name;
    int virusX;
    int virusY;
    bool collides;
};

// The ship (41 wide) at (100, 100) has its centre at (120.5, 120.5) and radius 20.5; a virus (49
// wide) has radius 24.5, so the centres meet at 45 apart.
const CircleCase shipCases[] = {
    {"TouchingToTheRight", 141, 96, true},     {"OnePixelFurtherRight", 142, 96, false},
    {"TouchingUpLeftAt3To4To5", 69, 60, true}, {"TouchingDiagonally", 123, 132, true},
    {"JustPastDiagonally", 124, 132, false},   {"BoxesShareOnlyACornerPixel", 140, 140, false},
    {"Overlapping", 110, 110, true},
};

TEST_F(CollisionTest, ShipCircleMeetsVirusCircle)
{
    Ship ship(&callbacks, engine.get(), "images/ship2.png", 100, 100, true, 0, false, true, true);
    for (const CircleCase& c : shipCases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Virus> virus = virusAt(c.virusX, c.virusY);
        EXPECT_EQ(ship.collidesWith(*virus), c.collides);
    }
}

TEST_F(CollisionTest, MineUsesTheSameTestOnWhereItIsDrawn)
{
    // Mine 25 wide at (300, 300): centre (312.5, 312.5), radius 12.5; with a virus the centres meet at 37 apart.
    Mine mine(&callbacks, engine.get(), Mine::imageFileName, 300, 300, true, 0, true, true, true);
    const CircleCase cases[] = {
        {"TouchingToTheLeft", 312 - 37 - 24, 288, true},
        {"OnePixelFurtherLeft", 312 - 37 - 25, 288, false},
        {"TouchingBelow", 288, 313 + 37 - 25, true},
        {"OnePixelFurtherDown", 288, 314 + 37 - 25, false},
    };
    for (const CircleCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Virus> virus = virusAt(c.virusX, c.virusY);
        EXPECT_EQ(mine.collidesWith(*virus), c.collides);
    }
    // Dragged 200 to the right, the mine is hit where it now stands.
    mine.handleButtonPress(1, 305, 305);
    mine.handleMouseMotion(505, 305);
    mine.handleButtonRelease(1, 505, 305);
    std::unique_ptr<Virus> atOldPlace = virusAt(300, 300);
    std::unique_ptr<Virus> atNewPlace = virusAt(500, 300);
    EXPECT_FALSE(mine.collidesWith(*atOldPlace));
    EXPECT_TRUE(mine.collidesWith(*atNewPlace));
}

TEST_F(CollisionTest, MissileFrontPointMustLieInTheVirusCircle)
{
    // Heading up from a 41 x 41 ship at (500, 400): the front point is (520.5, 400).
    Missile missile(0.0, &callbacks, engine.get(), 500, 400, shipSize, shipSize);
    ASSERT_DOUBLE_EQ(missile.getTipX(), 520.5);
    ASSERT_DOUBLE_EQ(missile.getTipY(), 400.0);
    const struct
    {
        const char* name;
        int virusX;
        int virusY;
        bool collides;
    } cases[] = {
        {"CentredOnTheTip", 496, 376, true},
        {"TipOnTheCircleBelow", 496, 351, true},
        {"TipJustBelowTheCircle", 496, 350, false},
        {"TipOnTheCircleLeft", 496 + 24, 376, true},
        {"TipJustLeftOfTheCircle", 496 + 25, 376, false},
        {"OverTheWindowCorner", -20, -20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Virus> virus = virusAt(c.virusX, c.virusY);
        EXPECT_EQ(missile.collidesWith(*virus), c.collides);
    }
}

TEST_F(CollisionTest, StrikesAreReportedToTheCallbacksByTheStruckObject)
{
    Ship ship(&callbacks, engine.get(), "images/ship2.png", 100, 100, true, 0, false, true, true);
    Mine mine(&callbacks, engine.get(), Mine::imageFileName, 300, 300, true, 0, true, true, true);
    Missile missile(0.0, &callbacks, engine.get(), 500, 400, shipSize, shipSize);
    ship.onCollision();
    mine.onCollision();
    missile.onCollision();
    ASSERT_EQ(callbacks.names(), (std::vector<std::string>{"shipHit", "mineHit", "missileHit"}));
    EXPECT_EQ(callbacks.reports[0].who, static_cast<CollidableInterface*>(&ship));
    EXPECT_EQ(callbacks.reports[1].who, static_cast<CollidableInterface*>(&mine));
    EXPECT_EQ(callbacks.reports[2].who, static_cast<CollidableInterface*>(&missile));
}

} // namespace
