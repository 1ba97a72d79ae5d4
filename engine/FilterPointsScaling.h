#pragma once

#include "engine/FilterPoints.h"

/// Zoom filter: a stretch above 1 turns each virtual unit into that many screen pixels; otherwise coordinates are
/// divided by the shrink factor.
class FilterPointsScaling final : public FilterPoints
{
public:
    FilterPointsScaling(int stretchX, int stretchY, int shrinkX, int shrinkY, FilterPoints* next);

    /// Stores the whole block of screen pixels itself and always returns false.
    bool filterPixel(PixelSurface* surface, int& x, int& y, int& colour) override;
    /// Adds the factors to the route, when no other scaling came before.
    bool describeRoute(PixelRoute& route) override;
    int screenToVirtualX(int x) override;
    int screenToVirtualY(int y) override;
    int virtualToScreenX(int x) override;
    int virtualToScreenY(int y) override;

    // The zoom screens change these every step; shrink factors must stay at 1 or more.
    FilterPoints* next;
    int stretchX;
    int stretchY;
    int shrinkX;
    int shrinkY;
};
