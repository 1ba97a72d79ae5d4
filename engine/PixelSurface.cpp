/*
 * Draws pixels, lines, rectangles, triangles and text into a 32-bit SDL surface. Shapes are broken
 * down in stages: a wide line becomes two triangles, a triangle one or two spans between edges,
 * and a span a series of columns. Filled shapes and text look for a route once per operation and
 * store pixels directly along it; without one, each pixel goes through plotPixel and the filter
 * chain. Copies and fillSurfaceRect bypass the filters. A surface that needs locking must be held
 * between beginDrawing and endDrawing while its pixels are accessed.
 */
#include "engine/PixelSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/BaseEngine.h"
#include "engine/FilterPoints.h"
#include "engine/FontCache.h"

namespace
{
constexpr std::uint32_t opaqueAlpha = 0xFF000000u;

constexpr double pi = 3.141592653589793;
constexpr double halfPi = 1.5707963267948966;
constexpr double threeHalvesPi = 4.71238898038469;
constexpr double fiveQuartersPi = 3.9269908169872414;

// Truncates toward zero; values far outside any surface are clamped so that the conversion stays defined.
int truncated(double value)
{
    constexpr double limit = 1.0e9;
    // NaN would pass through std::clamp unchanged, and converting it to int is undefined.
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(value, -limit, limit));
}

// The primitives' rounding: add one half, then truncate toward zero.
int roundHalfTruncated(double value)
{
    // Negative values lean toward zero: 2.5 gives 3, but -1.2 becomes -0.7 and then 0.
    return truncated(value + 0.5);
}

// Lets SDL blit into or fill a surface that is held open for drawing, then opens it again.
class TemporaryUnlock
{
public:
    // A surface that is not locked is kept as null, which turns both the unlock and the later lock
    // into no-ops. One unlock is enough, since beginDrawing takes a single SDL lock however deeply
    // its calls nest.
    TemporaryUnlock(SDL_Surface* surface, bool locked) : surface(locked ? surface : nullptr)
    {
        if (this->surface)
            SDL_UnlockSurface(this->surface);
    }
    ~TemporaryUnlock()
    {
        if (surface)
            SDL_LockSurface(surface);
    }
    TemporaryUnlock(const TemporaryUnlock&) = delete;
    TemporaryUnlock& operator=(const TemporaryUnlock&) = delete;

private:
    SDL_Surface* surface;
};
} // namespace

PixelSurface::PixelSurface(BaseEngine* engine)
    : filter(engine ? static_cast<FilterPoints*>(engine) : nullptr), engine(engine)
{
}

void PixelSurface::setSDLSurface(SDL_Surface* surface)
{
    // This frees the surface held before, so pointers obtained earlier from getSDLSurface are
    // dangling afterwards.
    sdlSurface.reset(surface);
    // Copies between surfaces are plain copies, never alpha blends.
    if (surface)
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
}

int PixelSurface::getSurfaceWidth() const
{
    return sdlSurface ? sdlSurface->w : 0;
}

int PixelSurface::getSurfaceHeight() const
{
    return sdlSurface ? sdlSurface->h : 0;
}

std::uint32_t PixelSurface::getPixel(int x, int y) const
{
    // Without an SDL surface the width and height are 0, so this test also keeps the null handle
    // from being dereferenced.
    if (x < 0 || y < 0 || x >= getSurfaceWidth() || y >= getSurfaceHeight())
        return 0;
    const auto* pixels = static_cast<const std::uint32_t*>(sdlSurface->pixels);
    // The pitch is in bytes and may include padding after the row, so the step from row to row is
    // pitch / 4 pixels, not the width.
    return pixels[y * (sdlSurface->pitch / 4) + x];
}

bool PixelSurface::mustLock() const
{
    return sdlSurface && SDL_MUSTLOCK(sdlSurface.get());
}

void PixelSurface::beginDrawing()
{
    // Calls may nest; just the outermost one locks, and the matching endDrawing unlocks.
    if (++lockDepth == 1 && mustLock())
        SDL_LockSurface(sdlSurface.get());
}

void PixelSurface::endDrawing()
{
    // A surplus call is ignored, so the depth cannot go negative and make a later beginDrawing
    // miss its lock.
    if (lockDepth <= 0)
        return;
    if (--lockDepth == 0 && mustLock())
        SDL_UnlockSurface(sdlSurface.get());
}

void PixelSurface::setPixelChecked(int x, int y, int colour)
{
    if (x < 0 || y < 0 || x >= getSurfaceWidth() || y >= getSurfaceHeight())
    {
        std::printf("Error in setting pixel- should never happen!\n");
        return;
    }
    auto* pixels = static_cast<std::uint32_t*>(sdlSurface->pixels);
    pixels[y * (sdlSurface->pitch / 4) + x] = static_cast<std::uint32_t>(colour) | opaqueAlpha;
}

void PixelSurface::plotPixel(int x, int y, int colour)
{
    if (!filter)
    {
        setPixelChecked(x, y, colour);
        return;
    }
    int filteredX = x;
    int filteredY = y;
    int filteredColour = colour;
    // The chain works on copies it may change, both position and colour. When it returns false
    // there is nothing left to store here.
    if (filter->filterPixel(this, filteredX, filteredY, filteredColour))
        setPixelChecked(filteredX, filteredY, filteredColour);
}

bool PixelSurface::findRoute(PixelRoute& route) const
{
    if (!filter || !sdlSurface)
        return false;
    route = PixelRoute{};
    if (!filter->describeRoute(route))
        return false;
    // A window larger than the surface would let the chain pass pixels that the surface refuses with a message.
    return route.clipRight < getSurfaceWidth() && route.clipBottom < getSurfaceHeight();
}

void PixelSurface::copyAllFrom(const PixelSurface& source)
{
    if (!sdlSurface || !source.sdlSurface)
        return;
    const size_t rowBytes = static_cast<size_t>(sdlSurface->pitch / 4 * 4);
    const size_t wanted = rowBytes * static_cast<size_t>(sdlSurface->h);
    const size_t available = static_cast<size_t>(source.sdlSurface->pitch) * static_cast<size_t>(source.sdlSurface->h);
    // The smaller of the two sizes is copied, so neither buffer is overrun if the surfaces differ.
    std::memcpy(sdlSurface->pixels, source.sdlSurface->pixels, std::min(wanted, available));
}

void PixelSurface::copyAreaFrom(const PixelSurface& source, int x, int y, int w, int h, int dx, int dy)
{
    if (!sdlSurface || !source.sdlSurface)
        return;
    const int width = source.getSurfaceWidth();
    const int height = source.getSurfaceHeight();
    if (x + w < 0 || y + h < 0 || x >= width || y >= height)
        return;
    // First the target block is cut at the left and top edges. With x = -3 and w = 10, x becomes 0
    // and w becomes 7; dx stays as it is, so the read position moves along by the same 3 columns.
    if (x < 0)
    {
        w += x;
        x = 0;
    }
    if (y < 0)
    {
        h += y;
        y = 0;
    }
    // Then the block being read is cut in the same way. With x = 2, dx = -5 and w = 10, reading
    // would start at column -3; w becomes 7 and x becomes 5, so reading starts at column 0.
    if (x + dx < 0)
    {
        w += x + dx;
        x = -dx;
    }
    if (y + dy < 0)
    {
        h += y + dy;
        y = -dy;
    }
    if (x + w >= width)
        w = width - x;
    if (y + h >= height)
        h = height - y;
    if (x + dx + w >= width)
        w = width - x - dx;
    if (y + dy + h >= height)
        h = height - y - dy;
    if (w <= 0 || h <= 0)
        return;

    SDL_Rect from{x + dx, y + dy, w, h};
    SDL_Rect to{x, y, w, h};
    // SDL does not blit surfaces that are locked, so both are released for the call and locked
    // again when these objects go out of scope.
    TemporaryUnlock openTarget(sdlSurface.get(), mustLock() && lockDepth > 0);
    TemporaryUnlock openSource(source.sdlSurface.get(), source.mustLock() && source.lockDepth > 0);
    SDL_UpperBlit(source.sdlSurface.get(), &from, sdlSurface.get(), &to);
}

void PixelSurface::fillSurfaceRect(const SDL_Rect* rect, std::uint32_t colour)
{
    if (!sdlSurface)
        return;
    TemporaryUnlock open(sdlSurface.get(), mustLock() && lockDepth > 0);
    SDL_FillRect(sdlSurface.get(), rect, colour | opaqueAlpha);
}

void PixelSurface::plotColumn(const PixelRoute* route, int x, int fromY, int toY, int colour)
{
    if (route)
    {
        for (int y = fromY; y <= toY; ++y)
            plotRouted(*route, x, y, colour);
        return;
    }
    for (int y = fromY; y <= toY; ++y)
        plotPixel(x, y, colour);
}

void PixelSurface::fillRectangleArea(int x1, int y1, int x2, int y2, int colour)
{
    // The corners may come in either order, and both ends are drawn: x from 2 to 5 fills four
    // columns.
    const int left = std::min(x1, x2);
    const int right = std::max(x1, x2);
    const int top = std::min(y1, y2);
    const int bottom = std::max(y1, y2);
    PixelRoute storage;
    const PixelRoute* route = routeFor(storage);
    for (int x = left; x <= right; ++x)
        plotColumn(route, x, top, bottom, colour);
}

void PixelSurface::drawLineSegment(double x1, double y1, double x2, double y2, int colour)
{
    const double ax = x1 + 0.5;
    const double ay = y1 + 0.5;
    const int i1 = truncated(ax);
    const int j1 = truncated(ay);
    const int i2 = roundHalfTruncated(x2);
    const int j2 = roundHalfTruncated(y2);
    // The added 2 keeps n above zero even when both ends fall on one pixel, and makes the steps
    // shorter than a pixel so that the line has no gaps. From (0, 0) to (3, 0), n is 5 and the
    // step 0.6, which plots columns 0, 1, 1, 2, 2 and 3.
    const int n = std::abs(i2 - i1) + std::abs(j2 - j1) + 2;
    const double stepX = (x2 - x1) / n;
    const double stepY = (y2 - y1) / n;
    for (int i = 0; i <= n; ++i)
        plotPixel(truncated(i * stepX + ax), truncated(i * stepY + ay), colour);
}

void PixelSurface::drawWideLine(double x1, double y1, double x2, double y2, int colour, int width)
{
    if (width < 2)
    {
        drawLineSegment(x1, y1, x2, y2, colour);
        return;
    }
    double angle;
    // A vertical line has no finite slope, so its angle is set directly instead of dividing by
    // zero.
    if (x1 == x2)
        angle = y1 > y2 ? threeHalvesPi : halfPi;
    else
        angle = std::atan((y2 - y1) / (x2 - x1));
    // std::atan covers only directions pointing right, so a line running left needs half a turn
    // more.
    if (x1 > x2)
        angle += pi;

    // The four corners lie at distance r from the end points, on the diagonals to the line's
    // direction. For a horizontal line of width 10, r is 5 and each corner sits about 3.54 pixels
    // beyond its end and as far to the side.
    const double r = width * 0.5;
    const double p1x = x1 + std::cos(angle - fiveQuartersPi) * r;
    const double p1y = y1 + std::sin(angle - fiveQuartersPi) * r;
    const double p2x = x1 + std::cos(angle + fiveQuartersPi) * r;
    const double p2y = y1 + std::sin(angle + fiveQuartersPi) * r;
    const double p3x = x2 + std::cos(angle + pi - fiveQuartersPi) * r;
    const double p3y = y2 + std::sin(angle + pi - fiveQuartersPi) * r;
    const double p4x = x2 + std::cos(angle + pi + fiveQuartersPi) * r;
    const double p4y = y2 + std::sin(angle + pi + fiveQuartersPi) * r;
    // The two triangles share the diagonal from p1 to p3 and together cover the rectangle.
    fillTriangleArea(p1x, p1y, p2x, p2y, p3x, p3y, colour);
    fillTriangleArea(p3x, p3y, p4x, p4y, p1x, p1y, colour);
}

void PixelSurface::fillTriangleArea(double x1, double y1, double x2, double y2, double x3, double y3, int colour)
{
    // Three compare-and-swap steps order the corners by x, each y moving with its x; the cases
    // below depend on x1 <= x2 <= x3.
    if (x1 > x2)
    {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (x2 > x3)
    {
        std::swap(x2, x3);
        std::swap(y2, y3);
    }
    if (x1 > x2)
    {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }

    if (x1 == x2)
    {
        fillBetweenEdges(x1, x3, y1, y3, y2, y3, colour);
    }
    else if (x2 == x3)
    {
        fillBetweenEdges(x1, x3, y1, y2, y1, y3, colour);
    }
    else
    {
        // The triangle is split at its middle corner, and ym is the height of the long edge there.
        // For (0, 0), (4, 8) and (8, 4), ym is 4 * 4 / 8 + 0 = 2, so the left part widens to the
        // rows 2 to 8 and the right part narrows from there to row 4.
        const double ym = (x2 - x1) * (y3 - y1) / (x3 - x1) + y1;
        fillBetweenEdges(x1, x2, y1, y2, y1, ym, colour);
        fillBetweenEdges(x2, x3, y2, y3, ym, y3, colour);
    }
}

void PixelSurface::fillBetweenEdges(double xa, double xb, double ya1, double yb1, double ya2, double yb2, int colour)
{
    // Both edges run from xa to xb, the first from ya1 to yb1 and the second from ya2 to yb2, so
    // swapping the ends must swap both pairs of heights.
    if (xa > xb)
    {
        std::swap(xa, xb);
        std::swap(ya1, yb1);
        std::swap(ya2, yb2);
    }
    const int ia = roundHalfTruncated(xa);
    const int ib = roundHalfTruncated(xb);
    PixelRoute storage;
    const PixelRoute* route = routeFor(storage);
    if (ia == ib)
    {
        plotColumn(route, ia, roundHalfTruncated(ya1), roundHalfTruncated(yb1), colour);
        return;
    }

    // The outer columns take the heights of the end points themselves. Rounding can place such a
    // column outside xa to xb, where interpolation would overshoot: xa = 1.4 gives column 1.
    const int firstA = roundHalfTruncated(ya1);
    const int firstB = roundHalfTruncated(ya2);
    plotColumn(route, ia, std::min(firstA, firstB), std::max(firstA, firstB), colour);
    for (int c = ia + 1; c < ib; ++c)
    {
        // The division is sound because ia and ib differ here, so xb - xa cannot be zero. The
        // edges may cross, hence the min and max for each column.
        const double e1 = (yb1 - ya1) * (c - xa) / (xb - xa) + ya1;
        const double e2 = (yb2 - ya2) * (c - xa) / (xb - xa) + ya2;
        plotColumn(route, c, roundHalfTruncated(std::min(e1, e2)), roundHalfTruncated(std::max(e1, e2)), colour);
    }
    const int lastA = roundHalfTruncated(yb1);
    const int lastB = roundHalfTruncated(yb2);
    plotColumn(route, ib, std::min(lastA, lastB), std::max(lastA, lastB), colour);
}

void PixelSurface::drawTextString(int x, int y, const char* text, int colour, FontEntry* font)
{
    // The default font comes from the engine, so a surface made without one draws text only when a
    // font is passed.
    if (!font && engine)
        font = engine->defaultFont();
    if (!font || !font->getTTFFont() || !text)
        return;

    SDL_Surface* const rendered = font->textMask(text);
    if (!rendered)
        return;

    // A mask of another depth, such as 24 bits, draws nothing, as the loop below reads whole 1, 2
    // or 4 byte values.
    const int bitsPerPixel = rendered->format->BitsPerPixel;
    if (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 32)
        return;
    SDL_LockSurface(rendered);
    PixelRoute storage;
    // One route serves the whole string; nothing in the loop changes the filter chain.
    const PixelRoute* route = routeFor(storage);
    const auto* bytes = static_cast<const Uint8*>(rendered->pixels);
    for (int sx = 0; sx < rendered->w; ++sx)
    {
        for (int sy = 0; sy < rendered->h; ++sy)
        {
            const Uint8* row = bytes + sy * rendered->pitch;
            Uint32 value = 0;
            if (bitsPerPixel == 8)
                value = row[sx];
            else if (bitsPerPixel == 16)
                value = reinterpret_cast<const Uint16*>(row)[sx];
            else
                value = reinterpret_cast<const Uint32*>(row)[sx];
            // Zero is background and leaves the surface as it was; any other value draws the full
            // colour, without blending.
            if (value == 0)
                continue;
            if (route)
                plotRouted(*route, x + sx, y + sy, colour);
            else
                plotPixel(x + sx, y + sy, colour);
        }
    }
    SDL_UnlockSurface(rendered);
}
