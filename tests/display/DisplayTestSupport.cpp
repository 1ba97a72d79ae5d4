/*
 * Supplies the display tests with generated pictures, a scratch folder and a running engine. Each
 * fixture makes a temporary folder the current one, so the bare file names given to writePng and
 * to the image loader meet there. The engine is started after the folder is entered and destroyed
 * before it is left. Tests draw on a foreground filled with a known colour and read it back
 * through pixel().
 */
#include "DisplayTestSupport.h"

#include <cstdlib>
#include <system_error>

#include <SDL.h>
#include <SDL_image.h>

#include "display/ImageManager.h"
#include "engine/SdlHandles.h"

bool writePng(const std::string& fileName, int width, int height, const PixelPattern& pattern)
{
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface)
        return false;
    auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
    // The pitch counts bytes and may include padding, so rows are stepped by it and not by the
    // width.
    const int stride = surface->pitch / 4;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[y * stride + x] = pattern(x, y);
    return IMG_SavePNG(surface.get(), fileName.c_str()) == 0;
}

std::uint32_t distinctColour(int x, int y)
{
    // Red holds x + 1 and green y + 1, so (4, 3) gives 0xFF050440.
    return 0xFF000000u | static_cast<std::uint32_t>(x + 1) << 16 | static_cast<std::uint32_t>(y + 1) << 8 | 0x40u;
}

void TempFolderTest::SetUp()
{
    ImageManager::releaseInstance();
    previousFolder = std::filesystem::current_path();
    // mkdtemp replaces the X's in place, so it needs a writable string, which then holds the real
    // folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "parvox-display-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    std::filesystem::current_path(folder);
}

void TempFolderTest::TearDown()
{
    ImageManager::releaseInstance();
    std::filesystem::current_path(previousFolder);
    // With an error code, a failed clean-up doesn't throw out of the teardown.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void EngineTest::SetUp()
{
    TempFolderTest::SetUp();
    startEngine("");
}

void EngineTest::TearDown()
{
    engine.reset();
    TempFolderTest::TearDown();
}

void EngineTest::startEngine(const std::string& fontFile)
{
    engine = std::make_unique<BaseEngine>();
    ASSERT_EQ(engine->initialise("display tests", windowWidth, windowHeight,
                                 fontFile.empty() ? nullptr : fontFile.c_str(), 24),
              0);
    fillForeground(untouched);
}

int EngineTest::pixel(int x, int y) const
{
    return static_cast<int>(foreground()->getPixel(x, y) & 0xFFFFFFu);
}

void EngineTest::fillForeground(std::uint32_t colour)
{
    foreground()->fillSurfaceRect(nullptr, colour);
}

void EngineTest::startPartialRedraw(int x, int y, int width, int height)
{
    // A full redraw is pending after start-up; unless a frame clears it, the area requested below
    // would limit nothing.
    engine->refreshScreen();
    fillForeground(untouched);
    engine->requestAreaRedraw(x, y, width, height);
    ASSERT_TRUE(engine->isRedrawPending());
    ASSERT_FALSE(engine->isFullRedrawPending());
}

std::string findTestFont()
{
    const std::filesystem::path candidates[] = {
        std::filesystem::path(PARVOX_RUN_DIR) / "Cornerstone Regular.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    // The first font that exists wins, so the one in the run folder goes before the system's.
    for (const auto& candidate : candidates)
        if (std::filesystem::exists(candidate))
            return candidate.string();
    return "";
}

std::uint32_t speckled(int x, int y)
{
    // For example (0, 0) and (3, 1), with sums 0 and 14, are black, while (1, 0) with 3 keeps its
    // colour.
    return (x * 3 + y * 5) % 7 == 0 ? 0xFF000000u : distinctColour(x, y);
}

bool writePlainPng(const std::string& fileName, std::uint32_t colour)
{
    return writePng(fileName, 3, 2, [colour](int, int) { return colour; });
}

std::string imageLoadLine(const std::string& name)
{
    return "\t\t+++ Load image: " + name + "\n";
}

std::string imageFailureLines(const std::string& name)
{
    return imageLoadLine(name) + "Failed to load image " + name + "\n" +
           "ImageManager::getImagePtrbyURL() : Failed to load image " + name + "\n";
}
