#pragma once

#include "engine/FilterPoints.h"

/// Hands every pixel and conversion to the next filter and offers no route, so that drawing through it goes pixel
/// by pixel: the slow way that the routed copies are compared with.
class PassThroughFilter : public FilterPoints
{
public:
    explicit PassThroughFilter(FilterPoints* next) : next(next) {}
    bool filterPixel(PixelSurface* surface, int& x, int& y, int& colour) override
    {
        return next->filterPixel(surface, x, y, colour);
    }
    int screenToVirtualX(int x) override { return next->screenToVirtualX(x); }
    int screenToVirtualY(int y) override { return next->screenToVirtualY(y); }
    int virtualToScreenX(int x) override { return next->virtualToScreenX(x); }
    int virtualToScreenY(int y) override { return next->virtualToScreenY(y); }

private:
    FilterPoints* next;
};
