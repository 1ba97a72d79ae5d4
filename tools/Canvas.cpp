/*
 * Paints shapes into a grid of samples, several per picture pixel, and averages them down to
 * 32-bit pixels. Circles, ellipses, polygons and lines each reduce to a bounding box and an inside
 * test handed to fillShape, which blends the shader's colour into the samples that pass. Colour is
 * kept premultiplied by coverage throughout, so blending and averaging stay plain sums. addGlow
 * and darken alter colour but not coverage, and so act only on paint already laid down. The
 * resolve methods leave the samples unchanged and differ in how they treat partly covered pixels.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace {

// With 3 x 3 samples of opaque paint, four covered samples (0.44) keep a pixel and three (0.33)
// drop it.
constexpr double spriteCoverageThreshold = 0.4;

// Clamping matters because added glow can push a channel above 1, which would otherwise spill into
// the neighbouring channel's bits. Alpha is fixed at 0xFF; callers that need another must replace
// it.
std::uint32_t pack(double r, double g, double b)
{
    const auto channel = [](double v) { return static_cast<std::uint32_t>(std::lround(clamp01(v) * 255.0)); };
    return 0xFF000000u | (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

} // namespace

// data is sized from sampleWidth and sampleHeight, so those members must stay declared before it.
// Samples start at zero, meaning no paint.
Canvas::Canvas(int width, int height, int samplesPerSide)
    : pictureWidth(width), pictureHeight(height), samples(samplesPerSide), sampleWidth(width * samplesPerSide),
      sampleHeight(height * samplesPerSide), data(static_cast<size_t>(sampleWidth) * sampleHeight)
{
}

// Lays c over the sample. White at alpha 0.5 on an empty sample gives r = 0.5, a = 0.5, and a
// second coat gives 0.75 for both, so r / a still yields white.
void Canvas::blend(Sample& s, const Colour& c, double alpha) const
{
    const float a = static_cast<float>(clamp01(alpha));
    s.r = static_cast<float>(c.r) * a + s.r * (1.0f - a);
    s.g = static_cast<float>(c.g) * a + s.g * (1.0f - a);
    s.b = static_cast<float>(c.b) * a + s.b * (1.0f - a);
    s.a = a + s.a * (1.0f - a);
}

void Canvas::fillShape(double x0, double y0, double x1, double y1, const Inside& inside, const Shader& shader,
                       double alpha)
{
    // The box is widened to whole samples and clipped to the canvas; a box wholly outside leaves
    // the loops empty. Widening can let in samples slightly beyond the box, so inside() has to
    // draw the exact edge itself.
    const int sx0 = std::max(0, static_cast<int>(std::floor(x0 * samples)));
    const int sy0 = std::max(0, static_cast<int>(std::floor(y0 * samples)));
    const int sx1 = std::min(sampleWidth, static_cast<int>(std::ceil(x1 * samples)));
    const int sy1 = std::min(sampleHeight, static_cast<int>(std::ceil(y1 * samples)));
    for (int sy = sy0; sy < sy1; ++sy) {
        const double y = sampleY(sy);
        for (int sx = sx0; sx < sx1; ++sx) {
            const double x = sampleX(sx);
            if (inside(x, y))
                blend(data[static_cast<size_t>(sy) * sampleWidth + sx], shader(x, y), alpha);
        }
    }
}

void Canvas::fillCoverage(double x0, double y0, double x1, double y1,
                          const std::function<double(double x, double y)>& coverage, const Shader& shader)
{
    const int sx0 = std::max(0, static_cast<int>(std::floor(x0 * samples)));
    const int sy0 = std::max(0, static_cast<int>(std::floor(y0 * samples)));
    const int sx1 = std::min(sampleWidth, static_cast<int>(std::ceil(x1 * samples)));
    const int sy1 = std::min(sampleHeight, static_cast<int>(std::ceil(y1 * samples)));
    for (int sy = sy0; sy < sy1; ++sy) {
        const double y = sampleY(sy);
        for (int sx = sx0; sx < sx1; ++sx) {
            const double x = sampleX(sx);
            const double alpha = coverage(x, y);
            // Zero or negative coverage skips the shader call; values above 1 are clamped in
            // blend().
            if (alpha > 0.0)
                blend(data[static_cast<size_t>(sy) * sampleWidth + sx], shader(x, y), alpha);
        }
    }
}

void Canvas::fillCircle(double cx, double cy, double radius, const Shader& shader, double alpha)
{
    // Only sample centres are tested, so a circle much smaller than the sample spacing can fall
    // between them and paint nothing.
    const double r2 = radius * radius;
    fillShape(
        cx - radius, cy - radius, cx + radius, cy + radius,
        [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r2; }, shader, alpha);
}

void Canvas::fillEllipse(double cx, double cy, double rx, double ry, double angle, const Shader& shader, double alpha)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // A square of the longer radius holds the ellipse at any angle. The test then turns each point
    // back by the angle and scales it to a unit circle, so neither radius may be zero.
    const double reach = std::max(rx, ry);
    fillShape(
        cx - reach, cy - reach, cx + reach, cy + reach,
        [=](double x, double y) {
            const double dx = x - cx;
            const double dy = y - cy;
            const double u = (dx * c + dy * s) / rx;
            const double v = (-dx * s + dy * c) / ry;
            return u * u + v * v <= 1.0;
        },
        shader, alpha);
}

void Canvas::fillPolygon(const std::vector<Point>& points, const Shader& shader, double alpha)
{
    // Fewer than three points enclose no area, and points[0] below needs at least one.
    if (points.size() < 3)
        return;
    double x0 = points[0].x, x1 = points[0].x, y0 = points[0].y, y1 = points[0].y;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Even-odd rule: count the edges crossed by a ray to the right.
    const auto inside = [&points](double x, double y) {
        bool in = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Point& a = points[i];
            const Point& b = points[j];
            // Counting an end as above only when its y is strictly greater makes a vertex shared
            // by two edges count consistently. Horizontal edges never pass the first test, so the
            // division cannot be by zero.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
                in = !in;
        }
        return in;
    };
    fillShape(x0, y0, x1, y1, inside, shader, alpha);
}

void Canvas::strokeLine(Point a, Point b, double width, const Shader& shader, double alpha)
{
    const double r = width * 0.5;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // The lower bound avoids dividing by zero when both ends coincide; t is then 0 and the line
    // becomes a round dot.
    const double length2 = std::max(1e-12, dx * dx + dy * dy);
    fillShape(
        std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r,
        [=](double x, double y) {
            // t marks the nearest point on the segment, and clamping it makes the round caps. For
            // a line from (0, 0) to (10, 0), a sample at (12, 1) has t = 1.2, clamped to 1, and is
            // measured from the end point.
            const double t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / length2, 0.0, 1.0);
            const double ex = a.x + dx * t - x;
            const double ey = a.y + dy * t - y;
            return ex * ex + ey * ey <= r * r;
        },
        shader, alpha);
}

void Canvas::paintAll(const Shader& shader)
{
    for (int py = 0; py < pictureHeight; ++py)
        for (int px = 0; px < pictureWidth; ++px) {
            const Colour c = shader(px + 0.5, py + 0.5);
            for (int j = 0; j < samples; ++j)
                for (int i = 0; i < samples; ++i) {
                    Sample& s = data[static_cast<size_t>(py * samples + j) * sampleWidth + px * samples + i];
                    // This replaces the samples instead of blending, so earlier painting is lost
                    // and paintAll has to come first.
                    s = Sample{static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), 1.0f};
                }
        }
}

void Canvas::addGlow(double cx, double cy, double radius, Colour colour, double strength)
{
    const int sx0 = std::max(0, static_cast<int>((cx - radius) * samples));
    const int sy0 = std::max(0, static_cast<int>((cy - radius) * samples));
    const int sx1 = std::min(sampleWidth, static_cast<int>(std::ceil((cx + radius) * samples)));
    const int sy1 = std::min(sampleHeight, static_cast<int>(std::ceil((cy + radius) * samples)));
    for (int sy = sy0; sy < sy1; ++sy) {
        for (int sx = sx0; sx < sx1; ++sx) {
            const double d = std::hypot(sampleX(sx) - cx, sampleY(sy) - cy) / radius;
            if (d >= 1.0)
                continue;
            // The light falls off with the square: halfway out, k is a quarter of strength.
            // Multiplying by s.a keeps the colour premultiplied and leaves empty samples dark.
            const double k = (1.0 - d) * (1.0 - d) * strength;
            Sample& s = data[static_cast<size_t>(sy) * sampleWidth + sx];
            s.r += static_cast<float>(colour.r * k * s.a);
            s.g += static_cast<float>(colour.g * k * s.a);
            s.b += static_cast<float>(colour.b * k * s.a);
        }
    }
}

void Canvas::darken(const std::function<double(double x, double y)>& factor)
{
    for (int sy = 0; sy < sampleHeight; ++sy) {
        for (int sx = 0; sx < sampleWidth; ++sx) {
            const float k = static_cast<float>(factor(sampleX(sx), sampleY(sy)));
            Sample& s = data[static_cast<size_t>(sy) * sampleWidth + sx];
            // Alpha stays as it was, so a factor of 0 leaves black paint, not a hole.
            s.r *= k;
            s.g *= k;
            s.b *= k;
        }
    }
}

Canvas::Sample Canvas::average(int px, int py) const
{
    Sample sum;
    for (int j = 0; j < samples; ++j) {
        const Sample* row = &data[static_cast<size_t>(py * samples + j) * sampleWidth + px * samples];
        for (int i = 0; i < samples; ++i) {
            sum.r += row[i].r;
            sum.g += row[i].g;
            sum.b += row[i].b;
            sum.a += row[i].a;
        }
    }
    const float n = static_cast<float>(samples * samples);
    sum.r /= n;
    sum.g /= n;
    sum.b /= n;
    sum.a /= n;
    return sum;
}

std::vector<std::uint32_t> Canvas::resolveOpaque() const
{
    std::vector<std::uint32_t> pixels(static_cast<size_t>(pictureWidth) * pictureHeight);
    for (int y = 0; y < pictureHeight; ++y)
        for (int x = 0; x < pictureWidth; ++x) {
            const Sample s = average(x, y);
            // Without dividing by alpha, uncovered parts count as black: a pixel half covered in
            // white comes out mid grey.
            pixels[static_cast<size_t>(y) * pictureWidth + x] = pack(s.r, s.g, s.b);
        }
    return pixels;
}

std::vector<std::uint32_t> Canvas::resolveTransparent() const
{
    std::vector<std::uint32_t> pixels(static_cast<size_t>(pictureWidth) * pictureHeight, 0u);
    for (int y = 0; y < pictureHeight; ++y)
        for (int x = 0; x < pictureWidth; ++x) {
            const Sample s = average(x, y);
            // Skipping empty pixels avoids dividing by zero below and leaves them fully
            // transparent.
            if (s.a <= 0.0f)
                continue;
            const auto alpha = static_cast<std::uint32_t>(std::lround(std::min(1.0f, s.a) * 255.0f));
            // Dividing by the coverage undoes the premultiplying, so edge pixels keep the paint's
            // own colour and only their alpha drops.
            pixels[static_cast<size_t>(y) * pictureWidth + x] =
                (alpha << 24) | (pack(s.r / s.a, s.g / s.a, s.b / s.a) & 0x00FFFFFFu);
        }
    return pixels;
}

std::vector<std::uint32_t> Canvas::resolveSprite() const
{
    constexpr std::uint32_t black = 0xFF000000u;
    constexpr std::uint32_t darkestVisible = 0xFF010101u;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(pictureWidth) * pictureHeight, black);
    const double cx = pictureWidth * 0.5;
    const double cy = pictureHeight * 0.5;
    const double radius = std::min(pictureWidth, pictureHeight) * 0.5;
    for (int y = 0; y < pictureHeight; ++y)
        for (int x = 0; x < pictureWidth; ++x) {
            // Tests the pixel's centre against the largest circle that fits the picture, so
            // corners stay black even where painted.
            if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) > radius)
                continue;
            const Sample s = average(x, y);
            if (s.a < spriteCoverageThreshold)
                continue;
            std::uint32_t colour = pack(s.r / s.a, s.g / s.a, s.b / s.a);
            // Exact black stands for an empty pixel here, so black paint is lifted by one step per
            // channel to stay distinct.
            if (colour == black)
                colour = darkestVisible;
            pixels[static_cast<size_t>(y) * pictureWidth + x] = colour;
        }
    return pixels;
}
