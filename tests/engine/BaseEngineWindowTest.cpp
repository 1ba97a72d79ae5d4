// The engine's window on a desktop: the start size, the picture scaled into any window size with the mouse mapped
// back, fullscreen keys, repaints after window events, held keys, a window that cannot be made, and the loop that
// sleeps between steps.
#include "engine/BaseEngine.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/DisplayableObject.h"
#include "engine/WindowPlacement.h"
#include "support/SdlEvents.h"

namespace
{
using enginetest::OpenEngine;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

constexpr int gameWidth = 400;
constexpr int gameHeight = 300;

// The four quarters of the test picture, 0xRRGGBB.
constexpr Uint32 quarterColours[2][2] = {{0xC00000, 0x00C000}, {0x0000C0, 0xC0C000}};

/// A window size for the scaling tests, with where the scaled picture lands in it.
struct WindowSize
{
    const char* name;
    int width, height;
    double scale;
    int left, top; // where the picture starts in the window

    int windowX(int gameX) const { return left + static_cast<int>(gameX * scale); }
    int windowY(int gameY) const { return top + static_cast<int>(gameY * scale); }
};

/// An engine whose background shows four coloured quarters, and which notes the input handlers it receives.
class WindowEngine : public OpenEngine
{
public:
    using BaseEngine::renderer;
    using BaseEngine::window;

    void paintBackgroundSurface() override
    {
        for (int row = 0; row < 2; ++row)
        {
            for (int column = 0; column < 2; ++column)
            {
                const SDL_Rect quarter{column * gameWidth / 2, row * gameHeight / 2, gameWidth / 2, gameHeight / 2};
                backgroundSurface()->fillSurfaceRect(&quarter, quarterColours[row][column]);
            }
        }
    }
    void handleKeyPress(int keyCode) override { log.push_back("press " + std::to_string(keyCode)); }
    void handleKeyRepeat(int keyCode) override { log.push_back("repeat " + std::to_string(keyCode)); }
    void handleFocusLost() override { log.push_back("focus lost"); }

    std::vector<std::string> log;
};

/// An object that notes the key presses it is told of.
class KeyObject : public DisplayableObject
{
public:
    explicit KeyObject(BaseEngine* engine) : DisplayableObject(engine, 1, 1, true) {}
    void handleKeyPress(int) override { ++presses; }
    int presses = 0;
};

class BaseEngineWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(engine.initialise("window", gameWidth, gameHeight, nullptr, 0), 0);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    /// Hands every queued SDL event to the engine, as the main loop's pump does.
    void pump()
    {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            engine.handleEvent(event);
    }

    /// Queues a mouse event for the engine's window, as the window system would deliver it.
    void push(const SDL_Event& event)
    {
        SDL_Event delivered = inWindow(event, engine.window.get());
        ASSERT_EQ(SDL_PushEvent(&delivered), 1) << SDL_GetError();
    }

    /// Colour 0xRRGGBB that the window shows at a window pixel.
    Uint32 shownColour(int x, int y)
    {
        SDL_Surface* shown = SDL_GetWindowSurface(engine.window.get());
        if (!shown || x < 0 || y < 0 || x >= shown->w || y >= shown->h)
            return 0xFFFFFFFF;
        const auto* row = static_cast<const Uint8*>(shown->pixels) + y * shown->pitch;
        Uint32 pixel = 0;
        std::memcpy(&pixel, row + x * shown->format->BytesPerPixel, shown->format->BytesPerPixel);
        Uint8 r = 0;
        Uint8 g = 0;
        Uint8 b = 0;
        SDL_GetRGB(pixel, shown->format, &r, &g, &b);
        return (static_cast<Uint32>(r) << 16) | (static_cast<Uint32>(g) << 8) | b;
    }

    WindowEngine engine;
};

TEST(WindowPlacement, GameSizeWhenItFitsElseTheLargestOfItsShapeCentredInTheUsableArea)
{
    struct Case
    {
        const char* name;
        SDL_Rect usable;
        SDL_Rect expected;
    };
    const Case cases[] = {
        {"laptop panel without a bar", {0, 0, 1366, 768}, {171, 0, 1024, 768}},
        {"laptop panel under a top bar", {0, 27, 1366, 741}, {189, 27, 988, 741}},
        {"large monitor", {0, 0, 2560, 1440}, {768, 336, 1024, 768}},
        {"exactly the game's size", {0, 0, 1024, 768}, {0, 0, 1024, 768}},
        {"small old screen", {0, 0, 800, 600}, {0, 0, 800, 600}},
        {"narrow but tall", {0, 0, 900, 1600}, {0, 462, 900, 675}},
        {"second monitor to the right", {1920, 0, 1280, 720}, {2080, 0, 960, 720}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const SDL_Rect placed = startWindowPlacement(c.usable, 1024, 768);
        EXPECT_EQ(placed.x, c.expected.x);
        EXPECT_EQ(placed.y, c.expected.y);
        EXPECT_EQ(placed.w, c.expected.w);
        EXPECT_EQ(placed.h, c.expected.h);
    }
}

TEST_F(BaseEngineWindowTest, WindowOpensResizableAtTheGamesSizeOnTheDisplay)
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(engine.window.get(), &width, &height);
    EXPECT_EQ(width, gameWidth);
    EXPECT_EQ(height, gameHeight);
    EXPECT_NE(SDL_GetWindowFlags(engine.window.get()) & SDL_WINDOW_RESIZABLE, 0u);
}

// At every window size, of the game's shape or not, the whole picture is shown with its shape kept, bars fill the
// rest, and presses and drags land on the game's own coordinates.
TEST_F(BaseEngineWindowTest, PictureScalesToEveryWindowSizeAndTheMouseMapsBack)
{
    const WindowSize sizes[] = {
        {"the game's size", 400, 300, 1.0, 0, 0},
        {"twice as large", 800, 600, 2.0, 0, 0},
        {"smaller", 320, 240, 0.8, 0, 0},
        {"wider than the picture", 600, 300, 1.0, 100, 0},
        {"taller than the picture", 400, 500, 1.0, 0, 100},
        {"wide and large", 1000, 600, 2.0, 100, 0},
    };
    for (const WindowSize& size : sizes)
    {
        SCOPED_TRACE(size.name);
        SDL_SetWindowSize(engine.window.get(), size.width, size.height);
        pump();
        int outputWidth = 0;
        int outputHeight = 0;
        SDL_GetRendererOutputSize(engine.renderer.get(), &outputWidth, &outputHeight);
        ASSERT_EQ(outputWidth, size.width);
        ASSERT_EQ(outputHeight, size.height);
        EXPECT_TRUE(engine.isFullRedrawPending()) << "a new size must bring a full redraw";
        engine.refreshScreen();

        auto windowX = [&size](int x) { return size.windowX(x); };
        auto windowY = [&size](int y) { return size.windowY(y); };
        // Near each corner of the picture and in the middle of each quarter.
        for (int row = 0; row < 2; ++row)
        {
            for (int column = 0; column < 2; ++column)
            {
                const int nearX = column == 0 ? 3 : gameWidth - 4;
                const int nearY = row == 0 ? 3 : gameHeight - 4;
                const int middleX = column * gameWidth / 2 + gameWidth / 4;
                const int middleY = row * gameHeight / 2 + gameHeight / 4;
                EXPECT_EQ(shownColour(windowX(nearX), windowY(nearY)), quarterColours[row][column]);
                EXPECT_EQ(shownColour(windowX(middleX), windowY(middleY)), quarterColours[row][column]);
            }
        }
        if (size.left > 0)
        {
            EXPECT_EQ(shownColour(size.left / 2, size.height / 2), 0u) << "left bar";
            EXPECT_EQ(shownColour(size.width - size.left / 2, size.height / 2), 0u) << "right bar";
        }
        if (size.top > 0)
        {
            EXPECT_EQ(shownColour(size.width / 2, size.top / 2), 0u) << "top bar";
            EXPECT_EQ(shownColour(size.width / 2, size.height - size.top / 2), 0u) << "bottom bar";
        }

        // A drag: press at game (100, 60), move with the button held to (300, 240), release there.
        push(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, windowX(100), windowY(60)));
        push(motionEvent(windowX(300), windowY(240), SDL_BUTTON_LMASK));
        pump();
        EXPECT_EQ(engine.getPressX(), 100);
        EXPECT_EQ(engine.getPressY(), 60);
        EXPECT_EQ(engine.mouseX(), 300);
        EXPECT_EQ(engine.mouseY(), 240);
        push(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, windowX(300), windowY(240)));
        pump();
        EXPECT_EQ(engine.getReleaseX(), 300);
        EXPECT_EQ(engine.getReleaseY(), 240);
    }
}

/// A square that slides by a step at a time, asking for its old and its new place at every move.
class SlidingSquare : public DisplayableObject
{
public:
    static constexpr int side = 12;

    SlidingSquare(BaseEngine* engine, int x, int y, Uint32 colour)
        : DisplayableObject(engine, side, side, true), left(x), top(y), colour(colour)
    {
    }
    void paint() override
    {
        engine->foregroundSurface()->fillRectangleArea(left, top, left + side - 1, top + side - 1,
                                                       static_cast<int>(colour));
    }
    void slide(int dx, int dy)
    {
        engine->requestAreaRedraw(left, top, side, side);
        left += dx;
        top += dy;
        engine->requestAreaRedraw(left, top, side, side);
    }
    int left;
    int top;
    Uint32 colour;
};

// At the game's own size an area redraw sends only its pieces to the window; whatever the pieces, the window must
// end every refresh showing exactly the frame, and the same picture a full redraw would show.
TEST_F(BaseEngineWindowTest, AreaRedrawsLeaveTheWindowShowingTheWholeFrame)
{
    auto* first = new SlidingSquare(&engine, 20, 20, 0xFFFFFF);
    auto* second = new SlidingSquare(&engine, 300, 250, 0x202020);
    engine.addObject(first);
    engine.addObject(second);
    engine.refreshScreen();
    ASSERT_TRUE(engine.windowKeepsPicture()) << "the dummy driver's renderer draws into the window's memory";

    auto windowMatchesFrame = [this]() -> std::string {
        for (int y = 0; y < gameHeight; ++y)
        {
            for (int x = 0; x < gameWidth; ++x)
            {
                const Uint32 framed = engine.foregroundSurface()->getPixel(x, y) & 0xFFFFFF;
                if (shownColour(x, y) != framed)
                    return "window differs from the frame at " + std::to_string(x) + "," + std::to_string(y);
            }
        }
        return {};
    };
    for (int step = 0; step < 40; ++step)
    {
        SCOPED_TRACE("step " + std::to_string(step));
        first->slide(3, 2);
        second->slide(-4, -1);
        ASSERT_EQ(engine.redrawPieces().size(), 2u) << "two squares far apart are two pieces";
        engine.refreshScreen();
        ASSERT_EQ(windowMatchesFrame(), "");

        std::vector<Uint32> shown;
        for (int y = 0; y < gameHeight; y += 3)
            for (int x = 0; x < gameWidth; x += 3)
                shown.push_back(shownColour(x, y));
        engine.requestFullRedraw();
        engine.refreshScreen();
        size_t index = 0;
        for (int y = 0; y < gameHeight; y += 3)
            for (int x = 0; x < gameWidth; x += 3)
                ASSERT_EQ(shown[index++], shownColour(x, y)) << "a full redraw shows otherwise at " << x << "," << y;
    }
    // The squares crossed the picture: the places they left show the background again.
    EXPECT_EQ(shownColour(25, 25), quarterColours[0][0]);
    EXPECT_EQ(shownColour(305, 255), quarterColours[1][1]);
}

// Scaled or with bars the window gets the whole picture on every refresh, so an area redraw shows there too.
TEST_F(BaseEngineWindowTest, AreaRedrawsShowAtEveryWindowSize)
{
    const WindowSize sizes[] = {
        {"the game's size", 400, 300, 1.0, 0, 0},
        {"twice as large", 800, 600, 2.0, 0, 0},
        {"wider than the picture", 600, 300, 1.0, 100, 0},
        {"back to the game's size", 400, 300, 1.0, 0, 0},
    };
    auto* square = new SlidingSquare(&engine, 40, 40, 0xFFFFFF);
    engine.addObject(square);
    for (const WindowSize& size : sizes)
    {
        SCOPED_TRACE(size.name);
        SDL_SetWindowSize(engine.window.get(), size.width, size.height);
        pump();
        engine.refreshScreen();
        // Only at the game's own size may the window be sent the pieces alone.
        EXPECT_EQ(engine.windowKeepsPicture(), size.width == gameWidth && size.height == gameHeight);
        auto shownAt = [&](int x, int y) { return shownColour(size.windowX(x), size.windowY(y)); };
        for (int step = 0; step < 5; ++step)
        {
            const int oldMiddleX = square->left + SlidingSquare::side / 2;
            const int oldMiddleY = square->top + SlidingSquare::side / 2;
            square->slide(SlidingSquare::side + 2, 0);
            engine.refreshScreen();
            EXPECT_EQ(shownAt(square->left + SlidingSquare::side / 2, square->top + SlidingSquare::side / 2), 0xFFFFFFu)
                << "the square at its new place, step " << step;
            EXPECT_EQ(shownAt(oldMiddleX, oldMiddleY),
                      quarterColours[oldMiddleY >= gameHeight / 2][oldMiddleX >= gameWidth / 2])
                << "its old place shows the background, step " << step;
        }
        if (size.left > 0)
        {
            EXPECT_EQ(shownColour(size.left / 2, size.height / 2), 0u) << "the bars stay black";
        }
    }
}

TEST_F(BaseEngineWindowTest, RedrawPiecesMergeWhenTheyMeetAndFallBackToOneRectangleWhenTooMany)
{
    engine.refreshScreen();
    engine.requestAreaRedraw(10, 10, 20, 20);
    engine.requestAreaRedraw(25, 25, 20, 20);
    engine.requestAreaRedraw(200, 100, 5, 5);
    std::vector<SDL_Rect> pieces = engine.redrawPieces();
    ASSERT_EQ(pieces.size(), 2u);
    // A piece reaches from one pixel before the rectangle to one past its last pixel; the first two requests meet
    // and become one piece, 9 to 45.
    EXPECT_EQ(pieces[0].x, 9);
    EXPECT_EQ(pieces[0].y, 9);
    EXPECT_EQ(pieces[0].w, 37);
    EXPECT_EQ(pieces[0].h, 37);
    EXPECT_EQ(pieces[1].x, 199);
    EXPECT_EQ(pieces[1].w, 7);
    engine.refreshScreen();
    EXPECT_TRUE(engine.redrawPieces().empty()) << "a refresh uses up the pieces";

    for (size_t i = 0; i <= BaseEngine::maxRedrawPieces; ++i)
        engine.requestAreaRedraw(static_cast<int>(i) * 10, static_cast<int>(i) * 8, 2, 2);
    pieces = engine.redrawPieces();
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].x, -1);
    EXPECT_EQ(pieces[0].y, -1);
    EXPECT_EQ(pieces[0].x + pieces[0].w, static_cast<int>(BaseEngine::maxRedrawPieces) * 10 + 3);
    EXPECT_EQ(pieces[0].y + pieces[0].h, static_cast<int>(BaseEngine::maxRedrawPieces) * 8 + 3);
}

TEST_F(BaseEngineWindowTest, WindowEventsThatSpoilThePictureBringAFullRedraw)
{
    struct Case
    {
        const char* name;
        Uint8 kind;
        bool redraw;
    };
    const Case cases[] = {
        {"exposed", SDL_WINDOWEVENT_EXPOSED, true},
        {"shown", SDL_WINDOWEVENT_SHOWN, true},
        {"restored", SDL_WINDOWEVENT_RESTORED, true},
        {"maximized", SDL_WINDOWEVENT_MAXIMIZED, true},
        {"resized", SDL_WINDOWEVENT_RESIZED, true},
        {"size changed", SDL_WINDOWEVENT_SIZE_CHANGED, true},
        {"moved", SDL_WINDOWEVENT_MOVED, false},
        {"mouse entered", SDL_WINDOWEVENT_ENTER, false},
        {"focus gained", SDL_WINDOWEVENT_FOCUS_GAINED, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine.refreshScreen();
        ASSERT_FALSE(engine.isRedrawPending());
        EXPECT_TRUE(engine.handleEvent(windowEvent(c.kind)));
        EXPECT_EQ(engine.isRedrawPending(), c.redraw);
        EXPECT_EQ(engine.isFullRedrawPending(), c.redraw);
    }
    EXPECT_TRUE(engine.log.empty());
    engine.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(engine.log, (std::vector<std::string>{"focus lost"}));
}

TEST_F(BaseEngineWindowTest, FullscreenKeysToggleTheWindowAndNeverReachTheGame)
{
    struct Case
    {
        const char* name;
        SDL_Event event;
        bool toggles;
    };
    const Case cases[] = {
        {"F11", keyEvent(SDL_KEYDOWN, SDLK_F11), true},
        {"Alt+Enter", keyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), true},
        {"right Alt+keypad Enter", keyEvent(SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_RALT), true},
        {"F11 held", repeatedKeyEvent(SDLK_F11), false},
        {"Alt+Enter held", repeatedKeyEvent(SDLK_RETURN, KMOD_LALT), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const bool before = engine.isFullscreen();
        engine.refreshScreen();
        engine.handleEvent(c.event);
        EXPECT_EQ(engine.isFullscreen(), c.toggles ? !before : before);
        EXPECT_EQ(engine.isFullRedrawPending(), c.toggles);
        EXPECT_TRUE(engine.log.empty()) << engine.log.front();
        EXPECT_FALSE(engine.isKeyDown(c.event.key.keysym.sym));
        engine.handleEvent(keyEvent(SDL_KEYUP, c.event.key.keysym.sym, c.event.key.keysym.mod));
        engine.log.clear();
    }
    // Enter alone is the game's.
    engine.handleEvent(keyEvent(SDL_KEYDOWN, SDLK_RETURN));
    EXPECT_EQ(engine.log, (std::vector<std::string>{"press 13"}));
}

TEST_F(BaseEngineWindowTest, FullscreenAndBackKeepsTheClockAndTheWindowedSize)
{
    engine.currentTick = 5000;
    engine.freezeGameClock();
    engine.currentTick = 7000;
    const int clock = engine.gameClock();
    engine.toggleFullscreen();
    ASSERT_TRUE(engine.isFullscreen());
    engine.toggleFullscreen();
    EXPECT_FALSE(engine.isFullscreen());
    EXPECT_EQ(engine.gameClock(), clock);
    EXPECT_TRUE(engine.isGameClockFrozen());
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(engine.window.get(), &width, &height);
    EXPECT_EQ(width, gameWidth);
    EXPECT_EQ(height, gameHeight);
}

TEST_F(BaseEngineWindowTest, HeldKeysRepeatWithoutPressingAgain)
{
    auto* object = new KeyObject(&engine);
    engine.addObject(object);
    engine.setNotifyObjectsOfKeys(true);

    engine.handleEvent(keyEvent(SDL_KEYDOWN, SDLK_UP));
    engine.handleEvent(repeatedKeyEvent(SDLK_UP));
    engine.handleEvent(repeatedKeyEvent(SDLK_UP));
    EXPECT_TRUE(engine.isKeyDown(SDLK_UP));
    EXPECT_EQ(engine.log,
              (std::vector<std::string>{"press " + std::to_string(SDLK_UP), "repeat " + std::to_string(SDLK_UP),
                                        "repeat " + std::to_string(SDLK_UP)}));
    EXPECT_EQ(object->presses, 1);
    engine.handleEvent(keyEvent(SDL_KEYUP, SDLK_UP));
    EXPECT_FALSE(engine.isKeyDown(SDLK_UP));
}

TEST(BaseEngineWindowFailure, AWindowRendererOrTextureThatCannotBeMadeIsReportedAndEndsWithOne)
{
    struct Case
    {
        const char* name;
        BaseEngine::DisplayMakers makers;
        const char* message;
    };
    BaseEngine::DisplayMakers noWindow;
    noWindow.window = [](const char*, int, int, int, int, Uint32) -> SDL_Window* {
        SDL_SetError("no window today");
        return nullptr;
    };
    BaseEngine::DisplayMakers noRenderer;
    noRenderer.renderer = [](SDL_Window*, int, Uint32) -> SDL_Renderer* {
        SDL_SetError("no renderer today");
        return nullptr;
    };
    BaseEngine::DisplayMakers noTexture;
    noTexture.texture = [](SDL_Renderer*, Uint32, int, int, int) -> SDL_Texture* {
        SDL_SetError("no texture today");
        return nullptr;
    };
    const Case cases[] = {
        {"window", noWindow, "Unable to create window: no window today\n"},
        {"renderer", noRenderer, "Unable to create renderer: no renderer today\n"},
        {"texture", noTexture, "Unable to create texture: no texture today\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WindowEngine engine;
        engine.setDisplayMakers(c.makers);
        CaptureStderr();
        EXPECT_EQ(engine.initialise("fails", gameWidth, gameHeight, nullptr, 0), 1);
        EXPECT_EQ(GetCapturedStderr(), c.message);
        EXPECT_EQ(engine.foregroundSurface()->getSDLSurface(), nullptr) << "nothing is built after the failure";
        EXPECT_EQ(engine.keyStates, nullptr);
    }
}

/// An engine that notes every update step (when it was due, when it ran, the game clock it was given) and the
/// loop's iterations; it freezes the game clock for a stretch of steps and ends its loop after a number of steps.
class StepTimingEngine : public OpenEngine
{
public:
    struct Step
    {
        int due;   ///< the tick the step was scheduled for
        int tick;  ///< the tick it ran at
        int clock; ///< the game clock it was given
    };

    void atIterationStart() override { ++iterations; }
    bool isTickDue() override
    {
        const int due = nextUpdateTick;
        const bool isDue = OpenEngine::isTickDue();
        if (isDue)
            dueTicks.push_back(due);
        return isDue;
    }
    void advanceAllObjects(int time) override
    {
        steps.push_back({dueTicks.back(), currentTick, time});
        const int count = static_cast<int>(steps.size());
        if (count == freezeAtStep)
            freezeGameClock();
        if (count == thawAtStep)
            thawGameClock();
        if (count == stopAtStep)
            stopWithExitCode(0);
    }
    void handleKeyPress(int) override { ++keysHeard; }
    void afterEventPump() override
    {
        if (keysHeard > 0)
            stopWithExitCode(0);
    }

    int freezeAtStep = -1;
    int thawAtStep = -1;
    int stopAtStep = -1;
    int iterations = 0;
    int keysHeard = 0;
    std::vector<int> dueTicks;
    std::vector<Step> steps;
};

// Runs one loop for a number of update steps, with the game clock frozen from the 10th step to the 20th.
std::unique_ptr<StepTimingEngine> runSteps(bool waitWhenIdle, int count)
{
    auto engine = std::make_unique<StepTimingEngine>();
    EXPECT_EQ(engine->initialise("loop", gameWidth, gameHeight, nullptr, 0), 0);
    engine->setWaitWhenIdle(waitWhenIdle);
    engine->nextUpdateTick = static_cast<int>(SDL_GetTicks()) + 25;
    engine->freezeAtStep = 10;
    engine->thawAtStep = 20;
    engine->stopAtStep = count;
    engine->runMainLoop();
    return engine;
}

// Whatever the loop does between steps, each step runs when due and never sooner, the next is due one update step
// after it ran, and the game clock is the tick less the time spent frozen: the sleeping loop keeps the spinning
// loop's cadence and clock. How late a busy machine makes the steps is the loop benchmark's figure.
TEST(BaseEngineQuietLoop, StepsKeepTheSpinningLoopsCadenceAndClockWhileTheLoopSleeps)
{
    constexpr int stepCount = 30;
    for (const bool sleeping : {false, true})
    {
        SCOPED_TRACE(sleeping ? "sleeping loop" : "spinning loop");
        const auto engine = runSteps(sleeping, stepCount);
        const auto& steps = engine->steps;
        ASSERT_EQ(steps.size(), static_cast<size_t>(stepCount));
        int frozenSince = 0;
        int pausedTotal = 0;
        for (size_t i = 0; i < steps.size(); ++i)
        {
            SCOPED_TRACE("step " + std::to_string(i + 1));
            EXPECT_GE(steps[i].tick, steps[i].due) << "a step ran early";
            if (i > 0)
            {
                EXPECT_EQ(steps[i].due, steps[i - 1].tick + BaseEngine::defaultTickInterval);
            }
            const int stepNumber = static_cast<int>(i) + 1;
            if (stepNumber > engine->freezeAtStep && stepNumber <= engine->thawAtStep)
            {
                // Frozen after the 10th step: every step until the thaw is given the clock of the freeze.
                EXPECT_EQ(steps[i].clock, frozenSince);
            }
            else
            {
                if (stepNumber == engine->thawAtStep + 1)
                    pausedTotal = engine->pausedTotal;
                EXPECT_EQ(steps[i].clock, steps[i].tick - pausedTotal);
            }
            if (stepNumber == engine->freezeAtStep)
                frozenSince = steps[i].tick;
        }
        EXPECT_GT(engine->pausedTotal, 0);
        // Between two steps the sleeping loop goes round once for the step, and now and then once more for an
        // event or a redraw (the first frame, the freeze, the thaw); the spinning one goes round while it waits.
        constexpr int sleepingIterations = 2 * stepCount + 10;
        if (sleeping)
            EXPECT_LE(engine->iterations, sleepingIterations) << "the loop should sleep between steps";
        else
            EXPECT_GT(engine->iterations, sleepingIterations) << "the loop should spin between steps";
    }
}

// An event that arrives while the loop sleeps is handled at once, not when the next step is due: the loop stops when
// it hears the key, so a step would run only if it slept until the step, a minute later.
TEST(BaseEngineQuietLoop, AnEventWakesTheSleepingLoop)
{
    constexpr int minute = 60000;
    StepTimingEngine engine;
    ASSERT_EQ(engine.initialise("loop", gameWidth, gameHeight, nullptr, 0), 0);
    engine.setTickInterval(minute);
    // The first frame is drawn before the loop sleeps.
    engine.nextUpdateTick = static_cast<int>(SDL_GetTicks()) + minute;
    std::thread windowSystem([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        SDL_Event key = keyEvent(SDL_KEYDOWN, SDLK_a);
        SDL_PushEvent(&key);
    });
    EXPECT_EQ(engine.runMainLoop(), 0);
    windowSystem.join();
    EXPECT_EQ(engine.keysHeard, 1);
    EXPECT_TRUE(engine.steps.empty()) << "the loop slept through the key until the step was due";
}
// The renderer is asked to wait for the screen unless the game says otherwise before it starts; the clock follows.
Uint32 flagsAskedOfTheRenderer = 0;

TEST(BaseEngineScreenWait, TheRendererIsAskedToWaitForTheScreenOnlyWhenTheGameWants)
{
    BaseEngine::DisplayMakers recording;
    recording.renderer = [](SDL_Window* window, int index, Uint32 flags) {
        flagsAskedOfTheRenderer = flags;
        return SDL_CreateRenderer(window, index, flags);
    };
    for (const bool wait : {true, false})
    {
        SCOPED_TRACE(wait ? "waiting" : "not waiting");
        flagsAskedOfTheRenderer = 0xFFFFFFFFu;
        BaseEngine engine;
        engine.setDisplayMakers(recording);
        engine.setWaitForScreen(wait);
        ASSERT_EQ(engine.initialise("wait", enginetest::windowWidth, enginetest::windowHeight, nullptr, 0), 0);
        ASSERT_NE(flagsAskedOfTheRenderer, 0xFFFFFFFFu);
        EXPECT_EQ((flagsAskedOfTheRenderer & SDL_RENDERER_PRESENTVSYNC) != 0, wait);
        EXPECT_EQ(engine.waitsForScreen(), wait);
        // The software renderer of the test drivers never waits, so the loop paces itself either way.
        EXPECT_NE(dynamic_cast<const PacedDisplayClock*>(engine.getDisplayClock()), nullptr);
        engine.setWaitForScreen(!wait);
        EXPECT_EQ(engine.waitsForScreen(), !wait);
        EXPECT_NE(dynamic_cast<const PacedDisplayClock*>(engine.getDisplayClock()), nullptr);
    }
}

} // namespace
