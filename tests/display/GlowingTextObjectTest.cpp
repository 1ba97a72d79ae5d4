/*
 * Checks text whose colour climbs and falls between two greys in steps of 0x010101. The tests pass
 * times to advance(), which turns the time since the previous update into whole steps, and then
 * read the colour, the direction and whether a redraw was asked for. The first update only starts
 * the clock.
 */
#include "display/GlowingTextObject.h"

#include <gtest/gtest.h>

#include "TextObjectTestSupport.h"

namespace
{
constexpr int menuMin = 0xC0C0C0;
constexpr int menuMax = 0xFFFFFF;
constexpr int step = 0x010101;

class GlowingTextObjectTest : public EngineTest
{
};

// Each channel runs from 0xC0 to 0xFF, a distance of 63, hence 63 steps each way. An update of 10
// ms holds one whole interval of 7 ms, and the 3 ms left over are dropped.
TEST_F(GlowingTextObjectTest, MenuRampReachesBothEndsExactlyAndTurns)
{
    GlowingTextObject entry(engine.get(), 400, 300, "Press ENTER to play", menuMin, menuMax);
    EXPECT_EQ(entry.getGlowStepInterval(), 7);
    EXPECT_EQ(entry.getTextColour(), menuMin);

    int time = 1000;
    EXPECT_FALSE(asksForRedraw(*engine, [&] { entry.advance(time); }));
    // With 10 ms updates each one makes a single step: 63 steps from one end to the other.
    auto update = [&] {
        time += 10;
        EXPECT_TRUE(asksForRedraw(*engine, [&] { entry.advance(time); }));
    };
    for (int i = 1; i <= 63; ++i) {
        update();
        ASSERT_EQ(entry.getTextColour(), menuMin + i * step) << "rising step " << i;
    }
    EXPECT_TRUE(entry.isGlowRising());
    // Step 63 has already reached the top while still rising. The turn takes an update of its own,
    // which leaves the colour as it is but still asks for a redraw.
    update();
    EXPECT_EQ(entry.getTextColour(), menuMax);
    EXPECT_FALSE(entry.isGlowRising());
    for (int i = 1; i <= 63; ++i) {
        update();
        ASSERT_EQ(entry.getTextColour(), menuMax - i * step) << "falling step " << i;
    }
    update();
    EXPECT_EQ(entry.getTextColour(), menuMin);
    EXPECT_TRUE(entry.isGlowRising());
}

TEST_F(GlowingTextObjectTest, LongGapMakesOneStepPerWholeIntervalAndDropsTheRest)
{
    GlowingTextObject entry(engine.get(), 0, 0, "x", menuMin, menuMax);
    entry.advance(1000);
    entry.advance(1076); // 76 / 7 = 10 steps, 6 ms dropped
    EXPECT_EQ(entry.getTextColour(), menuMin + 10 * step);
    // Had the 6 ms been carried over, this 1 ms would complete another interval and make an
    // eleventh step.
    entry.advance(1077); // 1 ms since the last update: nothing
    EXPECT_EQ(entry.getTextColour(), menuMin + 10 * step);
}

// Every update restarts the measurement, so 5 ms never adds up to the 7 ms a step needs. A redraw
// is requested all the same.
TEST_F(GlowingTextObjectTest, UpdatesFasterThanOneStepNeverChangeTheColour)
{
    GlowingTextObject entry(engine.get(), 0, 0, "x", menuMin, menuMax);
    for (int time = 1000; time < 3000; time += 5) {
        // The advance() call stands to the left of the || so that it also runs for the first
        // update, whose redraw result is ignored.
        EXPECT_TRUE(asksForRedraw(*engine, [&] { entry.advance(time); }) || time == 1000);
        ASSERT_EQ(entry.getTextColour(), menuMin) << "at " << time;
    }
}

TEST_F(GlowingTextObjectTest, RangeBelowOneStepKeepsItsColour)
{
    struct Range
    {
        int minColour, maxColour;
    };
    // No whole 0x010101 step fits (the last one runs backwards): the ramp would divide by zero.
    constexpr Range ranges[] = {{0x808080, 0x808080}, {0x808080, 0x8080FF}, {0x808080, 0x818180}, {menuMax, menuMin}};
    for (const Range& range : ranges) {
        SCOPED_TRACE(testing::Message() << std::hex << range.minColour << " to " << range.maxColour);
        GlowingTextObject entry(engine.get(), 0, 0, "x", range.minColour, range.maxColour);
        for (int time = 1000; time <= 5000; time += 500) {
            EXPECT_TRUE(asksForRedraw(*engine, [&] { entry.advance(time); }) || time == 1000);
            ASSERT_EQ(entry.getTextColour(), range.minColour) << "at " << time;
        }
    }
}
} // namespace
