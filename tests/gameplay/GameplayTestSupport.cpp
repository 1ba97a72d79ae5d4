/*
 * Test fixtures that run gameplay code without a player. SpriteTest moves into a temporary folder
 * of plain coloured pictures and builds a bare engine there, for objects a test creates itself.
 * RunningStateTest starts the game on its real data and drives it by handing events straight to
 * the engine and iterating at chosen ticks. Both rely on the current folder, since files are named
 * relative to it.
 */
#include "GameplayTestSupport.h"

#include <cstdint>
#include <cstring>

#include <cstdlib>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "display/ImageManager.h"
#include "game/screens/EngineState.h"
#include "game/sound/SoundCue.h"
#include "gameplay/LevelInstructionsState.h"
#include "gameplay/RunningState.h"
#include "support/SdlEvents.h"

namespace fs = std::filesystem;

namespace {

const char* const gameplayData[] = {"images/ship2.png",      "images/ship2thrust.png", "images/mine2.png",
                                    "resources/missile.wav", "resources/pop.wav",      "resources/ExplosionShip.wav",
                                    "resources/MineDrop.wav"};

} // namespace

bool writeSpritePicture(const std::string& fileName, int width, int height, int colour)
{
    SDL_Surface* surface = SDL_CreateRGBSurface(0, width, height, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    if (surface == nullptr) {
        return false;
    }
    // The masks put alpha in the top byte, then red, green and blue, so 0x30ff30 is filled as
    // 0xff30ff30: opaque, whatever colour is given.
    SDL_FillRect(surface, nullptr, 0xFF000000u | static_cast<Uint32>(colour));
    const bool saved = IMG_SavePNG(surface, fileName.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

std::vector<std::string> RecordingCallbacks::names() const
{
    std::vector<std::string> result;
    for (const Report& report : reports) {
        result.push_back(report.what);
    }
    return result;
}

void SpriteTest::SetUp()
{
    // Kept before anything can fail, because TearDown runs even after a failed assertion here and
    // goes back to it.
    previousFolder = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "parvox-sprites-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X's, so it needs a writable copy that ends in
    // a null.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    ASSERT_NE(mkdtemp(buffer.data()), nullptr);
    folder = buffer.data();
    fs::current_path(folder);
    fs::create_directory("images");
    ASSERT_TRUE(writeSpritePicture("images/ship2.png", shipSize, shipSize, 0x40a0ff));
    ASSERT_TRUE(writeSpritePicture("images/cv1.png", virusSize, virusSize, 0x30ff30));
    ASSERT_TRUE(writeSpritePicture("images/mine2.png", mineSize, mineSize, 0xff8000));
    engine = std::make_unique<BaseEngine>();
    ASSERT_EQ(engine->initialise("sprites", windowWidth, windowHeight, "", 0), 0);
}

void SpriteTest::TearDown()
{
    engine.reset();
    ImageManager::releaseInstance();
    fs::current_path(previousFolder);
    // With an error code, a folder that can't be removed doesn't throw out of TearDown.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

void RunningStateTest::SetUp()
{
    GameTest::SetUp();
    // A skip in the base SetUp returns only from that function, so this one has to stop itself.
    if (IsSkipped()) {
        return;
    }
    for (const char* name : gameplayData) {
        if (!fs::exists(name)) {
            GTEST_SKIP() << "the game data is not made yet (" << name << " is missing)";
        }
    }
    startGame();
}

RunningState& RunningStateTest::running() const
{
    return *engine->runningState();
}

// Works from any screen, without the menu or instructions. The list is emptied before goToRunning
// so that the last screen's objects don't stay among the level's.
RunningState& RunningStateTest::playLevel(int levelIndex)
{
    // The level's own objects are the running state's to delete; only another screen's go with the list.
    if (engine->currentState() == static_cast<EngineState*>(engine->runningState())) {
        running().clearObjects();
    }
    engine->clearObjectSlots(true);
    engine->emptyObjectSlots();
    engine->goToRunning(levelIndex);
    return running();
}

RunningState& RunningStateTest::playFirstLevelFromMenu()
{
    pressKey(keyEnter);
    constexpr int zoomTimeLimit = 5000;
    // Late updates catch up on the zoom steps, so a few long ticks are enough.
    for (int tick = lastTick + 100; tick < levelStartTick + zoomTimeLimit; tick += 100) {
        iterateAt(tick);
        // Keeps the time reached, so a later call starts 100 past it and not back at the
        // beginning.
        lastTick = tick;
        if (engine->currentState() == static_cast<EngineState*>(engine->levelInstructionsState())) {
            break;
        }
    }
    // EXPECT, as ASSERT can't be used in a function that returns a value; a zoom that never ends
    // fails here after the limit.
    EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(engine->levelInstructionsState()));
    pressKey(keyEnter);
    EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(engine->runningState()));
    return running();
}

void RunningStateTest::holdKey(int keyCode)
{
    engine->handleEvent(keyEvent(SDL_KEYDOWN, keyCode));
}

void RunningStateTest::releaseKey(int keyCode)
{
    engine->handleEvent(keyEvent(SDL_KEYUP, keyCode));
}

void RunningStateTest::mouseButton(bool down, int x, int y)
{
    engine->handleEvent(buttonEvent(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y));
}

void RunningStateTest::mouseMotion(int x, int y)
{
    engine->handleEvent(motionEvent(x, y));
}

void RunningStateTest::saveAndWait()
{
    pressKey('s');
    finishSave();
}

void RunningStateTest::finishSave()
{
    // The save is written on a thread of its own; the loop reports it once it is done.
    while (running().isSaving()) {
        SDL_Delay(1);
        // Repeats the current tick, so waiting for the save doesn't move game time on.
        iterateAt(engine->getCurrentTick());
    }
}

void RunningStateTest::writeSave(const std::string& text)
{
    writeFile("SavedGame.txt", text);
}

bool RunningStateTest::isPlaying(const SoundCue& cue)
{
    return cue.isPlaying();
}

bool RunningStateTest::hasChannel(const SoundCue& cue)
{
    return cue.hasSound() && cue.channel() >= 0;
}

// Needs a surface of 32-bit pixels. Rows are copied one by one because the pitch may include
// padding: at width 3 and pitch 16, 12 bytes are taken and 4 skipped. Pixel (x, y) ends up at y *
// w + x.
std::vector<std::uint32_t> pixelsOf(const SDL_Surface* surface)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(surface->w) * surface->h);
    for (int y = 0; y < surface->h; ++y) {
        std::memcpy(&pixels[static_cast<std::size_t>(y) * surface->w],
                    static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch,
                    static_cast<std::size_t>(surface->w) * sizeof(std::uint32_t));
    }
    return pixels;
}
