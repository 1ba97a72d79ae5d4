// The ship's flight in a real level: turns, thrust cadence, the level's current, wrap-around and resets.
#include <cmath>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "gameplay/GameplayTestSupport.h"
#include "gameplay/RunningState.h"
#include "gameplay/Ship.h"

namespace {

constexpr double fullTurn = 6.283185307179586;

class ShipFlightTest : public RunningStateTest
{
protected:
    /// Loads a level-1 game with no viruses, the ship at (x, y) turned by angle and moving at (vx, vy).
    void loadShip(int x, int y, const std::string& angle, const std::string& vx, const std::string& vy)
    {
        playLevel(0);
        writeSave("0 5 0 " + std::to_string(x) + " " + std::to_string(y) + " " + angle + " " + vx + " " + vy +
                  " 0 0 0 \n");
        ASSERT_TRUE(running().loadGame(true));
    }
    const Ship& ship() const { return *running().getShip(); }
};

TEST_F(ShipFlightTest, TurnsWrapAtBothEnds)
{
    const struct
    {
        const char* name;
        std::string startAngle;
        bool left;
        bool right;
        double expected;
    } cases[] = {
        {"RightFromZeroComesRoundFromAFullTurn", "0", false, true, fullTurn - 0.04},
        {"LeftFromZero", "0", true, false, 0.04},
        {"LeftPastAFullTurnIsExactlyZero", "6.28319", true, false, 0.0},
        {"LeftJustBelowAFullTurnWraps", "6.25", true, false, 0.0},
        {"LeftStaysBelowAFullTurn", "6.2", true, false, 6.24},
        {"RightPastZeroStaysWithinOneTurn", "0.02", false, true, 0.02 - 0.04 + fullTurn},
        {"BothHeldTurnsLeft", "1", true, true, 1.04},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loadShip(470, 340, c.startAngle, "0", "0");
        if (c.left) {
            holdKey(SDLK_LEFT);
        }
        if (c.right) {
            holdKey(SDLK_RIGHT);
        }
        running().update(1010);
        releaseKey(SDLK_LEFT);
        releaseKey(SDLK_RIGHT);
        EXPECT_NEAR(ship().getRotation(), c.expected, 1e-12);
        EXPECT_DOUBLE_EQ(running().getThrustShip()->getRotation(), ship().getRotation());
    }
}

TEST_F(ShipFlightTest, ThrustAddsAnImpulseAtMostEvery51Milliseconds)
{
    playLevel(0);
    holdKey(SDLK_UP);
    const struct
    {
        int time;
        double velocityY;
        bool thrustShown;
    } steps[] = {
        {1010, 16.0, true}, {1020, 16.0, true}, {1060, 16.0, true},
        {1061, 32.0, true}, {1111, 32.0, true}, {1112, 48.0, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.time);
        running().update(step.time);
        EXPECT_DOUBLE_EQ(running().getVelocityY(), step.velocityY);
        EXPECT_NEAR(running().getVelocityX(), 0.0, 1e-12);
        EXPECT_EQ(running().getThrustShip()->getVisible(), step.thrustShown);
        EXPECT_NE(ship().getVisible(), step.thrustShown);
    }
    releaseKey(SDLK_UP);
    // The flame goes out more than 250 ms after the last impulse (at 1112).
    running().update(1362);
    EXPECT_TRUE(running().getThrustShip()->getVisible());
    running().update(1363);
    EXPECT_FALSE(running().getThrustShip()->getVisible());
    EXPECT_TRUE(ship().getVisible());
}

TEST_F(ShipFlightTest, ThrustPushesTowardsTheNose)
{
    // A quarter turn left: the impulse goes into velocityX, and a positive velocityX moves the ship left.
    loadShip(470, 340, "1.5707963267948966", "0", "0");
    holdKey(SDLK_UP);
    running().update(1010);
    releaseKey(SDLK_UP);
    EXPECT_NEAR(running().getVelocityX(), 16.0, 1e-9);
    EXPECT_NEAR(running().getVelocityY(), 0.0, 1e-9);
    running().update(1510);
    EXPECT_NEAR(ship().getExactX(), 470.0 - 8.0, 1e-9);
    EXPECT_NEAR(ship().getExactY(), 340.0, 1e-9);
}

TEST_F(ShipFlightTest, EachLevelsCurrentChangesTheVelocityOncePerTick)
{
    const struct
    {
        int level;
        double currentX, currentY;
    } levels[] = {{0, 0.0, 0.0}, {1, -0.25, 0.0}, {2, 0.0, -1.0}, {3, 0.0, 0.0}};
    for (const auto& level : levels) {
        SCOPED_TRACE(level.level);
        playLevel(level.level);
        // The first update after a level start moves by the zero velocity but adds the current.
        running().update(1010);
        EXPECT_DOUBLE_EQ(running().getVelocityX(), level.currentX);
        EXPECT_DOUBLE_EQ(running().getVelocityY(), level.currentY);
        EXPECT_DOUBLE_EQ(ship().getExactX(), 470.0);
        EXPECT_DOUBLE_EQ(ship().getExactY(), 340.0);
        // However long the tick, the current is added once; the move uses the velocity from before.
        running().update(2010);
        EXPECT_DOUBLE_EQ(running().getVelocityX(), 2 * level.currentX);
        EXPECT_DOUBLE_EQ(running().getVelocityY(), 2 * level.currentY);
        EXPECT_DOUBLE_EQ(ship().getExactX(), 470.0 - level.currentX);
        EXPECT_DOUBLE_EQ(ship().getExactY(), 340.0 - level.currentY);
        EXPECT_EQ(ship().getPosX(), static_cast<int>(ship().getExactX()));
        EXPECT_EQ(running().getThrustShip()->getPosY(), ship().getPosY());
    }
}

TEST_F(ShipFlightTest, WrapsAroundEveryEdge)
{
    // The ship is 41 x 41 and the window 1024 x 768; each case flies 1 pixel in 10 ms.
    const struct
    {
        const char* name;
        int x, y;
        const char* vx;
        const char* vy;
        double expectedX, expectedY;
    } cases[] = {
        {"OffTheLeftReappearsAtTheRightEdge", -40, 300, "100", "0", 1024.0, 300.0},
        {"NotYetOffTheLeft", -39, 300, "100", "0", -40.0, 300.0},
        {"OffTheTopReappearsAtTheBottomEdge", 500, -40, "0", "100", 500.0, 768.0},
        {"OffTheRightReappearsLeftOfTheWindow", 1023, 300, "-100", "0", -41.0, 300.0},
        {"NotYetOffTheRight", 1022, 300, "-100", "0", 1023.0, 300.0},
        {"OffTheBottomReappearsAboveTheWindow", 500, 767, "0", "-100", 500.0, -41.0},
        {"AcrossACornerOnlyXWrapsFirst", -40, -40, "100", "100", 1024.0, -41.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loadShip(c.x, c.y, "0", c.vx, c.vy);
        running().update(1010);
        EXPECT_NEAR(ship().getExactX(), c.expectedX, 1e-9);
        EXPECT_NEAR(ship().getExactY(), c.expectedY, 1e-9);
        EXPECT_EQ(ship().getPosX(), static_cast<int>(ship().getExactX()));
        EXPECT_EQ(ship().getPosY(), static_cast<int>(ship().getExactY()));
    }
    // Across the corner, y wraps on the next tick.
    running().update(1020);
    EXPECT_NEAR(ship().getExactX(), 1023.0, 1e-9);
    EXPECT_NEAR(ship().getExactY(), 768.0, 1e-9);
}

TEST_F(ShipFlightTest, FirstUpdateAfterALostLifeMovesNothing)
{
    // Level 3 pulls the ship down; one virus sits on the ship, far from its start point, another far away.
    playLevel(2);
    writeSave("2 3 0 100 100 0 0 -50 2 0 0 96 96 96 96 5000 0 0 900 600 900 600 5000 0 0 \n");
    ASSERT_TRUE(running().loadGame(true));
    iterateAt(1010);
    ASSERT_EQ(running().getLives(), 2);
    EXPECT_DOUBLE_EQ(ship().getExactX(), 470.0);
    EXPECT_DOUBLE_EQ(ship().getExactY(), 340.0);
    EXPECT_DOUBLE_EQ(running().getVelocityY(), 0.0);
    EXPECT_DOUBLE_EQ(ship().getRotation(), 0.0);
    running().update(1500);
    EXPECT_DOUBLE_EQ(ship().getExactY(), 340.0);
    EXPECT_DOUBLE_EQ(running().getVelocityY(), 0.0);
    running().update(1510);
    EXPECT_DOUBLE_EQ(running().getVelocityY(), -1.0);
    // With no key pressed the ship sinks ever faster.
    running().update(1520);
    running().update(1530);
    EXPECT_DOUBLE_EQ(running().getVelocityY(), -3.0);
    EXPECT_NEAR(ship().getExactY(), 340.0 + 0.01 + 0.02, 1e-9);
}

} // namespace
