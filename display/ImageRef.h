#pragma once

#include <memory>

class BaseEngine;
class CoordinateMapping;
class PixelSurface;
class RawImageData;
struct MappingTurn;
struct PixelRoute;

/// A shared handle on one cached picture, with the operations that copy it onto a surface.
/// A handle that holds no picture (a failed load) has size 0 and draws nothing.
class ImageRef
{
public:
    ImageRef() = default;
    explicit ImageRef(std::shared_ptr<RawImageData> image);

    /// True when the handle holds a decoded picture.
    bool hasImage() const;
    int getWidth() const;
    int getHeight() const;
    /// Colour 0xRRGGBB of pixel (x, y), or -1 outside the picture or when there is none.
    int getPixelColour(int x, int y) const;

    /// Colour that drawImageArea skips, 0xRRGGBB; -1 (the default) skips nothing.
    int getKeyColour() const { return keyColour; }
    void setKeyColour(int colour) { keyColour = colour; }

    /// Copies a width x height area from (xSource, ySource) of the picture to (xTarget, yTarget)
    /// on the surface, through its filter; sizes past the picture repeat it.
    void drawImageArea(PixelSurface* surface, int xSource, int ySource, int xTarget, int yTarget, int width,
                       int height) const;
    /// The same copy, skipping maskColour; -1 stands for the colour of the bottom-right pixel.
    void drawImageAreaMasked(PixelSurface* surface, int xSource, int ySource, int xTarget, int yTarget, int width,
                             int height, int maskColour = -1) const;
    /// Per-pixel drawing of a width x height target box, the mapping choosing each source point;
    /// null means plain cropped drawing. Only the part inside the window and the pending redraw
    /// area is visited.
    void drawImageMapped(BaseEngine* engine, PixelSurface* surface, int xTarget, int yTarget, int width, int height,
                         CoordinateMapping* mapping) const;

    /// Shortens a copy rectangle to the part that lands on the surface (in its screen pixels),
    /// moving the source with it; false when nothing of it lands there.
    static bool clipToSurface(const PixelSurface* surface, int& xSource, int& ySource, int& xTarget, int& yTarget,
                              int& width, int& height);

private:
    struct TargetBox;
    void drawTurned(PixelSurface* surface, const TargetBox& box, const MappingTurn& turn,
                    const PixelRoute& route) const;
    void drawUnturned(PixelSurface* surface, const TargetBox& box, const MappingTurn& turn,
                      const PixelRoute& route) const;
    struct CopyBox;
    void copyArea(PixelSurface* surface, int xSource, int ySource, int xTarget, int yTarget, int width, int height,
                  int skipColour) const;
    void copyAreaRouted(PixelSurface* surface, const PixelRoute& route, const CopyBox& box) const;

    int keyColour = -1;
    std::shared_ptr<RawImageData> image;
};
