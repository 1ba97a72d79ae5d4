#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Colour.h"

/// A point in picture pixels.
struct Point
{
    double x = 0.0;
    double y = 0.0;
};

/// Supersampled painting surface: shapes are tested at several samples per picture pixel and
/// averaged when the picture is resolved, which gives smooth edges. Coordinates are picture pixels.
class Canvas
{
public:
    /// Colour of the paint at a point, in picture pixels.
    using Shader = std::function<Colour(double x, double y)>;
    /// Whether a point lies inside a shape.
    using Inside = std::function<bool(double x, double y)>;

    Canvas(int width, int height, int samplesPerSide);

    int width() const { return pictureWidth; }
    int height() const { return pictureHeight; }

    /// Paints every sample inside the box [x0, x1) x [y0, y1) for which inside() holds.
    void fillShape(double x0, double y0, double x1, double y1, const Inside& inside, const Shader& shader,
                   double alpha = 1.0);

    /// Paints the box [x0, x1) x [y0, y1) with the shader at the opacity coverage(x, y) gives (0 to 1).
    void fillCoverage(double x0, double y0, double x1, double y1,
                      const std::function<double(double x, double y)>& coverage, const Shader& shader);

    void fillCircle(double cx, double cy, double radius, const Shader& shader, double alpha = 1.0);
    void fillEllipse(double cx, double cy, double rx, double ry, double angle, const Shader& shader,
                     double alpha = 1.0);
    void fillPolygon(const std::vector<Point>& points, const Shader& shader, double alpha = 1.0);
    /// A thick line with round caps.
    void strokeLine(Point a, Point b, double width, const Shader& shader, double alpha = 1.0);

    /// Covers the whole canvas with opaque paint, the shader asked once a picture pixel (for smooth
    /// textures that need no supersampling).
    void paintAll(const Shader& shader);

    /// Adds light around a point, fading out to nothing at the radius; only where paint already is.
    void addGlow(double cx, double cy, double radius, Colour colour, double strength);

    /// Multiplies the existing colour by factor(x, y) everywhere.
    void darken(const std::function<double(double x, double y)>& factor);

    /// Opaque picture as 0xAARRGGBB words with alpha 0xFF, row-major.
    std::vector<std::uint32_t> resolveOpaque() const;

    /// Picture whose uncovered parts are transparent (alpha from the coverage), for desktop icons.
    std::vector<std::uint32_t> resolveTransparent() const;

    /// Sprite picture: pixels mostly uncovered, or outside the inscribed circle, become exactly black;
    /// covered ones keep their own colour (never blended towards black) and are never pure black.
    std::vector<std::uint32_t> resolveSprite() const;

private:
    struct Sample
    {
        float r = 0.0f; // premultiplied by a
        float g = 0.0f;
        float b = 0.0f;
        float a = 0.0f;
    };

    void blend(Sample& s, const Colour& c, double alpha) const;
    double sampleX(int sx) const { return (sx + 0.5) / samples; }
    double sampleY(int sy) const { return (sy + 0.5) / samples; }
    Sample average(int px, int py) const;

    int pictureWidth;
    int pictureHeight;
    int samples;
    int sampleWidth;
    int sampleHeight;
    std::vector<Sample> data;
};

/// A shader of one flat colour.
inline Canvas::Shader flat(Colour c)
{
    return [c](double, double) { return c; };
}
