/*
 * Paints the 1024 by 168 title banner in layers on a supersampled canvas and saves it as a
 * picture. The order matters because each layer goes over those before it: background and stars,
 * the two reticles and the line joining them, the heartbeat trace, the lettering, and last the
 * blackening of the logo squares. The title is rendered twice, first at a trial size to measure
 * the font's ink and then at the size derived from it. Text masks count in samples while painting
 * counts in picture pixels, so PlacedText converts between the two.
 */
#include "Banner.h"

#include <cmath>

#include "Canvas.h"
#include "PictureFile.h"
#include "Random.h"
#include "TextMask.h"

namespace {

constexpr int bannerWidth = 1024;
constexpr int bannerHeight = 168;
constexpr int bannerSamples = 3;
constexpr double pi = 3.141592653589793;

// The start-up screen turns the 49-pixel logo with these top-left corners; the squares stay black.
constexpr int logoSide = 49;
constexpr Point logoCorners[] = {{143, 34}, {324, 35}};
constexpr double reticleRadius = 38.0; // clear of the logo square's corners (34.6 from its centre)

constexpr const char* title = "PARVOX";
constexpr const char* subtitle = "MICRO-SHIP DEFENCE FORCE";
constexpr double titleLeft = 440.0;
constexpr double titleRight = 1000.0;
constexpr double titleCapTop = 16.0;
constexpr double titleCapHeight = 88.0;
constexpr double subtitleTop = 118.0;
constexpr double traceY = 152.0;

// An odd side puts the centre in the middle of a pixel: corner (143, 34) gives (167.5, 58.5).
Point logoCentre(const Point& corner)
{
    return {corner.x + logoSide * 0.5, corner.y + logoSide * 0.5};
}

// Takes in a one-pixel margin on every side, so the first square covers x from 142 up to, but not
// including, 193.
bool inLogoSquare(double x, double y)
{
    for (const Point& c : logoCorners)
        if (x >= c.x - 1 && x < c.x + logoSide + 1 && y >= c.y - 1 && y < c.y + logoSide + 1)
            return true;
    return false;
}

void paintSpace(Canvas& canvas)
{
    // Pure black behind the logos, so the squares they are stamped in never show; deep blue under the title.
    canvas.paintAll([](double x, double y) {
        // The first factor rises from 0.5 at the top to 1 at the bottom; the second is 0 left of x
        // = 420, which keeps both logo squares (the right one ends at 373) on pure black.
        const double t = (clamp01(y / bannerHeight) * 0.5 + 0.5) * smoothStep(420.0, 700.0, x);
        return Colour::hex(0x000000).mixedWith(Colour::hex(0x0A1434), t);
    });
    Random random(0xBA77E2);
    for (int i = 0; i < 140; ++i) {
        const double x = random.range(0, bannerWidth);
        // Stopping at y = 144 keeps star centres above the trace, whose flat line lies at 152.
        const double y = random.range(0, bannerHeight - 24);
        const double brightness = random.range(0.25, 0.9);
        const double size = random.range(0.45, 1.1);
        canvas.fillCircle(x, y, size, flat(Colour::hex(0xC8DCFF).scaled(brightness)));
    }
}

void paintReticle(Canvas& canvas, const Point& centre)
{
    const Colour cyan = Colour::hex(0x38D0FF);
    const double r2 = reticleRadius * reticleRadius;
    const double outer = (reticleRadius + 1.6) * (reticleRadius + 1.6);
    // The ring lies between radii 38 and 39.6; comparing squared distances avoids a square root
    // for each sample.
    canvas.fillShape(
        centre.x - 45, centre.y - 45, centre.x + 45, centre.y + 45,
        [=](double x, double y) {
            const double d = (x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y);
            return d >= r2 && d <= outer;
        },
        flat(cyan), 0.9);
    // Ticks stand 15 degrees apart, and every sixth one (0, 90, 180 and 270 degrees) is longer,
    // thicker and brighter. They start at radius 40.6, just outside the ring.
    for (int i = 0; i < 24; ++i) {
        const double a = i * pi / 12.0;
        const double length = i % 6 == 0 ? 6.5 : 3.0;
        const double from = reticleRadius + 2.6;
        canvas.strokeLine({centre.x + std::cos(a) * from, centre.y + std::sin(a) * from},
                          {centre.x + std::cos(a) * (from + length), centre.y + std::sin(a) * (from + length)},
                          i % 6 == 0 ? 1.6 : 1.0, flat(cyan), i % 6 == 0 ? 0.9 : 0.55);
    }
    canvas.fillCoverage(
        centre.x - 50, centre.y - 50, centre.x + 50, centre.y + 50,
        [=](double x, double y) {
            // A bell curve centred on the middle of the ring's stroke, radius 38.8. At the box
            // edge, radius 50, d is 3.2 and the glow has faded to almost nothing, so the box
            // leaves no visible cut.
            const double d = (std::hypot(x - centre.x, y - centre.y) - reticleRadius - 0.8) / 3.5;
            return 0.3 * std::exp(-d * d);
        },
        flat(Colour::hex(0x1880D0)));
}

void paintTrace(Canvas& canvas)
{
    // A heartbeat trace along the foot of the banner: flat, then a spike every so often.
    const auto height = [](double x) {
        // The pattern repeats every 256 pixels with the spike at phase 0.5, which falls at x = 68,
        // 324, 580 and 836. One unit of beat is 6.4 pixels: the dip follows the spike by about 6
        // pixels and the small bump leads it by about 19. Since y grows downwards, subtracting
        // raises the line.
        const double phase = std::fmod(x + 60.0, 256.0) / 256.0;
        const double beat = (phase - 0.5) * 40.0;
        return traceY - 22.0 * std::exp(-beat * beat * 2.5) + 9.0 * std::exp(-(beat - 0.9) * (beat - 0.9) * 3.0) -
               4.0 * std::exp(-(beat + 3.0) * (beat + 3.0) * 0.4);
    };
    const Colour pink = Colour::hex(0xFF3D6E);
    double previousX = 0.0;
    double previousY = height(0.0);
    for (double x = 1.0; x <= bannerWidth; x += 1.0) {
        const double y = height(x);
        // The second ramp has its edges swapped, so it falls from 1 at x = 904 to 0 at x = 1024.
        const double fade = smoothStep(0.0, 120.0, x) * smoothStep(bannerWidth, bannerWidth - 120.0, x);
        // The wide, faint stroke is the halo under the bright core. Its segments are one pixel
        // long but 4.5 wide, so neighbours overlap and the opacity builds up: five layers of 0.12
        // give about 0.47.
        canvas.strokeLine({previousX, previousY}, {x, y}, 4.5, flat(pink), 0.12 * fade);
        canvas.strokeLine({previousX, previousY}, {x, y}, 1.6, flat(pink.mixedWith(Colour::hex(0xFFE0E8), 0.3)),
                          0.95 * fade);
        previousX = x;
        previousY = y;
    }
}

/// A text mask rendered at the banner's sample density and placed on the banner.
struct PlacedText
{
    TextMask mask;
    double left = 0.0;
    double top = 0.0;

    double width() const { return mask.width() / static_cast<double>(bannerSamples); }
    double height() const { return mask.height() / static_cast<double>(bannerSamples); }
    double coverage(const TextMask& m, double pad, double x, double y) const
    {
        // pad is how far, in banner pixels, the mask m reaches beyond the unblurred one on each
        // side; x = left - pad lands on the first column of m.
        return m.at((x - left + pad) * bannerSamples, (y - top + pad) * bannerSamples);
    }
};

/// Renders text centred between titleLeft and titleRight with the top of its ink at inkTop.
PlacedText placeText(const std::string& fontFile, int pointSize, const char* text, int spacing, double inkTop)
{
    // Size and spacing are both scaled by the sample density, so dividing mask measurements by it
    // gives banner pixels. If rendering fails the position stays at zero, and callers must test
    // mask.valid() first.
    PlacedText placed{TextMask::render(fontFile, pointSize * bannerSamples, text, spacing * bannerSamples)};
    if (!placed.mask.valid())
        return placed;
    // Text 400 pixels wide gets left = 440 + (560 - 400) / 2 = 520; text wider than 560 overhangs
    // equally on both sides.
    placed.left = titleLeft + (titleRight - titleLeft - placed.width()) * 0.5;
    // Takes off the blank rows above the ink: with ink starting at mask row 30, that is 10 pixels,
    // so an inkTop of 16 puts the mask at 6.
    placed.top = inkTop - placed.mask.inkTop() / static_cast<double>(bannerSamples);
    return placed;
}

/// Point size at which the font's capitals of the title are titleCapHeight pixels tall.
int titlePointSize(const std::string& fontFile)
{
    constexpr int trialSize = 100;
    const TextMask trial = TextMask::render(fontFile, trialSize * bannerSamples, title, 0);
    if (!trial.valid())
        return 0;
    // The bottom ink row is inclusive, hence the + 1. If the trial ink is 72 pixels tall, the
    // result is 100 * 88 / 72, rounded to 122. A size of 0 tells the caller that the font could
    // not be rendered.
    const double trialCap = (trial.inkBottom() - trial.inkTop() + 1) / static_cast<double>(bannerSamples);
    return static_cast<int>(std::lround(trialSize * titleCapHeight / trialCap));
}

Colour chrome(double y)
{
    // Pale sky above a bright horizon, deep blue below it.
    const double t = clamp01((y - titleCapTop) / titleCapHeight);
    // The sky runs from y = 16 to about 61.8 and the white horizon to about 65.3; dividing by
    // 0.44, the rest of the range, lets the lower ramp end exactly at its darkest blue.
    if (t < 0.52)
        return Colour::hex(0xF4FCFF).mixedWith(Colour::hex(0x86D8FF), t / 0.52);
    if (t < 0.56)
        return Colour::hex(0xFFFFFF);
    return Colour::hex(0x3A8CF0).mixedWith(Colour::hex(0x1A3C9A), (t - 0.56) / 0.44);
}

bool paintTitle(Canvas& canvas, const std::string& fontFile)
{
    const int size = titlePointSize(fontFile);
    if (size <= 0)
        return false;
    const PlacedText letters = placeText(fontFile, size, title, 10, titleCapTop);
    if (!letters.mask.valid())
        return false;

    constexpr int glowRadius = 10;
    constexpr int glowPasses = 3;
    const TextMask glow = letters.mask.blurred(glowRadius, glowPasses);
    // Ten samples of radius over three passes spread the blur by 30 samples, or 10 banner pixels.
    // The box and the lookup must use the same pad, or the glow would shift against the letters.
    const double pad = glowRadius * glowPasses / static_cast<double>(bannerSamples);
    canvas.fillCoverage(
        letters.left - pad, letters.top - pad, letters.left + letters.width() + pad,
        letters.top + letters.height() + pad,
        [&](double x, double y) { return 0.9 * letters.coverage(glow, pad, x, y); }, flat(Colour::hex(0x1C7CFF)));
    canvas.fillCoverage(
        letters.left, letters.top, letters.left + letters.width(), letters.top + letters.height(),
        [&](double x, double y) { return letters.coverage(letters.mask, 0.0, x, y); },
        [](double, double y) { return chrome(y); });
    return true;
}

bool paintSubtitle(Canvas& canvas, const std::string& fontFile)
{
    const PlacedText letters = placeText(fontFile, 20, subtitle, 6, subtitleTop);
    if (!letters.mask.valid())
        return false;
    canvas.fillCoverage(
        letters.left, letters.top, letters.left + letters.width(), letters.top + letters.height(),
        [&](double x, double y) { return letters.coverage(letters.mask, 0.0, x, y); }, flat(Colour::hex(0x9FE8FF)));
    return true;
}

} // namespace

bool makeBanner(const std::string& folder, const std::string& fontFile)
{
    Canvas canvas(bannerWidth, bannerHeight, bannerSamples);
    paintSpace(canvas);
    const Point left = logoCentre(logoCorners[0]);
    const Point right = logoCentre(logoCorners[1]);
    paintReticle(canvas, left);
    paintReticle(canvas, right);
    // The half-pixel offsets cancel the one-pixel height difference between the logo centres (58.5
    // and 59.5), so the line is level at y = 59.
    canvas.strokeLine({left.x + reticleRadius + 2.0, left.y + 0.5}, {right.x - reticleRadius - 2.0, right.y - 0.5}, 1.2,
                      flat(Colour::hex(0x38D0FF)), 0.6);
    paintTrace(canvas);
    // A failed title skips the subtitle, yet the banner is still saved; the failure shows only in
    // the return value.
    const bool lettered = paintTitle(canvas, fontFile) && paintSubtitle(canvas, fontFile);
    // The logos are stamped with their black corners: keep their squares black so no edge shows.
    canvas.darken([](double x, double y) { return inLogoSquare(x, y) ? 0.0 : 1.0; });
    const bool saved = savePicture(canvas.resolveOpaque(), bannerWidth, bannerHeight, folder + "/images/CVBanner.png");
    return lettered && saved;
}
