/*
 * Feeds scripted finger touches to FingerTaps and checks whether the final lift counts as a tap,
 * and where. Each TapCase holds a list of Touch steps, which the parameterised test replays in
 * order through down, move and up, keeping the answer of the latest up. A separate test follows
 * the number of fingers held down as they land and lift. Touches are told apart by touch device
 * and finger number together.
 */
#include "game/input/FingerTaps.h"

#include <gtest/gtest.h>

namespace {

struct Touch
{
    char what; ///< 'd' down, 'm' move, 'u' up
    int finger;
    float x;
    float y;
};

struct TapCase
{
    const char* name;
    std::vector<Touch> touches;
    // When false, x and y below are not compared and stay at zero.
    bool tapped; ///< whether the last touch, an up, is a tap
    float x;     ///< where, when it is
    float y;
};

// GoogleTest finds this through the namespace of TapCase, so it has to stay beside the type.
// Failures then show the case's name instead of its raw bytes.
void PrintTo(const TapCase& c, std::ostream* os)
{
    *os << c.name;
}

class FingerTapsTest : public ::testing::TestWithParam<TapCase>
{
};

TEST_P(FingerTapsTest, TheLastLiftIsATapOrNot)
{
    const TapCase& c = GetParam();
    FingerTaps taps;
    std::optional<FingerTaps::Point> last;
    for (const Touch& t : c.touches) {
        if (t.what == 'd') {
            taps.down(1, t.finger, t.x, t.y);
        } else if (t.what == 'm') {
            taps.move(1, t.finger, t.x, t.y);
        } else {
            // Overwritten by each lift, so only the last one is judged. In EachFingerFollowsItsOwn
            // finger 1 slides from 0.2 to 0.5 and is no tap, but finger 2 lifts in place
            // afterwards and is.
            last = taps.up(1, t.finger, t.x, t.y);
        }
    }
    // ASSERT rather than EXPECT, because the lines below read through the optional and it must
    // hold a point by then.
    ASSERT_EQ(last.has_value(), c.tapped);
    if (c.tapped) {
        EXPECT_FLOAT_EQ(last->x, c.x);
        EXPECT_FLOAT_EQ(last->y, c.y);
    }
}

// The cases bracket the allowed slide: 0.02 across and 0.01 down is still a tap, while 0.1 along
// one axis is not, even if the finger returns. A tap is reported where the finger went down, so
// the small slide gives 0.5, 0.6 and not 0.52, 0.61.
INSTANTIATE_TEST_SUITE_P(
    Touches, FingerTapsTest,
    ::testing::Values(TapCase{"DownAndUpInPlace", {{'d', 1, 0.5f, 0.6f}, {'u', 1, 0.5f, 0.6f}}, true, 0.5f, 0.6f},
                      TapCase{"ASmallSlideIsStillATapWhereItBegan",
                              {{'d', 1, 0.5f, 0.6f}, {'m', 1, 0.52f, 0.61f}, {'u', 1, 0.52f, 0.61f}},
                              true,
                              0.5f,
                              0.6f},
                      TapCase{"SlidAwayAndBackIsNoTap",
                              {{'d', 1, 0.5f, 0.6f}, {'m', 1, 0.6f, 0.6f}, {'u', 1, 0.5f, 0.6f}},
                              false,
                              0.0f,
                              0.0f},
                      TapCase{"LiftedFarAwayIsNoTap", {{'d', 1, 0.1f, 0.1f}, {'u', 1, 0.1f, 0.2f}}, false, 0.0f, 0.0f},
                      TapCase{"ALiftNeverSeenGoingDownIsNoTap", {{'u', 3, 0.5f, 0.5f}}, false, 0.0f, 0.0f},
                      TapCase{"EachFingerFollowsItsOwn",
                              {{'d', 1, 0.2f, 0.2f},
                               {'d', 2, 0.8f, 0.8f},
                               {'m', 1, 0.5f, 0.2f},
                               {'u', 1, 0.5f, 0.2f},
                               {'u', 2, 0.8f, 0.8f}},
                              true,
                              0.8f,
                              0.8f},
                      TapCase{"AFingerDownAgainStartsAfresh",
                              {{'d', 1, 0.2f, 0.2f}, {'m', 1, 0.6f, 0.2f}, {'d', 1, 0.7f, 0.3f}, {'u', 1, 0.7f, 0.3f}},
                              true,
                              0.7f,
                              0.3f},
                      TapCase{"ALiftedFingerIsForgotten",
                              {{'d', 1, 0.2f, 0.2f}, {'u', 1, 0.2f, 0.2f}, {'u', 1, 0.2f, 0.2f}},
                              false,
                              0.0f,
                              0.0f}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

TEST(FingerTapsCountTest, FingersDownAreCountedUntilTheyLift)
{
    FingerTaps taps;
    taps.down(1, 1, 0.1f, 0.1f);
    taps.down(1, 2, 0.2f, 0.2f);
    taps.down(2, 1, 0.3f, 0.3f); // the same finger number on another touch screen
    EXPECT_EQ(taps.fingersDown(), 3);
    taps.up(1, 1, 0.1f, 0.1f);
    // Lifting finger 1 of device 1 leaves finger 1 of device 2 counted, so the total drops from 3
    // to 2 and not to 1.
    EXPECT_EQ(taps.fingersDown(), 2);
}

} // namespace
