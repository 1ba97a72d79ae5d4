// Viruses on their own: crossings from each side, movement along a crossing, spin and the collision walk.
#include "gameplay/Virus.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/replay/GameRandom.h"
#include "gameplay/CollidableInterface.h"
#include "gameplay/GameplayTestSupport.h"

namespace {

// One turn in radians, used both to scale the drawn spin and to build the wrap-around cases.
constexpr double fullTurn = 6.283185307179586;

/// A collidable whose answer the test chooses; it logs being asked and being struck.
class FakeCollidable : public CollidableInterface
{
public:
    FakeCollidable(bool hits, RecordingCallbacks& log) : hits(hits), log(log) {}

    bool collidesWith(GameImageObject&) override
    {
        // Counted before answering, so a test can tell a collidable that was asked and missed from
        // one that was never asked.
        ++asked;
        return hits;
    }
    // Strikes go into the same list as the virus's own reports, which lets a test check the order
    // between the two.
    void onCollision() override { log.reports.push_back({"onCollision", this}); }
    // Position and size stay zero because the answer comes from the hits flag alone, not from
    // geometry.
    int collisionX() override { return 0; }
    int collisionY() override { return 0; }
    int collisionWidth() override { return 0; }
    int collisionHeight() override { return 0; }

    bool hits;
    int asked = 0;
    // Held by reference, so the log must outlive the fake; the tests pass the fixture's callbacks.
    RecordingCallbacks& log;
};

class VirusTest : public SpriteTest
{
protected:
    // Only the entry side is given here. Tests that need predictable crossings call useRandom with
    // a seeded generator and then choosePath.
    std::unique_ptr<Virus> newVirus(int entrySide)
    {
        return std::make_unique<Virus>(entrySide, &callbacks, engine.get(), Virus::imageFileName, true, 0, false, true,
                                       true);
    }
    /// A virus on a known straight path from (x, y) to (endX, endY), starting at game time 0.
    std::unique_ptr<Virus> virusOnPath(int x, int y, int endX, int endY, int duration, double spin = 0.0)
    {
        // The start time is 0, so the duration is also the path's end time.
        return std::make_unique<Virus>(0, &callbacks, engine.get(), Virus::imageFileName, x, y, endX, endY, spin,
                                       duration, true, 0, false, true, true);
    }
};

struct Crossing
{
    // Also used as an index into the name table and the table of expected ends, so the side
    // constants must run from 0 to 4 in the order random, left, top, right, bottom.
    int entrySide;
    unsigned int seed;
};

std::string crossingName(const ::testing::TestParamInfo<Crossing>& info)
{
    // The seed is part of the name because GoogleTest needs unique names: the four random-side
    // cases differ only by it, as in RandomSeed15 and RandomSeed16.
    const char* const sides[] = {"Random", "Left", "Top", "Right", "Bottom"};
    return std::string(sides[info.param.entrySide]) + "Seed" + std::to_string(info.param.seed);
}

class VirusCrossing : public VirusTest, public ::testing::WithParamInterface<Crossing>
{
};

// Replays the same seed through a second generator and works out the crossing by hand, so the
// order of the draws is tested as well as the formulas.
TEST_P(VirusCrossing, StartsAndEndsJustOutsideOppositeEdges)
{
    const Crossing crossing = GetParam();
    std::unique_ptr<Virus> virus = newVirus(crossing.entrySide);
    ASSERT_EQ(virus->getDrawWidth(), virusSize);

    // The draws come in this order: side (random side only), spin, r1, r2, duration.
    GameRandom expectedDraws;
    expectedDraws.seed(crossing.seed);
    int side = crossing.entrySide;
    if (side == Virus::randomSide) {
        // The remainder 0 to 3 is moved up to 1 to 4, so the result is a real side and never the
        // random one.
        side = expectedDraws.next() % 4 + 1;
    }
    // A remainder of 750 gives 250 / 100000 = 0.0025 of a turn, about 0.0157 radians; below 500
    // the spin is negative.
    const double spin = (expectedDraws.next() % 1000 - 500.0) / 100000.0 * fullTurn;
    // Kept as raw draws because the side decides their modulus: window height when entering from
    // left or right, width from top or bottom.
    const int r1 = expectedDraws.next();
    const int r2 = expectedDraws.next();
    const int duration = expectedDraws.next() % 5000 + 5000;

    GameRandom draws;
    draws.seed(crossing.seed);
    virus->useRandom(&draws);
    // A start time other than 0 shows whether the path times are really offset by it.
    virus->choosePath(7000);
    // Equal counts rule out an extra or missing draw, which would shift every later crossing made
    // from the same generator.
    EXPECT_EQ(draws.drawCount(), expectedDraws.drawCount());

    const int w = virusSize;
    const int h = virusSize;
    struct Ends
    {
        int startX, startY, endX, endY;
    };
    // Row 0 is left empty because a random side has been resolved to 1 to 4 by now.
    const Ends expected[] = {
        {},
        {-w, r1 % windowHeight, windowWidth + w, r2 % windowHeight},
        {r1 % windowWidth, -h, r2 % windowWidth, windowHeight + h},
        {windowWidth + w, r1 % windowHeight, -w, r2 % windowHeight},
        {r1 % windowWidth, windowHeight + h, r2 % windowWidth, -h},
    };
    const Ends& ends = expected[side];
    EXPECT_EQ(virus->getStartX(), ends.startX);
    EXPECT_EQ(virus->getStartY(), ends.startY);
    EXPECT_EQ(virus->getEndX(), ends.endX);
    EXPECT_EQ(virus->getEndY(), ends.endY);
    EXPECT_DOUBLE_EQ(virus->getSpinRate(), spin);
    EXPECT_EQ(virus->getPathStartTime(), 7000);
    EXPECT_EQ(virus->getPathEndTime(), 7000 + duration);
    // The full duration remains at once, without an advance in between.
    EXPECT_EQ(virus->getRemainingTime(), duration);
    EXPECT_EQ(virus->getCurrentX(), ends.startX);
    EXPECT_EQ(virus->getCurrentY(), ends.startY);
    EXPECT_GE(duration, 5000);
    EXPECT_LE(duration, 9999);
}

INSTANTIATE_TEST_SUITE_P(EachSide, VirusCrossing,
                         ::testing::Values(Crossing{Virus::leftSide, 11}, Crossing{Virus::topSide, 12},
                                           Crossing{Virus::rightSide, 13}, Crossing{Virus::bottomSide, 14},
                                           Crossing{Virus::randomSide, 15}, Crossing{Virus::randomSide, 16},
                                           Crossing{Virus::randomSide, 17}, Crossing{Virus::randomSide, 18}),
                         crossingName);

// The seed is fixed, so the forty crossings are the same on every run.
TEST_F(VirusTest, RandomSideIsDrawnAgainForEveryCrossing)
{
    std::unique_ptr<Virus> virus = newVirus(Virus::randomSide);
    GameRandom draws;
    draws.seed(99);
    virus->useRandom(&draws);
    bool seen[5] = {};
    for (int crossing = 0; crossing < 40; ++crossing) {
        virus->choosePath(1000);
        // Only the entry axis starts outside the window. The other coordinate is a remainder
        // within it, so a virus from the top cannot be taken for one from the left.
        if (virus->getStartX() == -virusSize) {
            seen[Virus::leftSide] = true;
        } else if (virus->getStartY() == -virusSize) {
            seen[Virus::topSide] = true;
        } else if (virus->getStartX() == windowWidth + virusSize) {
            seen[Virus::rightSide] = true;
        } else if (virus->getStartY() == windowHeight + virusSize) {
            seen[Virus::bottomSide] = true;
        }
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3] && seen[4]);
}

// At time 333 the vertical distance is 500 * 333 / 1000 = 166.5. It must become 166 going down and
// -166 going up, where rounding down would give -167.
TEST_F(VirusTest, MovesAlongItsCrossingTruncatingTowardsZero)
{
    // Going right and down, then a second virus going left and up over the same times.
    std::unique_ptr<Virus> forward = virusOnPath(0, 0, 1000, 500, 1000);
    std::unique_ptr<Virus> backward = virusOnPath(1000, 0, 0, -500, 1000);
    const struct
    {
        int time;
        int forwardX, forwardY, backwardX, backwardY;
    } steps[] = {
        {0, 0, 0, 1000, 0},
        {250, 250, 125, 750, -125},
        {333, 333, 166, 667, -166},
        {999, 999, 499, 1, -499},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.time);
        forward->advance(step.time);
        backward->advance(step.time);
        EXPECT_EQ(forward->getPosX(), step.forwardX);
        EXPECT_EQ(forward->getPosY(), step.forwardY);
        // The exact position is compared for x only, since x is whole at each step while y can
        // hold a half that the table leaves out.
        EXPECT_DOUBLE_EQ(forward->getExactX(), step.forwardX);
        EXPECT_EQ(backward->getPosX(), step.backwardX);
        EXPECT_EQ(backward->getPosY(), step.backwardY);
        EXPECT_EQ(forward->getRemainingTime(), 1000 - step.time);
    }
}

TEST_F(VirusTest, AtItsEndTimeItStandsAtTheEndAndStartsANewCrossing)
{
    std::unique_ptr<Virus> virus = virusOnPath(0, 0, 1100, 300, 1000);
    // A collidable is needed for a new crossing to start at all, and it has to miss so that the
    // virus is not destroyed.
    FakeCollidable miss(false, callbacks);
    virus->addCollidable(&miss);
    GameRandom draws;
    draws.seed(5);
    virus->useRandom(&draws);
    virus->advance(1000);
    EXPECT_EQ(virus->getPosX(), 1100);
    EXPECT_EQ(virus->getPosY(), 300);
    EXPECT_EQ(virus->getPathStartTime(), 1000);
    // The shortest crossing lasts 5000 ms, so the new end time is at least 6000.
    EXPECT_GT(virus->getPathEndTime(), 1000 + 4999);
    // It is still drawn at the old end until its next advance moves it along the new crossing.
    EXPECT_EQ(virus->getCurrentX(), virus->getStartX());
    EXPECT_EQ(virus->getPosX(), 1100);
    // The same time again means nothing has elapsed on the new crossing, so the virus must stand
    // exactly at its start.
    virus->advance(1000);
    EXPECT_EQ(virus->getPosX(), virus->getStartX());
    EXPECT_EQ(virus->getPosY(), virus->getStartY());
}

TEST_F(VirusTest, WithoutCollidablesItNeverStartsANewCrossing)
{
    std::unique_ptr<Virus> virus = virusOnPath(0, 0, 1100, 300, 1000);
    // Far past the end the position stays at the end point, while the remaining time goes on
    // falling: 1000 - 5000 = -4000.
    virus->advance(5000);
    EXPECT_EQ(virus->getPathEndTime(), 1000);
    EXPECT_EQ(virus->getPosX(), 1100);
    EXPECT_EQ(virus->getRemainingTime(), -4000);
}

// A path of no length in time, met at its own start, leaves the virus at the start point. One that
// ended before the current time puts it at the end point.
TEST_F(VirusTest, NoRemainingTimeMeansNoDivisionAndAKnownPlace)
{
    std::unique_ptr<Virus> virus = virusOnPath(200, 300, 900, 100, 0);
    virus->advance(0);
    EXPECT_EQ(virus->getPosX(), 200);
    EXPECT_EQ(virus->getPosY(), 300);
    std::unique_ptr<Virus> late = virusOnPath(200, 300, 900, 100, -50);
    late->advance(10);
    EXPECT_EQ(late->getPosX(), 900);
    EXPECT_EQ(late->getPosY(), 100);
}

TEST_F(VirusTest, SpinStaysWithinOneTurn)
{
    const struct
    {
        double angle, spin, expected;
    } cases[] = {
        {1.0, 0.02, 1.02},       {fullTurn - 0.01, 0.02, 0.0},       {0.01, -0.02, fullTurn},
        {0.02, -0.02, fullTurn}, {fullTurn, -0.03, fullTurn - 0.03},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        std::unique_ptr<Virus> virus = virusOnPath(100, 100, 200, 100, 1000, c.spin);
        virus->setRotation(c.angle);
        // A single advance adds the whole spin value, even though just 10 of the 1000 ms have
        // passed.
        virus->advance(10);
        EXPECT_NEAR(virus->getRotation(), c.expected, 1e-12);
    }
}

TEST_F(VirusTest, FirstCollidableThatHitsIsStruckAndTheRestAreNotAsked)
{
    std::unique_ptr<Virus> virus = virusOnPath(100, 100, 200, 100, 1000);
    FakeCollidable miss(false, callbacks);
    FakeCollidable hit(true, callbacks);
    // This one would hit too, so its count of 0 shows that the walk stopped at the previous hit.
    FakeCollidable later(true, callbacks);
    virus->addCollidable(&miss);
    virus->addCollidable(&hit);
    virus->addCollidable(&later);
    virus->advance(10);
    EXPECT_EQ(miss.asked, 1);
    EXPECT_EQ(hit.asked, 1);
    EXPECT_EQ(later.asked, 0);
    // An assertion that ends the test, because the lines below index into the list.
    ASSERT_EQ(callbacks.reports.size(), 2u);
    EXPECT_EQ(callbacks.reports[0].what, "onCollision");
    EXPECT_EQ(callbacks.reports[0].who, &hit);
    EXPECT_EQ(callbacks.reports[1].what, "virusDestroyed");
    EXPECT_EQ(callbacks.reports[1].who, virus.get());
}

TEST_F(VirusTest, RemovingTakesOnlyTheFirstEntry)
{
    std::unique_ptr<Virus> virus = newVirus(1);
    FakeCollidable a(false, callbacks);
    FakeCollidable b(false, callbacks);
    virus->addCollidable(&a);
    virus->addCollidable(&b);
    // The same pointer is added twice on purpose: removing it once must leave the later entry,
    // behind b.
    virus->addCollidable(&a);
    virus->removeCollidable(&a);
    EXPECT_EQ(virus->getCollidables(), (std::vector<CollidableInterface*>{&b, &a}));
    virus->removeCollidable(&b);
    // Removing an entry that is no longer there must leave the list unchanged.
    virus->removeCollidable(&b);
    EXPECT_EQ(virus->getCollidables(), (std::vector<CollidableInterface*>{&a}));
}

} // namespace
