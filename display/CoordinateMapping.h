#pragma once

class ImageRef;
class PixelSurface;

/// A mapping that turns the picture about a centre by the matrix form (x' = c dx - s dy, y' = c dy + s dx) and
/// may skip one colour, told to the drawing once so that it need not call the mapping for every pixel.
struct MappingTurn
{
    double cosine = 1.0;
    double sine = 0.0;
    double centreX = 0.0;
    double centreY = 0.0;
    bool skipsColour = false;
    int skippedColour = 0;

    /// No turn at all: every target point is its own source point.
    bool isIdentity() const { return cosine == 1.0 && sine == 0.0; }
};

/// Chooses, for every target pixel of a mapped drawing, the source point in the picture.
class CoordinateMapping
{
public:
    virtual ~CoordinateMapping() = default;

    /// Called per target pixel with (x, y) relative to the drawn box; replaces them with the
    /// source position in image. False leaves the target pixel untouched.
    virtual bool mapTargetPoint(double& x, double& y, const ImageRef& image) = 0;
    /// Called per pixel about to be drawn at virtual (x, y) with its 0xRRGGBB colour, which it may
    /// change; false skips the pixel. The default keeps the colour.
    virtual bool adjustPixelColour(int x, int y, int& colour, PixelSurface* target);
    /// Called once at the start of a mapped drawing: when the two operations above amount to a MappingTurn
    /// (and have no other effect), fills it in and returns true, so that they are not called per pixel.
    /// The default returns false. A class that says true must keep both operations final.
    virtual bool describeTurn(MappingTurn& /*turn*/, const ImageRef& /*image*/) { return false; }

protected:
    /// True when (x, y) lies on the picture: x and y at least 0, below width and height - 0.5.
    static bool isInsideImage(double x, double y, const ImageRef& image);
    /// The same test for a picture of the given size.
    static bool isInsideImage(double x, double y, int width, int height)
    {
        return x >= 0 && y >= 0 && x < width - 0.5 && y < height - 0.5;
    }
};

/// Draws the picture as it is, cut to its own size.
class CroppedCoordinateMapping : public CoordinateMapping
{
public:
    /// Accepts the unchanged point when it lies on the picture.
    bool mapTargetPoint(double& x, double& y, const ImageRef& image) override;
};

/// Turns the picture about its centre by rotation radians (anticlockwise on screen); also serves
/// as a plain holder of an angle.
class CoordinateMappingRotate : public CoordinateMapping
{
public:
    explicit CoordinateMappingRotate(double rotation = 0.0) : rotation(rotation) {}

    /// Maps a target point to the source point turned back by rotation about the centre.
    bool mapTargetPoint(double& x, double& y, const ImageRef& image) override;

    double rotation;
};
