#pragma once

#include "engine/FilterPoints.h"

/// Shift filter: moves every virtual point by (offsetX, offsetY) before handing it on.
class FilterPointsTranslation final : public FilterPoints
{
public:
    FilterPointsTranslation(int offsetX, int offsetY, FilterPoints* next);

    bool filterPixel(PixelSurface* surface, int& x, int& y, int& colour) override;
    /// Adds the offsets to the route, when no scaling came before.
    bool describeRoute(PixelRoute& route) override;
    int screenToVirtualX(int x) override;
    int screenToVirtualY(int y) override;
    int virtualToScreenX(int x) override;
    int virtualToScreenY(int y) override;

    // The zoom screens change these every step.
    int offsetX;
    int offsetY;
    FilterPoints* next;
};
