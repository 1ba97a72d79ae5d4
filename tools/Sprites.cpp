/*
 * Paints the ship, virus and mine from filled shapes and gradients and saves them as PNG sprites,
 * with the virus also saved as icons in several sizes. The paint functions work in pixel
 * coordinates with y growing downwards and rely on drawing order, as later shapes cover the joints
 * and inner ends of earlier ones. makeSprites() gives each picture its own canvas, and makeIcons()
 * reuses the virus painter with a scale. A failure is remembered in the result while the remaining
 * pictures are still attempted.
 */
#include "Sprites.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Canvas.h"
#include "Folders.h"
#include "Noise.h"
#include "PictureFile.h"

namespace {

constexpr int spriteSamples = 6;
constexpr double pi = 3.141592653589793;

constexpr int shipSide = 41;
constexpr int virusSide = 49;
constexpr int mineSide = 25;

// Ship, nose up; every size fits inside the 41-pixel circle the sprite turns in.
constexpr double shipAxis = 20.5;
constexpr double nozzleY = 29.5;

// Lightest along the axis and darkest 5.5 pixels to either side, like a lit cylinder. The
// brightness also drops from 1.0 at y = 3 to 0.85 at y = 30.
Colour hullShade(double x, double y)
{
    const double across = std::fabs(x - shipAxis) / 5.5;
    const double lengthLight = 0.85 + 0.15 * (1.0 - (y - 3.0) / 27.0);
    return Colour::hex(0x6A7890).mixedWith(Colour::hex(0xF2F6FF), clamp01(1.0 - across)).scaled(lengthLight);
}

Colour wingShade(double x, double y)
{
    const double out = std::fabs(x - shipAxis) / 16.0;
    // The sum passes 1 towards the tip, so it is clamped: 15.5 pixels out at y = 26.5 it is about
    // 0.97 + 0.26 = 1.23.
    return Colour::hex(0x9AA6BC).mixedWith(Colour::hex(0x4A5670), clamp01(out + (y - 16.0) / 40.0));
}

void paintShip(Canvas& canvas)
{
    const Colour accent = Colour::hex(0xE8402A);
    for (const double side : {-1.0, 1.0}) {
        // Mirrors a half-shape: dx is the distance from the axis, so one set of points serves both
        // wings and nozzles.
        const auto at = [side](double dx, double y) { return Point{shipAxis + side * dx, y}; };
        canvas.fillPolygon({at(3.5, 14.0), at(15.5, 26.5), at(15.0, 30.5), at(3.5, 27.5)}, wingShade);
        canvas.fillPolygon({at(12.5, 23.6), at(15.5, 26.5), at(15.0, 30.5), at(12.0, 29.6)}, flat(accent));
        canvas.fillPolygon({at(1.2, nozzleY - 3.0), at(4.3, nozzleY - 3.0), at(4.0, nozzleY), at(1.5, nozzleY)},
                           flat(Colour::hex(0x596477)));
    }
    // Engine block between the two nozzles.
    canvas.fillPolygon({{shipAxis - 1.8, 26.0},
                        {shipAxis + 1.8, 26.0},
                        {shipAxis + 1.6, nozzleY + 0.2},
                        {shipAxis - 1.6, nozzleY + 0.2}},
                       flat(Colour::hex(0x3E4656)));
    // Drawn after the wings and nozzles to hide their inner ends. The wings start 3.5 pixels from
    // the axis, under a hull that is wider than that along the whole joint, and the nozzles show
    // only below y = 27.5.
    canvas.fillPolygon({{shipAxis, 2.5},
                        {shipAxis + 3.2, 10.0},
                        {shipAxis + 4.8, 19.0},
                        {shipAxis + 4.5, 27.5},
                        {shipAxis - 4.5, 27.5},
                        {shipAxis - 4.8, 19.0},
                        {shipAxis - 3.2, 10.0}},
                       hullShade);
    canvas.fillPolygon({{shipAxis - 4.6, 21.0}, {shipAxis + 4.6, 21.0}, {shipAxis + 4.5, 23.0}, {shipAxis - 4.5, 23.0}},
                       flat(accent));
    canvas.fillEllipse(shipAxis, 12.5, 2.1, 4.2, 0.0, [](double, double y) {
        return Colour::hex(0x1FC8FF).mixedWith(Colour::hex(0x0A3C78), clamp01((y - 9.0) / 8.0));
    });
    canvas.fillEllipse(shipAxis - 0.6, 11.0, 0.7, 1.6, 0.0, flat(Colour::hex(0xD8F6FF)));
}

void paintFlame(Canvas& canvas)
{
    // 2.75 is the middle of a nozzle, whose mouth spans 1.5 to 4.0 from the axis, so this has to
    // move with the nozzles in paintShip(). The ellipses go from large to small, leaving the
    // hottest colour in the centre.
    for (const double dx : {-2.75, 2.75}) {
        canvas.fillEllipse(shipAxis + dx, nozzleY + 3.8, 2.6, 5.6, 0.0, flat(Colour::hex(0xFF5A12)), 0.9);
        canvas.fillEllipse(shipAxis + dx, nozzleY + 2.6, 1.6, 3.6, 0.0, flat(Colour::hex(0xFFC838)));
        canvas.fillEllipse(shipAxis + dx, nozzleY + 1.4, 0.8, 1.8, 0.0, flat(Colour::hex(0xFFF8E0)));
    }
    canvas.fillEllipse(shipAxis, nozzleY + 5.0, 3.0, 5.0, 0.0, flat(Colour::hex(0xFF7A20)), 0.6);
}

// The virus is designed on the 49-pixel sprite; scale paints it on a larger canvas (the icons).
void paintVirus(Canvas& canvas, double scale = 1.0)
{
    const double c = canvas.width() * 0.5;
    const Noise noise(0xC0FFEE);
    constexpr int spikes = 12;
    const double bodyRadius = 13.5 * scale;
    for (int i = 0; i < spikes * 2; ++i) {
        const bool major = i % 2 == 0;
        // Strokes are 15 degrees apart, and the sine nudges each by at most 0.13 radians, just
        // under half that step, so neighbours keep their order. It depends on i alone, so the
        // shape is the same in every picture.
        const double a = i * pi / spikes + 0.13 * std::sin(i * 2.7);
        const double reach = (major ? 19.6 : 16.2) * scale;
        // Starts at radius 11, inside the body of radius 13.5 painted later, so no gap shows at
        // the root.
        const Point from{c + std::cos(a) * 11.0 * scale, c + std::sin(a) * 11.0 * scale};
        const Point to{c + std::cos(a) * reach, c + std::sin(a) * reach};
        canvas.strokeLine(from, to, (major ? 2.4 : 1.6) * scale, flat(Colour::hex(major ? 0x9BE03A : 0x7CC83A)));
        if (major) {
            const double tx = c + std::cos(a) * 20.6 * scale;
            const double ty = c + std::sin(a) * 20.6 * scale;
            canvas.fillCircle(tx, ty, 2.7 * scale, [tx, ty, scale](double x, double y) {
                // Measuring from a point 0.8 up and left of the knob's centre puts the light
                // there, matching the highlight on the body.
                const double d = std::hypot(x - tx + 0.8 * scale, y - ty + 0.8 * scale) / (3.0 * scale);
                return Colour::hex(0xFFC0E8).mixedWith(Colour::hex(0xD42A8A), clamp01(d));
            });
        }
    }
    canvas.fillCircle(c, c, bodyRadius, [&noise, c, bodyRadius, scale](double x, double y) {
        const double d = std::hypot(x - c, y - c) / bodyRadius;
        // Dividing by scale samples the noise at the same places whatever the canvas size, so
        // icons carry the same spots as the sprite.
        const double spots = noise.fractal(x * 0.35 / scale, y * 0.35 / scale, 3);
        Colour body = Colour::hex(0x6FE03C).mixedWith(Colour::hex(0x1F7A2A), smoothStep(0.45, 1.0, d));
        body = body.mixedWith(Colour::hex(0x2C8F24), smoothStep(0.55, 0.7, spots) * 0.7);
        const double highlight =
            std::max(0.0, 1.0 - std::hypot(x - c + 4.5 * scale, y - c + 4.5 * scale) / (6.5 * scale));
        return body.mixedWith(Colour::hex(0xEAFFB0), highlight * 0.75);
    });
    // Receptor dots on the membrane.
    for (int i = 0; i < 7; ++i) {
        const double a = i * 2.0 * pi / 7.0 + 0.4;
        const double r = (i % 2 == 0 ? 8.5 : 5.0) * scale;
        canvas.fillCircle(c + std::cos(a) * r, c + std::sin(a) * r, 1.3 * scale, flat(Colour::hex(0xF2F04A)));
    }
}

void paintMine(Canvas& canvas)
{
    const double c = mineSide * 0.5;
    for (int i = 0; i < 4; ++i) {
        // Four arms on the diagonals. (ux, uy) points outwards and (px, py) across, and the half
        // width tapers from 2.6 at radius 6 to 0.9 at radius 12.
        const double a = i * pi / 2.0 + pi / 4.0;
        const double px = -std::sin(a);
        const double py = std::cos(a);
        const double ux = std::cos(a);
        const double uy = std::sin(a);
        canvas.fillPolygon({{c + ux * 6.0 + px * 2.6, c + uy * 6.0 + py * 2.6},
                            {c + ux * 12.0 + px * 0.9, c + uy * 12.0 + py * 0.9},
                            {c + ux * 12.0 - px * 0.9, c + uy * 12.0 - py * 0.9},
                            {c + ux * 6.0 - px * 2.6, c + uy * 6.0 - py * 2.6}},
                           flat(Colour::hex(0xC8D0D8)));
    }
    // Hazard ring, yellow and dark segments inside a steel rim.
    canvas.fillCircle(c, c, 8.8, flat(Colour::hex(0xA8B0BC)));
    canvas.fillCircle(c, c, 7.9, [c](double x, double y) {
        // Adding pi makes the angle non-negative. Otherwise the cast, which truncates towards
        // zero, would merge the two sectors either side of angle zero. Eight sectors of 45 degrees
        // then alternate, even ones yellow.
        const double a = std::atan2(y - c, x - c) + pi;
        const bool yellow = static_cast<int>(a / (pi / 4.0)) % 2 == 0;
        return yellow ? Colour::hex(0xFFC21A) : Colour::hex(0x2A2A30);
    });
    canvas.fillCircle(c, c, 5.9, [c](double x, double y) {
        const double d = std::hypot(x - c + 2.0, y - c + 2.0) / 9.0;
        return Colour::hex(0xC8D0D8).mixedWith(Colour::hex(0x3C4450), clamp01(d));
    });
    canvas.fillCircle(c, c, 2.9, [c](double x, double y) {
        const double d = std::hypot(x - c, y - c) / 2.9;
        return Colour::hex(0xFFF0E0).mixedWith(Colour::hex(0xFF1A10), smoothStep(0.1, 0.7, d));
    });
}

bool writeSprite(const Canvas& canvas, const std::string& path)
{
    return savePicture(canvas.resolveSprite(), canvas.width(), canvas.height(), path);
}

} // namespace

bool makeSprites(const std::string& folder)
{
    bool ok = true;

    Canvas ship(shipSide, shipSide, spriteSamples);
    paintShip(ship);
    ok = writeSprite(ship, folder + "/images/ship2.png") && ok;

    Canvas thrust(shipSide, shipSide, spriteSamples);
    // The flame goes first because its ellipses reach above the nozzle mouths, and the ship then
    // covers that part.
    paintFlame(thrust);
    paintShip(thrust);
    ok = writeSprite(thrust, folder + "/images/ship2thrust.png") && ok;

    Canvas virus(virusSide, virusSide, spriteSamples);
    paintVirus(virus);
    ok = writeSprite(virus, folder + "/images/cv1.png") && ok;

    Canvas mine(mineSide, mineSide, spriteSamples);
    paintMine(mine);
    ok = writeSprite(mine, folder + "/images/mine2.png") && ok;

    return ok;
}

bool makeIcons(const std::string& folder, const std::string& name)
{
    constexpr int iconSizes[] = {32, 48, 64, 128, 256};
    bool ok = true;
    for (const int size : iconSizes) {
        const std::string sizeFolder = folder + "/" + std::to_string(size);
        if (!makeFolder(sizeFolder)) {
            std::fprintf(stderr, "Cannot make the folder %s\n", sizeFolder.c_str());
            ok = false;
            continue;
        }
        Canvas icon(size, size, spriteSamples);
        // The cast avoids integer division, which would make the scale 0 for size 32 instead of
        // about 0.65.
        paintVirus(icon, size / static_cast<double>(virusSide));
        ok = savePicture(icon.resolveTransparent(), size, size, sizeFolder + "/" + name) && ok;
    }
    return ok;
}
