/*
 * Exercises the scaling and translation point filters, first each alone and then chained in front
 * of a real engine's clip filter. A filter takes a point by reference, may change it, passes it to
 * its next filter and reports through its return value whether the caller should still store the
 * pixel. The standalone cases end the chain with a filter that records or rejects points, to see
 * what reaches it. The chain cases plot on the engine's foreground surface and read the pixels
 * back.
 */
#include "engine/FilterPointsScaling.h"
#include "engine/FilterPointsTranslation.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"

namespace
{
using enginetest::countPixels;
using enginetest::opaque;
using enginetest::OpenEngine;
using enginetest::RecordingFilter;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;
using Points = std::vector<std::pair<int, int>>;

/// A filter that passes every point on unchanged, so a chain's output can be read from what reaches the end.
class PassThrough : public FilterPoints
{
public:
    bool filterPixel(PixelSurface*, int& x, int& y, int&) override
    {
        points.emplace_back(x, y);
        return true;
    }
    Points points;
};

/// A small surface without an engine, for filters that store their own pixels.
class ScalingOnSurface : public testing::Test
{
protected:
    ScalingOnSurface() : surface(nullptr) { surface.setSDLSurface(enginetest::makeSurface(20, 20)); }
    PixelSurface surface;
};

// Scaling returns false because it has stored the whole block already; a true result would make
// the caller store one more pixel. This holds even when the block is a single pixel.
TEST_F(ScalingOnSurface, StretchTurnsOneVirtualPixelIntoABlockAndStoresItItself)
{
    struct StretchCase
    {
        int stretchX, stretchY, x, y;
        Points expected;
    };
    // A block starts at the virtual position times the stretch and runs for as many pixels as the
    // stretch: x 2 at stretch 3 gives columns 6, 7 and 8. The points are listed in the order they
    // must arrive, column by column with y running fastest.
    const StretchCase cases[] = {
        {3, 1, 2, 5, {{6, 5}, {7, 5}, {8, 5}}},
        {1, 2, 4, 3, {{4, 6}, {4, 7}}},
        {2, 2, 1, 1, {{2, 2}, {2, 3}, {3, 2}, {3, 3}}},
        {1, 1, 7, 7, {{7, 7}}},
    };
    for (const StretchCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "stretch " << c.stretchX << "x" << c.stretchY);
        PassThrough end;
        FilterPointsScaling scaling(c.stretchX, c.stretchY, 1, 1, &end);
        int x = c.x, y = c.y, colour = 0x00FF00;
        EXPECT_FALSE(scaling.filterPixel(&surface, x, y, colour));
        EXPECT_EQ(end.points, c.expected);
        // The surface is not cleared between cases, so this check relies on the blocks of the
        // table not overlapping.
        for (const auto& [px, py] : c.expected)
            EXPECT_EQ(surface.getPixel(px, py), opaque | 0x00FF00u);
    }
}

TEST_F(ScalingOnSurface, NextFilterMayRejectPartOfTheBlock)
{
    struct RejectRightColumn : FilterPoints
    {
        // Keeps even screen columns. Virtual (3, 3) at stretch 2 covers columns 6 and 7 of rows 6
        // and 7, so the two pixels in column 6 are stored and the two in column 7 are dropped.
        bool filterPixel(PixelSurface*, int& x, int&, int&) override { return x % 2 == 0; }
    } rejecting;
    FilterPointsScaling scaling(2, 2, 1, 1, &rejecting);
    int x = 3, y = 3, colour = 0xFF;
    scaling.filterPixel(&surface, x, y, colour);
    EXPECT_EQ(countPixels(surface, opaque | 0xFFu), 2);
    EXPECT_EQ(surface.getPixel(6, 6), opaque | 0xFFu);
    EXPECT_EQ(surface.getPixel(7, 6), 0u);
}

TEST(FilterPointsScaling, ConversionsTruncateTowardZero)
{
    struct ConversionCase
    {
        int stretchX, shrinkX, value, toScreen, toVirtual;
    };
    // Virtual to screen multiplies by the stretch and divides by the shrink, and screen to virtual
    // does the reverse. The two do not undo each other when a remainder is dropped: at stretch 3,
    // screen 5 reads as virtual 1, whose block starts at screen 3.
    const ConversionCase cases[] = {
        {1, 2, 7, 3, 14},                    // shrink: virtual 7 to screen 3; screen 7 reads as virtual 14
        {1, 2, 3, 1, 6},  {1, 2, -1, 0, -2}, // truncation toward zero doubles column 0
        {3, 1, 5, 15, 1}, {3, 1, -4, -12, -1}, {1, 1, 9, 9, 9}, {0, 1, 9, 9, 9}, // a stretch of 0 means no stretch
        {1, 0, 9, 9, 9}, // an invalid shrink of 0 is read as 1 rather than dividing by zero
    };
    for (const ConversionCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "stretch " << c.stretchX << " shrink " << c.shrinkX << " value " << c.value);
        // Both axes get the same factors, so one row of the table checks the X and the Y
        // conversions.
        FilterPointsScaling scaling(c.stretchX, c.stretchX, c.shrinkX, c.shrinkX, nullptr);
        EXPECT_EQ(scaling.virtualToScreenX(c.value), c.toScreen);
        EXPECT_EQ(scaling.virtualToScreenY(c.value), c.toScreen);
        EXPECT_EQ(scaling.screenToVirtualX(c.value), c.toVirtual);
        EXPECT_EQ(scaling.screenToVirtualY(c.value), c.toVirtual);
    }
}

TEST(FilterPointsTranslation, ShiftsPointsAndUndoesTheShiftForPositions)
{
    PassThrough end;
    FilterPointsTranslation translation(10, -4, &end);
    int x = 5, y = 3, colour = 1;
    // The null surface works here because the shift needs only the coordinates and PassThrough
    // ignores its surface argument.
    EXPECT_TRUE(translation.filterPixel(nullptr, x, y, colour));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(15, -1));
    // The shift is applied before the point is handed on, so the next filter already sees 5 + 10
    // and 3 - 4.
    EXPECT_EQ(end.points, (Points{{15, -1}}));
    EXPECT_EQ(translation.virtualToScreenX(5), 15);
    EXPECT_EQ(translation.virtualToScreenY(3), -1);
    EXPECT_EQ(translation.screenToVirtualX(15), 5);
    EXPECT_EQ(translation.screenToVirtualY(-1), 3);

    struct Reject : FilterPoints
    {
        bool filterPixel(PixelSurface*, int&, int&, int&) override { return false; }
    } reject;
    // The verdict comes from the next filter, and a chain that ends here accepts the point. The
    // coordinates keep moving with each call, but from here on only the return value is checked.
    translation.next = &reject;
    EXPECT_FALSE(translation.filterPixel(nullptr, x, y, colour));
    translation.next = nullptr;
    EXPECT_TRUE(translation.filterPixel(nullptr, x, y, colour));
}

/// The zoom chain (translation, then scaling, then the engine clip filter) on a real engine's surfaces.
class ZoomChain : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(engine.initialise("zoom", enginetest::windowWidth, enginetest::windowHeight, nullptr, 0), 0);
        // The clip filter lets through only the area being redrawn, so the whole window is
        // requested before a test plots anything.
        engine.requestFullRedraw();
        surface = engine.foregroundSurface();
    }

    // Writes to the SDL surface directly, so clearing covers every pixel whatever shift or scale
    // is set.
    void clear() { SDL_FillRect(surface->getSDLSurface(), nullptr, 0); }

    OpenEngine engine;
    PixelSurface* surface = nullptr;
    // The order of these members matters: each filter is built with the address of the one that
    // follows it in the chain, so the engine comes first and the translation last.
    FilterPointsScaling scaling{1, 1, 1, 1, &engine};
    FilterPointsTranslation translation{0, 0, &scaling};
};

TEST_F(ZoomChain, WorkedExampleMapsDrawingAndClicksBothWays)
{
    // The shift runs before the scaling and so counts in virtual units: x becomes (5 + 10) * 2 =
    // 30 and y becomes 3 * 2 = 6, which gives the block 30..31 by 6..7.
    translation.offsetX = 10;
    scaling.stretchX = scaling.stretchY = 2;
    surface->setFilter(&translation);

    clear();
    surface->plotPixel(5, 3, 0xABCDEF);
    EXPECT_EQ(countPixels(*surface, opaque | 0xABCDEFu), 4);
    EXPECT_EQ(countPixels(*surface, 30, 6, 31, 7, opaque | 0xABCDEFu), 4);

    // Going back, the scaling is undone first and the shift second: 31 / 2 = 15, less 10 is 5, and
    // 7 / 2 = 3.
    EXPECT_EQ(translation.screenToVirtualX(31), 5);
    EXPECT_EQ(translation.screenToVirtualY(7), 3);
    EXPECT_EQ(translation.virtualToScreenX(1) - translation.virtualToScreenX(0), 2);
}

TEST_F(ZoomChain, AtFactorOneItDrawsExactlyLikeTheClipFilterAlone)
{
    // Several shapes reach past the window's edges, so the comparison covers clipping as well as
    // plain drawing.
    auto drawScene = [this] {
        clear();
        surface->fillRectangleArea(-5, -5, 12, 9, 0x112233);
        surface->drawWideLine(20, 20, 250, 90, 0x445566, 5);
        surface->drawLineSegment(-30, 140, 230, 100, 0x778899);
        surface->fillTriangleArea(150, 10, 199, 149, 120, 149, 0xAABBCC);
    };
    auto snapshot = [this] {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < enginetest::windowHeight; ++y)
            for (int x = 0; x < enginetest::windowWidth; ++x)
                pixels.push_back(surface->getPixel(x, y));
        return pixels;
    };

    // Storing a pixel outside the surface prints an error, so empty output shows that both chains
    // dropped such points before storing them.
    CaptureStdout();
    surface->setFilter(&engine);
    drawScene();
    const auto clipOnly = snapshot();
    surface->setFilter(&translation);
    drawScene();
    const auto chained = snapshot();
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(chained, clipOnly);
}

TEST_F(ZoomChain, BlockPartlyOutsideTheWindowKeepsOnlyItsInsidePixels)
{
    scaling.stretchX = scaling.stretchY = 4;
    surface->setFilter(&translation);
    clear();
    CaptureStdout();
    // Virtual (49, 37) becomes the block 196..199 x 148..151; the window ends at 199 x 149.
    surface->plotPixel(49, 37, 0xFF);
    EXPECT_EQ(GetCapturedStdout(), "");
    // Four columns by the two rows 148 and 149 make 8. The same count over the whole surface and
    // over the corner means nothing landed elsewhere.
    EXPECT_EQ(countPixels(*surface, opaque | 0xFFu), 8);
    EXPECT_EQ(countPixels(*surface, 196, 148, 199, 149, opaque | 0xFFu), 8);
}

TEST_F(ZoomChain, ShrunkDrawingFoldsVirtualColumnsOntoScreenColumns)
{
    scaling.shrinkX = scaling.shrinkY = 2;
    RecordingFilter recorder;
    // The recorder takes the engine's place, so the points are seen before clipping.
    scaling.next = &recorder;
    surface->setFilter(&translation);
    // -1 / 2 truncates to 0 like 0 / 2 and 1 / 2, so column 0 gets a third virtual column.
    for (int x = -1; x <= 3; ++x)
        surface->plotPixel(x, 0, 1);
    EXPECT_EQ(recorder.points, (Points{{0, 0}, {0, 0}, {0, 0}, {1, 0}, {1, 0}}));
}
} // namespace
