#include "display/ImageRef.h"

#include <algorithm>

#include "display/CoordinateMapping.h"
#include "display/ImageManager.h"
#include "engine/BaseEngine.h"
#include "engine/FilterPoints.h"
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
bool clipAxis(int& source, int& target, int& size, int limit, ToScreen toScreen,
              ToVirtual toVirtual)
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

bool ImageRef::clipToSurface(const PixelSurface* surface, int& xSource, int& ySource,
                             int& xTarget, int& yTarget, int& width, int& height)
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

void ImageRef::drawImageArea(PixelSurface* surface, int xSource, int ySource, int xTarget,
                             int yTarget, int width, int height) const
{
    copyArea(surface, xSource, ySource, xTarget, yTarget, width, height, keyColour);
}

void ImageRef::drawImageAreaMasked(PixelSurface* surface, int xSource, int ySource, int xTarget,
                                   int yTarget, int width, int height, int maskColour) const
{
    if (!hasImage())
        return;
    if (maskColour == -1)
        maskColour = getPixelColour(getWidth() - 1, getHeight() - 1);
    copyArea(surface, xSource, ySource, xTarget, yTarget, width, height, maskColour);
}

void ImageRef::copyArea(PixelSurface* surface, int xSource, int ySource, int xTarget, int yTarget,
                        int width, int height, int skipColour) const
{
    if (!surface || !hasImage())
        return;
    if (!clipToSurface(surface, xSource, ySource, xTarget, yTarget, width, height))
        return;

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
    const int right = space.toVirtualX(engine.windowWidth());
    const int bottom = space.toVirtualY(engine.windowHeight());

    const bool partialRedraw = engine.isRedrawPending() && !engine.isFullRedrawPending();
    const RedrawArea& area = engine.getVirtualRedrawArea();
    if (partialRedraw) {
        if (xTarget + width < area.minX || xTarget > area.maxX || yTarget + height < area.minY
            || yTarget > area.maxY)
            return nothing;
    } else if (xTarget > right || xTarget + width < left || yTarget > bottom
               || yTarget + height < top) {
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

void ImageRef::drawImageMapped(BaseEngine* engine, PixelSurface* surface, int xTarget, int yTarget,
                               int width, int height, CoordinateMapping* mapping) const
{
    if (!engine || !surface || !hasImage())
        return;
    if (!mapping)
        mapping = &defaultMapping();

    const PixelSpan span = visibleSpan(*engine, xTarget, yTarget, width, height);
    if (span.isEmpty())
        return;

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
