// A surface's route (its filter chain read once as a shift, a scale and a clip) must store exactly
// what the chain stores pixel by pixel.
#include "engine/PixelRoute.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/FilterPointsScaling.h"
#include "engine/FilterPointsTranslation.h"

namespace
{
using namespace enginetest;

struct RouteCase
{
    const char* label;
    int offsetX, offsetY, stretchX, stretchY, shrinkX, shrinkY;
    // When set, the clip is narrowed to a small redraw area, so the route has to pick up that area
    // and not the whole window.
    bool partial;
};

// Negative shifts put points on both sides of zero, where dividing by the shrink truncates toward
// zero. At 1/21 the shift of 2100 by 1575 puts virtual (0, 0) at screen (100, 75), the middle of
// the window.
const RouteCase routeCases[] = {
    {"1:1", 0, 0, 1, 1, 1, 1, false},
    {"shifted", 13, -7, 1, 1, 1, 1, false},
    {"3 times, negative shift", -20, -11, 3, 3, 1, 1, false},
    {"halved, negative shift", -3, -5, 1, 1, 2, 2, false},
    {"1/21", 2100, 1575, 1, 1, 21, 21, false},
    {"stretched across, squeezed down", 4, -9, 2, 1, 1, 3, false},
    {"3 times during a partial redraw", -20, -11, 3, 3, 1, 1, true},
    {"halved during a partial redraw", -3, -5, 1, 1, 2, 2, true},
};

class PixelRouteTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(engine.initialise("route tests", windowWidth, windowHeight, nullptr, 0), 0); }

    PixelSurface& surface() { return *engine.foregroundSurface(); }

    std::vector<std::uint32_t> snapshot()
    {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < windowHeight; ++y)
            for (int x = 0; x < windowWidth; ++x)
                pixels.push_back(surface().getPixel(x, y));
        return pixels;
    }

    // The fill bypasses the filters, so the whole window gets the background colour even when the
    // clip is narrow.
    void clear()
    {
        const SDL_Rect whole{0, 0, windowWidth, windowHeight};
        surface().fillSurfaceRect(&whole, 0x123456);
    }

    // Virtual points from well off the left and top to well past the window, each its own colour,
    // in the order a drawing would give them (later ones land on earlier ones when shrunk).
    template <typename Plot>
    void plotGrid(Plot plot)
    {
        // The grid has 140 columns and 77 rows, so the colours run from 1 to 10780 and never equal
        // the background. A pixel therefore tells which point was stored there last.
        int colour = 1;
        for (int y = -40; y < windowHeight + 40; y += 3)
            for (int x = -40; x < windowWidth + 40; x += 2)
                plot(x, y, colour++);
    }

    OpenEngine engine;
};

TEST_F(PixelRouteTest, RoutedPixelsLandExactlyWhereTheChainPutsThem)
{
    for (const RouteCase& c : routeCases)
    {
        SCOPED_TRACE(c.label);
        FilterPointsScaling scaling(c.stretchX, c.stretchY, c.shrinkX, c.shrinkY, &engine);
        FilterPointsTranslation translation(c.offsetX, c.offsetY, &scaling);
        surface().setFilter(&translation);
        engine.requestFullRedraw();
        if (c.partial)
        {
            // Finishes the full redraw requested above, so that the area requested next is what
            // the clip is left with.
            engine.refreshScreen();
            engine.requestAreaRedraw(30, 20, 25, 18);
        }

        clear();
        plotGrid([this](int x, int y, int colour) { surface().plotPixel(x, y, colour); });
        const std::vector<std::uint32_t> throughChain = snapshot();

        PixelRoute route;
        // The route is read while the chain and the redraw area are the same as for the first
        // drawing; it has to be found again after either changes.
        ASSERT_TRUE(surface().findRoute(route));
        clear();
        plotGrid([this, &route](int x, int y, int colour) { surface().plotRouted(route, x, y, colour); });
        EXPECT_TRUE(snapshot() == throughChain);
        // The scaling and the translation live only for this pass of the loop, so the surface must
        // let go of them before they are destroyed.
        surface().setFilter(&engine);
    }
}

// A route can stand for a shift, then a scale, then the engine's clip. For any other chain
// findRoute has to return false, so that the caller goes on using the chain itself.
TEST_F(PixelRouteTest, ChainsThatDoMoreThanShiftScaleAndClipHaveNoRoute)
{
    PixelRoute route;
    surface().setFilter(&engine);
    EXPECT_TRUE(surface().findRoute(route)) << "the clip filter alone";

    RecordingFilter unknown;
    surface().setFilter(&unknown);
    EXPECT_FALSE(surface().findRoute(route)) << "a filter of its own";

    FilterPointsTranslation unknownAfterShift(5, 5, &unknown);
    surface().setFilter(&unknownAfterShift);
    EXPECT_FALSE(surface().findRoute(route)) << "a shift in front of a filter of its own";

    FilterPointsScaling unclipped(2, 2, 1, 1, nullptr);
    surface().setFilter(&unclipped);
    EXPECT_FALSE(surface().findRoute(route)) << "no clip filter at the end";

    // This chain does end in the clip filter, but it shifts between two scales, and a route has
    // room only for a shift that comes before the scale.
    FilterPointsScaling inner(2, 2, 1, 1, &engine);
    FilterPointsTranslation shiftAfterScale(3, 0, &inner);
    FilterPointsScaling outer(1, 1, 2, 2, &shiftAfterScale);
    surface().setFilter(&outer);
    EXPECT_FALSE(surface().findRoute(route)) << "a shift after a scale";

    surface().setFilter(nullptr);
    EXPECT_FALSE(surface().findRoute(route)) << "no filter at all";
    // Puts back a filter that outlives this test's local ones.
    surface().setFilter(&engine);
}
} // namespace
