/*
 * Feeds ScrollingTextObject a series of clock times and checks its position and redraw request
 * after each one. Every case is a run on a single object, so an update's result depends on those
 * before it and the times must stay in order.
 */
#include "display/ScrollingTextObject.h"

#include <vector>

#include <gtest/gtest.h>

#include "TextObjectTestSupport.h"

namespace
{
struct Update
{
    int time;
    int expectedY;
    bool redraw;
};

struct ScrollCase
{
    const char* label;
    int startY, scrollStep, scrollStopY;
    std::vector<Update> updates; // the interval is 35 ms throughout
};

void PrintTo(const ScrollCase& scroll, std::ostream* out)
{
    *out << scroll.label;
}

class ScrollingTextObjectTest : public EngineTest, public testing::WithParamInterface<ScrollCase>
{
};

// An interval counts from the last move, not from a fixed grid: after a late move at 1200, the
// next comes at 1235. The stop is checked before a step, so steps of 2 go from 1 to -1 past a stop
// at 0, and then cease.
TEST_P(ScrollingTextObjectTest, MovesUpOneStepPerIntervalUntilItsStop)
{
    const ScrollCase& scroll = GetParam();
    ScrollingTextObject text(engine.get(), 75, scroll.startY, "Well done!", 0xFFF200, 35, scroll.scrollStep,
                             scroll.scrollStopY);
    for (const Update& update : scroll.updates) {
        SCOPED_TRACE(testing::Message() << "at " << update.time);
        // The helper presents a frame first, so a redraw left pending by the previous update
        // cannot be mistaken for this one's.
        EXPECT_EQ(asksForRedraw(*engine, [&] { text.advance(update.time); }), update.redraw);
        EXPECT_EQ(text.getTextY(), update.expectedY);
        EXPECT_EQ(text.getTextX(), 75);
    }
}

// The first update of each run only starts the clock (and shows the text).
const ScrollCase runs[] = {
    ScrollCase{"StepsOncePerInterval",
               10,
               1,
               0,
               {{1000, 10, true}, {1034, 10, false}, {1035, 9, true}, {1069, 9, false}, {1070, 8, true}}},
    ScrollCase{
        "LongGapMovesOneStepOnly", 10, 1, 0, {{1000, 10, true}, {1200, 9, true}, {1201, 9, false}, {1235, 8, true}}},
    ScrollCase{
        "StopsExactlyAtItsStop",
        3,
        1,
        0,
        {{1000, 3, true}, {1035, 2, true}, {1070, 1, true}, {1105, 0, true}, {1140, 0, false}, {9000, 0, false}}},
    ScrollCase{"StartingAtItsStopNeverMoves", 600, 1, 600, {{1000, 600, true}, {1035, 600, false}, {5000, 600, false}}},
    ScrollCase{
        "StartingAboveItsStopNeverMoves", 100, 1, 600, {{1000, 100, true}, {1035, 100, false}, {5000, 100, false}}},
    ScrollCase{"LargeStepsStopOnceAtOrPastTheStop",
               5,
               2,
               0,
               {{1000, 5, true}, {1035, 3, true}, {1070, 1, true}, {1105, -1, true}, {1140, -1, false}}},
};

INSTANTIATE_TEST_SUITE_P(Runs, ScrollingTextObjectTest, testing::ValuesIn(runs),
                         [](const testing::TestParamInfo<ScrollCase>& info) { return info.param.label; });
} // namespace
