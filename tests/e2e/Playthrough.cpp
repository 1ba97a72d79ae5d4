/*
 * Plays the real game from a queue of steps, each a condition and an action, advanced from inside
 * the engine's own main loop. A test calls startGame, adds steps, and then runScript turns the
 * loop until the queue is empty or a step times out. Conditions look at the engine's current
 * screen, clock and last drawn frame; actions push SDL events and compare presented pixels with
 * the game's font and picture files. The conditions hold the raw engine pointer, so startGame has
 * to come before the first step is added, and the engine must outlive the run.
 */
#include "Playthrough.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include <SDL_image.h>
#include <SDL_ttf.h>

#include "display/ImageManager.h"
#include "display/SimpleTextObject.h"
#include "engine/PixelSurface.h"
#include "game/screens/ControlsState.h"
#include "game/screens/HighScoresState.h"
#include "game/screens/InstructionsState.h"
#include "game/screens/LoseGameState.h"
#include "game/screens/PausedState.h"
#include "game/screens/StartupState.h"
#include "game/screens/WinGameState.h"
#include "gameplay/LevelInstructionsState.h"
#include "gameplay/Mine.h"
#include "gameplay/RunningState.h"
#include "gameplay/Virus.h"
#include "support/ScreenNames.h"
#include "support/SdlEvents.h"
#include "transitions/ZoomInFirstState.h"
#include "transitions/ZoomInState.h"
#include "transitions/ZoomOutState.h"

namespace {

constexpr const char* fontFile = "Cornerstone Regular.ttf";
constexpr int fontSize = 36;

} // namespace

// Steps run in the order they were added. An action must not add steps itself: growing the vector
// could move the very step whose action is running.
void ScriptedEngine::then(const std::string& name, Condition ready, Action action)
{
    steps.push_back({name, std::move(ready), std::move(action)});
}

// Performs at most one step per iteration, so the effects of one step's events can be seen before
// the next condition is tried.
void ScriptedEngine::atIterationStart()
{
    const Uint32 now = SDL_GetTicks();
    // Zero means the script has not begun, so the first step's time limit counts from the first
    // iteration and leaves out the time spent initialising.
    if (waitingSince == 0) {
        waitingSince = now;
    }
    // Tested before steps[nextStep] is read, which keeps the index in range. The stop comes an
    // iteration after the last action, so events queued by that action still get their turn.
    if (scriptDone()) {
        stopWithExitCode(0);
        return;
    }
    Step& step = steps[nextStep];
    if (step.ready()) {
        if (std::getenv("PARVOX_E2E_TRACE") != nullptr) {
            std::printf("[e2e %6u ms] %s\n", static_cast<unsigned int>(now), step.name.c_str());
        }
        // A failed ASSERT inside an action only leaves that action; the script still moves on to
        // the next step.
        step.action();
        ++nextStep;
        // Each step gets its own full limit: if this one came at 5000 ms, the next gives up at the
        // first iteration after 25000 ms.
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
    // When the engine changes screen, currentState() differs from this value until a frame of the
    // new screen has been drawn, and that gap is what shown() waits out.
    lastFrameScreen = currentState();
}

std::string ScriptedEngine::screenName() const
{
    // The leading :: picks the free function; without it the member of the same name would hide
    // it.
    return ::screenName(*this, currentState());
}

std::string PlaythroughTest::levelPicture(int level)
{
    return "images/level" + std::to_string(level + 1) + "background.png";
}

void PlaythroughTest::SetUp()
{
    folder = std::make_unique<GameDataFolder>();
    if (!folder->missingData().empty()) {
        // Skipping here keeps the test body from running, but TearDown still runs, with engine
        // null.
        GTEST_SKIP() << folder->missingData();
    }
}

void PlaythroughTest::TearDown()
{
    // The engine goes first, while the images and the working folder it was started with still
    // exist.
    engine.reset();
    for (auto& picture : pictures) {
        // An entry is null when its file could not be loaded; SDL_FreeSurface accepts that.
        SDL_FreeSurface(picture.second);
    }
    pictures.clear();
    ImageManager::releaseInstance();
    folder.reset();
}

// The returned engine stays owned by the fixture. Calling this again destroys the earlier engine,
// and with it the target of every condition already made.
ScriptedEngine& PlaythroughTest::startGame(unsigned int seed)
{
    engine = std::make_unique<ScriptedEngine>();
    EXPECT_EQ(engine->initialise("Parvox : Size 1024 x 768", 1024, 768, fontFile, fontSize), 0);
    // The engine seeds the generator with the time of day; the viruses must take the same paths every run.
    std::srand(seed);
    // Each game draws its seed from the sequence seeded here.
    (*engine).setSeedSource([] { return static_cast<std::uint32_t>(std::rand()); });
    return *engine;
}

void PlaythroughTest::runScript()
{
    // Events left over from an earlier test must not reach this game.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    EXPECT_EQ(engine->runMainLoop(), 0);
    EXPECT_EQ(engine->scriptFailure(), "");
    // Catches a loop that returned 0 because the game ended by itself while steps were still
    // waiting.
    EXPECT_TRUE(engine->scriptDone());
}

void PlaythroughTest::tapKey(int keyCode)
{
    pushKey(true, keyCode);
    pushKey(false, keyCode);
}

void PlaythroughTest::pushKey(bool down, int keyCode)
{
    SDL_Event event = keyEvent(down ? SDL_KEYDOWN : SDL_KEYUP, keyCode);
    // SDL returns 1 only for an event that was queued; 0 means it was filtered out and a negative
    // value is an error.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PlaythroughTest::pushButton(bool down, int x, int y)
{
    SDL_Event event = buttonEvent(down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PlaythroughTest::pushMotion(int x, int y, bool buttonHeld)
{
    // A drag needs the held button in the motion event's state mask, since the motion itself is a
    // separate event from the press.
    SDL_Event event = motionEvent(x, y, buttonHeld ? SDL_BUTTON_LMASK : 0);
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
    // Shared because std::function may copy the lambda, and every copy must see the same start.
    // The value -1 means not seen yet, as 0 is a valid clock reading.
    auto since = std::make_shared<int>(-1);
    return [game, screen, gameMs, since] {
        if (game->currentState() != screen) {
            return false;
        }
        // Set once and kept: first seen at 4000 with gameMs 1500, the condition holds from 5500 on
        // while the screen is current.
        if (*since < 0) {
            *since = game->gameClock();
        }
        return game->gameClock() - *since >= gameMs;
    };
}

int PlaythroughTest::shownColour(int x, int y) const
{
    // The mask drops the alpha byte, so 0xFFFFF200 compares equal to yellow, 0xFFF200.
    return static_cast<int>(engine->foregroundSurface()->getPixel(x, y) & 0xFFFFFFu);
}

int PlaythroughTest::pictureColour(const std::string& file, int x, int y)
{
    // A reference into the cache, so the assignment below stores the picture for later calls.
    // After a failed load the entry stays null and the next call tries again.
    SDL_Surface*& picture = pictures[file];
    if (picture == nullptr) {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (loaded == nullptr) {
            ADD_FAILURE() << "cannot read " << file << ": " << IMG_GetError();
            // No masked colour is negative, so -1 can never match a presented pixel.
            return -1;
        }
        // One fixed 32-bit format lets the pixels be read as Uint32 whatever the file's own format
        // is.
        picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }
    if (x < 0 || y < 0 || x >= picture->w || y >= picture->h) {
        ADD_FAILURE() << file << " has no pixel (" << x << ", " << y << ")";
        return -1;
    }
    // The pitch is in bytes and may include padding, so the row is found with byte arithmetic
    // before the cast.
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
    // Solid rendering gives an 8-bit surface where index 0 is background. Only the glyph shapes
    // are used, so the white passed here has no bearing on the colour checked.
    SDL_Surface* glyphs = TTF_RenderUTF8_Solid(font, text.c_str(), SDL_Color{255, 255, 255, 0});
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
            // Background pixels are skipped, so whatever is drawn behind the text does not matter;
            // glyph parts past the right or bottom edge are not checked.
            if (row[gx] == 0 || x + gx >= engine->windowWidth() || y + gy >= engine->windowHeight()) {
                continue;
            }
            ++inked;
            // Every mismatch is counted, but only the first one has its position kept for the
            // message.
            if (shownColour(x + gx, y + gy) != colour && wrong++ == 0) {
                firstWrongX = x + gx;
                firstWrongY = y + gy;
            }
        }
    }
    SDL_FreeSurface(glyphs);
    // Without this, text made of spaces or lying wholly past the window's edge would pass with
    // nothing compared.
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

// Only queues the steps; nothing happens until runScript.
void PlaythroughTest::addNewGameToFirstLevel()
{
    engine->then("the menu", shown(engine->startupState()), [] { tapKey(keyEnter); });
    engine->then("level 1's introduction", shown(engine->levelInstructionsState()), [] { tapKey(keyEnter); });
    engine->then("level 1 is played", shown(engine->runningState()), [this] {
        EXPECT_EQ(engine->runningState()->getLevelIndex(), 0);
        expectHud(5, 1, 1, 0);
    });
}

namespace {

int centreX(const DisplayableObject& object)
{
    // Integer division rounds down: left 470 and width 33 give 486.
    return object.getDrawLeft() + object.getDrawWidth() / 2;
}

int centreY(const DisplayableObject& object)
{
    return object.getDrawTop() + object.getDrawHeight() / 2;
}

/// The live virus inside the window nearest to (x, y), or null.
const Virus* nearestVirus(const RunningState& running, int x, int y)
{
    const Virus* nearest = nullptr;
    long nearestDistance = 0;
    for (const Virus* virus : running.getLiveViruses()) {
        const int vx = centreX(*virus);
        const int vy = centreY(*virus);
        // Viruses centred outside the window are passed over, so the drag never sends the mouse
        // out of it.
        if (vx < 0 || vy < 0 || vx >= 1024 || vy >= 768) {
            continue;
        }
        // The squared distance orders the viruses just as the real one would: offsets of 3 and 4
        // give 25.
        const long distance = static_cast<long>(vx - x) * (vx - x) + static_cast<long>(vy - y) * (vy - y);
        // The strict comparison keeps the earlier virus in the list on a tie.
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = virus;
            nearestDistance = distance;
        }
    }
    return nearest;
}

} // namespace

// Needs a score of 0 and exactly one mine in stock, as at the start of level 1, because the last
// step expects exactly minePoints and a mine count of 0.
void PlaythroughTest::addMinePoints()
{
    engine->then("M lays a mine", shown(engine->runningState()), [this] {
        ASSERT_TRUE(engine->runningState()->getLiveMines().empty());
        tapKey('m');
    });
    engine->then(
        "the mine is on the field", [this] { return engine->runningState()->getLiveMines().size() == 1; },
        [this] {
            const Mine& mine = *engine->runningState()->getLiveMines().front();
            pushButton(true, centreX(mine), centreY(mine));
        });
    // The grabbed mine follows the mouse; the mouse follows the nearest virus until they meet.
    engine->then(
        "a virus runs into the dragged mine",
        [this] {
            // This condition also does the work: each iteration it aims the mouse at the virus now
            // nearest to the mine, and it holds once the mine is gone.
            const RunningState& running = *engine->runningState();
            if (running.getLiveMines().empty()) {
                return true;
            }
            const Mine& mine = *running.getLiveMines().front();
            // With no virus in the window no motion is sent, and the mine waits where it is.
            if (const Virus* virus = nearestVirus(running, centreX(mine), centreY(mine))) {
                pushMotion(centreX(*virus), centreY(*virus), true);
            }
            return false;
        },
        [this] { pushButton(false, engine->mouseX(), engine->mouseY()); });
    engine->then("the points are shown", shown(engine->runningState()), [this] {
        EXPECT_EQ(engine->runningState()->getScore(), minePoints);
        EXPECT_TRUE(textShown(750, 75, std::to_string(minePoints), white));
        EXPECT_TRUE(textShown(350, 75, "0", white));
    });
}

// The lines climb a pixel at a time, one update step at a time at most: a busy machine makes fewer steps in the same
// game time, so the script waits for the first line to have climbed its whole height into the window and been drawn.
ScriptedEngine::Condition PlaythroughTest::firstLineClimbed(const EngineState* screen) const
{
    // In the 768-pixel window the line must have reached y 728 or higher up.
    constexpr int firstLineRise = 40;
    ScriptedEngine* game = engine.get();
    // Made once, outside the lambda; made inside it, the wait would start afresh at each iteration
    // and never end.
    const auto after = onAfter(screen, 1500);
    return [game, screen, after] {
        // Null when object 0 is not a text. Below, after() is tested first, so another screen's
        // object is never measured.
        const auto* firstLine = dynamic_cast<const SimpleTextObject*>(game->getObjectAt(0));
        return after() && firstLine != nullptr && firstLine->getTextY() <= game->windowHeight() - firstLineRise &&
               game->lastFrameShowed(screen);
    };
}

void PlaythroughTest::addLoseScreenBackToMenu(unsigned int scoreAtLoss)
{
    engine->then("the lose screen", firstLineClimbed(engine->loseGameState()), [this, scoreAtLoss] {
        // The banner covers the top; the first line scrolls up in yellow from the bottom.
        for (const auto& point : {std::pair{10, 10}, {512, 60}, {1000, 100}}) {
            EXPECT_TRUE(pictureShownAt("images/CVBanner.png", point.first, point.second));
        }
        // The lines keep moving, so this looks for yellow anywhere in the lower part instead of
        // text at a fixed place.
        EXPECT_GT(countShown(yellow, 75, 600, 1024, 768), 0);
        // Checked before ENTER is sent, because the score is expected to be 0 once the menu is
        // back.
        EXPECT_EQ(engine->score, scoreAtLoss);
        tapKey(keyEnter);
    });
    engine->then("the menu after the lost game", shown(engine->startupState()), [this] {
        EXPECT_EQ(engine->score, 0u);
        EXPECT_TRUE(textShown(520, 455, "Start New Game", white));
        EXPECT_EQ(engine->getObjectCount(), 7);
    });
}

// Level is the number shown to the player, one more than getLevelIndex().
void PlaythroughTest::expectHud(int lives, int mines, int level, int score)
{
    EXPECT_TRUE(textShown(150, 25, "Lives", yellow));
    EXPECT_TRUE(textShown(350, 25, "Mines", yellow));
    EXPECT_TRUE(textShown(550, 25, "Level", yellow));
    EXPECT_TRUE(textShown(750, 25, "Score", yellow));
    EXPECT_TRUE(textShown(150, 75, std::to_string(lives), white));
    EXPECT_TRUE(textShown(350, 75, std::to_string(mines), white));
    EXPECT_TRUE(textShown(550, 75, std::to_string(level), white));
    EXPECT_TRUE(textShown(750, 75, std::to_string(score), white));
}

::testing::AssertionResult PlaythroughTest::pictureShownAt(const std::string& file, int x, int y)
{
    // The same coordinates serve file and window, so this suits pictures drawn unscaled from the
    // window's top left corner.
    const int expected = pictureColour(file, x, y);
    const int actual = shownColour(x, y);
    if (actual == expected) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") shows 0x" << std::hex << actual << ", " << file
                                         << " has 0x" << expected;
}
