/*
 * Zooms drawn pixels and converts coordinates, each axis choosing by itself between stretching and
 * shrinking. Drawing scales first and then hands each resulting pixel to the next link, so the
 * screen-to-virtual conversions run the chain the other way round. describeRoute offers the same
 * scaling as plain factors, which spares a filterPixel call per pixel.
 */
#include "engine/FilterPointsScaling.h"

#include "engine/PixelRoute.h"
#include "engine/PixelSurface.h"

namespace
{
// A shrink factor below 1 would divide by zero; it is read as 1 (no shrinking).
int usableShrink(int shrink)
{
    return shrink < 1 ? 1 : shrink;
}
} // namespace

FilterPointsScaling::FilterPointsScaling(int stretchX, int stretchY, int shrinkX, int shrinkY, FilterPoints* next)
    : next(next), stretchX(stretchX), stretchY(stretchY), shrinkX(shrinkX), shrinkY(shrinkY)
{
}

bool FilterPointsScaling::filterPixel(PixelSurface* surface, int& x, int& y, int& colour)
{
    const bool stretchColumns = stretchX > 1;
    const bool stretchRows = stretchY > 1;
    // With stretchX 3, x 5 covers columns 15 to 17; with stretchX 1 and shrinkX 2, it lands on
    // column 2.
    const int firstColumn = stretchColumns ? stretchX * x : x / usableShrink(shrinkX);
    const int columnCount = stretchColumns ? stretchX : 1;
    const int firstRow = stretchRows ? stretchY * y : y / usableShrink(shrinkY);
    const int rowCount = stretchRows ? stretchY : 1;
    for (int i = 0; i < columnCount; ++i)
    {
        for (int j = 0; j < rowCount; ++j)
        {
            // Fresh copies for each pixel, because the next link may change them through its
            // references.
            int screenX = firstColumn + i;
            int screenY = firstRow + j;
            int screenColour = colour;
            if (next && !next->filterPixel(surface, screenX, screenY, screenColour))
                continue;
            surface->setPixelChecked(screenX, screenY, screenColour);
        }
    }
    return false;
}

bool FilterPointsScaling::describeRoute(PixelRoute& route)
{
    // A route takes one scaling only, so a second one, or a chain that ends here, falls back to
    // filterPixel.
    if (route.scaled || !next)
        return false;
    // Set before the next link is asked, since later links test it to decide whether they can
    // still join the route.
    route.scaled = true;
    route.stretchX = stretchX;
    route.stretchY = stretchY;
    route.shrinkX = usableShrink(shrinkX);
    route.shrinkY = usableShrink(shrinkY);
    return next->describeRoute(route);
}

int FilterPointsScaling::screenToVirtualX(int x)
{
    const int v = next ? next->screenToVirtualX(x) : x;
    // Stretched by 3, window columns 15 to 17 all give 5. Shrunk by 2, column 2 gives 4, although
    // virtual 5 is drawn there too.
    return stretchX > 1 ? v / stretchX : v * usableShrink(shrinkX);
}

int FilterPointsScaling::screenToVirtualY(int y)
{
    const int v = next ? next->screenToVirtualY(y) : y;
    return stretchY > 1 ? v / stretchY : v * usableShrink(shrinkY);
}

int FilterPointsScaling::virtualToScreenX(int x)
{
    const int v = stretchX > 1 ? x * stretchX : x / usableShrink(shrinkX);
    return next ? next->virtualToScreenX(v) : v;
}

int FilterPointsScaling::virtualToScreenY(int y)
{
    const int v = stretchY > 1 ? y * stretchY : y / usableShrink(shrinkY);
    return next ? next->virtualToScreenY(v) : v;
}
