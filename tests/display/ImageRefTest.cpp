/*
 * Checks how ImageRef copies a picture to a surface: plain, repeated, clipped, zoomed,
 * colour-keyed and masked, and from a handle with no picture. The fixture writes a small PNG
 * coloured by position, loads it through ImageManager and leaves the handle to the tests. Area
 * cases draw it and compare window pixels with the source positions they should come from, while
 * clip cases call clipToSurface alone and compare numbers. Pixels that keep the untouched colour
 * show where nothing was drawn.
 */
#include "display/ImageRef.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "DisplayTestSupport.h"
#include "display/ImageManager.h"
#include "engine/FilterPointsScaling.h"

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace
{
constexpr int pictureWidth = 4;
constexpr int pictureHeight = 3;

int pictureColour(int x, int y)
{
    return static_cast<int>(distinctColour(x, y) & 0xFFFFFF);
}

int wrapped(int value, int size)
{
    // In C++ % keeps the sign of its left operand, so -1 with size 4 gives -1, and adding the size
    // makes it 3; the second % brings the sum for non-negative values back into range.
    return ((value % size) + size) % size;
}

class ImageRefTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so tests can rely on a loaded
        // picture.
        ASSERT_TRUE(writePng("picture.png", pictureWidth, pictureHeight, distinctColour));
        picture = ImageManager::loadImagebyURL("picture.png", false);
        ASSERT_TRUE(picture.hasImage());
    }

    // Every window pixel near the target box holds the picture (read from the wrapped source
    // position) inside the box and is untouched outside it.
    void expectCopied(int xSource, int ySource, int xTarget, int yTarget, int width, int height)
    {
        // Two extra pixels on each side catch a copy that spills over, and clamping keeps the
        // reads inside the window: for xTarget -2 and width 10, x runs from 0 to 9 and the box
        // covers 0 to 7.
        for (int y = std::max(0, yTarget - 2); y < std::min(windowHeight, yTarget + height + 2); ++y)
            for (int x = std::max(0, xTarget - 2); x < std::min(windowWidth, xTarget + width + 2); ++x) {
                const bool inBox = x >= xTarget && x < xTarget + width && y >= yTarget && y < yTarget + height;
                const int expected = inBox ? pictureColour(wrapped(xSource + x - xTarget, pictureWidth),
                                                           wrapped(ySource + y - yTarget, pictureHeight))
                                           : static_cast<int>(untouched);
                // ASSERT_EQ leaves this helper at the first mismatch, so a bad copy gives one
                // message, not one per pixel.
                ASSERT_EQ(pixel(x, y), expected) << "at " << x << "," << y;
            }
    }

    ImageRef picture;
};

struct AreaCase
{
    const char* label;
    int xSource, ySource, xTarget, yTarget, width, height;
};

// GoogleTest finds this overload by the argument's type and prints the label instead of the
// struct's bytes.
void PrintTo(const AreaCase& area, std::ostream* out)
{
    *out << area.label;
}

class ImageRefAreaTest : public ImageRefTest, public testing::WithParamInterface<AreaCase>
{
};

TEST_P(ImageRefAreaTest, CopiesTheRightPartOfThePictureAndNothingElse)
{
    const AreaCase& area = GetParam();
    CaptureStdout();
    picture.drawImageArea(foreground(), area.xSource, area.ySource, area.xTarget, area.yTarget, area.width,
                          area.height);
    EXPECT_EQ(GetCapturedStdout(), "");
    expectCopied(area.xSource, area.ySource, area.xTarget, area.yTarget, area.width, area.height);
}

// The edge cases straddle a 1024 by 768 window: from x 1021 only 3 of 8 columns land, and from y
// 766 only 2 of 6 rows. Labels become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Areas, ImageRefAreaTest,
                         testing::Values(AreaCase{"WholePicture", 0, 0, 100, 50, pictureWidth, pictureHeight},
                                         AreaCase{"PartFromAnOffset", 1, 1, 100, 50, 3, 2},
                                         AreaCase{"LargerAreaRepeatsThePicture", 0, 0, 100, 50, 10, 7},
                                         AreaCase{"RepeatFromAnOffset", 3, 2, 100, 50, 9, 5},
                                         AreaCase{"PastTheLeftEdge", 0, 0, -2, 50, 10, 3},
                                         AreaCase{"PastTheTopEdge", 1, 0, 100, -4, 4, 9},
                                         AreaCase{"PastTheRightEdge", 0, 0, 1021, 50, 8, 3},
                                         AreaCase{"PastTheBottomEdge", 0, 0, 100, 766, 4, 6},
                                         AreaCase{"OverTheTopLeftCorner", 2, 1, -3, -1, 8, 8}),
                         [](const testing::TestParamInfo<AreaCase>& info) { return info.param.label; });

TEST_F(ImageRefTest, AreaOutsideTheWindowDrawsAndPrintsNothing)
{
    CaptureStdout();
    picture.drawImageArea(foreground(), 0, 0, windowWidth, 10, 50, 50);
    // The box covers rows -60 to -11, so it ends above the window, while the one before starts
    // just past the last column. The pixels read below are the window's nearest to each box.
    picture.drawImageArea(foreground(), 0, 0, 10, -60, 50, 50);
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(pixel(windowWidth - 1, 10), static_cast<int>(untouched));
    EXPECT_EQ(pixel(10, 0), static_cast<int>(untouched));
}

struct ClipCase
{
    const char* label;
    int in[6]; // xSource, ySource, xTarget, yTarget, width, height
    bool lands;
    int out[6]; // the same after clipping, when it lands
};

void PrintTo(const ClipCase& clip, std::ostream* out)
{
    *out << clip.label;
}

class ClipToSurfaceTest : public EngineTest, public testing::WithParamInterface<ClipCase>
{
};

TEST_P(ClipToSurfaceTest, CutsTheRectangleToTheSurfaceAndMovesTheSourceAlong)
{
    const ClipCase& clip = GetParam();
    // clipToSurface rewrites its six arguments in place, so it gets a copy of the constant
    // parameter.
    int v[6] = {clip.in[0], clip.in[1], clip.in[2], clip.in[3], clip.in[4], clip.in[5]};
    ASSERT_EQ(ImageRef::clipToSurface(foreground(), v[0], v[1], v[2], v[3], v[4], v[5]), clip.lands);
    if (clip.lands) {
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(v[i], clip.out[i]) << "value " << i;
    }
}

// Cutting the left or top moves the source by the same amount: xTarget -5 with width 10 becomes
// source 5, target 0, width 5. Cutting the right or bottom only shrinks the size. Source positions
// are not wrapped to any picture here, and a rectangle starting exactly at 1024 or 768 does not
// land.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, ClipToSurfaceTest,
    testing::Values(ClipCase{"Inside", {1, 2, 10, 20, 30, 40}, true, {1, 2, 10, 20, 30, 40}},
                    ClipCase{"LeftOfWindow", {0, 0, -5, 0, 10, 3}, true, {5, 0, 0, 0, 5, 3}},
                    ClipCase{"AboveWindow", {2, 1, 0, -3, 4, 10}, true, {2, 4, 0, 0, 4, 7}},
                    ClipCase{"RightOfWindow", {0, 0, 1020, 0, 10, 3}, true, {0, 0, 1020, 0, 4, 3}},
                    ClipCase{"BelowWindow", {0, 0, 0, 760, 4, 20}, true, {0, 0, 0, 760, 4, 8}},
                    ClipCase{"LargerThanWindow", {0, 0, -10, -10, 2000, 1000}, true, {10, 10, 0, 0, 1024, 768}},
                    ClipCase{"WhollyRight", {0, 0, 1024, 0, 10, 10}, false, {}},
                    ClipCase{"WhollyBelow", {0, 0, 0, 768, 10, 10}, false, {}},
                    ClipCase{"WhollyLeft", {0, 0, -20, 0, 10, 10}, false, {}},
                    ClipCase{"WhollyAbove", {0, 0, 0, -20, 10, 10}, false, {}}),
    [](const testing::TestParamInfo<ClipCase>& info) { return info.param.label; });

TEST_F(ImageRefTest, ClippingWorksInScreenPixelsThroughAZoomFilter)
{
    FilterPointsScaling zoom(2, 2, 1, 1, engine.get());
    foreground()->setFilter(&zoom);
    // Virtual 510 is screen 1020: only two virtual columns (four screen ones) fit.
    int xSource = 0, ySource = 0, xTarget = 510, yTarget = 0, width = 4, height = 3;
    ASSERT_TRUE(ImageRef::clipToSurface(foreground(), xSource, ySource, xTarget, yTarget, width, height));
    EXPECT_EQ(width, 2);

    picture.drawImageArea(foreground(), 0, 0, 510, 0, pictureWidth, pictureHeight);
    // The zoom filter is a local, so the surface is given another filter before it goes out of
    // scope.
    foreground()->setFilter(engine.get());
    EXPECT_EQ(pixel(1020, 0), pictureColour(0, 0));
    // Each picture pixel covers 2 by 2 screen pixels: (1023 - 1020) / 2 is column 1 and 5 / 2 is
    // row 2.
    EXPECT_EQ(pixel(1023, 5), pictureColour(1, 2));
}

TEST_F(ImageRefTest, KeyColourIsSkippedOnlyOnceSet)
{
    ASSERT_TRUE(writePng("dotted.png", 3, 1, [](int x, int) { return x == 1 ? 0xFF000000u : 0xFFFFFFFFu; }));
    ImageRef dotted = ImageManager::loadImagebyURL("dotted.png", false);
    EXPECT_EQ(dotted.getKeyColour(), -1);

    dotted.drawImageArea(foreground(), 0, 0, 10, 10, 3, 1);
    EXPECT_EQ(pixel(11, 10), 0x000000);

    // Black is the value 0, a valid key distinct from the -1 that means no key is set.
    dotted.setKeyColour(0x000000);
    // The second draw uses a fresh row, because the black pixel already drawn in row 10 would no
    // longer read as untouched.
    dotted.drawImageArea(foreground(), 0, 0, 10, 20, 3, 1);
    EXPECT_EQ(pixel(10, 20), 0xFFFFFF);
    EXPECT_EQ(pixel(11, 20), static_cast<int>(untouched));
}

TEST_F(ImageRefTest, MaskedCopyHidesTheBottomRightColourEvenInsideTheFigure)
{
    // A red cross on blue, with one blue pixel in the middle of the cross.
    constexpr std::uint32_t blue = 0xFF0000FF;
    constexpr std::uint32_t red = 0xFFFF0000;
    ASSERT_TRUE(writePng("cross.png", 5, 5, [](int x, int y) {
        if (x == 2 && y == 2)
            return blue;
        return (x == 2 || y == 2) ? red : blue;
    }));
    const ImageRef cross = ImageManager::loadImagebyURL("cross.png", false);

    cross.drawImageAreaMasked(foreground(), 0, 0, 10, 10, 5, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            // The mask goes by colour, not position: the corner at (4, 4) is blue, so the blue
            // centre at (2, 2) vanishes along with the background.
            const bool shown = (x == 2 || y == 2) && !(x == 2 && y == 2);
            EXPECT_EQ(pixel(10 + x, 10 + y), shown ? 0xFF0000 : static_cast<int>(untouched)) << "at " << x << "," << y;
        }

    // An explicit mask replaces the bottom-right colour.
    cross.drawImageAreaMasked(foreground(), 0, 0, 20, 10, 5, 5, 0xFF0000);
    // With red as the mask, the blue corner is drawn and the top of the cross, at 20 + 2, is left
    // out.
    EXPECT_EQ(pixel(20, 10), 0x0000FF);
    EXPECT_EQ(pixel(22, 10), static_cast<int>(untouched));
}

TEST_F(ImageRefTest, HandleWithoutPictureHasNoSizeAndDrawsNothing)
{
    CaptureStdout();
    const ImageRef failed = ImageManager::loadImagebyURL("absent.png", false);
    // This ends the capture and drops whatever the failed load printed; GoogleTest allows only one
    // stdout capture at a time, and the loop starts its own.
    GetCapturedStdout();
    for (const ImageRef& empty : {ImageRef(), failed}) {
        EXPECT_FALSE(empty.hasImage());
        EXPECT_EQ(empty.getWidth(), 0);
        EXPECT_EQ(empty.getHeight(), 0);
        CaptureStdout();
        empty.drawImageArea(foreground(), 0, 0, 10, 10, 20, 20);
        empty.drawImageAreaMasked(foreground(), 0, 0, 10, 10, 20, 20);
        empty.drawImageMapped(engine.get(), foreground(), 10, 10, 20, 20, nullptr);
        EXPECT_EQ(GetCapturedStdout(), "");
        EXPECT_EQ(pixel(15, 15), static_cast<int>(untouched));
    }
}
} // namespace
