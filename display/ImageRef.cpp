#include "display/ImageRef.h"

#include <algorithm>

#include "display/CoordinateMapping.h"
#include "display/ImageManager.h"
#include "engine/BaseEngine.h"
#include "engine/FilterPoints.h"
#include "engine/PixelRoute.h"
#include "engine/PixelSurface.h"

namespace
{
constexpr int colourBits = 0x00FFFFFF;

// Source positions wrap so that an area larger than the picture repeats it; the wrap is kept
// non-negative so that no position, however it was reached, reads outside the picture.
int wrap(int position, int size)
{
    if (position >= 0 && position < size)
        return position;
    const int rest = position % size;
    return rest < 0 ? rest + size : rest;
}

// Conversions through a surface's filter chain; with no filter both spaces are the same.
struct SurfaceSpace
{
    FilterPoints* filter;

    int toScreenX(int x) const { return filter ? filter->virtualToScreenX(x) : x; }
    int toScreenY(int y) const { return filter ? filter->virtualToScreenY(y) : y; }
    int toVirtualX(int x) const { return filter ? filter->screenToVirtualX(x) : x; }
    int toVirtualY(int y) const { return filter ? filter->screenToVirtualY(y) : y; }
};

// Clips one axis of a copy rectangle given in virtual units against [0, limit) in screen units.
template <typename ToScreen, typename ToVirtual>
bool clipAxis(int& source, int& target, int& size, int limit, ToScreen toScreen, ToVirtual toVirtual)
{
    const int low = toScreen(target);
    const int high = toScreen(size) - toScreen(0) + low;
    if (high < 0 || low >= limit)
        return false;
    if (low < 0) {
        const int shift = toVirtual(0) - toVirtual(low);
        target += shift;
        source += shift;
        size -= shift;
    }
    if (high > limit)
        size += toVirtual(limit) - toVirtual(high);
    return true;
}

CroppedCoordinateMapping& defaultMapping()
{
    static CroppedCoordinateMapping mapping;
    return mapping;
}
} // namespace

// The target box of a mapped drawing and the part of it to visit: columns [startX, endX) and rows
// [startY, endY), relative to (xTarget, yTarget).
struct ImageRef::TargetBox
{
    int xTarget;
    int yTarget;
    int startX;
    int startY;
    int endX;
    int endY;
};

ImageRef::ImageRef(std::shared_ptr<RawImageData> image) : image(std::move(image)) {}

bool ImageRef::hasImage() const
{
    return image && image->getWidth() > 0 && image->getHeight() > 0;
}

int ImageRef::getWidth() const
{
    return image ? image->getWidth() : 0;
}

int ImageRef::getHeight() const
{
    return image ? image->getHeight() : 0;
}

int ImageRef::getPixelColour(int x, int y) const
{
    if (!hasImage() || x < 0 || y < 0 || x >= getWidth() || y >= getHeight())
        return -1;
    return static_cast<int>(image->getPixel(x, y) & colourBits);
}

bool ImageRef::clipToSurface(const PixelSurface* surface, int& xSource, int& ySource, int& xTarget, int& yTarget,
                             int& width, int& height)
{
    const SurfaceSpace space{surface->getFilter()};
    const auto toScreenX = [&space](int v) { return space.toScreenX(v); };
    const auto toScreenY = [&space](int v) { return space.toScreenY(v); };
    const auto toVirtualX = [&space](int v) { return space.toVirtualX(v); };
    const auto toVirtualY = [&space](int v) { return space.toVirtualY(v); };

    // Both axes are tested before either is changed, so a refused rectangle is left as it was.
    int xs = xSource, xt = xTarget, w = width;
    int ys = ySource, yt = yTarget, h = height;
    if (!clipAxis(xs, xt, w, surface->getSurfaceWidth(), toScreenX, toVirtualX))
        return false;
    if (!clipAxis(ys, yt, h, surface->getSurfaceHeight(), toScreenY, toVirtualY))
        return false;
    xSource = xs, xTarget = xt, width = w;
    ySource = ys, yTarget = yt, height = h;
    return true;
}

void ImageRef::drawImageArea(PixelSurface* surface, int xSource, int ySource, int xTarget, int yTarget, int width,
                             int height) const
{
    copyArea(surface, xSource, ySource, xTarget, yTarget, width, height, keyColour);
}

void ImageRef::drawImageAreaMasked(PixelSurface* surface, int xSource, int ySource, int xTarget, int yTarget, int width,
                                   int height, int maskColour) const
{
    if (!hasImage())
        return;
    if (maskColour == -1)
        maskColour = getPixelColour(getWidth() - 1, getHeight() - 1);
    copyArea(surface, xSource, ySource, xTarget, yTarget, width, height, maskColour);
}

// A copy rectangle already clipped to the surface, with the colour it skips (-1 for none).
struct ImageRef::CopyBox
{
    int xSource;
    int ySource;
    int xTarget;
    int yTarget;
    int width;
    int height;
    int skipColour;
};

void ImageRef::copyArea(PixelSurface* surface, int xSource, int ySource, int xTarget, int yTarget, int width,
                        int height, int skipColour) const
{
    if (!surface || !hasImage())
        return;
    if (!clipToSurface(surface, xSource, ySource, xTarget, yTarget, width, height))
        return;

    // Where the chain only shifts and clips, whole rows are copied: a level's picture is painted at every change
    // of screen, and pixel by pixel that took several milliseconds.
    PixelRoute route;
    if (surface->findRoute(route) && route.stretchX <= 1 && route.stretchY <= 1 && route.shrinkX == 1 &&
        route.shrinkY == 1) {
        copyAreaRouted(surface, route, CopyBox{xSource, ySource, xTarget, yTarget, width, height, skipColour});
        return;
    }

    const int imageWidth = image->getWidth();
    const int imageHeight = image->getHeight();
    const uint32_t* pixels = image->getPixels();
    for (int iy = 0; iy < height; ++iy) {
        const uint32_t* row = pixels + wrap(ySource + iy, imageHeight) * imageWidth;
        int sx = wrap(xSource, imageWidth);
        for (int ix = 0; ix < width; ++ix) {
            const int colour = static_cast<int>(row[sx] & colourBits);
            if (colour != skipColour)
                surface->plotPixel(xTarget + ix, yTarget + iy, colour);
            if (++sx == imageWidth)
                sx = 0;
        }
    }
}

// The same pixels as the per-pixel copy stores, a row at a time: each target row is one run of the picture's
// row, split where the picture repeats.
void ImageRef::copyAreaRouted(PixelSurface* surface, const PixelRoute& route, const CopyBox& box) const
{
    const int left = std::max(box.xTarget + route.offsetX, route.clipLeft);
    const int right = std::min(box.xTarget + route.offsetX + box.width - 1, route.clipRight);
    if (left > right)
        return;
    const int firstColumn = left - route.offsetX - box.xTarget;
    const int imageWidth = image->getWidth();
    const int imageHeight = image->getHeight();
    const uint32_t* pixels = image->getPixels();
    for (int iy = 0; iy < box.height; ++iy) {
        const int screenY = box.yTarget + iy + route.offsetY;
        if (screenY < route.clipTop || screenY > route.clipBottom)
            continue;
        const uint32_t* row = pixels + wrap(box.ySource + iy, imageHeight) * imageWidth;
        int sx = wrap(box.xSource + firstColumn, imageWidth);
        for (int screenX = left; screenX <= right;) {
            const int run = std::min(imageWidth - sx, right - screenX + 1);
            if (box.skipColour == -1) {
                surface->copyRowFrom(screenY, screenX, row + sx, run);
            } else {
                for (int i = 0; i < run; ++i) {
                    const int colour = static_cast<int>(row[sx + i] & colourBits);
                    if (colour != box.skipColour)
                        surface->fillRowRun(screenY, screenX + i, screenX + i, colour);
                }
            }
            screenX += run;
            sx = 0;
        }
    }
}

namespace
{
// Target columns [startX, endX) and rows [startY, endY), relative to the drawn box.
struct PixelSpan
{
    int startX;
    int startY;
    int endX;
    int endY;

    bool isEmpty() const { return endX <= startX || endY <= startY; }
};

// The part of a mapped drawing worth visiting: inside the window and, while only part of the
// screen is being redrawn, inside that area (nothing else would reach the screen anyway).
// Returns an empty span when the box misses them.
PixelSpan visibleSpan(const BaseEngine& engine, int xTarget, int yTarget, int width, int height)
{
    constexpr PixelSpan nothing{0, 0, 0, 0};
    const SurfaceSpace space{engine.foregroundSurface()->getFilter()};
    const int left = space.toVirtualX(0);
    const int top = space.toVirtualY(0);
    // Magnified, the last column and row of the window may show only part of a picture pixel, which the
    // truncating conversion of the window's edge leaves out; the one that reaches the last window pixel is drawn.
    const int right = std::max(space.toVirtualX(engine.windowWidth()), space.toVirtualX(engine.windowWidth() - 1) + 1);
    const int bottom =
        std::max(space.toVirtualY(engine.windowHeight()), space.toVirtualY(engine.windowHeight() - 1) + 1);

    const bool partialRedraw = engine.isRedrawPending() && !engine.isFullRedrawPending();
    const RedrawArea& area = engine.getVirtualRedrawArea();
    if (partialRedraw) {
        if (xTarget + width < area.minX || xTarget > area.maxX || yTarget + height < area.minY || yTarget > area.maxY)
            return nothing;
    } else if (xTarget > right || xTarget + width < left || yTarget > bottom || yTarget + height < top) {
        return nothing;
    }

    PixelSpan span{std::max(0, left - xTarget), 0, width, height};
    if (xTarget + width > right)
        span.endX = right - xTarget;
    if (yTarget + height > bottom)
        span.endY = bottom - yTarget;
    if (partialRedraw) {
        span.startX = std::max(span.startX, area.minX - xTarget);
        if (area.minY > yTarget)
            span.startY = area.minY - yTarget;
        span.endX = std::min(span.endX, area.maxX - xTarget);
        if (yTarget + span.endY > area.maxY)
            span.endY = area.maxY - yTarget;
    }
    return span;
}
} // namespace

void ImageRef::drawImageMapped(BaseEngine* engine, PixelSurface* surface, int xTarget, int yTarget, int width,
                               int height, CoordinateMapping* mapping) const
{
    if (!engine || !surface || !hasImage())
        return;
    if (!mapping)
        mapping = &defaultMapping();

    const PixelSpan span = visibleSpan(*engine, xTarget, yTarget, width, height);
    if (span.isEmpty())
        return;

    MappingTurn turn;
    PixelRoute route;
    const bool knownMapping = mapping == &defaultMapping() || mapping->describeTurn(turn, *this);
    if (knownMapping && surface->findRoute(route)) {
        const TargetBox box{xTarget, yTarget, span.startX, span.startY, span.endX, span.endY};
        if (turn.isIdentity())
            drawUnturned(surface, box, turn, route);
        else
            drawTurned(surface, box, turn, route);
        return;
    }

    const int imageWidth = image->getWidth();
    const int imageHeight = image->getHeight();
    for (int iy = span.startY; iy < span.endY; ++iy) {
        for (int ix = span.startX; ix < span.endX; ++ix) {
            double x = ix;
            double y = iy;
            if (!mapping->mapTargetPoint(x, y, *this))
                continue;
            const int sx = wrap(static_cast<int>(x + 0.5), imageWidth);
            const int sy = wrap(static_cast<int>(y + 0.5), imageHeight);
            int colour = static_cast<int>(image->getPixel(sx, sy) & colourBits);
            const int targetX = xTarget + ix;
            const int targetY = yTarget + iy;
            if (mapping->adjustPixelColour(targetX, targetY, colour, surface))
                surface->plotPixel(targetX, targetY, colour);
        }
    }
}

namespace
{
// Narrows [first, last] (box-relative indices on one axis, drawn at base + index) to the indices whose
// screen pixels reach [clipLow, clipHigh]; screen positions grow with the index. False when none do.
bool narrowToClip(int& first, int& last, int base, int offset, int stretch, int shrink, int clipLow, int clipHigh)
{
    int low, high;
    while (first <= last) {
        PixelRoute::screenSpan(base + first, offset, stretch, shrink, low, high);
        if (high >= clipLow)
            break;
        ++first;
    }
    while (first <= last) {
        PixelRoute::screenSpan(base + last, offset, stretch, shrink, low, high);
        if (low <= clipHigh)
            break;
        --last;
    }
    return first <= last;
}

// Calls visit(index, firstScreen, lastScreen) for every index in [first, last] whose pixels are the
// last to be stored on some screen positions of [clipLow, clipHigh], with those positions: an index
// whose positions a later index covers again (a reduced picture) stores nothing that lasts.
template <typename Visit>
void forEachLastingIndex(int first, int last, int base, int offset, int stretch, int shrink, int clipLow, int clipHigh,
                         Visit visit)
{
    for (int index = first; index <= last; ++index) {
        int low, high;
        PixelRoute::screenSpan(base + index, offset, stretch, shrink, low, high);
        if (index < last && stretch <= 1) {
            int nextLow, nextHigh;
            PixelRoute::screenSpan(base + index + 1, offset, stretch, shrink, nextLow, nextHigh);
            if (nextLow == low)
                continue;
        }
        low = low < clipLow ? clipLow : low;
        high = high > clipHigh ? clipHigh : high;
        if (low <= high)
            visit(index, low, high);
    }
}
} // namespace

// A turned picture: the mapping's formula for every visited pixel, without the calls, stored along
// the route in the same order as the per-pixel drawing stores them.
void ImageRef::drawTurned(PixelSurface* surface, const TargetBox& box, const MappingTurn& turn,
                          const PixelRoute& route) const
{
    const int imageWidth = image->getWidth();
    const int imageHeight = image->getHeight();
    // Only target points on the picture are turned; rows and columns that store nothing on the
    // screen are not visited.
    int firstX = std::max(box.startX, 0);
    int lastX = std::min(box.endX, imageWidth) - 1;
    int firstY = std::max(box.startY, 0);
    int lastY = std::min(box.endY, imageHeight) - 1;
    if (!narrowToClip(firstX, lastX, box.xTarget, route.offsetX, route.stretchX, route.shrinkX, route.clipLeft,
                      route.clipRight) ||
        !narrowToClip(firstY, lastY, box.yTarget, route.offsetY, route.stretchY, route.shrinkY, route.clipTop,
                      route.clipBottom))
        return;

    // Unscaled, every pixel left to visit lands inside the clip rectangle, one to one.
    const bool unscaled = route.stretchX <= 1 && route.stretchY <= 1 && route.shrinkX == 1 && route.shrinkY == 1;
    const uint32_t* pixels = image->getPixels();
    const double c = turn.cosine;
    const double s = turn.sine;
    for (int iy = firstY; iy <= lastY; ++iy) {
        const double dy = iy - turn.centreY;
        const double sineDy = s * dy;
        const double cosineDy = c * dy;
        const int targetY = box.yTarget + iy;
        for (int ix = firstX; ix <= lastX; ++ix) {
            const double dx = ix - turn.centreX;
            const double x = c * dx - sineDy + turn.centreX;
            const double y = cosineDy + s * dx + turn.centreY;
            if (!(x >= 0 && y >= 0 && x < imageWidth - 0.5 && y < imageHeight - 0.5))
                continue;
            const int colour = static_cast<int>(
                pixels[static_cast<int>(y + 0.5) * imageWidth + static_cast<int>(x + 0.5)] & colourBits);
            if (turn.skipsColour && colour == turn.skippedColour)
                continue;
            const int targetX = box.xTarget + ix;
            if (unscaled) {
                const int screenX = targetX + route.offsetX;
                surface->fillRowRun(targetY + route.offsetY, screenX, screenX, colour);
            } else {
                surface->plotRouted(route, targetX, targetY, colour);
            }
        }
    }
}

// An unturned picture: every target pixel on the picture shows its own source pixel, so each screen
// pixel takes the colour of the last target pixel stored there and is written once.
void ImageRef::drawUnturned(PixelSurface* surface, const TargetBox& box, const MappingTurn& turn,
                            const PixelRoute& route) const
{
    // With a skipped colour on a reduced picture, which pixel lasts depends on the colours: store
    // them all in order.
    if (turn.skipsColour && route.hasOverlap()) {
        drawTurned(surface, box, turn, route);
        return;
    }
    const int imageWidth = image->getWidth();
    const int imageHeight = image->getHeight();
    int firstX = std::max(box.startX, 0);
    int lastX = std::min(box.endX, imageWidth) - 1;
    int firstY = std::max(box.startY, 0);
    int lastY = std::min(box.endY, imageHeight) - 1;
    if (firstX > lastX || firstY > lastY)
        return;

    const uint32_t* pixels = image->getPixels();
    forEachLastingIndex(firstY, lastY, box.yTarget, route.offsetY, route.stretchY, route.shrinkY, route.clipTop,
                        route.clipBottom, [&](int iy, int top, int bottom) {
                            const uint32_t* sourceRow = pixels + iy * imageWidth;
                            int rowLeft = route.clipRight + 1;
                            int rowRight = route.clipLeft - 1;
                            const auto drawRow = [&](int row) {
                                forEachLastingIndex(firstX, lastX, box.xTarget, route.offsetX, route.stretchX,
                                                    route.shrinkX, route.clipLeft, route.clipRight,
                                                    [&](int ix, int left, int right) {
                                                        const int colour = static_cast<int>(sourceRow[ix] & colourBits);
                                                        if (!(turn.skipsColour && colour == turn.skippedColour))
                                                            surface->fillRowRun(row, left, right, colour);
                                                        rowLeft = std::min(rowLeft, left);
                                                        rowRight = std::max(rowRight, right);
                                                    });
                            };
                            drawRow(top);
                            // With nothing skipped the first row is one unbroken run, the same on every row of
                            // the block: copy it down.
                            for (int row = top + 1; row <= bottom; ++row) {
                                if (turn.skipsColour)
                                    drawRow(row);
                                else if (rowLeft <= rowRight)
                                    surface->copyRowRun(top, row, rowLeft, rowRight);
                            }
                        });
}
