// Sprites and pictures drawn through the mapped drawing's shortcuts (a known turn followed without
// per-pixel calls, the filter chain followed as a shift, scale and clip) against a plain per-pixel
// rendering written out here from the drawing rules: every pixel of the window must match.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "DisplayTestSupport.h"
#include "display/GameImageObject.h"
#include "display/ImageManager.h"
#include "engine/FilterPointsScaling.h"
#include "engine/FilterPointsTranslation.h"

namespace
{
constexpr double quarterTurn = 1.5707963267948966;

/// A shift, then a scale, then the clip filter: the zoom screens' chain. All 1 and 0 with `zoom` false
/// means the clip filter alone is installed.
struct ChainCase
{
    const char* label;
    bool zoom;
    // Each axis is handled separately: the offset is added, then the sum is multiplied by a
    // stretch above 1 or otherwise divided by the shrink.
    int offsetX, offsetY, stretchX, stretchY, shrinkX, shrinkY;
};

// The factors reach the cases where rounding matters. At 1/21, column 300 lands on (300 + 10240) /
// 21 = 501 and shares it with its neighbours; at 21 times, the window shows just virtual columns
// 488 to 536, the last of them in part.
const ChainCase chains[] = {
    {"clip filter alone", false, 0, 0, 1, 1, 1, 1},
    {"zoom chain at 1:1", true, 0, 0, 1, 1, 1, 1},
    {"first zoom frame, 1/21", true, 10240, 7680, 1, 1, 21, 21},
    {"21 times", true, -488, -366, 21, 21, 1, 1},
    {"3 times shifted", true, -150, -90, 3, 3, 1, 1},
    {"halved, negative shift", true, -7, -5, 1, 1, 2, 2},
    {"wide and squeezed", true, 3, -20, 2, 1, 1, 3},
};

/// One mapped drawing: a sprite (its own turning mapping) or a plain picture (the default mapping)
/// with a box larger than the picture.
struct DrawCase
{
    const char* label;
    int width, height;
    int x, y;
    double angle;
    bool transparent;
    // A plain picture is drawn with a null mapping, so its angle and transparent fields have no
    // effect.
    bool plain;
};

// Some boxes cross a window edge, and some lie where the 21 times chain looks, around (488, 366).
// The large picture at (380, 290) more than fills that view, while the square at (300, 200) falls
// outside it, so nothing of it may appear. Odd and even sizes are both present because the centre
// of the turn is found by integer division.
const DrawCase draws[] = {
    {"odd square, unturned", 49, 49, 300, 200, 0.0, true, false},
    {"odd square, slanted", 49, 49, 310, 220, 0.7, true, false},
    {"even square, quarter turn", 48, 48, 420, 330, quarterTurn, false, false},
    {"wide, turned back", 31, 20, 500, 360, -2.5, true, false},
    {"half turn across the left edge", 41, 41, -12, 100, 3.141592653589793, true, false},
    {"slanted across the top and right", 25, 25, 1010, -9, 0.3, false, false},
    {"across the bottom, opaque", 41, 41, 700, 750, 1.1, false, false},
    {"large picture, unturned and opaque", 240, 180, 380, 290, 0.0, false, false},
    {"large picture, unturned, black skipped", 240, 180, 380, 290, 0.0, true, false},
    {"plain picture, box wider than it", 37, 22, 505, 370, 0.0, false, true},
};

/// The per-pixel rules, straight from their description, drawn into a copy of the window.
class ReferenceRendering
{
public:
    // The window is taken by value and moved in, so drawing here leaves the real surface alone.
    // The engine and chain are held by reference: both must outlive this object, and the redraw
    // state is read at the time of drawing.
    ReferenceRendering(const BaseEngine& engine, std::vector<std::uint32_t> window, const ChainCase& chain)
        : engine(engine), pixels(std::move(window)), chain(chain)
    {
    }

    void draw(const ImageRef& picture, const DrawCase& draw)
    {
        const int w = picture.getWidth();
        const int h = picture.getHeight();
        const int boxWidth = draw.plain ? w + 5 : w;
        const int boxHeight = draw.plain ? h + 3 : h;
        // These limits are the visible range in virtual coordinates, found by running the chain
        // backwards from the window's edges.
        const int left = toVirtual(0, chain.offsetX, chain.stretchX, chain.shrinkX);
        const int top = toVirtual(0, chain.offsetY, chain.stretchY, chain.shrinkY);
        // The last window column and row show the picture pixel that reaches them, even in part.
        const int right = std::max(toVirtual(windowWidth(), chain.offsetX, chain.stretchX, chain.shrinkX),
                                   toVirtual(windowWidth() - 1, chain.offsetX, chain.stretchX, chain.shrinkX) + 1);
        // Taking the larger of two values serves both directions of scaling. Across the window at
        // 21 times, 1024 / 21 + 488 gives 536, which would drop the column partly shown in window
        // columns 1008 to 1023; the second form gives 537. At 1/21 the first form is larger, 11264
        // against 11244, and keeps all the virtual columns that share the last window column.
        const int bottom = std::max(toVirtual(windowHeight(), chain.offsetY, chain.stretchY, chain.shrinkY),
                                    toVirtual(windowHeight() - 1, chain.offsetY, chain.stretchY, chain.shrinkY) + 1);
        const bool partial = engine.isRedrawPending() && !engine.isFullRedrawPending();
        const RedrawArea& area = engine.getVirtualRedrawArea();
        const int x0 = draw.x;
        const int y0 = draw.y;
        if (partial) {
            // A box that merely touches the area passes this test, but the loop limits below then
            // leave it nothing to draw.
            if (x0 + boxWidth < area.minX || x0 > area.maxX || y0 + boxHeight < area.minY || y0 > area.maxY)
                return;
        } else if (x0 > right || x0 + boxWidth < left || y0 > bottom || y0 + boxHeight < top) {
            return;
        }
        int startX = left - x0 > 0 ? left - x0 : 0;
        // Unlike columns left of the window, rows above it stay in the loop, and the clip refuses
        // those that come out negative. Integer division rounds towards zero, so under a shrink a
        // row just above can still land on row 0: -1 / 2 is 0. Starting lower could therefore
        // change the result.
        int startY = 0;
        int endX = x0 + boxWidth > right ? right - x0 : boxWidth;
        int endY = y0 + boxHeight > bottom ? bottom - y0 : boxHeight;
        if (partial) {
            startX = std::max(startX, area.minX - x0);
            if (area.minY > y0)
                startY = area.minY - y0;
            // The area's upper limit is left out here, although the clip filter accepts it as the
            // last window position.
            endX = std::min(endX, area.maxX - x0);
            if (y0 + endY > area.maxY)
                endY = area.maxY - y0;
        }
        // The order of the loops matters under a shrink: several picture pixels reach the same
        // window pixel and the last one written stays.
        for (int iy = startY; iy < endY; ++iy) {
            for (int ix = startX; ix < endX; ++ix) {
                double x = ix;
                double y = iy;
                // Points are refused before the turn as well as after it. For the plain picture,
                // 37 wide in a box of 42, columns 37 to 41 stop here because they are not below
                // 36.5.
                if (!inside(x, y, w, h))
                    continue;
                if (!draw.plain) {
                    // The centre is a whole pixel: 24 for a width of 49 and also for 48. With a
                    // quarter turn of the 48 square, target (25, 24) has dx = 1 and dy = 0 and
                    // reads source (24, 25).
                    const double dx = x - w / 2;
                    const double dy = y - h / 2;
                    const double c = std::cos(draw.angle);
                    const double s = std::sin(draw.angle);
                    x = c * dx - s * dy + w / 2;
                    y = c * dy + s * dx + h / 2;
                    if (!inside(x, y, w, h))
                        continue;
                }
                // Adding a half before the cast rounds to the nearest pixel, which works because
                // inside() has already refused negative values.
                const int colour = picture.getPixelColour(static_cast<int>(x + 0.5) % w, static_cast<int>(y + 0.5) % h);
                // Black is skipped for a transparent sprite alone; an opaque sprite and a plain
                // picture write it.
                if (!draw.plain && draw.transparent && colour == 0)
                    continue;
                plot(x0 + ix, y0 + iy, colour);
            }
        }
    }

    const std::vector<std::uint32_t>& result() const { return pixels; }

private:
    static bool inside(double x, double y, int w, int h) { return x >= 0 && y >= 0 && x < w - 0.5 && y < h - 0.5; }
    static int toVirtual(int s, int offset, int stretch, int shrink)
    {
        // The reverse of the steps in plot(). When halved with offset -7, window column 0 comes
        // from virtual column 0 * 2 + 7 = 7.
        return (stretch > 1 ? s / stretch : s * shrink) - offset;
    }
    int windowWidth() const { return engine.windowWidth(); }
    int windowHeight() const { return engine.windowHeight(); }

    // Shift, then scale into a block or a single divided position, then the clip filter.
    void plot(int x, int y, int colour)
    {
        x += chain.offsetX;
        y += chain.offsetY;
        const int columns = chain.stretchX > 1 ? chain.stretchX : 1;
        const int rows = chain.stretchY > 1 ? chain.stretchY : 1;
        // At 3 times with offsets -150 and -90, pixel (300, 200) fills the block from (450, 330)
        // to (452, 332). Each position in a block is clipped separately, so a block across an edge
        // is drawn in part.
        const int firstX = chain.stretchX > 1 ? x * chain.stretchX : x / chain.shrinkX;
        const int firstY = chain.stretchY > 1 ? y * chain.stretchY : y / chain.shrinkY;
        for (int i = 0; i < columns; ++i)
            for (int j = 0; j < rows; ++j)
                if (clipAccepts(firstX + i, firstY + j))
                    pixels[(firstY + j) * windowWidth() + firstX + i] = static_cast<std::uint32_t>(colour);
    }
    bool clipAccepts(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= windowWidth() || y >= windowHeight())
            return false;
        if (!engine.isRedrawPending() || engine.isFullRedrawPending())
            return true;
        // This area is in window pixels and is checked after the chain, while draw() limits its
        // loops with the virtual area. During a partial redraw a pixel has to pass both.
        const RedrawArea& area = engine.getScreenRedrawArea();
        return x >= area.minX && x <= area.maxX && y >= area.minY && y <= area.maxY;
    }

    const BaseEngine& engine;
    std::vector<std::uint32_t> pixels;
    const ChainCase& chain;
};

class FastPathEquivalenceTest : public EngineTest
{
protected:
    // pixel() strips the alpha byte, so the copy holds 24-bit colours, the same form the
    // comparison reads later.
    std::vector<std::uint32_t> window() const
    {
        std::vector<std::uint32_t> pixels;
        pixels.reserve(static_cast<size_t>(windowWidth) * windowHeight);
        for (int y = 0; y < windowHeight; ++y)
            for (int x = 0; x < windowWidth; ++x)
                pixels.push_back(static_cast<std::uint32_t>(pixel(x, y)));
        return pixels;
    }

    void expectSameWindow(const std::vector<std::uint32_t>& expected) const
    {
        const std::vector<std::uint32_t> actual = window();
        int mismatches = 0;
        size_t first = 0;
        for (size_t i = 0; i < actual.size(); ++i) {
            // The counter goes up for differing pixels alone, so `first` is set once. Counting
            // gives one message for the window instead of up to 786432.
            if (actual[i] != expected[i] && mismatches++ == 0)
                first = i;
        }
        EXPECT_EQ(mismatches, 0) << "first at " << first % windowWidth << "," << first / windowWidth << ": drawn "
                                 << std::hex << actual[first] << ", expected " << expected[first];
    }

    // Draws one case under one chain and redraw state and compares the whole window.
    void drawAndCompare(const ChainCase& chain, const DrawCase& draw, bool partial)
    {
        // The size is part of the name because the image cache lasts for the whole test: pictures
        // of different sizes need different names, while those of equal size have the same
        // content.
        const std::string name = "picture" + std::to_string(draw.width) + "x" + std::to_string(draw.height) + ".png";
        ASSERT_TRUE(writePng(name, draw.width, draw.height, speckled));
        GameImageObject sprite(engine.get(), name, 0, 0, draw.transparent, 0, false, true, true);
        sprite.placeTopLeft(draw.x, draw.y);
        sprite.setRotation(draw.angle);
        const ImageRef picture = ImageManager::loadImagebyURL(name, false);

        // The chain is built from its end: the engine is the clip filter, scaling passes its
        // points to it, and translation passes to scaling.
        FilterPointsScaling scaling(chain.stretchX, chain.stretchY, chain.shrinkX, chain.shrinkY, engine.get());
        FilterPointsTranslation translation(chain.offsetX, chain.offsetY, &scaling);
        foreground()->setFilter(chain.zoom ? static_cast<FilterPoints*>(&translation)
                                           : static_cast<FilterPoints*>(engine.get()));
        if (partial) {
            // For the 49 square at (300, 200) this asks for 24 x 16 pixels at (316, 212), well
            // inside the picture, so pixels on all sides of the area must stay untouched.
            startPartialRedraw(draw.x + draw.width / 3, draw.y + draw.height / 4, draw.width / 2, draw.height / 3);
        } else {
            fillForeground(untouched);
            engine->requestFullRedraw();
        }

        // The copy is taken after the fill and before the real drawing, so both renderings start
        // from the same pixels and the same redraw state.
        ReferenceRendering reference(*engine, window(), chain);
        reference.draw(picture, draw);
        foreground()->beginDrawing();
        // The extra 5 columns and 3 rows must agree with the box that ReferenceRendering::draw()
        // works out for a plain picture.
        if (draw.plain)
            picture.drawImageMapped(engine.get(), foreground(), draw.x, draw.y, draw.width + 5, draw.height + 3,
                                    nullptr);
        else
            sprite.paint();
        foreground()->endDrawing();
        // The two filters are locals, so the surface must go back to the engine's own filter
        // before they are destroyed.
        foreground()->setFilter(engine.get());
        expectSameWindow(reference.result());
    }
};

TEST_F(FastPathEquivalenceTest, EveryPixelMatchesThePerPixelRulesUnderEveryChain)
{
    for (const ChainCase& chain : chains) {
        for (const DrawCase& draw : draws) {
            SCOPED_TRACE(::testing::Message() << chain.label << " / " << draw.label);
            // A failed assertion inside leaves just that call, so the other combinations still
            // run; the trace names the one that failed.
            drawAndCompare(chain, draw, false);
        }
    }
}

TEST_F(FastPathEquivalenceTest, DuringAPartialRedrawOnlyTheAreaChangesExactlyAsPerPixel)
{
    for (const ChainCase& chain : chains) {
        for (const DrawCase& draw : draws) {
            SCOPED_TRACE(::testing::Message() << chain.label << " / " << draw.label);
            drawAndCompare(chain, draw, true);
        }
    }
}

// A mapping the drawing does not know is asked about every pixel, with the chain followed per pixel too:
// the same picture comes out through both roads.
TEST_F(FastPathEquivalenceTest, AnUnknownMappingGivesTheSamePictureAsTheSpriteItForwardsTo)
{
    // The wrapper answers exactly as the sprite does but has a type of its own, so the drawing
    // can't take it for a known turn.
    class Forwarding : public CoordinateMapping
    {
    public:
        explicit Forwarding(GameImageObject& sprite) : sprite(sprite) {}
        bool mapTargetPoint(double& x, double& y, const ImageRef& image) override
        {
            return sprite.mapTargetPoint(x, y, image);
        }
        // The colour step is forwarded along with the position, so the sprite decides about each
        // pixel on this road too.
        bool adjustPixelColour(int x, int y, int& colour, PixelSurface* target) override
        {
            return sprite.adjustPixelColour(x, y, colour, target);
        }

    private:
        GameImageObject& sprite;
    };

    ASSERT_TRUE(writePng("sprite.png", 33, 28, speckled));
    const ImageRef picture = ImageManager::loadImagebyURL("sprite.png", false);
    for (double angle : {0.0, 0.4, -quarterTurn, 2.9}) {
        SCOPED_TRACE(angle);
        GameImageObject sprite(engine.get(), "sprite.png", 0, 0, true, 0, false, true, true);
        // The box loses its first 6 columns at the left edge, and its 28 rows end exactly on the
        // window's last row, 767. The mapped call below must use the same corner and size.
        sprite.placeTopLeft(-6, 740);
        sprite.setRotation(angle);
        Forwarding forwarding(sprite);
        fillForeground(untouched);
        engine->requestFullRedraw();
        picture.drawImageMapped(engine.get(), foreground(), -6, 740, 33, 28, &forwarding);
        const std::vector<std::uint32_t> perPixel = window();

        // Without a fresh fill, pixels left by the first drawing could hide ones that the sprite
        // fails to draw.
        fillForeground(untouched);
        sprite.paint();
        expectSameWindow(perPixel);
    }
}
} // namespace
