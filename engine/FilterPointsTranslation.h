#pragma once

#include "engine/FilterPoints.h"

/// Shift filter: moves every virtual point by (offsetX, offsetY) before handing it on.
class FilterPointsTranslation : public FilterPoints
{
public:
    FilterPointsTranslation(int offsetX, int offsetY, FilterPoints* next);

    bool filterPixel(PixelSurface* surface, int& x, int& y, int& colour) override;
    int screenToVirtualX(int x) override;
    int screenToVirtualY(int y) override;
    int virtualToScreenX(int x) override;
    int virtualToScreenY(int y) override;

    // The zoom screens change these every step.
    int offsetX;
    int offsetY;
    FilterPoints* next;
};
