// The display clocks that pace the presents, and the trail that lets a moving thing be drawn between two steps.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/DisplayClock.h"
#include "engine/StepTrail.h"

namespace
{
// Except for 100 Hz, whose period is exactly 10 ms, these rates give periods such as 1000 / 60 ms
// that a double can only round, so the clock's arithmetic is tested with inexact values.
const double rates[] = {60.0, 75.0, 100.0, 120.0, 144.0, 165.0, 59.94};

// The same refresh must come out whichever question finds it, or a loop asking for the refresh after the one it
// just drew could be handed that one again and never move on.
TEST(PacedDisplayClock, EveryRefreshFollowsTheLastOneByOnePeriodWhicheverWayItIsFound)
{
    for (const double rate : rates)
    {
        SCOPED_TRACE(rate);
        const PacedDisplayClock clock(rate, 3.25);
        const double period = 1000.0 / rate;
        double refresh = clock.refreshAfter(1000.0);
        for (int i = 0; i < 5000; ++i)
        {
            const double next = clock.refreshAfter(refresh);
            // The difference of two rounded times needs a tolerance, while the checks below
            // compare the same refresh found in different ways and demand the identical double.
            ASSERT_NEAR(next - refresh, period, 1e-6) << "after refresh " << i;
            ASSERT_EQ(clock.lastRefreshBy(next), next);
            // nextafter gives the largest double below the refresh, so the boundary has no gap: a
            // refresh counts as reached at its own moment and not one representable value sooner.
            ASSERT_EQ(clock.lastRefreshBy(std::nextafter(next, 0.0)), refresh);
            ASSERT_EQ(clock.refreshAfter(std::nextafter(next, 0.0)), next);
            refresh = next;
        }
    }
}

TEST(PacedDisplayClock, RefreshesFallOnThePhase)
{
    const PacedDisplayClock clock(100.0, 1003.0);
    EXPECT_DOUBLE_EQ(clock.refreshAfter(1003.0), 1013.0);
    EXPECT_DOUBLE_EQ(clock.refreshAfter(1002.5), 1003.0);
    EXPECT_DOUBLE_EQ(clock.lastRefreshBy(1012.9), 1003.0);
    // A time before the phase must round down too: 990 is 1.3 periods before 1003, so the last
    // refresh is two periods back at 983. Truncating would give 993, which is still to come.
    EXPECT_DOUBLE_EQ(clock.lastRefreshBy(990.0), 983.0);
}

TEST(PacedDisplayClock, AnUnknownRateIsSixtyHertz)
{
    EXPECT_DOUBLE_EQ(PacedDisplayClock(0.0).period(), 1000.0 / 60.0);
    EXPECT_DOUBLE_EQ(PacedDisplayClock(-1.0).period(), 1000.0 / 60.0);
}

TEST(VsyncDisplayClock, APresentThatReturnsSetsWhenTheNextRefreshesCome)
{
    VsyncDisplayClock clock(50.0);
    clock.notePresented(1007.0);
    EXPECT_DOUBLE_EQ(clock.refreshAfter(1010.0), 1027.0);
    clock.notePresented(1029.0);
    // The second present moves the grid: 1029 plus the 20 ms period is 1049, where the grid from
    // the first present would have said 1047.
    EXPECT_DOUBLE_EQ(clock.refreshAfter(1030.0), 1049.0);
}

TEST(UnpacedDisplayClock, EveryMomentIsARefreshShowingTheNewestStep)
{
    const UnpacedDisplayClock clock;
    // Unlike the paced clock, the answer here is the time asked about and not a later one.
    EXPECT_EQ(clock.refreshAfter(1234.5), 1234.5);
    EXPECT_EQ(clock.lastRefreshBy(1234.5), 1234.5);
    EXPECT_FALSE(clock.drawsBetweenSteps());
    EXPECT_TRUE(PacedDisplayClock(60.0).drawsBetweenSteps());
}

struct TrailCase
{
    const char* name;
    MotionPose from;
    MotionPose to;
    double blend;
    MotionPose expected;
};

const TrailCase trailCases[] = {
    {"a quarter of the way", {10.0, 20.0, 1.0}, {14.0, 12.0, 1.2}, 0.25, {11.0, 18.0, 1.05}},
    {"at the step before", {10.0, 20.0, 1.0}, {14.0, 12.0, 1.2}, 0.0, {10.0, 20.0, 1.0}},
    {"at the newest step", {10.0, 20.0, 1.0}, {14.0, 12.0, 1.2}, 1.0, {14.0, 12.0, 1.2}},
    {"turning left past a full turn",
     {0.0, 0.0, 6.26},
     {0.0, 0.0, 0.02},
     0.5,
     {0.0, 0.0, 6.2831853 + 0.02 - 0.0215927}},
    {"turning right past a full turn", {0.0, 0.0, 0.02}, {0.0, 0.0, 6.26}, 0.5, {0.0, 0.0, -0.0015927}},
};

TEST(StepTrail, AThingThatMovedInTheNewestStepIsDrawnPartWayAlongTheShortWay)
{
    for (const TrailCase& c : trailCases)
    {
        SCOPED_TRACE(c.name);
        StepTrail trail;
        // A jump in an earlier step must not stop the move in step 5 from being blended.
        trail.jump(4);
        trail.leaving(c.from, 5);
        // Later changes in the same step keep the pose the step started from.
        trail.leaving({99.0, 99.0, 3.0}, 5);
        const MotionPose shown = trail.shown(c.to, 5, c.blend);
        EXPECT_NEAR(shown.x, c.expected.x, 1e-9);
        EXPECT_NEAR(shown.y, c.expected.y, 1e-9);
        // Poses a whole turn apart look the same, so the difference is reduced modulo a full turn
        // before it is compared.
        EXPECT_NEAR(std::remainder(shown.angle - c.expected.angle, 6.283185307179586), 0.0, 1e-6);
    }
}

TEST(StepTrail, AThingIsDrawnWhereItIsUnlessItMovedInTheNewestStepWithoutAJump)
{
    const MotionPose from{0.0, 0.0, 0.0};
    const MotionPose to{100.0, 0.0, 0.0};
    StepTrail stood;
    stood.leaving(from, 5);
    EXPECT_EQ(stood.shown(to, 6, 0.5).x, 100.0) << "it did not move in step 6";

    StepTrail jumped;
    jumped.leaving(from, 5);
    jumped.jump(5);
    EXPECT_EQ(jumped.shown(to, 5, 0.5).x, 100.0) << "a jump is not drawn on the way";
    jumped.leaving(to, 5);
    EXPECT_EQ(jumped.shown(to, 5, 0.5).x, 100.0) << "a move after the jump in the same step";
    jumped.leaving(to, 6);
    // Halfway from 100 to 110, which shows that the jump in step 5 no longer holds the object at
    // its newest place.
    EXPECT_EQ(jumped.shown({110.0, 0.0, 0.0}, 6, 0.5).x, 105.0) << "the step after the jump moves again";

    StepTrail fresh;
    fresh.jump(3);
    fresh.leaving(from, 3);
    EXPECT_EQ(fresh.shown(to, 3, 0.5).x, 100.0) << "made and moved in the same step";
}
} // namespace
