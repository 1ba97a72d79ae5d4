#pragma once

class PixelSurface;

/// A link of a surface's point-filter chain: sees every drawn pixel and converts positions between screen and virtual coordinates.
class FilterPoints
{
public:
    virtual ~FilterPoints() = default;

    /// Called for every pixel a primitive produces; may move the point or change the colour.
    /// Returns true when the caller is to store the (possibly changed) pixel, false when it must store nothing
    /// (the pixel was rejected, or the filter stored it itself).
    virtual bool filterPixel(PixelSurface* surface, int& x, int& y, int& colour) = 0;

    /// Converts a window x into the virtual x the game works in (identity by default).
    virtual int screenToVirtualX(int x) { return x; }
    /// Converts a window y into the virtual y the game works in (identity by default).
    virtual int screenToVirtualY(int y) { return y; }
    /// Converts a virtual x into a window x (identity by default).
    virtual int virtualToScreenX(int x) { return x; }
    /// Converts a virtual y into a window y (identity by default).
    virtual int virtualToScreenY(int y) { return y; }
};
