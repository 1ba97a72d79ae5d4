#pragma once

class PixelSurface;
struct PixelRoute;

/// A link of a surface's point-filter chain: sees every drawn pixel and converts positions between screen and virtual
/// coordinates.
class FilterPoints
{
public:
    virtual ~FilterPoints() = default;

    /// Called for every pixel a primitive produces; may move the point or change the colour.
    /// Returns true when the caller is to store the (possibly changed) pixel, false when it must store nothing
    /// (the pixel was rejected, or the filter stored it itself).
    virtual bool filterPixel(PixelSurface* surface, int& x, int& y, int& colour) = 0;

    /// Runs once at the start of a drawing operation: when this link and the rest of the chain only shift, scale
    /// and clip, adds them to route and returns true, so that pixels can be placed without a call each.
    /// False (the default) means every pixel goes through filterPixel.
    virtual bool describeRoute(PixelRoute& /*route*/) { return false; }

    /// Converts a window x into the virtual x the game works in (identity by default).
    virtual int screenToVirtualX(int x) { return x; }
    /// Converts a window y into the virtual y the game works in (identity by default).
    virtual int screenToVirtualY(int y) { return y; }
    /// Converts a virtual x into a window x (identity by default).
    virtual int virtualToScreenX(int x) { return x; }
    /// Converts a virtual y into a window y (identity by default).
    virtual int virtualToScreenY(int y) { return y; }
};
