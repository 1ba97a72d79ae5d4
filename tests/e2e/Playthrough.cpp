#include "Playthrough.h"

#include <cstdio>
#include <cstdlib>

#include <SDL_image.h>
#include <SDL_ttf.h>

#include "display/ImageManager.h"
#include "engine/PixelSurface.h"
#include "game/ControlsState.h"
#include "game/HighScoresState.h"
#include "game/InstructionsState.h"
#include "game/LoseGameState.h"
#include "game/PausedState.h"
#include "game/StartupState.h"
#include "game/WinGameState.h"
#include "gameplay/LevelInstructionsState.h"
#include "gameplay/RunningState.h"
#include "transitions/ZoomInFirstState.h"
#include "transitions/ZoomInState.h"
#include "transitions/ZoomOutState.h"

namespace {

constexpr const char* fontFile = "Cornerstone Regular.ttf";
constexpr int fontSize = 36;

} // namespace

void ScriptedEngine::then(const std::string& name, Condition ready, Action action)
{
    steps.push_back({name, std::move(ready), std::move(action)});
}

void ScriptedEngine::atIterationStart()
{
    const Uint32 now = SDL_GetTicks();
    if (waitingSince == 0) {
        waitingSince = now;
    }
    if (scriptDone()) {
        stopWithExitCode(0);
        return;
    }
    Step& step = steps[nextStep];
    if (step.ready()) {
        if (std::getenv("PARVOX_E2E_TRACE") != nullptr) {
            std::printf("[e2e %6u ms] %s\n", static_cast<unsigned int>(now), step.name.c_str());
        }
        step.action();
        ++nextStep;
        waitingSince = now;
    } else if (now - waitingSince > stepTimeLimit) {
        failure = "step \"" + step.name + "\" never came; the game stayed on the " + screenName() + " at game time " +
                  std::to_string(gameClock());
        stopWithExitCode(1);
    }
}

void ScriptedEngine::frameDrawEnd()
{
    ParvoxEngine::frameDrawEnd();
    lastFrameScreen = currentState();
}

std::string ScriptedEngine::screenName() const
{
    const EngineState* current = currentState();
    struct Screen
    {
        const EngineState* state;
        const char* name;
    };
    const Screen screens[] = {
        {startupState(), "start-up menu"},   {instructionsState(), "instructions"},
        {controlsState(), "controls"},       {levelInstructionsState(), "level introduction"},
        {runningState(), "level play"},      {zoomInFirstState(), "first zoom-in"},
        {zoomInState(), "zoom-in"},          {zoomOutState(), "zoom-out"},
        {pausedState(), "pause screen"},     {highScoresState(), "high-score screen"},
        {winGameState(), "win screen"},      {loseGameState(), "lose screen"},
    };
    for (const Screen& screen : screens) {
        if (screen.state == current) {
            return screen.name;
        }
    }
    return "no screen";
}

void PlaythroughTest::SetUp()
{
    folder = std::make_unique<GameDataFolder>();
    if (!folder->missingData().empty()) {
        GTEST_SKIP() << folder->missingData();
    }
}

void PlaythroughTest::TearDown()
{
    engine.reset();
    for (auto& picture : pictures) {
        SDL_FreeSurface(picture.second);
    }
    pictures.clear();
    ImageManager::releaseInstance();
    folder.reset();
}

ScriptedEngine& PlaythroughTest::startGame(unsigned int seed)
{
    engine = std::make_unique<ScriptedEngine>();
    EXPECT_EQ(engine->initialise("Parvox : Size 1024 x 768", 1024, 768, fontFile, fontSize), 0);
    // The engine seeds the generator with the time of day; the viruses must take the same paths every run.
    std::srand(seed);
    return *engine;
}

void PlaythroughTest::runScript()
{
    // Events left over from an earlier test must not reach this game.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    EXPECT_EQ(engine->runMainLoop(), 0);
    EXPECT_EQ(engine->scriptFailure(), "");
    EXPECT_TRUE(engine->scriptDone());
}

void PlaythroughTest::tapKey(int keyCode)
{
    pushKey(true, keyCode);
    pushKey(false, keyCode);
}

void PlaythroughTest::pushKey(bool down, int keyCode)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = keyCode;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PlaythroughTest::pushButton(bool down, int x, int y)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PlaythroughTest::pushMotion(int x, int y, bool buttonHeld)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.state = buttonHeld ? SDL_BUTTON_LMASK : 0;
    event.motion.x = x;
    event.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

ScriptedEngine::Condition PlaythroughTest::on(const EngineState* screen) const
{
    ScriptedEngine* game = engine.get();
    return [game, screen] { return game->currentState() == screen; };
}

ScriptedEngine::Condition PlaythroughTest::shown(const EngineState* screen) const
{
    ScriptedEngine* game = engine.get();
    return [game, screen] { return game->currentState() == screen && game->lastFrameShowed(screen); };
}

ScriptedEngine::Condition PlaythroughTest::onAfter(const EngineState* screen, int gameMs) const
{
    // The wait starts when the screen is first seen, measured on the game clock.
    ScriptedEngine* game = engine.get();
    auto since = std::make_shared<int>(-1);
    return [game, screen, gameMs, since] {
        if (game->currentState() != screen) {
            return false;
        }
        if (*since < 0) {
            *since = game->gameClock();
        }
        return game->gameClock() - *since >= gameMs;
    };
}

int PlaythroughTest::shownColour(int x, int y) const
{
    return static_cast<int>(engine->foregroundSurface()->getPixel(x, y) & 0xFFFFFFu);
}

int PlaythroughTest::pictureColour(const std::string& file, int x, int y)
{
    SDL_Surface*& picture = pictures[file];
    if (picture == nullptr) {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (loaded == nullptr) {
            ADD_FAILURE() << "cannot read " << file << ": " << IMG_GetError();
            return -1;
        }
        picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }
    if (x < 0 || y < 0 || x >= picture->w || y >= picture->h) {
        ADD_FAILURE() << file << " has no pixel (" << x << ", " << y << ")";
        return -1;
    }
    const auto* row = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch;
    return static_cast<int>(reinterpret_cast<const Uint32*>(row)[x] & 0xFFFFFFu);
}

int PlaythroughTest::countShown(int colour, int x0, int y0, int x1, int y1) const
{
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            count += shownColour(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

::testing::AssertionResult PlaythroughTest::textShown(int x, int y, const std::string& text, int colour) const
{
    TTF_Font* font = TTF_OpenFont(fontFile, fontSize);
    if (font == nullptr) {
        return ::testing::AssertionFailure() << "cannot open the game's font: " << TTF_GetError();
    }
    SDL_Surface* glyphs = TTF_RenderText_Solid(font, text.c_str(), SDL_Color{255, 255, 255, 0});
    TTF_CloseFont(font);
    if (glyphs == nullptr || glyphs->format->BitsPerPixel != 8) {
        SDL_FreeSurface(glyphs);
        return ::testing::AssertionFailure() << "cannot render \"" << text << "\"";
    }
    int inked = 0;
    int wrong = 0;
    int firstWrongX = 0;
    int firstWrongY = 0;
    for (int gy = 0; gy < glyphs->h; ++gy) {
        const auto* row = static_cast<const Uint8*>(glyphs->pixels) + gy * glyphs->pitch;
        for (int gx = 0; gx < glyphs->w; ++gx) {
            if (row[gx] == 0 || x + gx >= engine->windowWidth() || y + gy >= engine->windowHeight()) {
                continue;
            }
            ++inked;
            if (shownColour(x + gx, y + gy) != colour && wrong++ == 0) {
                firstWrongX = x + gx;
                firstWrongY = y + gy;
            }
        }
    }
    SDL_FreeSurface(glyphs);
    if (inked == 0) {
        return ::testing::AssertionFailure() << "\"" << text << "\" has no ink";
    }
    if (wrong > 0) {
        return ::testing::AssertionFailure()
               << "\"" << text << "\" at (" << x << ", " << y << "): " << wrong << " of " << inked
               << " glyph pixels are not 0x" << std::hex << colour << ", e.g. (" << std::dec << firstWrongX << ", "
               << firstWrongY << ") is 0x" << std::hex << shownColour(firstWrongX, firstWrongY);
    }
    return ::testing::AssertionSuccess();
}
