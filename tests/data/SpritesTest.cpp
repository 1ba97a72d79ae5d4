// The sprite pictures: black is the transparent colour and sprites turn about their centre.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataFiles.h"

using namespace datafiles;

namespace {

struct SpriteCase
{
    const char* file;
    // Expected width and height in pixels, as the pictures are square.
    int side;
};

constexpr SpriteCase sprites[] = {
    {"images/ship2.png", 41},
    {"images/ship2thrust.png", 41},
    {"images/cv1.png", 49},
    {"images/mine2.png", 25},
};

// Measures from the pixel's centre, hence the added 0.5, to the picture's centre. With side 49 the
// radius is 24.5: pixel (0, 0) is about 33.9 away and outside, while (24, 0) is 24 away and
// inside.
bool outsideInscribedCircle(int x, int y, int side)
{
    const double c = side * 0.5;
    return std::hypot(x + 0.5 - c, y + 0.5 - c) > c;
}

/// Black pixels not reachable from the picture's edge through black: holes that would show the
/// background through the middle of a figure.
int enclosedBlackPixels(const SDL_Surface* s)
{
    const int w = s->w;
    const int h = s->h;
    std::vector<char> reached(static_cast<size_t>(w) * h, 0);
    std::vector<std::pair<int, int>> stack;
    // The range checks come first, so neither the array nor the picture is read outside its
    // bounds. A pixel is marked as it is pushed, not as it is popped, so it enters the stack only
    // once and the fill must end.
    const auto push = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h || reached[static_cast<size_t>(y) * w + x] || colourAt(s, x, y) != 0)
            return;
        reached[static_cast<size_t>(y) * w + x] = 1;
        stack.emplace_back(x, y);
    };
    // Seeds the fill from all four edges. Corners are offered twice, and the second offer is
    // refused because they are already marked.
    for (int x = 0; x < w; ++x) {
        push(x, 0);
        push(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        push(0, y);
        push(w - 1, y);
    }
    while (!stack.empty()) {
        // Copies the coordinates, since the entry is popped and the pushes below may move the
        // stack's storage. Only the four direct neighbours are followed, so black that touches the
        // outside just diagonally counts as a hole.
        const auto [x, y] = stack.back();
        stack.pop_back();
        push(x + 1, y);
        push(x - 1, y);
        push(x, y + 1);
        push(x, y - 1);
    }
    int holes = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (colourAt(s, x, y) == 0 && !reached[static_cast<size_t>(y) * w + x])
                ++holes;
    return holes;
}

// The pixels that are not black, with their mean position. Without any, the centre stays at 0, 0
// and top at -1.
struct Figure
{
    int pixels = 0;
    double centreX = 0.0;
    double centreY = 0.0;
    int top = -1; // first row with a figure pixel
};

Figure figureOf(const SDL_Surface* s)
{
    Figure f;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if (colourAt(s, x, y) != 0) {
                if (f.top < 0)
                    f.top = y;
                ++f.pixels;
                // Pixel centres are summed, so a figure symmetric in a picture 49 wide averages
                // 24.5, which is exactly w * 0.5 as the tests compare it.
                f.centreX += x + 0.5;
                f.centreY += y + 0.5;
            }
    if (f.pixels > 0) {
        f.centreX /= f.pixels;
        f.centreY /= f.pixels;
    }
    return f;
}

} // namespace

TEST(SpritePictures, AreOddSquaresWithBlackOutsideTheTurningCircleAndASolidFigure)
{
    for (const SpriteCase& sprite : sprites) {
        SCOPED_TRACE(sprite.file);
        const SurfacePtr picture = loadPicture(runPath(sprite.file));
        ASSERT_NE(picture, nullptr) << "does not decode";
        EXPECT_EQ(picture->w, sprite.side);
        EXPECT_EQ(picture->h, sprite.side);
        EXPECT_EQ(picture->w % 2, 1) << "an odd side gives the sprite a centre pixel to turn about";

        int lit = 0;
        for (int y = 0; y < picture->h; ++y)
            for (int x = 0; x < picture->w; ++x) {
                const std::uint32_t colour = colourAt(picture.get(), x, y);
                if (outsideInscribedCircle(x, y, picture->w))
                    EXPECT_EQ(colour, 0u) << "corner pixel (" << x << ", " << y << ") would flash while turning";
                else if (colour != 0)
                    ++lit;
            }
        // For side 49 the circle holds about 1886 pixels, so at least 378 must be lit.
        const double circleArea = 3.14159 * sprite.side * sprite.side / 4.0;
        EXPECT_GT(lit, circleArea * 0.2) << "the figure should fill a good part of its circle";
        EXPECT_EQ(enclosedBlackPixels(picture.get()), 0) << "black inside the figure would be see-through";
    }
}

TEST(SpritePictures, FiguresAreCentredSoTheyTurnInPlace)
{
    // The ships are left out because their figure need not be centred from top to bottom; the next
    // test checks them from side to side.
    for (const char* file : {"images/cv1.png", "images/mine2.png"}) {
        SCOPED_TRACE(file);
        const SurfacePtr picture = loadPicture(runPath(file));
        ASSERT_NE(picture, nullptr);
        const Figure f = figureOf(picture.get());
        EXPECT_NEAR(f.centreX, picture->w * 0.5, 1.0);
        EXPECT_NEAR(f.centreY, picture->h * 0.5, 1.0);
    }
}

TEST(SpritePictures, ShipPointsUpAndItsThrustImageOnlyAddsAFlameBelow)
{
    const SurfacePtr ship = loadPicture(runPath("images/ship2.png"));
    const SurfacePtr thrust = loadPicture(runPath("images/ship2thrust.png"));
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(thrust, nullptr);
    // The loops below read both pictures at the ship's coordinates, so the sizes must match before
    // they run.
    ASSERT_EQ(ship->w, thrust->w);
    ASSERT_EQ(ship->h, thrust->h);

    const Figure hull = figureOf(ship.get());
    // An empty picture would leave top at -1, and the nose row read below would lie outside it.
    ASSERT_GT(hull.pixels, 0);
    // Whole-number division: 41 / 4 is 10, so the nose must start in row 9 or higher.
    EXPECT_LT(hull.top, ship->h / 4) << "the nose should reach near the top edge (angle 0 is up)";
    EXPECT_NEAR(hull.centreX, ship->w * 0.5, 0.75) << "the ship should be symmetric about its axis";
    int noseWidth = 0;
    for (int x = 0; x < ship->w; ++x)
        noseWidth += colourAt(ship.get(), x, hull.top) != 0 ? 1 : 0;
    EXPECT_LE(noseWidth, 3) << "the top row should be a narrow nose";

    // Same ship at the same place: every ship pixel is drawn in the thrust picture too,
    // and the extra pixels are a flame behind the tail.
    int extraBelowCentre = 0;
    int extraAboveCentre = 0;
    for (int y = 0; y < ship->h; ++y)
        for (int x = 0; x < ship->w; ++x) {
            const bool inShip = colourAt(ship.get(), x, y) != 0;
            const bool inThrust = colourAt(thrust.get(), x, y) != 0;
            EXPECT_FALSE(inShip && !inThrust) << "ship pixel (" << x << ", " << y << ") missing with thrust";
            // For a height of 41 the middle row is 20. Rows 21 and down count as below, and row 20
            // itself counts as above, so the flame may not touch it.
            if (inThrust && !inShip)
                ++(y > ship->h / 2 ? extraBelowCentre : extraAboveCentre);
        }
    EXPECT_GT(extraBelowCentre, 20);
    EXPECT_EQ(extraAboveCentre, 0);
}
