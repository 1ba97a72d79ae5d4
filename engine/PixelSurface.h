#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/PixelRoute.h"
#include "engine/SdlHandles.h"

class BaseEngine;
class FilterPoints;
class FontEntry;

/// A window-sized 32-bit drawing surface; every pixel a primitive draws passes through its point-filter chain.
class PixelSurface
{
public:
    /// The filter starts as the engine's clip filter (none when engine is null).
    explicit PixelSurface(BaseEngine* engine);
    PixelSurface(const PixelSurface&) = delete;
    PixelSurface& operator=(const PixelSurface&) = delete;

    /// Takes ownership of the SDL surface to draw on (made by the engine's createPixelSurfaces).
    void setSDLSurface(SDL_Surface* surface);
    SDL_Surface* getSDLSurface() const { return sdlSurface.get(); }

    /// Replaces the head of the filter chain (null draws unfiltered).
    void setFilter(FilterPoints* newFilter) { filter = newFilter; }
    FilterPoints* getFilter() const { return filter; }

    int getSurfaceWidth() const;
    int getSurfaceHeight() const;
    int getLockDepth() const { return lockDepth; }
    /// The stored pixel at surface position (x, y), or 0 outside the surface.
    std::uint32_t getPixel(int x, int y) const;

    void beginDrawing();
    void endDrawing();

    /// Stores colour | 0xFF000000 at (x, y) without filtering; reports and skips a position outside the surface.
    void setPixelChecked(int x, int y, int colour);
    /// Draws one pixel at virtual (x, y) through the filter chain.
    void plotPixel(int x, int y, int colour);

    /// True when the filter chain only shifts, scales and clips to a rectangle of this surface; route then says how
    /// it places pixels. Valid until the chain, its factors or the engine's redraw state change.
    bool findRoute(PixelRoute& route) const;
    /// Stores what the chain described by route would store for one pixel at virtual (x, y).
    void plotRouted(const PixelRoute& route, int x, int y, int colour)
    {
        int left, right, top, bottom;
        route.columnSpan(x, left, right);
        route.rowSpan(y, top, bottom);
        left = left < route.clipLeft ? route.clipLeft : left;
        right = right > route.clipRight ? route.clipRight : right;
        top = top < route.clipTop ? route.clipTop : top;
        bottom = bottom > route.clipBottom ? route.clipBottom : bottom;
        for (int row = top; row <= bottom; ++row)
            fillRowRun(row, left, right, colour);
    }
    /// Copies columns first to last of row fromY to row toY, unfiltered; the caller keeps them on the surface.
    void copyRowRun(int fromY, int toY, int first, int last)
    {
        auto* pixels = static_cast<std::uint32_t*>(sdlSurface->pixels);
        const int stride = sdlSurface->pitch / 4;
        std::memcpy(pixels + toY * stride + first, pixels + fromY * stride + first,
                    static_cast<std::size_t>(last - first + 1) * sizeof(std::uint32_t));
    }
    /// Stores count pixels read from source, each | 0xFF000000, at columns first onwards of row y, unfiltered; the
    /// caller keeps them on the surface.
    void copyRowFrom(int y, int first, const std::uint32_t* source, int count)
    {
        std::uint32_t* const row =
            static_cast<std::uint32_t*>(sdlSurface->pixels) + y * (sdlSurface->pitch / 4) + first;
        for (int i = 0; i < count; ++i)
            row[i] = source[i] | 0xFF000000u;
    }
    /// Stores colour | 0xFF000000 at columns first to last of row y, unfiltered; the caller keeps them on the surface.
    void fillRowRun(int y, int first, int last, int colour)
    {
        std::uint32_t* const row = static_cast<std::uint32_t*>(sdlSurface->pixels) + y * (sdlSurface->pitch / 4);
        const std::uint32_t value = static_cast<std::uint32_t>(colour) | 0xFF000000u;
        for (int x = first; x <= last; ++x)
            row[x] = value;
    }

    /// Copies all pixel memory of a surface of the same size and format.
    void copyAllFrom(const PixelSurface& source);
    /// Copies the w by h block read at (x + dx, y + dy) of source to (x, y), clipped to the surface.
    void copyAreaFrom(const PixelSurface& source, int x, int y, int w, int h, int dx, int dy);

    void fillRectangleArea(int x1, int y1, int x2, int y2, int colour);
    void drawLineSegment(double x1, double y1, double x2, double y2, int colour);
    void drawWideLine(double x1, double y1, double x2, double y2, int colour, int width);
    void fillTriangleArea(double x1, double y1, double x2, double y2, double x3, double y3, int colour);
    void fillBetweenEdges(double xa, double xb, double ya1, double yb1, double ya2, double yb2, int colour);
    /// Draws text with its top-left at (x, y); a null font means the engine's default font.
    void drawTextString(int x, int y, const char* text, int colour, FontEntry* font = nullptr);

    /// SDL_FillRect of rect (whole surface when null) with colour | 0xFF000000, bypassing the filters.
    void fillSurfaceRect(const SDL_Rect* rect, std::uint32_t colour);

private:
    bool mustLock() const;
    /// Plots rows fromY to toY of column x, along route when there is one, else through the chain.
    void plotColumn(const PixelRoute* route, int x, int fromY, int toY, int colour);
    /// The route for the drawing operation about to start, or null when its pixels go through the chain.
    const PixelRoute* routeFor(PixelRoute& storage) const { return findRoute(storage) ? &storage : nullptr; }

    FilterPoints* filter = nullptr;
    int lockDepth = 0;
    SurfaceHandle sdlSurface;
    BaseEngine* engine = nullptr;
};
