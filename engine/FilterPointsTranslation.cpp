/*
 * Shifts points by a fixed offset on their way down the filter chain. Drawing and
 * virtual-to-screen conversion add the offset before calling the next link; screen-to-virtual
 * conversion lets the next link undo its part first and then subtracts.
 */
#include "engine/FilterPointsTranslation.h"

#include "engine/PixelRoute.h"

FilterPointsTranslation::FilterPointsTranslation(int offsetX, int offsetY, FilterPoints* next)
    : offsetX(offsetX), offsetY(offsetY), next(next)
{
}

bool FilterPointsTranslation::filterPixel(PixelSurface* surface, int& x, int& y, int& colour)
{
    x += offsetX;
    y += offsetY;
    return !next || next->filterPixel(surface, x, y, colour);
}

bool FilterPointsTranslation::describeRoute(PixelRoute& route)
{
    // The route sums its offsets in unscaled units, so a shift that follows a scaling cannot be
    // added to them.
    if (route.scaled || !next)
        return false;
    route.offsetX += offsetX;
    route.offsetY += offsetY;
    return next->describeRoute(route);
}

int FilterPointsTranslation::screenToVirtualX(int x)
{
    return (next ? next->screenToVirtualX(x) : x) - offsetX;
}

int FilterPointsTranslation::screenToVirtualY(int y)
{
    return (next ? next->screenToVirtualY(y) : y) - offsetY;
}

int FilterPointsTranslation::virtualToScreenX(int x)
{
    const int moved = x + offsetX;
    return next ? next->virtualToScreenX(moved) : moved;
}

int FilterPointsTranslation::virtualToScreenY(int y)
{
    const int moved = y + offsetY;
    return next ? next->virtualToScreenY(moved) : moved;
}
