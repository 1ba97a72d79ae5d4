/*
 * Drives text that swaps between two colours on a fixed period. One test feeds chosen times to
 * advance() and compares the redraw requests and the current colour; the other paints into the
 * window and counts pixels. Time comes only from the arguments, so nothing waits on a real clock.
 */
#include "display/FlashingTextObject.h"

#include <gtest/gtest.h>

#include "TextObjectTestSupport.h"

namespace
{
constexpr int yellow = 0xFFF200;
constexpr int black = 0x000000;

class FlashingTextObjectTest : public EngineTest
{
};

TEST_F(FlashingTextObjectTest, SwapsColourOnePeriodAfterEachSwapFromTheFirstUpdate)
{
    FlashingTextObject title(engine.get(), 350, 50, "Level 1 - Colon", yellow, black, 250);
    // A swap needs the full 250 ms. The one at 1760 comes 10 ms late, so the next is due at 2010,
    // not 2000, and 2009 must stay quiet.
    struct Update
    {
        int time;
        bool alternate;
        bool redraw;
    };
    // The first update starts the clock; a late update restarts the period from itself.
    constexpr Update updates[] = {{1000, false, false}, {1249, false, false}, {1250, true, true},  {1499, true, false},
                                  {1500, false, true},  {1760, true, true},   {2009, true, false}, {2010, false, true}};
    for (const Update& update : updates) {
        SCOPED_TRACE(testing::Message() << "at " << update.time);
        EXPECT_EQ(asksForRedraw(*engine, [&] { title.advance(update.time); }), update.redraw);
        EXPECT_EQ(title.isShowingAlternate(), update.alternate);
    }
}

class FlashingTextPaintTest : public FontEngineTest
{
};

TEST_F(FlashingTextPaintTest, TextInTheBackgroundColourVanishesAndComesBack)
{
    fillForeground(black);
    FlashingTextObject title(engine.get(), 350, 50, "Level 1 - Colon", yellow, black, 250);
    title.advance(1000);
    title.paint();
    EXPECT_GT(countColour(350, 50, 400, 60, yellow), 20);

    title.advance(1250);
    // Wipes the yellow left by the first paint, which would otherwise still be counted.
    fillForeground(black);
    title.paint();
    EXPECT_EQ(countColour(0, 0, windowWidth, windowHeight, black), windowWidth * windowHeight);

    title.advance(1500);
    title.paint();
    EXPECT_GT(countColour(350, 50, 400, 60, yellow), 20);
}
} // namespace
