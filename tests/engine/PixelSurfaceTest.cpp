/*
 * Checks the drawing primitives of PixelSurface on a small surface of 40 by 30 pixels. A primitive
 * sends its points through the surface's filter, if one is set, and stores those that pass as
 * opaque colour. The tests look at the result in two ways: recordedPoints gives the exact sequence
 * of points, repeats included, while litPixels gives the set of pixels stored. Background fills go
 * past the filter.
 */
#include "engine/PixelSurface.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/FontCache.h"

namespace
{
using enginetest::countPixels;
using enginetest::opaque;
using enginetest::RecordingFilter;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;
using Points = std::vector<std::pair<int, int>>;

constexpr int surfaceWidth = 40;
constexpr int surfaceHeight = 30;
constexpr int red = 0xFF0000;
// Has to match the printed message character for character, line break included.
constexpr const char* pixelError = "Error in setting pixel- should never happen!\n";

/// A surface with no engine and no filter, so primitives store straight into its pixels.
class PixelSurfaceTest : public testing::Test
{
protected:
    PixelSurfaceTest() : surface(nullptr)
    {
        surface.setSDLSurface(enginetest::makeSurface(surfaceWidth, surfaceHeight));
    }

    // Points the primitive hands to the filter chain, in order.
    template <typename Draw>
    Points recordedPoints(Draw draw)
    {
        RecordingFilter recorder;
        surface.setFilter(&recorder);
        draw(surface);
        // The recorder is local to this call, so the surface must not keep pointing at it.
        surface.setFilter(nullptr);
        return recorder.points;
    }

    void clear() { SDL_FillRect(surface.getSDLSurface(), nullptr, 0); }

    // A pixel counts as lit when it is not 0. Black drawing counts too, because stored colours
    // carry the opaque bits, so clear has to set pixels to 0 and not to opaque black.
    std::set<std::pair<int, int>> litPixels() const
    {
        std::set<std::pair<int, int>> lit;
        for (int x = 0; x < surfaceWidth; ++x)
            for (int y = 0; y < surfaceHeight; ++y)
                if (surface.getPixel(x, y) != 0)
                    lit.emplace(x, y);
        return lit;
    }

    PixelSurface surface;
};

TEST_F(PixelSurfaceTest, SetPixelCheckedStoresOpaqueColourInsideTheSurface)
{
    surface.setPixelChecked(0, 0, 0x123456);
    surface.setPixelChecked(surfaceWidth - 1, surfaceHeight - 1, 0);
    EXPECT_EQ(surface.getPixel(0, 0), opaque | 0x123456u);
    EXPECT_EQ(surface.getPixel(surfaceWidth - 1, surfaceHeight - 1), opaque);
}

// A position outside must change nothing at all. Without the check, x = 40 in row 0 could land in
// the memory of the next row.
TEST_F(PixelSurfaceTest, SetPixelCheckedReportsAndSkipsPositionsOutsideTheSurface)
{
    const std::pair<int, int> outside[] = {
        {surfaceWidth, 0}, {-1, 0}, {0, surfaceHeight}, {0, -1}, {surfaceWidth + 500, surfaceHeight + 500}};
    for (const auto& [x, y] : outside)
    {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        CaptureStdout();
        surface.setPixelChecked(x, y, red);
        EXPECT_EQ(GetCapturedStdout(), pixelError);
    }
    EXPECT_TRUE(litPixels().empty());
}

TEST_F(PixelSurfaceTest, PlotPixelStoresWhatTheFilterReturns)
{
    struct MoveAndRecolour : FilterPoints
    {
        bool filterPixel(PixelSurface*, int& x, int& y, int& colour) override
        {
            x += 3;
            y += 2;
            colour = 0x00FF00;
            return true;
        }
    } filter;
    surface.setFilter(&filter);
    // The filter changes plotPixel's point and colour by reference, so (1, 1) in red is stored as
    // (4, 3) in green and the original position stays empty.
    surface.plotPixel(1, 1, red);
    EXPECT_EQ(surface.getPixel(1, 1), 0u);
    EXPECT_EQ(surface.getPixel(4, 3), opaque | 0x00FF00u);

    surface.setFilter(nullptr);
    surface.plotPixel(1, 1, red);
    EXPECT_EQ(surface.getPixel(1, 1), opaque | red);
}

// Both corners belong to the rectangle, so 5 to 10 is six columns and six rows, 36 pixels. The
// second count takes in the whole surface and shows that nothing was drawn outside.
TEST_F(PixelSurfaceTest, FillRectangleAreaCoversBothCornersWhicheverWayRoundTheyCome)
{
    const int corners[][4] = {{5, 5, 10, 10}, {10, 10, 5, 5}, {10, 5, 5, 10}, {5, 10, 10, 5}};
    for (const auto& c : corners)
    {
        SCOPED_TRACE(testing::Message() << c[0] << "," << c[1] << " to " << c[2] << "," << c[3]);
        clear();
        surface.fillRectangleArea(c[0], c[1], c[2], c[3], red);
        EXPECT_EQ(countPixels(surface, 5, 5, 10, 10, opaque | red), 36);
        EXPECT_EQ(countPixels(surface, opaque | red), 36);
    }
}

// The expected lists fit a line cut into its length plus 2 equal steps, with each point rounded by
// adding 0.5 and truncating. A length of 3 gives 5 steps of 0.6, so x runs 0, 0.6, 1.2, 1.8, 2.4,
// 3 and is plotted as 0, 1, 1, 2, 2, 3. A line of no length still plots its point three times.
TEST_F(PixelSurfaceTest, LineSegmentPlotsItsStepsInOrderIncludingBothEnds)
{
    struct LineCase
    {
        double x1, y1, x2, y2;
        Points expected;
    };
    const LineCase cases[] = {
        {0, 0, 3, 0, {{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 0}, {3, 0}}},
        {0, 0, 0, 2, {{0, 0}, {0, 1}, {0, 1}, {0, 2}, {0, 2}}},
        {2, 2, 2, 2, {{2, 2}, {2, 2}, {2, 2}}},
        {3, 0, 0, 0, {{3, 0}, {2, 0}, {2, 0}, {1, 0}, {1, 0}, {0, 0}}},
        // 2.4 + 0.5 truncates to 2; -0.7 + 0.5 = -0.2 truncates toward zero to 0.
        {2.4, 0, 2.4, 0, {{2, 0}, {2, 0}, {2, 0}}},
        {-0.7, 0, -0.7, 0, {{0, 0}, {0, 0}, {0, 0}}},
    };
    for (const LineCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
        EXPECT_EQ(recordedPoints([&](PixelSurface& s) { s.drawLineSegment(c.x1, c.y1, c.x2, c.y2, red); }), c.expected);
    }
}

// The line climbs 10 rows over 19 columns, so an empty column would mean that a step was longer
// than a pixel.
TEST_F(PixelSurfaceTest, DiagonalLineIsUnbroken)
{
    surface.drawLineSegment(1, 1, 20, 11, red);
    const auto lit = litPixels();
    for (int x = 1; x <= 20; ++x)
    {
        SCOPED_TRACE(x);
        int inColumn = 0;
        for (int y = 0; y < surfaceHeight; ++y)
            inColumn += lit.count({x, y}) ? 1 : 0;
        EXPECT_GE(inColumn, 1);
    }
    EXPECT_TRUE(lit.count({1, 1}));
    EXPECT_TRUE(lit.count({20, 11}));
}

// Below width 2 there is no band to fill, and the points must match drawLineSegment in order and
// repeats, not just in the pixels they light. Zero and negative widths are accepted and treated
// the same way.
TEST_F(PixelSurfaceTest, WideLineNarrowerThanTwoIsAPlainLine)
{
    const double ends[][4] = {{0, 0, 3, 0}, {2.5, 7, 19, 3.25}, {10, 20, 10, 2}};
    for (const auto& e : ends)
    {
        for (int width : {-1, 0, 1})
        {
            SCOPED_TRACE(testing::Message() << "width " << width << " from " << e[0] << "," << e[1]);
            EXPECT_EQ(recordedPoints([&](PixelSurface& s) { s.drawWideLine(e[0], e[1], e[2], e[3], red, width); }),
                      recordedPoints([&](PixelSurface& s) { s.drawLineSegment(e[0], e[1], e[2], e[3], red); }));
        }
    }
}

TEST_F(PixelSurfaceTest, WideLineIsABandAroundTheSegmentReachingPastItsEnds)
{
    // Width 6: the corners sit on the diagonals 3 pixels from each end, about 2.1 pixels off in x and y.
    surface.drawWideLine(10, 10, 30, 10, red, 6);
    const auto lit = litPixels();
    for (const auto& inside : Points{{10, 10}, {20, 8}, {20, 12}, {30, 10}, {9, 10}, {31, 10}})
    {
        SCOPED_TRACE(testing::Message() << inside.first << "," << inside.second);
        EXPECT_TRUE(lit.count(inside));
    }
    // The corners lie near 7.9 and 32.1 across and near 7.9 and 12.1 down, so these limits leave
    // about a pixel for rounding.
    for (const auto& [x, y] : lit)
    {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_TRUE(x >= 7 && x <= 33 && y >= 7 && y <= 13);
    }

    // The same band drawn end to start and vertically.
    clear();
    surface.drawWideLine(30, 10, 10, 10, red, 6);
    EXPECT_EQ(litPixels(), lit);
    clear();
    // Width 4 reaches 2 * 0.71, about 1.4 pixels, to either side of column 20, so column 21 is
    // inside the band and column 24 is well clear of it.
    surface.drawWideLine(20, 5, 20, 25, red, 4);
    EXPECT_TRUE(litPixels().count({20, 15}));
    EXPECT_TRUE(litPixels().count({21, 15}));
    EXPECT_FALSE(litPixels().count({24, 15}));
}

TEST_F(PixelSurfaceTest, TriangleWithAllPointsInOneColumnDrawsFromFirstToThirdY)
{
    struct ColumnCase
    {
        double y1, y2, y3;
        Points expected;
    };
    // With all x equal there is no area to fill, and the column runs from the first y to the
    // third, both rounded. The second y is ignored: 9 does not extend the first case beyond row 4.
    // In the last case the first y lies below the third, so nothing is drawn.
    const ColumnCase cases[] = {
        {2, 9, 4.4, {{5, 2}, {5, 3}, {5, 4}}},
        {2.5, 0, 3, {{5, 3}}},
        {7, 1, 3, {}},
    };
    for (const ColumnCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.y1 << ", " << c.y2 << ", " << c.y3);
        EXPECT_EQ(recordedPoints([&](PixelSurface& s) { s.fillTriangleArea(5, c.y1, 5, c.y2, 5, c.y3, red); }),
                  c.expected);
    }
}

TEST_F(PixelSurfaceTest, TriangleFillsItsInsideWhateverTheOrderOfItsPoints)
{
    // The same three corners, starting from a different one each time. The slanted side is x + y =
    // 10, so (5, 4) lies just inside it and (6, 6) outside.
    const double orders[][6] = {{0, 0, 10, 0, 0, 10}, {10, 0, 0, 10, 0, 0}, {0, 10, 0, 0, 10, 0}};
    std::set<std::pair<int, int>> first;
    for (const auto& p : orders)
    {
        SCOPED_TRACE(testing::Message() << p[0] << "," << p[1] << " " << p[2] << "," << p[3]);
        clear();
        surface.fillTriangleArea(p[0], p[1], p[2], p[3], p[4], p[5], red);
        const auto lit = litPixels();
        for (const auto& corner : Points{{0, 0}, {10, 0}, {0, 10}, {3, 3}, {5, 4}})
            EXPECT_TRUE(lit.count(corner)) << corner.first << "," << corner.second;
        for (const auto& outside : Points{{8, 8}, {6, 6}, {11, 0}, {0, 11}})
            EXPECT_FALSE(lit.count(outside)) << outside.first << "," << outside.second;
        // The first order's pixels become the reference for the later ones, so on that pass the
        // comparison below is with itself.
        if (first.empty())
            first = lit;
        EXPECT_EQ(lit, first);
    }
}

TEST_F(PixelSurfaceTest, FillBetweenEdgesFillsEveryColumnBetweenTheTwoEdges)
{
    // Edge 1 from (2, 1) to (6, 1), edge 2 from (2, 3) to (6, 7): column c spans rows 1 to 3 + (c - 2).
    const Points drawn = recordedPoints([](PixelSurface& s) { s.fillBetweenEdges(6, 2, 1, 1, 7, 3, red); });
    Points expected;
    for (int c = 2; c <= 6; ++c)
        for (int row = 1; row <= 3 + (c - 2); ++row)
            expected.emplace_back(c, row);
    EXPECT_EQ(drawn, expected);
}

TEST_F(PixelSurfaceTest, CopyAreaClipsTheRectangleToBothSurfaces)
{
    struct CopyCase
    {
        const char* name;
        // The rectangle is given in positions on the destination, and dx and dy are added to such
        // a position to find the pixel to read from the source.
        int x, y, w, h, dx, dy;
        int left, top, right, bottom; // copied block on the destination, inclusive; right < left for none
    };
    // Starting at -5 with width 10 leaves columns 0 to 4. With a read offset of -2, destination
    // columns 0 and 1 would read source columns -2 and -1, which do not exist, so only columns 2
    // and 3 are copied.
    const CopyCase cases[] = {
        {"inside", 3, 4, 5, 6, 0, 0, 3, 4, 7, 9},
        {"left edge cut", -5, 0, 10, 2, 0, 0, 0, 0, 4, 1},
        {"top edge cut", 0, -3, 2, 5, 0, 0, 0, 0, 1, 1},
        {"right and bottom cut", 35, 25, 20, 20, 0, 0, 35, 25, 39, 29},
        {"wholly left", -10, 0, 5, 5, 0, 0, 0, 0, -1, -1},
        {"wholly right", 40, 0, 5, 5, 0, 0, 0, 0, -1, -1},
        {"read offset", 0, 0, 4, 4, -2, 0, 2, 0, 3, 3},
    };
    PixelSurface source(nullptr);
    source.setSDLSurface(enginetest::makeSurface(surfaceWidth, surfaceHeight));
    // Each source pixel carries its own x and y in its colour, so a pixel copied from the wrong
    // place cannot match.
    for (int x = 0; x < surfaceWidth; ++x)
        for (int y = 0; y < surfaceHeight; ++y)
            source.setPixelChecked(x, y, (x << 8) | y | 0x010000);

    for (const CopyCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        clear();
        surface.copyAreaFrom(source, c.x, c.y, c.w, c.h, c.dx, c.dy);
        const int copied = c.right < c.left ? 0 : (c.right - c.left + 1) * (c.bottom - c.top + 1);
        // Counting all lit pixels catches anything copied outside the expected block, where the
        // loop below does not look.
        EXPECT_EQ(static_cast<int>(litPixels().size()), copied);
        for (int x = c.left; x <= c.right; ++x)
            for (int y = c.top; y <= c.bottom; ++y)
                EXPECT_EQ(surface.getPixel(x, y), source.getPixel(x + c.dx, y + c.dy)) << x << "," << y;
    }
}

TEST_F(PixelSurfaceTest, CopyAllTakesEveryPixel)
{
    PixelSurface source(nullptr);
    source.setSDLSurface(enginetest::makeSurface(surfaceWidth, surfaceHeight));
    // 97 and 31 have no common factor and there are fewer than 97 rows, so no two pixels get the
    // same colour.
    for (int x = 0; x < surfaceWidth; ++x)
        for (int y = 0; y < surfaceHeight; ++y)
            source.setPixelChecked(x, y, x * 97 + y * 31);
    surface.copyAllFrom(source);
    for (int x = 0; x < surfaceWidth; ++x)
        for (int y = 0; y < surfaceHeight; ++y)
            ASSERT_EQ(surface.getPixel(x, y), source.getPixel(x, y)) << x << "," << y;
}

TEST_F(PixelSurfaceTest, BackgroundFillBypassesFiltersAndIsOpaque)
{
    RecordingFilter recorder;
    surface.setFilter(&recorder);
    // An SDL_Rect holds a position and a size, so this covers columns 2 to 5 and rows 3 to 7, 20
    // pixels.
    const SDL_Rect area{2, 3, 4, 5};
    surface.fillSurfaceRect(&area, 0x0000FF);
    EXPECT_TRUE(recorder.points.empty());
    EXPECT_EQ(countPixels(surface, opaque | 0x0000FFu), 20);
    EXPECT_EQ(countPixels(surface, 2, 3, 5, 7, opaque | 0x0000FFu), 20);
}

TEST_F(PixelSurfaceTest, DrawingDepthCountsNestedPairsAndNeverGoesNegative)
{
    surface.beginDrawing();
    surface.beginDrawing();
    EXPECT_EQ(surface.getLockDepth(), 2);
    surface.endDrawing();
    surface.endDrawing();
    EXPECT_EQ(surface.getLockDepth(), 0);
    // One endDrawing too many has to leave the depth at 0; a negative depth would leave the next
    // beginDrawing one short.
    surface.endDrawing();
    EXPECT_EQ(surface.getLockDepth(), 0);
}

// Covers a null font on a surface with no engine to supply another, and an entry that was never
// opened. The font library is not started here, so the text must be given up before anything is
// rendered.
TEST_F(PixelSurfaceTest, TextWithNoFontAnywhereDrawsNothing)
{
    surface.drawTextString(0, 0, "Parvox", red, nullptr);
    EXPECT_TRUE(litPixels().empty());

    FontEntry unopened("no such font.ttf", 12);
    surface.drawTextString(0, 0, "Parvox", red, &unopened);
    EXPECT_TRUE(litPixels().empty());
}

TEST_F(PixelSurfaceTest, TextIsDrawnInTheGivenColourBelowAndRightOfItsCorner)
{
    const std::string fontPath = enginetest::findTestFont();
    if (fontPath.empty())
        GTEST_SKIP() << "no font file available";
    ASSERT_EQ(TTF_Init(), 0);
    {
        // The inner scope destroys the font entry before TTF_Quit shuts the library down.
        FontEntry font(fontPath.c_str(), 12);
        ASSERT_TRUE(font.open());
        surface.drawTextString(6, 4, "Hi", 0x00FF00, &font);
    }
    TTF_Quit();

    const auto lit = litPixels();
    // Glyph shapes depend on the font file that was found, so only a loose lower limit can be
    // checked.
    EXPECT_GT(lit.size(), 10u);
    for (const auto& [x, y] : lit)
    {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_GE(x, 6);
        EXPECT_GE(y, 4);
        // Each lit pixel has the full colour, so the text has no blended edges.
        EXPECT_EQ(surface.getPixel(x, y), opaque | 0x00FF00u);
    }
}
} // namespace
