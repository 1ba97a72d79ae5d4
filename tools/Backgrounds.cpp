/*
 * Paints the four level backgrounds from formulas and seeded noise and saves each as a picture
 * below the given folder. The table of levels pairs a file name with a painter, and
 * makeBackgrounds gives each painter a fresh canvas, so nothing painted carries over. A painter
 * covers the whole canvas first, layers shapes from back to front, and calls calmHeadsUpBand last,
 * because that darkens what is already there. Noise and Random objects are made inside the
 * painters with fixed seeds, so within one painter an added or removed draw changes the values of
 * all later draws from the same Random.
 */
#include "Backgrounds.h"

#include <cmath>
#include <vector>

#include "Canvas.h"
#include "Noise.h"
#include "PictureFile.h"
#include "Random.h"

namespace {

constexpr int screenWidth = 1024;
constexpr int screenHeight = 768;
constexpr int backgroundSamples = 2;
constexpr double pi = 3.141592653589793;

// The heads-up display is written in the top band: it is kept dark and quiet.
constexpr double hudBottom = 110.0;
constexpr double hudDarkness = 0.3;

void calmHeadsUpBand(Canvas& canvas, Colour accent)
{
    canvas.darken([](double x, double y) {
        // The factor is 0.3 down to y = 96 and climbs to 1 at y = 150, so the band fades into the
        // picture without a hard edge.
        const double hud = hudDarkness + (1.0 - hudDarkness) * smoothStep(hudBottom - 14.0, hudBottom + 40.0, y);
        const double dx = (x - screenWidth * 0.5) / (screenWidth * 0.5);
        const double dy = (y - screenHeight * 0.55) / (screenHeight * 0.55);
        // Distance is measured from (512, 422.4) in units of the half extents: the top corners lie
        // at about 1.41, close to the 1.5 where the factor bottoms out at 0.65.
        const double vignette = 1.0 - 0.35 * smoothStep(0.7, 1.5, std::sqrt(dx * dx + dy * dy));
        return hud * vignette;
    });
    canvas.fillCoverage(
        0, hudBottom - 6.0, screenWidth, hudBottom + 6.0,
        [](double x, double y) {
            // The second smoothStep takes its edges from high to low, so it falls where the first
            // one rises: 1 at x = 764, 0 at the right border.
            const double across = smoothStep(0.0, 260.0, x) * smoothStep(screenWidth, screenWidth - 260.0, x);
            // The line's brightness is a bell around hudBottom. At the box edge, 6 pixels away, d
            // is about 5.5 and the value practically zero, so the box cuts off nothing visible.
            const double d = (y - hudBottom) / 1.1;
            return 0.55 * across * std::exp(-d * d);
        },
        flat(accent));
}

// ---- Level 1: colon, a warm tunnel ringed by folds ----------------------------------------------

void paintColon(Canvas& canvas)
{
    const Noise noise(101);
    const Noise wobble(102);
    constexpr double vanishX = 512.0;
    constexpr double vanishY = 440.0;
    constexpr double foldRatio = 1.42;
    canvas.paintAll([&](double x, double y) {
        const double dx = x - vanishX;
        // Dividing by 0.8 makes a vertical pixel count for more than a horizontal one, so the
        // rings come out wider than they are tall.
        const double dy = (y - vanishY) / 0.8;
        const double angle = std::atan2(dy, dx);
        // The added 1 keeps d above zero at the vanishing point, where the logarithm below would
        // otherwise have no finite value.
        double d = std::sqrt(dx * dx + dy * dy) + 1.0;
        // The noise is sampled on a circle through cosine and sine instead of by the angle itself,
        // which jumps from pi to -pi and would leave a seam on the left side.
        d *= 1.0 + 0.16 * (wobble.fractal(std::cos(angle) * 2.0 + 5.0, std::sin(angle) * 2.0 + 5.0, 3) - 0.5);
        // Each fold lies 1.42 times further out than the one before, which gives the perspective:
        // d = 30 is depth 0, 42.6 is depth 1 and about 60.5 is depth 2.
        const double depth = std::log(d / 30.0) / std::log(foldRatio);
        // Position inside the fold, from 0 up to just below 1. Using floor keeps this right for
        // negative depths too: d = 15 gives about -1.98, so within is about 0.02.
        const double within = depth - std::floor(depth);
        const double ridge = std::pow(within, 3.0);          // lit crest of each fold
        const double shadow = smoothStep(0.0, 0.25, within); // dark just behind a crest
        const double nearness = smoothStep(20.0, 700.0, d);
        const double texture = noise.fractal(x * 0.02, y * 0.02, 4);
        Colour c = Colour::hex(0x1A0706).mixedWith(Colour::hex(0x6E2A1E), nearness);
        c = c.mixedWith(Colour::hex(0xB85A40), ridge * (0.25 + 0.5 * nearness));
        c = c.scaled(0.7 + 0.3 * shadow).scaled(0.85 + 0.3 * texture);
        // Wet sheen along the crests.
        const double sheen = std::pow(within, 14.0) * smoothStep(0.5, 0.75, noise.value(x * 0.03, y * 0.03));
        c = c.mixedWith(Colour::hex(0xF0B0A0), sheen * 0.35 * nearness);
        // Fine capillaries on the lining.
        const double vein = std::fabs(noise.fractal(x * 0.012 + 40.0, y * 0.012, 3) - 0.5);
        // The vein value is zero along the contour where the noise crosses 0.5, so only a thin
        // thread on both sides of that contour takes the colour.
        return c.mixedWith(Colour::hex(0x8A1420), (1.0 - smoothStep(0.0, 0.018, vein)) * 0.45 * nearness);
    });
    canvas.addGlow(vanishX, vanishY, 140.0, Colour::hex(0x301008), 0.25);
    calmHeadsUpBand(canvas, Colour::hex(0xFF9060));
}

// ---- Level 2: veins, a dark blue vessel with drifting blood cells --------------------------------

double upperWall(double x)
{
    // The two sines add at most 40, so this wall stays between y = 165 and 245, below the darkened
    // band.
    return 205.0 + 28.0 * std::sin(x / 170.0) + 12.0 * std::sin(x / 61.0 + 1.0);
}
double lowerWall(double x)
{
    // Stays between 615 and 695, so the vessel is at least 370 high. The division by its height
    // and the ranges drawn between the walls depend on that gap.
    return 655.0 + 30.0 * std::sin(x / 190.0 + 2.0) + 10.0 * std::sin(x / 53.0);
}

void paintBloodCell(Canvas& canvas, double x, double y, double radius, double tilt)
{
    // One tilt drives both the flattening and the rotation: tilt 0 gives a full circle, a quarter
    // turn squashes it to 0.45 of its height.
    const double squash = 0.45 + 0.55 * std::fabs(std::cos(tilt));
    const double angle = tilt * 1.7;
    canvas.fillEllipse(
        x, y, radius, radius * squash, angle,
        [=](double px, double py) {
            const double c = std::cos(angle);
            const double s = std::sin(angle);
            // Turns the pixel into the cell's own axes, so that r is 1 on the outline. The angle
            // and squash must match those given to fillEllipse, or the rim would drift off the
            // shape.
            const double u = ((px - x) * c + (py - y) * s) / radius;
            const double v = (-(px - x) * s + (py - y) * c) / (radius * squash);
            const double r = std::sqrt(u * u + v * v);
            // Biconcave: a bright rim around a darker dimple.
            const double rim = std::exp(-(r - 0.72) * (r - 0.72) * 18.0);
            return Colour::hex(0x4A0C18).mixedWith(Colour::hex(0xA82438), 0.35 + 0.65 * rim);
        },
        0.9);
}

void paintVeins(Canvas& canvas)
{
    const Noise noise(201);
    canvas.paintAll([&](double x, double y) {
        const double top = upperWall(x);
        const double bottom = lowerWall(x);
        // The noise changes 7.5 times faster down the picture than across it, which draws it out
        // into streaks along the flow.
        const double texture = noise.fractal(x * 0.004, y * 0.03, 4);
        if (y < top || y > bottom) {
            // Vessel wall: long cells lying along the flow.
            const double into = y < top ? top - y : y - bottom;
            const double cells = noise.fractal(x * 0.01 + 50.0, y * 0.06, 3);
            Colour wall = Colour::hex(0x2A1850).mixedWith(Colour::hex(0x4C3488), cells);
            wall = wall.scaled(1.0 - 0.5 * smoothStep(0.0, 140.0, into));
            const double edge = std::exp(-into * into / 40.0);
            return wall.mixedWith(Colour::hex(0x8070D0), edge * 0.7);
        }
        const double mid = (top + bottom) * 0.5;
        const double fromMiddle = std::fabs(y - mid) / ((bottom - top) * 0.5);
        Colour lumen = Colour::hex(0x0C1236).mixedWith(Colour::hex(0x1C2A6A), smoothStep(0.2, 1.0, fromMiddle));
        const double streak = smoothStep(0.55, 0.8, texture);
        return lumen.mixedWith(Colour::hex(0x3048A0), streak * 0.35);
    });
    // Out-of-focus cells further away, for depth.
    Random far(203);
    for (int i = 0; i < 12; ++i) {
        const double x = far.range(0, screenWidth);
        // Drawn after x because the walls depend on it. The margin of 40 exceeds the largest
        // radius of 34, so at its own x the cell keeps clear of both walls.
        const double y = far.range(upperWall(x) + 40, lowerWall(x) - 40);
        const double r = far.range(18, 34);
        canvas.fillCoverage(
            x - r, y - r, x + r, y + r,
            [=](double px, double py) {
                const double d = std::hypot(px - x, py - y) / r;
                // The box has corners outside the circle: there d reaches about 1.41 and the
                // formula would give a negative coverage of -0.35, hence the cut to zero.
                return d >= 1.0 ? 0.0 : 0.35 * (1.0 - d * d);
            },
            flat(Colour::hex(0x6A1A3A)));
    }
    // A one-way valve: two leaflets reaching from the walls, bent with the flow.
    constexpr double valveX = 760.0;
    constexpr double leafletLength = 165.0;
    for (const bool fromTop : {true, false}) {
        const double wall = fromTop ? upperWall(valveX) - 6.0 : lowerWall(valveX) + 6.0;
        const double direction = fromTop ? 1.0 : -1.0;
        // Runs from 0 at the wall to 1 at the tip for both leaflets, the sign of direction turning
        // the lower one upwards.
        const auto along = [=](double y) { return (y - wall) * direction / leafletLength; };
        const auto centre = [=](double s) { return valveX + 70.0 * std::pow(s, 1.6); };
        // About 10 at the wall, widest at about 15 near s = 0.3, and 5 at the tip. It never
        // reaches zero on the leaflet, and the colour function divides by it.
        const auto halfWidth = [](double s) { return 5.0 + 24.0 * (1.0 - s) * std::sqrt(s + 0.05); };
        canvas.fillShape(
            valveX - 20.0, std::min(wall, wall + direction * leafletLength), valveX + 90.0,
            std::max(wall, wall + direction * leafletLength),
            [=](double x, double y) {
                const double s = along(y);
                return s >= 0.0 && s <= 1.0 && std::fabs(x - centre(s)) <= halfWidth(s);
            },
            [=](double x, double y) {
                const double s = along(y);
                const double edge = std::fabs(x - centre(s)) / halfWidth(s);
                return Colour::hex(0x6C58B8).mixedWith(Colour::hex(0xA898F0), smoothStep(0.5, 1.0, edge) * 0.6);
            },
            0.7);
    }
    // A generator of its own, apart from the one for the distant cells, so changing the number of
    // those leaves these where they are.
    Random random(202);
    for (int i = 0; i < 22; ++i) {
        const double x = random.range(20, screenWidth - 20);
        const double top = upperWall(x);
        const double bottom = lowerWall(x);
        const double y = random.range(top + 20, bottom - 20);
        paintBloodCell(canvas, x, y, random.range(12, 19), random.range(0, pi));
    }
    calmHeadsUpBand(canvas, Colour::hex(0x7090FF));
}

// ---- Level 3: heart, crimson muscle with the heart strings ---------------------------------------

constexpr double papillaryX[] = {250.0, 785.0};
// The pillars are ellipses centred 240 below this with a vertical radius of 240, so this is the
// height of their tips; their lower halves run off the picture.
constexpr double papillaryTop = 590.0;

double valveEdge(double x)
{
    // Three scalloped cusps hanging below the heads-up band.
    const double cusp = std::fabs(std::sin(x / screenWidth * 3.0 * pi));
    // Ranges from 135 where cusps meet (x = 0, about 341, about 683 and 1024) to 180 at their
    // middles. The box filled in paintHeart ends at 190 and must stay below that lowest point.
    return hudBottom + 25.0 + 45.0 * cusp;
}

void paintHeart(Canvas& canvas)
{
    const Noise noise(301);
    const Noise swirl(303);
    canvas.paintAll([&](double x, double y) {
        // Muscle fibres run in broad, slowly turning bundles.
        const double angle = 0.7 + 1.6 * (swirl.fractal(x * 0.0016, y * 0.0016, 2) - 0.5);
        const double u = x * std::cos(angle) + y * std::sin(angle);
        // u runs along the fibres and v across them. The grain varies 12.5 times faster in v than
        // in u, so it forms long streaks.
        const double v = -x * std::sin(angle) + y * std::cos(angle);
        const double warp = noise.fractal(x * 0.008, y * 0.008, 3) * 5.0;
        const double fibre = 0.5 + 0.5 * std::sin(v * 0.16 + warp);
        const double ridge = std::pow(0.5 + 0.5 * std::sin(v * 0.035 + warp * 0.6), 3.0);
        const double grain = noise.value(u * 0.02, v * 0.25);
        Colour c = Colour::hex(0x2A0408).mixedWith(Colour::hex(0x64101A), 0.35 + 0.4 * fibre * grain + 0.25 * ridge);
        return c.mixedWith(Colour::hex(0xA82A30), ridge * 0.3);
    });
    canvas.addGlow(512.0, 420.0, 420.0, Colour::hex(0x381010), 0.7);

    // Valve cusps at the top, pale and translucent.
    canvas.fillShape(
        0, hudBottom, screenWidth, hudBottom + 80.0, [](double x, double y) { return y <= valveEdge(x); },
        [](double x, double y) {
            // Zero at the free edge and 1 from 60 pixels above it. Under a cusp's middle the top
            // of the box is 70 above, about 1.17, so the value is clamped.
            const double depth = (valveEdge(x) - y) / 60.0;
            return Colour::hex(0xE0A898).mixedWith(Colour::hex(0x803040), clamp01(depth));
        },
        0.75);

    // Muscle pillars rising from the floor.
    for (const double px : papillaryX) {
        canvas.fillEllipse(px, papillaryTop + 240.0, 88.0, 240.0, 0.0, [px](double x, double y) {
            const double side = (x - px) / 88.0;
            // Light comes from the left: the factor is 1 in the middle, 0.4 at the left edge and
            // 0.1 at the right.
            const double shade = 1.0 - 0.6 * side * side - 0.3 * std::max(0.0, side);
            const double fibres = 0.85 + 0.15 * std::sin(x * 0.5 + y * 0.05);
            return Colour::hex(0x5A0C14).mixedWith(Colour::hex(0xB8343C), clamp01(shade) * fibres);
        });
    }

    // Heart strings from the cusps to the tips of the pillars.
    Random random(302);
    const double tops[] = {110.0, 200.0, 290.0, 420.0, 610.0, 720.0, 830.0, 930.0};
    for (const double topX : tops) {
        const double pillar = topX < screenWidth * 0.5 ? papillaryX[0] : papillaryX[1];
        const double bottomX = pillar + random.range(-25.0, 25.0);
        const double sway = random.range(-25.0, 25.0);
        // Both ends overlap what they hang on, 4 pixels inside the cusp and 12 below the pillar's
        // tip, so no gap shows.
        const Point start{topX, valveEdge(topX) - 4.0};
        const Point end{bottomX, papillaryTop + 12.0};
        Point previous = start;
        for (int i = 1; i <= 48; ++i) {
            const double t = i / 48.0;
            // The sine is zero at both ends and 1 halfway, so the sway bends the string by up to
            // 25 pixels without moving its ends.
            const Point p{start.x + (end.x - start.x) * t + sway * std::sin(t * pi), start.y + (end.y - start.y) * t};
            canvas.strokeLine(previous, p, 5.0, flat(Colour::hex(0x30060A)), 0.35);
            canvas.strokeLine(previous, p, 2.4, flat(Colour::hex(0xE0B0A0)), 0.6);
            previous = p;
        }
    }
    calmHeadsUpBand(canvas, Colour::hex(0xFF4050));
}

// ---- Level 4: lungs, branching airways ending in clusters of air sacs ----------------------------

struct Branch
{
    Point from;
    double angle;
    double length;
    double width;
    int depth;
};

void paintAirSacs(Canvas& canvas, Random& random, Point at)
{
    for (int i = 0; i < 7; ++i) {
        const double a = random.range(0, 2 * pi);
        const double d = random.range(0, 22);
        const double x = at.x + std::cos(a) * d;
        const double y = at.y + std::sin(a) * d;
        const double r = random.range(8, 15);
        canvas.fillCircle(
            x, y, r,
            [x, y, r](double px, double py) {
                const double t = std::hypot(px - x, py - y) / r;
                return Colour::hex(0x5A2F52).mixedWith(Colour::hex(0xC07898), smoothStep(0.55, 1.0, t));
            },
            0.55);
    }
}

void paintLungs(Canvas& canvas)
{
    const Noise noise(401);
    canvas.paintAll([&](double x, double y) {
        const double texture = noise.fractal(x * 0.006, y * 0.006, 5);
        // Faint foam of air sacs in the distance.
        const double foam = std::fabs(std::sin(x * 0.09 + noise.value(x * 0.03, y * 0.03) * 6.0) *
                                      std::sin(y * 0.09 + noise.value(y * 0.03, x * 0.03) * 6.0));
        Colour c = Colour::hex(0x0A1E2A).mixedWith(Colour::hex(0x1E4858), texture);
        return c.mixedWith(Colour::hex(0x305E70), smoothStep(0.85, 1.0, foam) * 0.35);
    });
    Random random(402);
    // The first airway starts at (512, 100) and points down, since y grows downwards, ending at y
    // = 230. The vector is used as a stack, so one side is followed to its tips before the other.
    std::vector<Branch> pending = {{{512.0, hudBottom - 10.0}, pi / 2.0, 130.0, 34.0, 0}};
    std::vector<Point> tips;
    while (!pending.empty()) {
        // A copy, because the element is removed at once and b is still needed while its children
        // are pushed.
        const Branch b = pending.back();
        pending.pop_back();
        const Point to{b.from.x + std::cos(b.angle) * b.length, b.from.y + std::sin(b.angle) * b.length};
        canvas.strokeLine(b.from, to, b.width + 4.0, flat(Colour::hex(0x0C1A24)), 0.5);
        canvas.strokeLine(
            b.from, to, b.width,
            [&](double x, double y) {
                // Cartilage rings across the airway.
                const double along = (x - b.from.x) * std::cos(b.angle) + (y - b.from.y) * std::sin(b.angle);
                const double ring = 0.5 + 0.5 * std::sin(along * 0.5);
                return Colour::hex(0x8C5470).mixedWith(Colour::hex(0xC88CA4), ring * 0.6);
            },
            0.6);
        // Ends the branching: depths 0 to 5 give 63 airways, of which the last 32 each leave a
        // tip.
        if (b.depth >= 5) {
            tips.push_back(to);
            continue;
        }
        const double spread = b.depth == 0 ? 0.75 : random.range(0.3, 0.5);
        // Inside the braces C++ evaluates from left to right, so the angle's draw comes before the
        // length's. Swapping the fields would change the tree.
        for (const double side : {-1.0, 1.0})
            pending.push_back({to, b.angle + side * spread + random.range(-0.12, 0.12),
                               b.length * random.range(0.8, 0.9), b.width * 0.68, b.depth + 1});
    }
    // Done after the whole tree, so that no airway is painted over the sacs.
    for (const Point& tip : tips)
        paintAirSacs(canvas, random, tip);
    calmHeadsUpBand(canvas, Colour::hex(0x70E0FF));
}

struct Level
{
    const char* file;
    void (*paint)(Canvas&);
};

constexpr Level levels[] = {
    {"images/level1background.png", paintColon},
    {"images/level2background.png", paintVeins},
    {"images/level3background.png", paintHeart},
    {"images/level4background.png", paintLungs},
};

} // namespace

bool makeBackgrounds(const std::string& folder)
{
    bool ok = true;
    for (const Level& level : levels) {
        Canvas canvas(screenWidth, screenHeight, backgroundSamples);
        level.paint(canvas);
        // The save stands before ok in the condition: after one failure the remaining pictures are
        // still painted and saved, and the result stays false.
        ok = savePicture(canvas.resolveOpaque(), screenWidth, screenHeight, folder + "/" + level.file) && ok;
    }
    return ok;
}
