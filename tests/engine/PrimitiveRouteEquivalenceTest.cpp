// Rectangles, wide lines, triangles and text follow the surface's route when its chain only shifts,
// scales and clips; drawn again with a pass-through filter in front (so that every pixel goes
// through the chain), they must leave the surface exactly the same.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/FilterPointsScaling.h"
#include "engine/FilterPointsTranslation.h"
#include "support/PassThroughFilter.h"

namespace
{
using namespace enginetest;

// Draws one scene twice for each filter chain in the table, first with a PassThroughFilter in
// front of the chain and then with the chain alone, and compares the two windows pixel by pixel. A
// row either uses the engine as the whole chain or puts a translation in front of a scaling that
// ends in the engine. Both drawings start from the same background colour.
struct ChainCase
{
    const char* label;
    bool zoom;
    int offsetX, offsetY, stretchX, stretchY, shrinkX, shrinkY;
    bool partial;
};

const ChainCase chains[] = {
    {"clip filter alone", false, 0, 0, 1, 1, 1, 1, false},
    {"clip filter, partial redraw", false, 0, 0, 1, 1, 1, 1, true},
    {"zoom chain at 1:1", true, 0, 0, 1, 1, 1, 1, false},
    {"3 times, shifted", true, -30, -20, 3, 3, 1, 1, false},
    {"halved, negative shift", true, -9, -4, 1, 1, 2, 2, false},
    {"3 times, partial redraw", true, -30, -20, 3, 3, 1, 1, true},
};

class PrimitiveRouteEquivalenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string font = findTestFont();
        // A fatal failure here keeps the test body from running, so surface() can dereference the
        // engine's surface without a check of its own.
        ASSERT_EQ(
            engine.initialise("primitive tests", windowWidth, windowHeight, font.empty() ? nullptr : font.c_str(), 14),
            0);
    }

    PixelSurface& surface() { return *engine.foregroundSurface(); }

    std::vector<std::uint32_t> snapshot()
    {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < windowHeight; ++y)
            for (int x = 0; x < windowWidth; ++x)
                pixels.push_back(surface().getPixel(x, y));
        return pixels;
    }

    // Overlapping shapes in different colours, some reaching off the window on every side.
    std::vector<std::uint32_t> drawScene(FilterPoints* head)
    {
        const SDL_Rect whole{0, 0, windowWidth, windowHeight};
        surface().fillSurfaceRect(&whole, 0x123456);
        surface().setFilter(head);
        surface().beginDrawing();
        surface().fillRectangleArea(60, 40, 20, 10, 0xAA0000);
        surface().fillRectangleArea(-15, 130, 30, 170, 0x00AA00);
        surface().fillRectangleArea(190, -5, 230, 12, 0x0000AA);
        surface().drawWideLine(10.5, 20.25, 150.0, 95.75, 0xFFCC00, 6);
        surface().drawWideLine(180, 140, 180, 20, 0x00CCFF, 4);
        surface().drawWideLine(-20, 60, 70, -10, 0xCC00FF, 5);
        surface().drawWideLine(30, 100, 90, 120, 0x777777, 1);
        surface().fillTriangleArea(100.4, 30.6, 140.2, 75.5, 85.9, 110.1, 0x44AA44);
        // All three corners have x 120, so this triangle has no area: both ways must agree on what
        // a collapsed shape leaves behind.
        surface().fillTriangleArea(120, 60, 120, 90, 120, 140, 0x994422);
        surface().drawTextString(25, 50, "Lives 3 Score 120", 0xFFFFFF);
        surface().drawTextString(150, 135, "Edge", 0xEEEE00);
        surface().endDrawing();
        // The chain's filters and the pass-through filter live for one pass of the test's loop,
        // while the surface outlasts them, so it must not be left pointing to them.
        surface().setFilter(&engine);
        return snapshot();
    }

    OpenEngine engine;
};

TEST_F(PrimitiveRouteEquivalenceTest, EveryPrimitiveDrawsTheSamePixelsAlongTheRoute)
{
    for (const ChainCase& c : chains)
    {
        SCOPED_TRACE(c.label);
        FilterPointsScaling scaling(c.stretchX, c.stretchY, c.shrinkX, c.shrinkY, &engine);
        FilterPointsTranslation translation(c.offsetX, c.offsetY, &scaling);
        FilterPoints* chain = c.zoom ? static_cast<FilterPoints*>(&translation) : &engine;
        surface().setFilter(chain);
        engine.requestFullRedraw();
        if (c.partial)
        {
            // The refresh comes between the two requests so that the small area is not asked for
            // while the full redraw above is still waiting.
            engine.refreshScreen();
            engine.requestAreaRedraw(40, 30, 60, 50);
        }
        PassThroughFilter perPixel(chain);
        const std::vector<std::uint32_t> throughChain = drawScene(&perPixel);
        const std::vector<std::uint32_t> alongRoute = drawScene(chain);

        int mismatches = 0;
        int untouched = 0;
        for (size_t i = 0; i < alongRoute.size(); ++i)
        {
            mismatches += alongRoute[i] != throughChain[i] ? 1 : 0;
            // Counts pixels still in the background colour. Two blank drawings would also have no
            // mismatches, so at least one pixel must differ from it.
            untouched += throughChain[i] == (0x123456u | opaque) ? 1 : 0;
        }
        EXPECT_EQ(mismatches, 0);
        EXPECT_LT(untouched, windowWidth * windowHeight) << "the scene drew nothing";
    }
}
} // namespace
