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
constexpr double reticleRadius = 38.0;   // clear of the logo square's corners (34.6 from its centre)

constexpr const char* title = "PARVOX";
constexpr const char* subtitle = "MICRO-SHIP DEFENCE FORCE";
constexpr double titleLeft = 440.0;
constexpr double titleRight = 1000.0;
constexpr double titleCapTop = 16.0;
constexpr double titleCapHeight = 88.0;
constexpr double subtitleTop = 118.0;
constexpr double traceY = 152.0;

Point logoCentre(const Point& corner)
{
    return {corner.x + logoSide * 0.5, corner.y + logoSide * 0.5};
}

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
        const double t = (clamp01(y / bannerHeight) * 0.5 + 0.5) * smoothStep(420.0, 700.0, x);
        return Colour::hex(0x000000).mixedWith(Colour::hex(0x0A1434), t);
    });
    Random random(0xBA77E2);
    for (int i = 0; i < 140; ++i) {
        const double x = random.range(0, bannerWidth);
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
    canvas.fillShape(
        centre.x - 45, centre.y - 45, centre.x + 45, centre.y + 45,
        [=](double x, double y) {
            const double d = (x - centre.x) * (x - centre.x) + (y - centre.y) * (y - centre.y);
            return d >= r2 && d <= outer;
        },
        flat(cyan), 0.9);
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
            const double d = (std::hypot(x - centre.x, y - centre.y) - reticleRadius - 0.8) / 3.5;
            return 0.3 * std::exp(-d * d);
        },
        flat(Colour::hex(0x1880D0)));
}

void paintTrace(Canvas& canvas)
{
    // A heartbeat trace along the foot of the banner: flat, then a spike every so often.
    const auto height = [](double x) {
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
        const double fade = smoothStep(0.0, 120.0, x) * smoothStep(bannerWidth, bannerWidth - 120.0, x);
        canvas.strokeLine({previousX, previousY}, {x, y}, 4.5, flat(pink), 0.12 * fade);
        canvas.strokeLine({previousX, previousY}, {x, y}, 1.6, flat(pink.mixedWith(Colour::hex(0xFFE0E8), 0.3)),
                          0.95 * fade);
        previousX = x;
        previousY = y;
    }
}

bool paintLettering(Canvas& canvas, const std::string& fontFile)
{
    // Size the title from a trial rendering so its capitals are titleCapHeight tall on the banner.
    constexpr int trialSize = 100;
    const TextMask trial = TextMask::render(fontFile, trialSize * bannerSamples, title, 0);
    if (!trial.valid())
        return false;
    const double trialCap = (trial.inkBottom() - trial.inkTop() + 1) / static_cast<double>(bannerSamples);
    const int titleSize = static_cast<int>(std::lround(trialSize * titleCapHeight / trialCap));
    const int spacing = 10 * bannerSamples;
    const TextMask letters = TextMask::render(fontFile, titleSize * bannerSamples, title, spacing);
    if (!letters.valid())
        return false;
    const double scale = bannerSamples;
    const double textWidth = letters.width() / scale;
    const double left = titleLeft + (titleRight - titleLeft - textWidth) * 0.5;
    const double top = titleCapTop - letters.inkTop() / scale;
    const double bottom = top + letters.inkBottom() / scale;

    constexpr int glowRadius = 7;
    constexpr int glowPasses = 3;
    const TextMask glow = letters.blurred(glowRadius * bannerSamples / 2, glowPasses);
    const double glowPad = glowRadius * bannerSamples / 2 * glowPasses / scale;
    canvas.fillCoverage(
        left - glowPad, top - glowPad, left + textWidth + glowPad, bottom + glowPad + 10,
        [&](double x, double y) { return glow.at((x - left + glowPad) * scale, (y - top + glowPad) * scale) * 0.9; },
        flat(Colour::hex(0x1C7CFF)));

    const double capTop = titleCapTop;
    canvas.fillCoverage(
        left, top, left + textWidth, bottom + 1,
        [&](double x, double y) { return letters.at((x - left) * scale, (y - top) * scale); },
        [capTop](double, double y) {
            // Chrome: pale sky above a bright horizon, deep blue below it.
            const double t = clamp01((y - capTop) / titleCapHeight);
            if (t < 0.52)
                return Colour::hex(0xF4FCFF).mixedWith(Colour::hex(0x86D8FF), t / 0.52);
            if (t < 0.56)
                return Colour::hex(0xFFFFFF);
            return Colour::hex(0x3A8CF0).mixedWith(Colour::hex(0x1A3C9A), (t - 0.56) / 0.44);
        });

    const TextMask small = TextMask::render(fontFile, 20 * bannerSamples, subtitle, 6 * bannerSamples);
    if (!small.valid())
        return false;
    const double smallWidth = small.width() / scale;
    const double smallLeft = titleLeft + (titleRight - titleLeft - smallWidth) * 0.5;
    const double smallTop = subtitleTop - small.inkTop() / scale;
    canvas.fillCoverage(
        smallLeft, smallTop, smallLeft + smallWidth, smallTop + small.height() / scale,
        [&](double x, double y) { return small.at((x - smallLeft) * scale, (y - smallTop) * scale); },
        flat(Colour::hex(0x9FE8FF)));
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
    canvas.strokeLine({left.x + reticleRadius + 2.0, left.y + 0.5}, {right.x - reticleRadius - 2.0, right.y - 0.5},
                      1.2, flat(Colour::hex(0x38D0FF)), 0.6);
    paintTrace(canvas);
    const bool lettered = paintLettering(canvas, fontFile);
    // The logos are stamped with their black corners: keep their squares black so no edge shows.
    canvas.darken([](double x, double y) { return inLogoSquare(x, y) ? 0.0 : 1.0; });
    const bool saved = savePicture(canvas.resolveOpaque(), bannerWidth, bannerHeight, folder + "/images/CVBanner.png");
    return lettered && saved;
}
