#pragma once

/// How a surface's filter chain places pixels when it only shifts, scales and clips (the clip filter
/// alone, or the zoom chain in front of it), so that drawing can place a run of pixels without calling
/// the chain for each one. Filled in by FilterPoints::describeRoute; the result is exactly what the chain
/// would store.
struct PixelRoute
{
    // A virtual point is first shifted by the offsets...
    int offsetX = 0;
    int offsetY = 0;
    // ...then each unit becomes a block of stretch screen pixels when the stretch is above 1, or is
    // divided (toward zero) by the shrink otherwise...
    int stretchX = 1;
    int stretchY = 1;
    int shrinkX = 1;
    int shrinkY = 1;
    // ...and only screen pixels inside this rectangle (both ends included) are stored.
    int clipLeft = 0;
    int clipTop = 0;
    int clipRight = -1;
    int clipBottom = -1;
    /// A scaling link has been passed; a shift after it is not something a route can say.
    bool scaled = false;

    /// First and last screen column (or row, with the y values) that virtual column v covers.
    static void screenSpan(int v, int offset, int stretch, int shrink, int& first, int& last)
    {
        const int moved = v + offset;
        if (stretch > 1)
        {
            first = moved * stretch;
            last = first + stretch - 1;
        }
        else
        {
            first = last = moved / shrink;
        }
    }
    void columnSpan(int x, int& first, int& last) const { screenSpan(x, offsetX, stretchX, shrinkX, first, last); }
    void rowSpan(int y, int& first, int& last) const { screenSpan(y, offsetY, stretchY, shrinkY, first, last); }
    bool hasOverlap() const { return (stretchX <= 1 && shrinkX > 1) || (stretchY <= 1 && shrinkY > 1); }
};
