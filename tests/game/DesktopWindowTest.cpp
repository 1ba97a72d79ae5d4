// The game in a window on a player's desktop: mines dragged at any window size, fullscreen that leaves the game
// alone, repaints after the window was covered, held keys that act once, and the pause when the player turns to
// another window.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <SDL.h>

#include "engine/PixelSurface.h"
#include "game/screens/HighScoresState.h"
#include "gameplay/LevelInstructionsState.h"
#include "gameplay/Mine.h"
#include "gameplay/RunningState.h"
#include "support/GameTestSupport.h"
#include "support/SdlEvents.h"

namespace {

// Marks pixels that nothing has drawn over since spoilPicture, so counting this colour counts what
// is left of the damage.
constexpr int scribble = 0x123456;

// Adds to GameTest what a desktop does to a window: queued mouse events, window events and a
// damaged picture. startLevel and startOn each start a game of their own, so a test that loops
// over cases has to call endGame before the next one.
class DesktopWindowTest : public GameTest
{
protected:
    /// From the menu into level 1's play, leaving the menu through a silent screen as the other tests do.
    void startLevel()
    {
        // C brings up the controls screen, and the level is entered from there. The pass at 2000
        // sets the time the tests go on from, so their later passes use higher ticks.
        startGame();
        pressKey('c');
        engine->goToRunning(0);
        iterateAt(2000);
    }

    // Takes a void pointer so that pointers to the different state classes need no cast. The
    // comparison is of plain addresses, so it holds only while EngineState lies at the very start
    // of each state object.
    bool inState(const void* state) const { return engine->currentState() == state; }

    /// Hands every queued SDL event to the engine, as the main loop's pump does.
    void pump()
    {
        // Runs until the queue is empty, so it also delivers events that SDL queued itself, such
        // as those of a window resize. The result of handleEvent is dropped: a quit event would
        // not end the loop here.
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            engine->handleEvent(event);
        }
    }

    /// Queues a mouse event at a window position, as the window system delivers it to the game's window.
    void pushMouse(const SDL_Event& event)
    {
        // SDL copies the event into its queue, so a local is enough. SDL_PushEvent returns 1 when
        // the event was queued, 0 when a filter dropped it and a negative number on error. A
        // failed assertion leaves this helper only, not the test that called it.
        SDL_Event delivered = inWindow(event, engine->getWindow());
        ASSERT_EQ(SDL_PushEvent(&delivered), 1) << SDL_GetError();
    }

    /// A fresh game, out of the menu through a silent screen, then onto the screen show makes current.
    void startOn(const std::function<void(ClockedParvoxEngine&)>& show)
    {
        // show runs while the controls screen is current, so a show that does nothing leaves the
        // game on that screen.
        startGame();
        pressKey('c');
        show(*engine);
        iterateAt(2000);
    }
    /// Ends the game of one case, so that the next case can start its own.
    void endGame()
    {
        // The engine is destroyed before the image cache is emptied, so no engine of this fixture
        // is alive while its images go.
        engine.reset();
        releaseImageCache();
    }

    /// Paints over the whole foreground, as a window system does to a covered window's picture.
    void spoilPicture()
    {
        // SDL_FillRect takes a raw pixel value, and a null rectangle means the whole surface. The
        // top byte is filled separately because scribble holds the 24 colour bits alone, which is
        // also the form spoiltPixels looks for.
        SDL_Surface* frame = engine->foregroundSurface()->getSDLSurface();
        SDL_FillRect(frame, nullptr, 0xFF000000u | scribble);
    }
    int spoiltPixels() const { return countColour(true, scribble, 0, 0, 1024, 768); }
};

// At each window size, of the picture's shape or not, a mine pressed and dragged with the mouse follows the
// pointer in the game's own coordinates.
TEST_F(DesktopWindowTest, AMineDraggedAtAnyWindowSizeLandsUnderThePointer)
{
    // The scale is the smaller of width / 1024 and height / 768, and left and top are the borders
    // that centre the picture. For 2560 x 1440 that is min(2.5, 1.875) = 1.875, which makes the
    // picture 1920 wide and leaves (2560 - 1920) / 2 = 320 at the left.
    struct Size
    {
        const char* name;
        int width, height;
        double scale;
        int left, top;
    };
    // Game points that are multiples of 8 fall on whole window pixels at all these scales.
    const Size sizes[] = {
        {"the game's size", 1024, 768, 1.0, 0, 0},
        {"a laptop panel", 1366, 768, 1.0, 171, 0},
        {"half size", 512, 384, 0.5, 0, 0},
        {"a quarter larger", 1280, 960, 1.25, 0, 0},
        {"a large monitor", 2560, 1440, 1.875, 320, 0},
        {"taller than the picture", 1024, 1000, 1.0, 0, 116},
    };
    startLevel();
    pressKey('m');
    ASSERT_EQ(engine->runningState()->getLiveMines().size(), 1u);
    // The same mine is used at all the sizes, so each case picks it up where the one before
    // dropped it.
    const Mine& mine = *engine->runningState()->getLiveMines()[0];
    int step = 0;
    for (const Size& size : sizes) {
        SCOPED_TRACE(size.name);
        SDL_SetWindowSize(engine->getWindow(), size.width, size.height);
        // The resize events have to reach the engine before any mouse event, or the pointer would
        // be converted with the size of the case before.
        pump();
        // Goes from game to window coordinates, the reverse of what the engine has to do. On the
        // large monitor game x 800 becomes 320 + 800 * 1.875 = 1820.
        auto windowX = [&size](int x) { return size.left + static_cast<int>(x * size.scale); };
        auto windowY = [&size](int y) { return size.top + static_cast<int>(y * size.scale); };

        // Gives the next multiple of 8 to the right of the mine's drawn left edge, 1 to 8 pixels
        // inside it: an edge at 101 gives 109 / 8 * 8 = 104, and an edge at 96 also gives 104.
        const int grabX = (mine.getDrawLeft() + 8) / 8 * 8;
        const int grabY = (mine.getDrawTop() + 8) / 8 * 8;
        // The mine is not grabbed at its own position, so the gap between the two is noted. It
        // must be the same after the drop: the mine moves with the pointer and does not jump to
        // it.
        const int offsetX = mine.getPosX() - grabX;
        const int offsetY = mine.getPosY() - grabY;
        // Back and forth across the field, so that the mine stays well inside it.
        const int dropX = grabX + (step % 2 == 0 ? 96 : -96);
        const int dropY = grabY + (step % 2 == 0 ? 48 : -48);
        ++step;
        pushMouse(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, windowX(grabX), windowY(grabY)));
        // The halfway point is 48 across and 24 down or up from the grab, again multiples of 8, so
        // it too falls on whole window pixels.
        pushMouse(motionEvent(windowX((grabX + dropX) / 2), windowY((grabY + dropY) / 2), SDL_BUTTON_LMASK));
        pushMouse(motionEvent(windowX(dropX), windowY(dropY), SDL_BUTTON_LMASK));
        pushMouse(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, windowX(dropX), windowY(dropY)));
        pump();
        EXPECT_EQ(mine.getPosX(), dropX + offsetX);
        EXPECT_EQ(mine.getPosY(), dropY + offsetY);
    }
}

TEST_F(DesktopWindowTest, FullscreenKeysOnTheMenuStartNothing)
{
    startGame();
    // Enter alone starts a game from the menu, so staying on the menu shows that Enter with Alt
    // was taken as the fullscreen key and went no further.
    pressKey(keyEnter, KMOD_LALT);
    EXPECT_TRUE(engine->isFullscreen());
    EXPECT_TRUE(inState(engine->startupState()));
    pressKey(SDLK_F11);
    EXPECT_FALSE(engine->isFullscreen());
    EXPECT_TRUE(inState(engine->startupState()));
    EXPECT_EQ(engine->getExitCode(), -1);
}

TEST_F(DesktopWindowTest, FullscreenDuringPlayKeepsTheLevelAndItsClock)
{
    startLevel();
    const RunningState& running = *engine->runningState();
    // The last pass was at 2000. The switch itself must add nothing to this clock, and the pass at
    // 2010 must add exactly the 10 in between.
    const int clock = engine->gameClock();
    const int lives = running.getLives();
    const int viruses = static_cast<int>(running.getLiveViruses().size());

    pressKey(SDLK_F11);
    ASSERT_TRUE(engine->isFullscreen());
    EXPECT_TRUE(inState(engine->runningState()));
    EXPECT_EQ(engine->gameClock(), clock);
    iterateAt(2010);
    EXPECT_EQ(engine->gameClock(), clock + 10);
    pressKey(keyEnter, KMOD_RALT);
    EXPECT_FALSE(engine->isFullscreen());
    EXPECT_TRUE(inState(engine->runningState()));
    EXPECT_EQ(running.getLives(), lives);
    EXPECT_EQ(static_cast<int>(running.getLiveViruses().size()), viruses);

    // Paused, the pause and its frozen clock survive the switch too.
    pressKey('p');
    iterateAt(2020);
    // Read after the pass at 2020 and compared after the one at 3000, so 980 ticks in fullscreen
    // must leave it unmoved.
    const int frozen = engine->gameClock();
    pressKey(SDLK_F11);
    iterateAt(3000);
    EXPECT_TRUE(inState(engine->pausedState()));
    EXPECT_EQ(engine->gameClock(), frozen);
}

// One screen to be tested. show is called with the controls screen current and has to leave the
// wanted screen current.
struct ScreenCase
{
    // Also becomes the end of the test's name, so two names must still differ once their spaces
    // have turned into underscores.
    const char* name;
    std::function<void(DesktopWindowTest&, ClockedParvoxEngine&)> show;
};

// GoogleTest finds this by argument lookup, which needs it in the namespace of ScreenCase. Without
// it a failure would print the parameter as raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os)
{
    *os << c.name;
}

class StillScreenTest : public DesktopWindowTest, public testing::WithParamInterface<ScreenCase>
{
};

// A screen that draws once and waits: a covered and uncovered window shows it whole again at the next refresh.
TEST_P(StillScreenTest, ExposeBringsTheWholePictureBack)
{
    startGame();
    pressKey('c');
    GetParam().show(*this, *engine);
    iterateAt(2000);
    // Both passes come before the damage, so the screen's first drawing cannot be what removes it.
    iterateAt(2010);
    spoilPicture();
    // A pass without an expose event has to leave some of the damage. Otherwise the screen
    // repaints by itself and the last check would prove nothing about the event.
    iterateAt(2020);
    ASSERT_GT(spoiltPixels(), 0) << "this screen redraws on its own";

    engine->handleEvent(windowEvent(SDL_WINDOWEVENT_EXPOSED));
    iterateAt(2030);
    EXPECT_EQ(spoiltPixels(), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, StillScreenTest,
                         testing::Values(ScreenCase{"controls", [](DesktopWindowTest&, ClockedParvoxEngine&) {}},
                                         ScreenCase{"high scores",
                                                    [](DesktopWindowTest&, ClockedParvoxEngine& engine) {
                                                        engine.goToHighScores();
                                                    }},
                                         ScreenCase{"high scores with initials being typed",
                                                    [](DesktopWindowTest&, ClockedParvoxEngine& engine) {
                                                        // With a score waiting, the same call opens the
                                                        // screen for typing initials, as in
                                                        // HeldArrowsAndLettersOfInitialsStillRepeat.
                                                        engine.score = 500;
                                                        engine.goToHighScores();
                                                    }},
                                         ScreenCase{"pause",
                                                    [](DesktopWindowTest&, ClockedParvoxEngine& engine) {
                                                        engine.goToRunning(0);
                                                        // Play gets one pass before the pause, at a tick
                                                        // below the 2000 of the test's own first pass, so
                                                        // time never runs backwards.
                                                        engine.iterateAt(1500);
                                                        engine.pauseGame();
                                                    }}),
                         [](const testing::TestParamInfo<ScreenCase>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 // Test names may hold only letters, digits and underscores, so
                                 // "high scores" becomes high_scores. The cast is needed because
                                 // isalnum is undefined for negative char values.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

TEST_F(DesktopWindowTest, HeldScreenKeysActOnlyOnTheirFirstPress)
{
    struct Case
    {
        const char* name;
        std::function<void(ClockedParvoxEngine&)> show;
        int key;
    };
    auto menu = [](ClockedParvoxEngine& engine) { engine.goToStartup(); };
    auto play = [](ClockedParvoxEngine& engine) { engine.goToRunning(0); };
    const Case cases[] = {
        {"Enter on the menu", menu, keyEnter},
        {"Esc on the menu", menu, keyEscape},
        {"I on the menu", menu, 'i'},
        {"C on the menu", menu, 'c'},
        {"H on the menu", menu, 'h'},
        {"L on the menu", menu, 'l'},
        {"Enter on the controls", [](ClockedParvoxEngine&) {}, keyEnter},
        {"Enter on the level introduction", [](ClockedParvoxEngine& engine) { engine.goToLevelInstructions(0); },
         keyEnter},
        {"P in play", play, 'p'},
        {"Q in play", play, 'q'},
        {"N in play", play, 'n'},
        {"M in play", play, 'm'},
        {"S in play", play, 's'},
        {"L in play", play, 'l'},
        {"P while paused",
         [play](ClockedParvoxEngine& engine) {
             play(engine);
             engine.pauseGame();
         },
         'p'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOn(c.show);
        const EngineState* before = engine->currentState();
        // The running state can be asked on any screen, so the same count serves for the menu
        // cases and for M in play.
        const std::size_t mines = engine->runningState()->getLiveMines().size();
        std::error_code ignored;
        // The check below takes this file as the sign of a save, so one left by anything earlier
        // has to go first. The error_code form reports a failure without throwing.
        std::filesystem::remove("SavedGame.txt", ignored);

        // Only repeats are sent and no first press, as when a key that went down on the screen
        // before is still held on this one.
        for (int i = 0; i < 5; ++i) {
            engine->handleEvent(repeatedKeyEvent(c.key));
        }
        iterateAt(2010);
        EXPECT_EQ(engine->currentState(), before);
        EXPECT_EQ(engine->getExitCode(), -1);
        EXPECT_EQ(engine->runningState()->getLiveMines().size(), mines);
        EXPECT_FALSE(std::filesystem::exists("SavedGame.txt"));
        // Ignoring a repeat as a command must not lose the fact that the key is down.
        EXPECT_TRUE(engine->isKeyDown(c.key)) << "the key is still held";
        endGame();
    }
}

TEST_F(DesktopWindowTest, HeldArrowsAndLettersOfInitialsStillRepeat)
{
    startGame();
    pressKey('c');
    engine->score = 500;
    engine->goToHighScores();
    HighScoresState& scores = *engine->highScoresState();
    // Down, repeat and up are sent one by one so that the repeat falls while the key is held. One
    // press and one repeat make two letters, and Backspace below takes both away in the same
    // manner.
    engine->handleEvent(keyEvent(SDL_KEYDOWN, 'a'));
    engine->handleEvent(repeatedKeyEvent('a'));
    EXPECT_EQ(scores.initials(), "AA");
    engine->handleEvent(keyEvent(SDL_KEYUP, 'a'));
    engine->handleEvent(keyEvent(SDL_KEYDOWN, keyBackspace));
    engine->handleEvent(repeatedKeyEvent(keyBackspace));
    EXPECT_EQ(scores.initials(), "");
    engine->handleEvent(keyEvent(SDL_KEYUP, keyBackspace));
    // Here the repeats come without a first press. The letter still counts, giving B, while Enter
    // is dropped, so the initials stay and the screen does not change.
    engine->handleEvent(repeatedKeyEvent('b'));
    engine->handleEvent(repeatedKeyEvent(keyEnter));
    EXPECT_EQ(scores.initials(), "B");
    EXPECT_TRUE(inState(engine->highScoresState())) << "a held Enter saves nothing";
}

TEST_F(DesktopWindowTest, LosingFocusPausesOnlyLevelPlayUntilP)
{
    struct Case
    {
        const char* name;
        std::function<void(ClockedParvoxEngine&)> show;
        // True where losing the focus must bring up the paused state, false where the screen and
        // its running clock must stay as they were.
        bool pauses;
    };
    const Case cases[] = {
        {"level play", [](ClockedParvoxEngine& engine) { engine.goToRunning(0); }, true},
        {"menu", [](ClockedParvoxEngine& engine) { engine.goToStartup(); }, false},
        {"controls", [](ClockedParvoxEngine&) {}, false},
        {"level introduction", [](ClockedParvoxEngine& engine) { engine.goToLevelInstructions(0); }, false},
        {"high scores", [](ClockedParvoxEngine& engine) { engine.goToHighScores(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOn(c.show);
        const EngineState* before = engine->currentState();

        engine->handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
        iterateAt(2500);
        if (c.pauses) {
            EXPECT_TRUE(inState(engine->pausedState()));
            EXPECT_TRUE(engine->isGameClockFrozen());
            // Gaining the focus must not resume the game, and losing it a second time must not
            // toggle the pause off.
            engine->handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
            engine->handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
            iterateAt(3000);
            EXPECT_TRUE(inState(engine->pausedState())) << "only P ends the pause";
            pressKey('p');
            EXPECT_TRUE(inState(engine->runningState()));
            EXPECT_FALSE(engine->isGameClockFrozen());
        } else {
            EXPECT_EQ(engine->currentState(), before);
            EXPECT_FALSE(engine->isGameClockFrozen());
        }
        endGame();
    }
}

TEST_F(DesktopWindowTest, WindowClassIsTheOneTheDesktopEntryNames)
{
    startGame();
    std::ifstream entry(std::string(PARVOX_SOURCE_DIR) + "/packaging/org.parvox.Parvox.desktop");
    ASSERT_TRUE(entry) << "the desktop entry is missing";
    std::string line;
    std::string named;
    while (std::getline(entry, line)) {
        // rfind with position 0 matches only at the start of the line, so a commented or prefixed
        // key is passed over. The loop runs to the end of the file, so the last such line would
        // win.
        if (line.rfind("StartupWMClass=", 0) == 0) {
            named = line.substr(std::string("StartupWMClass=").size());
        }
    }
    ASSERT_FALSE(named.empty()) << "the desktop entry names no window class";
    // SDL's X11 driver takes the window class from this variable, and a desktop uses the class to
    // match a window to its entry. SDL_getenv gives null when it is unset, hence the assertion
    // before the comparison.
    const char* used = SDL_getenv("SDL_VIDEO_X11_WMCLASS");
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(named, used);
}

} // namespace
