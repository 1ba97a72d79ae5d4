// The title banner and the four level backgrounds.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "DataFiles.h"

using namespace datafiles;

namespace {

constexpr int windowWidth = 1024;
constexpr int windowHeight = 768;
constexpr int headsUpBottom = 110; // the heads-up display's two rows of text sit above this
constexpr int menuFirstLabelY = 175;

struct Average
{
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double luminance = 0.0;
    // A maximum where the other fields are means, so a single bright pixel is enough to raise it.
    double brightest = 0.0;
};

// Covers rows y0 up to but not including y1, over the full width. The sums become means only at
// the end, so y1 must be greater than y0 and no larger than the picture's height: an empty range
// would divide by zero.
Average averageOf(const SDL_Surface* s, int y0, int y1)
{
    Average a;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < s->w; ++x) {
            const std::uint32_t c = colourAt(s, x, y);
            a.r += ((c >> 16) & 0xFF) / 255.0;
            a.g += ((c >> 8) & 0xFF) / 255.0;
            a.b += (c & 0xFF) / 255.0;
            const double l = luminance(c);
            a.luminance += l;
            a.brightest = std::max(a.brightest, l);
        }
    const double n = static_cast<double>(s->w) * (y1 - y0);
    a.r /= n;
    a.g /= n;
    a.b /= n;
    a.luminance /= n;
    return a;
}

// Straight-line distance between the mean colours, from 0 for equal ones to about 1.73 between
// black and white. Luminance and brightest play no part, so two pictures equally light but
// differently tinted still count as apart.
double distance(const Average& a, const Average& b)
{
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

std::string backgroundFile(int level)
{
    return "images/level" + std::to_string(level) + "background.png";
}

} // namespace

TEST(LevelBackgrounds, FillTheWindowWithADarkCalmHeadsUpBandAndRoomForWhiteText)
{
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE(backgroundFile(level));
        const SurfacePtr picture = loadPicture(runPath(backgroundFile(level)));
        ASSERT_NE(picture, nullptr) << "does not decode";
        EXPECT_EQ(picture->w, windowWidth);
        EXPECT_EQ(picture->h, windowHeight);

        // Rows 0 to 99. Rows 100 to 109 are measured neither here nor in the field below, which
        // leaves room for a gradual change between the two.
        const Average band = averageOf(picture.get(), 0, headsUpBottom - 10);
        EXPECT_LT(band.luminance, 0.12) << "white and yellow score text must stand out";
        EXPECT_LT(band.brightest, 0.35);
        const Average field = averageOf(picture.get(), headsUpBottom, windowHeight);
        EXPECT_LT(field.luminance, 0.4) << "the level introduction writes white text over the field";
        EXPECT_GT(field.luminance, band.luminance) << "the field should be lighter than the heads-up band";
    }
}

TEST(LevelBackgrounds, EachOrganHasItsOwnPaletteAndTheVirusStandsOutOnAll)
{
    Average organs[4];
    for (int level = 1; level <= 4; ++level) {
        const SurfacePtr picture = loadPicture(runPath(backgroundFile(level)));
        ASSERT_NE(picture, nullptr);
        organs[level - 1] = averageOf(picture.get(), headsUpBottom, windowHeight);
    }
    // Starting j at i + 1 compares each of the six pairs once and no picture with itself.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_GT(distance(organs[i], organs[j]), 0.05) << "levels " << i + 1 << " and " << j + 1 << " look alike";

    // The virus's own colours, without its transparent black.
    const SurfacePtr virus = loadPicture(runPath("images/cv1.png"));
    ASSERT_NE(virus, nullptr);
    Average body;
    int lit = 0;
    for (int y = 0; y < virus->h; ++y)
        for (int x = 0; x < virus->w; ++x) {
            const std::uint32_t c = colourAt(virus.get(), x, y);
            // Counting black would pull the mean towards black and misstate the body's colour. The
            // alpha byte is already masked off by colourAt, so the test is on colour alone.
            if (c == 0)
                continue;
            body.r += ((c >> 16) & 0xFF) / 255.0;
            body.g += ((c >> 8) & 0xFF) / 255.0;
            body.b += (c & 0xFF) / 255.0;
            ++lit;
        }
    // Must stop the test here, as lit is the divisor below.
    ASSERT_GT(lit, 0);
    body.r /= lit;
    body.g /= lit;
    body.b /= lit;
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(distance(body, organs[i]), 0.3) << "a virus would blend into level " << i + 1;
}

TEST(TitleBanner, FitsAboveTheMenuAndKeepsTheLogoSquaresBlack)
{
    const SurfacePtr banner = loadPicture(runPath("images/CVBanner.png"));
    ASSERT_NE(banner, nullptr) << "does not decode";
    EXPECT_EQ(banner->w, windowWidth);
    // At most 170 rows, which leaves five free above the first menu label.
    EXPECT_LE(banner->h, menuFirstLabelY - 5);
    EXPECT_GE(banner->h, 100);

    // The start-up screen stamps the turning logo, black corners included, at these places:
    // anything but black there would be cut into a square around the logo.
    const SurfacePtr logo = loadPicture(runPath("images/cv1.png"));
    ASSERT_NE(logo, nullptr);
    struct Corner
    {
        int x;
        int y;
    };
    // Each place is the logo's top left corner, and its whole square is checked. With a logo 49
    // pixels wide, the second covers columns 324 to 372 and rows 35 to 83, inside a banner of the
    // 100 rows asked for above.
    for (const Corner corner : {Corner{143, 34}, Corner{324, 35}}) {
        SCOPED_TRACE("logo at " + std::to_string(corner.x) + ", " + std::to_string(corner.y));
        int coloured = 0;
        for (int y = corner.y; y < corner.y + logo->h; ++y)
            for (int x = corner.x; x < corner.x + logo->w; ++x)
                coloured += colourAt(banner.get(), x, y) != 0 ? 1 : 0;
        EXPECT_EQ(coloured, 0);
    }

    // The title: a good amount of bright lettering right of the logos.
    int bright = 0;
    // Column 420 lies beyond the second logo's square, so only lettering is counted.
    for (int y = 0; y < banner->h; ++y)
        for (int x = 420; x < banner->w; ++x)
            bright += luminance(colourAt(banner.get(), x, y)) > 0.6 ? 1 : 0;
    EXPECT_GT(bright, 5000);
}
