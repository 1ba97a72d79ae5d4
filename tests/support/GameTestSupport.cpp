/*
 * Game tests get a temporary working folder built from the run folder's data, helpers that replace
 * files and pictures in it, and access to the engine's keys and pixels. SetUp() makes the folder
 * the current directory, so relative file names resolve inside it, or skips the test when data is
 * missing. The key and pixel helpers dereference the engine, so startGame() must come before them.
 */
#include "GameTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "display/ImageManager.h"
#include "engine/PixelSurface.h"
#include "support/SdlEvents.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* fontFile = "Cornerstone Regular.ttf";

const char* const requiredData[] = {
    "Cornerstone Regular.ttf",     "images/CVBanner.png",         "images/cv1.png",
    "images/level1background.png", "images/level2background.png", "images/level3background.png",
    "images/level4background.png", "resources/startup.wav",       "resources/ZoomIn.wav",
    "resources/Instructions.txt",  "resources/WinGame.txt",       "resources/LoseGame.txt",
};

/// Links every file of from into a new real folder to, copying the text files instead.
void mirrorFolder(const fs::path& from, const fs::path& to)
{
    fs::create_directory(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        const fs::path target = to / entry.path().filename();
#ifdef _WIN32
        // Links on Windows need rights a player's account rarely has.
        fs::copy_file(entry.path(), target);
#else
        if (entry.path().extension() == ".txt") {
            fs::copy_file(entry.path(), target);
        } else {
            // The link stores the path as it was given, so from must be absolute: a relative
            // target would be looked up from the link's own folder.
            fs::create_symlink(entry.path(), target);
        }
#endif
    }
}

} // namespace

// Both early returns leave folder empty and the working directory unchanged; missing then holds
// the reason, which SetUp() shows when it skips the test.
GameDataFolder::GameDataFolder() : previous(fs::current_path())
{
    const fs::path runDir = PARVOX_RUN_DIR;
    for (const char* name : requiredData) {
        if (!fs::exists(runDir / name)) {
            missing = "the game data is not made yet (" + (runDir / name).string() + " is missing)";
            return;
        }
    }
    folder = makeTemporaryFolder("parvox-game-");
    if (folder.empty()) {
        missing = "cannot make a temporary folder";
        return;
    }
    mirrorFolder(runDir / "images", folder / "images");
    mirrorFolder(runDir / "resources", folder / "resources");
#ifdef _WIN32
    fs::copy_file(runDir / fontFile, folder / fontFile);
#else
    fs::create_symlink(runDir / fontFile, folder / fontFile);
#endif
    fs::current_path(folder);
}

GameDataFolder::~GameDataFolder()
{
    // Leaves the folder before deleting it, since some systems refuse to remove the current
    // directory. remove_all deletes the links themselves, not the files they point to.
    fs::current_path(previous);
    if (!folder.empty()) {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
}

fs::path makeTemporaryFolder(const std::string& prefix)
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static constexpr int tries = 100;
    std::mt19937 random{std::random_device{}()};
    // The bounds are inclusive and sizeof counts the closing null: 37 - 2 = 35 is the index of the
    // last character, '9'.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    for (int attempt = 0; attempt < tries; ++attempt) {
        std::string name = prefix;
        for (int i = 0; i < 6; ++i) {
            name += letters[pick(random)];
        }
        const fs::path folder = fs::temp_directory_path() / name;
        std::error_code error;
        // False also when the name is already taken, so an existing folder is never handed out;
        // another name is tried, and after 100 failures the path returned is empty.
        if (fs::create_directory(folder, error)) {
            return folder;
        }
    }
    return fs::path();
}

void writeFile(const std::string& name, const std::string& text)
{
    std::error_code ignored;
    fs::remove(name, ignored); // never write through a link into the run folder
    std::ofstream file(name, std::ios::binary);
    file << text;
}

std::string readFile(const std::string& name)
{
    std::ifstream file(name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

int distinctColour(int x, int y, int variant)
{
    // Red and green repeat every 255 pixels, and blue tells the repeats apart. For x = 300, y =
    // 10, variant 1: red 46, green 11, blue 1 + 1 + 0 + 25 = 27, giving 0x2E0B1B. Colours stay
    // unique while x and y are below 1275 and variant is 0 to 9; blue then reaches at most 250.
    // The added 1 keeps black out.
    const int red = 1 + x % 255;
    const int green = 1 + y % 255;
    const int blue = 1 + x / 255 + 5 * (y / 255) + 25 * variant;
    return (red << 16) | (green << 8) | blue;
}

void writeDistinctPicture(const std::string& name, int width, int height, int variant)
{
    std::error_code ignored;
    fs::remove(name, ignored);
    SDL_Surface* surface = SDL_CreateRGBSurface(0, width, height, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    // A failed ASSERT returns from this function only; the calling test carries on without the
    // picture.
    ASSERT_NE(surface, nullptr);
    auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The pitch is in bytes and may include padding, so the row offset comes from it, not
            // from width.
            pixels[y * (surface->pitch / 4) + x] =
                0xFF000000u | static_cast<std::uint32_t>(distinctColour(x, y, variant));
        }
    }
    EXPECT_EQ(IMG_SavePNG(surface, name.c_str()), 0);
    SDL_FreeSurface(surface);
}

void GameTest::SetUp()
{
    folder = std::make_unique<GameDataFolder>();
    if (!folder->missingData().empty()) {
        // Skipping here keeps the test body from running, but TearDown() still runs, with no
        // engine made.
        GTEST_SKIP() << folder->missingData();
    }
}

void GameTest::releaseImageCache()
{
    ImageManager::releaseInstance();
}

void GameTest::pressKey(int keyCode, std::uint16_t modifiers)
{
    engine->handleEvent(keyEvent(SDL_KEYDOWN, keyCode, modifiers));
    engine->handleEvent(keyEvent(SDL_KEYUP, keyCode, modifiers));
}

int GameTest::foregroundColour(int x, int y) const
{
    // The mask drops the top byte, so the result compares directly with distinctColour().
    return static_cast<int>(engine->foregroundSurface()->getPixel(x, y) & 0xFFFFFFu);
}

int GameTest::backgroundColour(int x, int y) const
{
    return static_cast<int>(engine->backgroundSurface()->getPixel(x, y) & 0xFFFFFFu);
}

int GameTest::countColour(bool foreground, int colour, int x0, int y0, int x1, int y1) const
{
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if ((foreground ? foregroundColour(x, y) : backgroundColour(x, y)) == colour) {
                ++count;
            }
        }
    }
    return count;
}

std::vector<std::uint8_t> GameTest::shownPicture() const
{
    SDL_Surface* shown = SDL_GetWindowSurface(engine->getWindow());
    if (!shown) {
        return {};
    }
    const auto* pixels = static_cast<const std::uint8_t*>(shown->pixels);
    // Copies the pixels, row padding included, so that a picture can be kept while the window goes
    // on changing.
    return std::vector<std::uint8_t>(pixels, pixels + static_cast<size_t>(shown->pitch) * shown->h);
}

std::string GameTest::firstDifference(const std::vector<std::uint8_t>& one,
                                      const std::vector<std::uint8_t>& other) const
{
    if (one.size() != other.size()) {
        return "sizes differ";
    }
    SDL_Surface* shown = SDL_GetWindowSurface(engine->getWindow());
    for (size_t i = 0; i < one.size(); ++i) {
        if (one[i] != other[i]) {
            // With a pitch of 4096 and 4 bytes a pixel, byte 8200 gives x = 8200 % 4096 / 4 = 2
            // and y = 8200 / 4096 = 2. Without a window surface the divisors are 1, so the text is
            // "0," and the byte index.
            const size_t pitch = shown ? static_cast<size_t>(shown->pitch) : 1;
            const size_t bytes = shown ? shown->format->BytesPerPixel : 1;
            return std::to_string(i % pitch / bytes) + "," + std::to_string(i / pitch);
        }
    }
    return {};
}
