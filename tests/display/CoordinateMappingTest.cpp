/*
 * Draws small pictures whose pixels each have their own colour through ImageRef::drawImageMapped,
 * then reads the foreground back to see which source pixel landed where. The mapping is asked
 * about points relative to the box's top-left corner and either refuses a point or turns it into a
 * source position. Tests of the redraw limits wrap the cropped mapping in a call counter, so work
 * that was skipped shows up as well as pixels that were not drawn. The fixture leaves a full
 * redraw pending, and tests that need another redraw state set it up before drawing.
 */
#include "display/CoordinateMapping.h"

#include <gtest/gtest.h>

#include "DisplayTestSupport.h"
#include "display/ImageManager.h"
#include "display/ImageRef.h"

namespace
{
constexpr double quarterTurn = 1.5707963267948966;

int pictureColour(int x, int y)
{
    // The alpha byte is dropped because pixel() returns 24 bits: position (0, 0) gives 0x010140.
    return static_cast<int>(distinctColour(x, y) & 0xFFFFFF);
}

/// The plain cropped mapping, counting the target points it is asked about.
class CountingMapping : public CroppedCoordinateMapping
{
public:
    bool mapTargetPoint(double& x, double& y, const ImageRef& image) override
    {
        // Counted before the point is judged, so points that the mapping refuses count as visits
        // too.
        ++calls;
        return CroppedCoordinateMapping::mapTargetPoint(x, y, image);
    }

    int calls = 0;
};

class CoordinateMappingTest : public EngineTest
{
protected:
    ImageRef load(const std::string& name, int width, int height)
    {
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(writePng(name, width, height, distinctColour));
        return ImageManager::loadImagebyURL(name, false);
    }

    // A mismatch ends this helper at the first wrong pixel, but the test that called it carries
    // on.
    void expectPictureAt(int xTarget, int yTarget, int width, int height)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(pixel(xTarget + x, yTarget + y), pictureColour(x, y)) << "at " << x << "," << y;
    }
};

TEST_F(CoordinateMappingTest, NullMappingDrawsThePictureAsItIsToItsLastRowAndColumn)
{
    ASSERT_TRUE(
        writePng("dark.png", 5, 4, [](int x, int y) { return x == 4 && y == 3 ? 0xFF000000u : distinctColour(x, y); }));
    const ImageRef picture = ImageManager::loadImagebyURL("dark.png", false);

    picture.drawImageMapped(engine.get(), foreground(), 30, 40, 7, 6, nullptr);

    EXPECT_EQ(pixel(30, 40), pictureColour(0, 0));
    EXPECT_EQ(pixel(33, 42), pictureColour(3, 2));
    // Black is what a transparent sprite leaves out. Without a mapping it must still be written,
    // here from the picture's last pixel at (4, 3).
    EXPECT_EQ(pixel(34, 43), 0x000000);
    // The box is larger than the picture: the cropped mapping leaves the rest alone.
    EXPECT_EQ(pixel(35, 40), static_cast<int>(untouched));
    EXPECT_EQ(pixel(30, 44), static_cast<int>(untouched));
}

TEST_F(CoordinateMappingTest, RotateByZeroPutsEveryPixelBackInPlace)
{
    const ImageRef picture = load("picture.png", 7, 5);
    CoordinateMappingRotate still;
    picture.drawImageMapped(engine.get(), foreground(), 100, 100, 7, 5, &still);

    // The polar form's nudge off the centre column can push a border point a hair off the
    // picture, so only the inside is sure to be drawn; nothing may land out of place.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            const bool border = x == 0 || y == 0 || x == 6 || y == 4;
            const int drawn = pixel(100 + x, 100 + y);
            if (border && drawn == static_cast<int>(untouched))
                continue;
            ASSERT_EQ(drawn, pictureColour(x, y)) << "at " << x << "," << y;
        }
}

TEST_F(CoordinateMappingTest, PositiveQuarterTurnShowsTheSourceBelowTheCentreToItsRight)
{
    const ImageRef picture = load("picture.png", 5, 5);
    CoordinateMappingRotate turned(quarterTurn);
    picture.drawImageMapped(engine.get(), foreground(), 100, 100, 5, 5, &turned);

    // The mapping runs from target to source. One step right of the centre (2, 2) is dx = 1, dy =
    // 0; the quarter turn makes that dx = 0, dy = 1, so target (3, 2) shows source (2, 3).
    // Likewise target (2, 1), one step up, shows source (3, 2).
    EXPECT_EQ(pixel(102, 102), pictureColour(2, 2));
    EXPECT_EQ(pixel(103, 102), pictureColour(2, 3));
    EXPECT_EQ(pixel(102, 101), pictureColour(3, 2));
    EXPECT_EQ(pixel(101, 102), pictureColour(2, 1));
}

TEST_F(CoordinateMappingTest, PointsOffThePictureAreRefused)
{
    const ImageRef picture = load("picture.png", 4, 3);
    CroppedCoordinateMapping cropped;
    CoordinateMappingRotate rotate;
    struct Point
    {
        double x, y;
        bool inside;
    };
    // Inside means x and y at least 0 and below the size less half a pixel.
    constexpr Point points[] = {{0, 0, true},    {3.49, 2.49, true}, {3.5, 0, false},
                                {0, 2.5, false}, {-0.01, 1, false},  {1, -0.01, false}};
    for (const Point& point : points) {
        SCOPED_TRACE(testing::Message() << point.x << "," << point.y);
        double x = point.x;
        double y = point.y;
        EXPECT_EQ(cropped.mapTargetPoint(x, y, picture), point.inside);
        // The cropped mapping must leave the coordinates as they were whether it accepts or
        // refuses.
        EXPECT_EQ(x, point.x);
        EXPECT_EQ(y, point.y);
        // The rotation is asked just about refused points, since one it accepts may come back
        // slightly moved by its polar form.
        if (!point.inside) {
            x = point.x;
            y = point.y;
            EXPECT_FALSE(rotate.mapTargetPoint(x, y, picture));
        }
    }
}

struct VisibleCase
{
    const char* label;
    int xTarget, yTarget;
    int expectedCalls; // for a 10 x 10 box
};

// GoogleTest finds this overload by its argument type and prints the label instead of the raw
// bytes of the struct.
void PrintTo(const VisibleCase& visible, std::ostream* out)
{
    *out << visible.label;
}

class MappedFullRedrawTest : public CoordinateMappingTest, public testing::WithParamInterface<VisibleCase>
{
};

TEST_P(MappedFullRedrawTest, VisitsOnlyTheColumnsAndLowerRowsInsideTheWindow)
{
    const VisibleCase& visible = GetParam();
    const ImageRef picture = load("picture.png", 10, 10);
    CountingMapping counting;
    // With a full redraw pending the loop limits come from the window, which is what the expected
    // counts assume.
    ASSERT_TRUE(engine->isFullRedrawPending());

    picture.drawImageMapped(engine.get(), foreground(), visible.xTarget, visible.yTarget, 10, 10, &counting);

    EXPECT_EQ(counting.calls, visible.expectedCalls);
    // The ranges are cut to the window. For a box wholly outside they are empty, so the call count
    // alone is checked.
    for (int y = std::max(0, visible.yTarget); y < std::min(windowHeight, visible.yTarget + 10); ++y)
        for (int x = std::max(0, visible.xTarget); x < std::min(windowWidth, visible.xTarget + 10); ++x)
            ASSERT_EQ(pixel(x, y), pictureColour(x - visible.xTarget, y - visible.yTarget)) << "at " << x << "," << y;
}

// The counts are visited columns times visited rows. From x = -3 three columns fall away, leaving
// 7 x 10 = 70; at (1020, 760) there are 1024 - 1020 = 4 columns and 768 - 760 = 8 rows, which
// makes 32.
INSTANTIATE_TEST_SUITE_P(Boxes, MappedFullRedrawTest,
                         testing::Values(VisibleCase{"Inside", 200, 300, 100},
                                         VisibleCase{"OverTheLeftEdge", -3, 5, 70},
                                         VisibleCase{"OverTheBottomRightCorner", 1020, 760, 32},
                                         // Rows above the window are still visited; the clip filter refuses them.
                                         VisibleCase{"OverTheTopEdge", 5, -3, 100},
                                         VisibleCase{"WhollyRight", 1030, 5, 0}, VisibleCase{"WhollyBelow", 5, 800, 0},
                                         VisibleCase{"WhollyLeft", -20, 5, 0}),
                         [](const testing::TestParamInfo<VisibleCase>& info) { return info.param.label; });

TEST_F(CoordinateMappingTest, PartialRedrawTouchesOnlyItsAreaAndVisitsNothingElse)
{
    const ImageRef picture = load("picture.png", 20, 20);
    startPartialRedraw(10, 10, 5, 5);
    // The area grows by one pixel on every side: virtual 9 to 16.
    const RedrawArea& area = engine->getVirtualRedrawArea();
    ASSERT_EQ(area.minX, 9);
    ASSERT_EQ(area.maxX, 16);

    CountingMapping counting;
    picture.drawImageMapped(engine.get(), foreground(), 0, 0, 20, 20, &counting);

    // The loops stop before the upper limit of 16, so columns and rows 9 to 15 are visited, 7 of
    // each.
    EXPECT_EQ(counting.calls, 7 * 7);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool drawn = x >= 9 && x < 16 && y >= 9 && y < 16;
            ASSERT_EQ(pixel(x, y), drawn ? pictureColour(x, y) : static_cast<int>(untouched)) << "at " << x << "," << y;
        }
}

TEST_F(CoordinateMappingTest, PartialRedrawElsewhereSkipsTheBoxEntirely)
{
    const ImageRef picture = load("picture.png", 20, 20);
    startPartialRedraw(500, 500, 5, 5);
    CountingMapping counting;
    picture.drawImageMapped(engine.get(), foreground(), 0, 0, 20, 20, &counting);
    // No calls at all means that the box was rejected as a whole, not point by point.
    EXPECT_EQ(counting.calls, 0);
    EXPECT_EQ(pixel(10, 10), static_cast<int>(untouched));
}

TEST_F(CoordinateMappingTest, WithNoRedrawPendingTheWholeVisibleBoxIsDrawn)
{
    // Pictures drawn onto the background between frames must not depend on a pending redraw.
    const ImageRef picture = load("picture.png", 6, 6);
    engine->refreshScreen();
    // The fill has to follow the refresh, so that whatever the frame left on the foreground is
    // covered.
    fillForeground(untouched);
    ASSERT_FALSE(engine->isRedrawPending());

    picture.drawImageMapped(engine.get(), foreground(), 40, 50, 6, 6, nullptr);
    expectPictureAt(40, 50, 6, 6);
}
} // namespace
