// The title's turning logos are stamped without calling the screen's mapping per pixel; each stamp
// must equal the per-pixel rotation about the picture's exact centre, pixel for pixel.
#include <cmath>
#include <string>
#include <vector>

#include "display/ImageManager.h"
#include "game/screens/StartupState.h"
#include "support/GameTestSupport.h"

namespace {

constexpr int windowWidth = 1024;
constexpr int windowHeight = 768;

struct LogoPlace
{
    int x;
    int y;
};
constexpr LogoPlace logoPlaces[] = {{143, 34}, {324, 35}};

struct LogoCase
{
    const char* label;
    int width;
    int height;
};

const LogoCase logoCases[] = {
    {"odd by even", 31, 24},
    {"even square", 48, 48},
    {"odd square", 49, 49},
};

// Ticks after the start (1000): no turn, then slants, a quarter turn, past half a turn, and the
// return to a full turn after a long absence.
constexpr int ticks[] = {1000, 1170, 1530, 2000, 3210, 3990, 9000};

bool outside(double x, double y, double w, double h)
{
    return x < 0 || y < 0 || x >= w - 0.5 || y >= h - 0.5;
}

// One logo stamped the plain way: every target pixel turned back by the angle about the exact
// centre; pixels whose source falls off the picture show the banner under the logo's square, whatever an
// earlier turn left there.
void stampReference(std::vector<int>& window, const ImageRef& logo, const ImageRef& banner, LogoPlace place,
                    double angle)
{
    for (int iy = 0; iy < logo.getHeight(); ++iy) {
        for (int ix = 0; ix < logo.getWidth(); ++ix) {
            window[(place.y + iy) * windowWidth + place.x + ix] = banner.getPixelColour(place.x + ix, place.y + iy);
        }
    }
    const double w = logo.getWidth();
    const double h = logo.getHeight();
    for (int iy = 0; iy < logo.getHeight(); ++iy) {
        for (int ix = 0; ix < logo.getWidth(); ++ix) {
            double x = ix;
            double y = iy;
            if (outside(x, y, w, h)) {
                continue;
            }
            const double dx = x - w * 0.5;
            const double dy = y - h * 0.5;
            x = std::cos(angle) * dx - std::sin(angle) * dy + w * 0.5;
            y = std::cos(angle) * dy + std::sin(angle) * dx + h * 0.5;
            if (outside(x, y, w, h)) {
                continue;
            }
            window[(place.y + iy) * windowWidth + place.x + ix] =
                logo.getPixelColour(static_cast<int>(x + 0.5), static_cast<int>(y + 0.5));
        }
    }
}

class StartupLogoEquivalenceTest : public GameTest
{
protected:
    std::vector<int> background() const
    {
        std::vector<int> pixels;
        for (int y = 0; y < windowHeight; ++y) {
            for (int x = 0; x < windowWidth; ++x) {
                pixels.push_back(backgroundColour(x, y));
            }
        }
        return pixels;
    }
};

TEST_F(StartupLogoEquivalenceTest, EveryStampMatchesThePerPixelTurn)
{
    for (const LogoCase& logoCase : logoCases) {
        SCOPED_TRACE(logoCase.label);
        writeDistinctPicture("images/cv1.png", logoCase.width, logoCase.height);
        startGame();
        const ImageRef logo = ImageManager::loadImagebyURL("images/cv1.png", true);
        const ImageRef banner = ImageManager::loadImagebyURL("images/CVBanner.png", true);
        ASSERT_EQ(logo.getWidth(), logoCase.width);
        for (int tick : ticks) {
            SCOPED_TRACE(::testing::Message() << "tick " << tick);
            std::vector<int> expected = background();
            iterateAt(tick);
            const double angle = engine->startupState()->logoRotation();
            for (const LogoPlace& place : logoPlaces) {
                stampReference(expected, logo, banner, place, angle);
            }
            const std::vector<int> actual = background();
            int mismatches = 0;
            for (size_t i = 0; i < actual.size(); ++i) {
                mismatches += actual[i] != expected[i] ? 1 : 0;
            }
            EXPECT_EQ(mismatches, 0) << "at angle " << angle;
        }
        engine.reset();
        releaseImageCache();
    }
}

} // namespace
