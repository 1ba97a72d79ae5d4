/*
 * Checks the main loop of BaseEngine and what it is built on: start-up and shutdown, tick timing,
 * the game clock, redraw areas and the walks over the object list. A probe engine and probe
 * objects write their hooks into one log, so the order of a whole iteration can be compared at
 * once. Timing and clipping tests set the engine's fields directly instead of waiting for real
 * time or real frames. The fixture leaves the first full redraw pending, so tests about later
 * redraws first settle the screen. Failures at start-up are tested in separate processes.
 */
#include "engine/BaseEngine.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/DisplayableObject.h"
#include "engine/FilterPointsScaling.h"
#include "engine/FilterPointsTranslation.h"

namespace
{
using enginetest::countPixels;
using enginetest::opaque;
using enginetest::OpenEngine;
using enginetest::windowHeight;
using enginetest::windowWidth;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;
using Log = std::vector<std::string>;

// The colour of a freshly initialised background. The opaque bits are part of it because
// countPixels compares whole pixel values.
constexpr std::uint32_t yellow = opaque | 0xFFFF00u;
// The colour a plain DisplayableObject shows when no subclass paints it, as the partial redraw
// test relies on.
constexpr std::uint32_t magenta = opaque | 0xFF00FFu;

/// An engine that logs its hooks; a safety stop ends a loop that would otherwise spin for ever.
class ProbeEngine : public OpenEngine
{
public:
    static constexpr int safetyIterations = 1000;

    void atIterationStart() override
    {
        log.push_back("atIterationStart");
        // Ends the loop at the start of the thousandth iteration, with a code no test expects, so
        // a loop that fails to stop becomes a failed test and not a hang.
        if (++iterations >= safetyIterations)
            stopWithExitCode(99);
    }
    void afterEventPump() override { log.push_back("afterEventPump"); }
    void beforeObjectAdvance() override { log.push_back("beforeObjectAdvance"); }
    void afterObjectAdvance() override { log.push_back("afterObjectAdvance"); }
    void beforeScreenRefresh() override { log.push_back("beforeScreenRefresh"); }
    void frameDrawStart() override { log.push_back("frameDrawStart"); }
    void beforeObjectsPainted() override { log.push_back("beforeObjectsPainted"); }
    void afterObjectsPainted() override { log.push_back("afterObjectsPainted"); }
    void frameDrawEnd() override { log.push_back("frameDrawEnd"); }
    // Gives a test a way to stop the loop from inside an event handler: it sets stopKey and
    // stopCode and pushes that key.
    void handleKeyPress(int keyCode) override
    {
        log.push_back("handleKeyPress");
        if (keyCode == stopKey)
            stopWithExitCode(stopCode);
    }

    Log log;
    int iterations = 0;
    // No key pushed by these tests has this value, so the loop is stopped by a key only when a
    // test asks for it.
    int stopKey = -1;
    int stopCode = 0;
};

/// An object that logs its calls into the engine's log and can run an action on its first advance.
class ProbeObject : public DisplayableObject
{
public:
    ProbeObject(ProbeEngine* engine, std::string name) : DisplayableObject(engine, 1, 1, true), name(std::move(name)) {}
    // Logs first and then runs the action, so whatever the action causes appears after this
    // object's own entry.
    void advance(int time) override
    {
        ++advances;
        lastTime = time;
        static_cast<ProbeEngine*>(engine)->log.push_back(name + ".advance");
        if (onAdvance)
        {
            // The function is moved out and the member cleared before the call. It therefore runs
            // once, even if the walk starts again, and the action may safely set a new onAdvance
            // while it is running.
            auto action = std::move(onAdvance);
            onAdvance = nullptr;
            action();
        }
    }
    void paint() override
    {
        ++paints;
        static_cast<ProbeEngine*>(engine)->log.push_back(name + ".paint");
    }

    std::string name;
    int advances = 0;
    int paints = 0;
    // The time given to the latest advance; -1 means there has been none.
    int lastTime = -1;
    std::function<void()> onAdvance;
};

class BaseEngineTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(engine.initialise("engine", windowWidth, windowHeight, nullptr, 0), 0);
        // Opening the window queues events of its own. They are thrown away so that the loop tests
        // see just what they push.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // Queues an event for the main loop to pump. SDL_PushEvent returns 1 only if the event was
    // really queued, not when it was filtered out or failed.
    static void push(Uint32 type, SDL_Keycode key = 0)
    {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    // Uses up the full redraw left pending by initialise and drops the hooks that it logged, so
    // the test starts with nothing waiting.
    void settleScreen()
    {
        engine.refreshScreen();
        engine.log.clear();
    }

    ProbeEngine engine;
};

TEST_F(BaseEngineTest, InitialiseBuildsTheWindowSurfacesKeysAndYellowBackground)
{
    EXPECT_EQ(engine.windowWidth(), windowWidth);
    EXPECT_EQ(engine.windowHeight(), windowHeight);
    for (PixelSurface* surface : {engine.foregroundSurface(), engine.backgroundSurface()})
    {
        ASSERT_NE(surface->getSDLSurface(), nullptr);
        EXPECT_EQ(surface->getSurfaceWidth(), windowWidth);
        EXPECT_EQ(surface->getSurfaceHeight(), windowHeight);
        // The surfaces hold a pointer to the FilterPoints part of the engine, so the engine's
        // address is converted to that type before comparing.
        EXPECT_EQ(surface->getFilter(), static_cast<FilterPoints*>(&engine));
        EXPECT_EQ(surface->getLockDepth(), 0);
    }
    EXPECT_EQ(countPixels(*engine.backgroundSurface(), yellow), windowWidth * windowHeight);
    ASSERT_NE(engine.keyStates, nullptr);
    for (int slot = 0; slot < 256; ++slot)
        EXPECT_EQ(engine.keyStates[slot], 0) << slot;
    EXPECT_EQ(engine.defaultFont(), nullptr);
    // The first refresh has to paint everything, so initialise leaves a full redraw pending.
    EXPECT_TRUE(engine.isRedrawPending());
    EXPECT_TRUE(engine.isFullRedrawPending());
}

// Three outcomes are told apart: no name gives no font entry, a name that cannot be loaded gives
// an entry without a handle plus a message, and a usable file gives both.
TEST(BaseEngineFonts, DefaultFontFollowsTheRequestedName)
{
    const std::string font = enginetest::findTestFont();
    struct FontCase
    {
        const char* name;
        bool expectEntry;
        bool expectHandle;
    };
    std::vector<FontCase> cases = {{nullptr, false, false}, {"", false, false}, {"no such font.ttf", true, false}};
    // On a machine without a suitable font the successful case is left out and the others still
    // run.
    if (!font.empty())
        cases.push_back({font.c_str(), true, true});
    for (const FontCase& c : cases)
    {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        CaptureStdout();
        {
            // The engine lives in its own block so that it is destroyed while the output is still
            // being captured.
            BaseEngine engine;
            ASSERT_EQ(engine.initialise("fonts", windowWidth, windowHeight, c.name, 36), 0);
            EXPECT_EQ(engine.defaultFont() != nullptr, c.expectEntry);
            if (engine.defaultFont())
            {
                EXPECT_EQ(engine.defaultFont()->getTTFFont() != nullptr, c.expectHandle);
                EXPECT_EQ(engine.defaultFont()->getPointSize(), 36);
            }
        }
        const std::string output = GetCapturedStdout();
        // The message must appear exactly when there is an entry without a handle: for the missing
        // file, but neither for a null name nor for a font that loaded.
        EXPECT_EQ(output.find("Font loading failed.") != std::string::npos, c.expectEntry && !c.expectHandle);
    }
}

TEST(BaseEngineStartup, VideoThatCannotStartReportsAndReturnsOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The environment is changed in the child alone, so other tests keep their video driver. The
    // child exits with 1 only if initialise returned 1 and no surface was made; 2 stands for any
    // other outcome. The last argument is matched against what it wrote to stderr.
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "parvox-no-such-driver", 1);
            BaseEngine engine;
            const int result = engine.initialise("fails", windowWidth, windowHeight, nullptr, 0);
            std::_Exit(result == 1 && engine.foregroundSurface()->getSDLSurface() == nullptr ? 1 : 2);
        },
        testing::ExitedWithCode(1), "Unable to init SDL: ");
}

TEST(BaseEngineStartup, GameExitsWithStatusOneWhenVideoCannotStart)
{
    const std::string runDir = PARVOX_RUN_DIR;
    std::ifstream binary(runDir + "/parvox");
    // The test needs the built game and is skipped, not failed, where there is none.
    if (!binary)
        GTEST_SKIP() << "the game has not been built in " << runDir;
    const std::string errors = testing::TempDir() + "parvox_startup_errors.txt";
    // The shell changes into the run directory first because the game is started by a relative
    // path. Its normal output is discarded and stderr goes to a file, to be read back below.
    const std::string command =
        "cd '" + runDir + "' && SDL_VIDEODRIVER=parvox-no-such-driver ./parvox >/dev/null 2>'" + errors + "'";
    const int status = std::system(command.c_str());
    // WEXITSTATUS means something only for a process that ended normally and was not killed by a
    // signal, so this has to be checked first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream captured(errors);
    std::stringstream text;
    text << captured.rdbuf();
    // rfind with position 0 can match only at the very start, so the error text must begin with
    // this message.
    EXPECT_EQ(text.str().rfind("Unable to init SDL: ", 0), 0u) << text.str();
}

// isTickDue both answers and changes state: it raises a short interval to 8 and, when the tick is
// due, sets the next one.
TEST_F(BaseEngineTest, TickIsDueOnceItsTimeHasComeAndIsNeverCaughtUp)
{
    struct TickCase
    {
        const char* name;
        int interval, current, next;
        bool due;
        int nextAfter, intervalAfter;
    };
    // The next tick is counted from now, not from the one that was missed: at 250 with a tick due
    // at 110 and interval 10 it becomes 260, not 120. At 109 the tick is not due and 110 stays.
    // The last case shows that the interval is raised from 3 to 8 even when nothing is due.
    const TickCase cases[] = {
        {"interval below 8 is raised", 5, 0, 0, true, 8, 8},
        {"due exactly on time", 10, 100, 100, true, 110, 10},
        {"one tick early", 10, 109, 110, false, 110, 10},
        {"late steps are not caught up", 10, 250, 110, true, 260, 10},
        {"early with a short interval still raises it", 3, 0, 50, false, 50, 8},
    };
    for (const TickCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine.setTickInterval(c.interval);
        // Setting the ticks by hand keeps the real clock out of the result.
        engine.currentTick = c.current;
        engine.nextUpdateTick = c.next;
        EXPECT_EQ(engine.isTickDue(), c.due);
        EXPECT_EQ(engine.nextUpdateTick, c.nextAfter);
        EXPECT_EQ(engine.getTickInterval(), c.intervalAfter);
    }
}

TEST_F(BaseEngineTest, QuitDuringTheEventPumpEndsTheLoopBeforeTheRestOfTheIteration)
{
    push(SDL_QUIT);
    EXPECT_EQ(engine.runMainLoop(), 0);
    // Not even afterEventPump runs after a quit: the pump reports the stop and the iteration is
    // left at once.
    EXPECT_EQ(engine.log, (Log{"atIterationStart"}));
    // Quitting does not set an exit code, so it keeps the value -1.
    EXPECT_EQ(engine.getExitCode(), -1);
}

// Unlike a quit, a code set by a handler is looked at between iterations, so the objects still
// advance and the frame is still drawn. The draw hooks appear because the redraw from initialise
// has not been served yet.
TEST_F(BaseEngineTest, ExitCodeSetInAHandlerLetsTheIterationFinish)
{
    auto* object = new ProbeObject(&engine, "object");
    engine.addObject(object);
    engine.stopKey = SDLK_ESCAPE;
    engine.stopCode = 3;
    push(SDL_KEYDOWN, SDLK_ESCAPE);

    // The loop returns 0 here as well; the code 3 is read through getExitCode.
    EXPECT_EQ(engine.runMainLoop(), 0);
    EXPECT_EQ(engine.getExitCode(), 3);
    const Log expected = {"atIterationStart",     "handleKeyPress",     "afterEventPump",      "beforeObjectAdvance",
                          "object.advance",       "afterObjectAdvance", "beforeScreenRefresh", "frameDrawStart",
                          "beforeObjectsPainted", "object.paint",       "afterObjectsPainted", "frameDrawEnd"};
    EXPECT_EQ(engine.log, expected);
    // Objects are given game time, which leaves out pauses, and not the raw tick.
    EXPECT_EQ(object->lastTime, engine.gameClock());
    EXPECT_FALSE(engine.isRedrawPending());
}

// The game clock is the current tick less pausedTotal: 500 - 100 = 400. Freezing at 500 and
// thawing at 800 adds the 300 in between to pausedTotal, making 400, so the clock goes on from 800
// - 400 = 400 without a jump and reads 500 at tick 900.
TEST_F(BaseEngineTest, FrozenClockStandsStillAndThawingAddsThePause)
{
    engine.pausedTotal = 100;
    engine.currentTick = 500;
    EXPECT_EQ(engine.gameClock(), 400);
    engine.freezeGameClock();
    EXPECT_TRUE(engine.isGameClockFrozen());
    engine.currentTick = 700;
    EXPECT_EQ(engine.gameClock(), 400);

    engine.currentTick = 800;
    engine.thawGameClock();
    EXPECT_FALSE(engine.isGameClockFrozen());
    EXPECT_EQ(engine.pausedTotal, 400);
    EXPECT_EQ(engine.gameClock(), 400);
    engine.currentTick = 900;
    EXPECT_EQ(engine.gameClock(), 500);
    EXPECT_TRUE(engine.isFullRedrawPending());

    // Thawing a running clock changes nothing.
    engine.thawGameClock();
    EXPECT_EQ(engine.pausedTotal, 400);
    EXPECT_EQ(engine.gameClock(), 500);
}

// Adding an object or filling the background does not by itself ask for a redraw. The window keeps
// its yellow frame until a redraw is requested, and only then does the blue background get
// through.
TEST_F(BaseEngineTest, RefreshWithNothingPendingDrawsAndPresentsNothing)
{
    settleScreen();
    ASSERT_EQ(countPixels(*engine.foregroundSurface(), yellow), windowWidth * windowHeight);
    engine.addObject(new ProbeObject(&engine, "object"));
    engine.fillBackgroundSurface(0x0000FF);

    engine.refreshScreen();
    EXPECT_TRUE(engine.log.empty());
    EXPECT_EQ(countPixels(*engine.foregroundSurface(), yellow), windowWidth * windowHeight);

    engine.requestFullRedraw();
    engine.refreshScreen();
    EXPECT_EQ(countPixels(*engine.foregroundSurface(), opaque | 0x0000FFu), windowWidth * windowHeight);
    EXPECT_EQ(engine.log.size(), 5u);
    const RedrawArea& area = engine.getVirtualRedrawArea();
    // A minimum above its maximum marks an empty area. The refresh must leave both areas like
    // this, or the next request would grow the old rectangle instead of starting a new one.
    EXPECT_GT(area.minX, area.maxX);
    EXPECT_GT(engine.getScreenRedrawArea().minY, engine.getScreenRedrawArea().maxY);
}

TEST_F(BaseEngineTest, PartialRedrawCopiesAndClipsToTheRequestedArea)
{
    settleScreen();
    engine.fillBackgroundSurface(0x0000FF);
    // Covers the whole window, so only the clipping can keep its magenta inside the requested
    // area.
    auto* cover = new DisplayableObject(0, 0, &engine, windowWidth, windowHeight, true);
    engine.addObject(cover);

    engine.requestAreaRedraw(10, 10, 20, 20);
    engine.refreshScreen();

    // Area 9..31 inclusive: the object is drawn over all of it, the rest keeps the earlier frame.
    const PixelSurface& foreground = *engine.foregroundSurface();
    EXPECT_EQ(countPixels(foreground, 9, 9, 31, 31, magenta), 23 * 23);
    EXPECT_EQ(countPixels(foreground, magenta), 23 * 23);
    // Outside the area the pixels are still yellow although the background is now blue, which
    // shows that the background was copied for the area alone.
    EXPECT_EQ(countPixels(foreground, yellow), windowWidth * windowHeight - 23 * 23);
}

TEST_F(BaseEngineTest, AreaRedrawAddsOneVirtualPixelAndConvertsThroughTheZoom)
{
    FilterPointsScaling scaling(2, 2, 1, 1, &engine);
    FilterPointsTranslation translation(10, 0, &scaling);
    engine.foregroundSurface()->setFilter(&translation);
    settleScreen();

    engine.requestAreaRedraw(5, 3, 4, 2);
    // These are references, so the later checks read the area as it is after each further request.
    const RedrawArea& virtualArea = engine.getVirtualRedrawArea();
    const RedrawArea& screenArea = engine.getScreenRedrawArea();
    // At a zoom of 2 the margin is 2 on each side: x from 5 - 2 = 3 to 5 + 4 + 2 = 11. The screen
    // area adds the offset 10 and doubles: (3 + 10) * 2 = 26 and (11 + 10) * 2 = 42.
    EXPECT_EQ(virtualArea.minX, 3);
    EXPECT_EQ(virtualArea.minY, 1);
    EXPECT_EQ(virtualArea.maxX, 11);
    EXPECT_EQ(virtualArea.maxY, 7);
    EXPECT_EQ(screenArea.minX, 26);
    EXPECT_EQ(screenArea.minY, 2);
    EXPECT_EQ(screenArea.maxX, 42);
    EXPECT_EQ(screenArea.maxY, 14);
    EXPECT_TRUE(engine.isRedrawPending());
    EXPECT_FALSE(engine.isFullRedrawPending());

    // A rectangle inside the area leaves it as it is; one reaching further grows only that side.
    engine.requestAreaRedraw(6, 4, 1, 1);
    EXPECT_EQ(virtualArea.maxX, 11);
    engine.requestAreaRedraw(6, 4, 20, 1);
    EXPECT_EQ(virtualArea.minX, 3);
    // The new right edge is 6 + 20 + 2 = 28, on screen (28 + 10) * 2 = 76. The left side stays at
    // 3 because 6 - 2 = 4 lies inside it.
    EXPECT_EQ(virtualArea.maxX, 28);
    EXPECT_EQ(screenArea.maxX, 76);

    // Shrinking makes one virtual pixel less than a screen pixel: the margin stays 1.
    scaling.stretchX = scaling.stretchY = 1;
    scaling.shrinkX = scaling.shrinkY = 2;
    translation.offsetX = 0;
    settleScreen();
    engine.requestAreaRedraw(20, 20, 10, 10);
    // With the margin of 1 the area runs from 19 to 31; halved in whole numbers that is 9 to 15 on
    // the screen.
    EXPECT_EQ(virtualArea.minX, 19);
    EXPECT_EQ(screenArea.minX, 9);
    EXPECT_EQ(screenArea.maxX, 15);
    // The filters are locals, so the surface goes back to the engine, which outlives them.
    engine.foregroundSurface()->setFilter(&engine);
}

// The engine is itself the last filter of its surfaces. Points outside the window are refused in
// every state; the pending area limits drawing only while a partial redraw is waiting, not during
// a full one or when nothing is pending.
TEST_F(BaseEngineTest, ClipFilterKeepsPointsInTheWindowAndThePendingArea)
{
    struct ClipCase
    {
        const char* name;
        bool pending, full;
        int x, y;
        bool kept;
    };
    const ClipCase cases[] = {
        {"inside, full redraw", true, true, 0, 0, true},
        {"right of the window", true, true, windowWidth, 5, false},
        {"below the window", false, false, 5, windowHeight, false},
        {"left of the window", false, false, -1, 5, false},
        {"last pixel, nothing pending", false, false, windowWidth - 1, windowHeight - 1, true},
        {"outside the area, nothing pending", false, false, 100, 100, true},
        {"outside the area, full redraw", true, true, 100, 100, true},
        {"outside the area, partial redraw", true, false, 100, 100, false},
        {"area corner, partial redraw", true, false, 20, 30, true},
        {"opposite area corner, partial redraw", true, false, 40, 50, true},
        {"just past the area, partial redraw", true, false, 41, 50, false},
        {"just above the area, partial redraw", true, false, 20, 29, false},
    };
    // All four bounds belong to the area: (20, 30) and (40, 50) are kept, while x 41 and y 29 are
    // refused.
    engine.screenRedrawArea = {20, 30, 40, 50};
    for (const ClipCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine.redrawPending = c.pending;
        engine.fullRedrawPending = c.full;
        int x = c.x, y = c.y, colour = 0x123456;
        // The filter only decides. Position and colour are handed over as variables, and the
        // checks below make sure they come back unchanged.
        EXPECT_EQ(engine.filterPixel(engine.foregroundSurface(), x, y, colour), c.kept);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(colour, 0x123456);
    }
}

// After a change to the list the walk begins again at the front and passes over the objects it has
// already called. That way it never follows a deleted pointer, reaches new objects in the same
// walk and calls nobody twice.
TEST_F(BaseEngineTest, WalkRestartsWhenAnObjectChangesTheListAndCallsEachObjectOnce)
{
    auto* first = new ProbeObject(&engine, "first");
    auto* doomed = new ProbeObject(&engine, "doomed");
    auto* last = new ProbeObject(&engine, "last");
    engine.addObject(first);
    // The walk also has to get past an empty slot in the middle of the list.
    engine.addObject(nullptr);
    engine.addObject(doomed);
    engine.addObject(last);
    auto* added = new ProbeObject(&engine, "added");
    // Deleted during the walk, as game code does: out of the list first, then marked changed.
    last->onAdvance = [&] {
        engine.removeObject(doomed);
        delete doomed;
        engine.addObject(added);
        engine.markObjectsChanged();
    };
    doomed->onAdvance = [] {};

    engine.advanceAllObjects(1234);
    EXPECT_EQ(engine.log, (Log{"first.advance", "doomed.advance", "last.advance", "added.advance"}));
    EXPECT_EQ(first->advances, 1);
    EXPECT_EQ(last->advances, 1);
    EXPECT_EQ(added->lastTime, 1234);

    engine.log.clear();
    // The change comes from the very first object this time, so the restart must not advance it
    // again.
    first->onAdvance = [&] { engine.markObjectsChanged(); };
    engine.advanceAllObjects(1300);
    // The paint walk keeps its own account of who was called: the objects that have just been
    // advanced are all painted.
    engine.paintAllObjects();
    EXPECT_EQ(engine.log,
              (Log{"first.advance", "last.advance", "added.advance", "first.paint", "last.paint", "added.paint"}));
}

// With x and y gone the list shrinks to remover and z, so z moves from index 3 to index 1, behind
// the walk's position at 2. Going on from there would miss z; starting again finds it. Nothing is
// marked changed by hand here, so removing an object has to be enough.
TEST_F(BaseEngineTest, WalkReachesObjectsThatMovedBehindItWhenEarlierOnesWereRemoved)
{
    auto* x = new ProbeObject(&engine, "x");
    auto* y = new ProbeObject(&engine, "y");
    auto* remover = new ProbeObject(&engine, "remover");
    auto* z = new ProbeObject(&engine, "z");
    for (ProbeObject* object : {x, y, remover, z})
        engine.addObject(object);
    remover->onAdvance = [&] {
        engine.removeObject(x);
        engine.removeObject(y);
        delete x;
        delete y;
    };

    engine.advanceAllObjects(0);
    EXPECT_EQ(engine.log, (Log{"x.advance", "y.advance", "remover.advance", "z.advance"}));
    EXPECT_EQ(remover->advances, 1);
}

// Owned objects must be deleted exactly once when the list is rebuilt, and the list of this engine
// is empty afterwards.
TEST_F(BaseEngineTest, RebuildingTheObjectsDeletesOwnedOnes)
{
    int deleted = 0;
    struct Counted : DisplayableObject
    {
        Counted(BaseEngine* engine, int& deleted) : DisplayableObject(engine, 1, 1, true), deleted(deleted) {}
        ~Counted() override { ++deleted; }
        int& deleted;
    };
    engine.addObject(new Counted(&engine, deleted));
    engine.addObject(new Counted(&engine, deleted));
    // Cleared first, so that the flag seen below can only come from the rebuild.
    engine.objectsChanged = false;
    EXPECT_EQ(engine.rebuildObjects(), 0);
    EXPECT_EQ(deleted, 2);
    EXPECT_TRUE(engine.haveObjectsChanged());
    EXPECT_EQ(engine.getObjectAt(0), nullptr);
}

TEST_F(BaseEngineTest, RepaintBackgroundPaintsThroughTheHookAndAsksForAFullRedraw)
{
    struct BlueEngine : OpenEngine
    {
        void paintBackgroundSurface() override
        {
            depthWhilePainting = backgroundSurface()->getLockDepth();
            fillBackgroundSurface(0x0000FF);
        }
        // Would still be -1 if the paint hook had never been called.
        int depthWhilePainting = -1;
    } blue;
    ASSERT_EQ(blue.initialise("blue", windowWidth, windowHeight, nullptr, 0), 0);
    // Serves the redraw left by initialise, so the one found pending below was asked for by
    // repaintBackground.
    blue.refreshScreen();

    blue.repaintBackground();
    // The surface is locked once around the hook and unlocked again afterwards, so a hook can
    // write pixels without locking it itself.
    EXPECT_EQ(blue.depthWhilePainting, 1);
    EXPECT_EQ(blue.backgroundSurface()->getLockDepth(), 0);
    EXPECT_TRUE(blue.isFullRedrawPending());
    EXPECT_EQ(countPixels(*blue.backgroundSurface(), opaque | 0x0000FFu), windowWidth * windowHeight);
}

// A screen can change while the last screen's area redraw still waits for the next refresh (the loop steps more
// often than the display refreshes): the new screen's background is drawn whole, not just inside that area.
TEST_F(BaseEngineTest, RepaintBackgroundDrawsTheWholeScreenWhileAnAreaRedrawIsPending)
{
    struct PaintingEngine : OpenEngine
    {
        void paintBackgroundSurface() override
        {
            // Black everywhere first, so any part that the green drawing fails to reach can be
            // told from the part it covers.
            fillBackgroundSurface(0);
            // Through the surface's filter, as a screen's pictures and texts are drawn.
            backgroundSurface()->fillRectangleArea(0, 0, enginetest::windowWidth - 1, enginetest::windowHeight - 1,
                                                   0x00FF00);
        }
    } painter;
    ASSERT_EQ(painter.initialise("painter", windowWidth, windowHeight, nullptr, 0), 0);
    painter.refreshScreen();
    // Leaves an area of 9 to 31 pending. If the filter still clipped to it during the repaint,
    // only 23 * 23 pixels would turn green instead of the whole window.
    painter.requestAreaRedraw(10, 10, 20, 20);
    ASSERT_FALSE(painter.isFullRedrawPending());

    painter.repaintBackground();
    EXPECT_TRUE(painter.isFullRedrawPending());
    EXPECT_EQ(countPixels(*painter.backgroundSurface(), opaque | 0x00FF00u), windowWidth * windowHeight);
}

// The engine's destructor prints a line for each font it frees and the object prints one when it
// is deleted, so the order can be read from the captured output.
TEST(BaseEngineShutdown, FontsAreReleasedBeforeTheObjectsAreDeleted)
{
    const std::string font = enginetest::findTestFont();
    if (font.empty())
        GTEST_SKIP() << "no font file available";
    struct Announcing : DisplayableObject
    {
        using DisplayableObject::DisplayableObject;
        ~Announcing() override { std::printf("object deleted\n"); }
    };
    CaptureStdout();
    {
        // The closing brace of this block runs the destructor, which has to happen before the
        // output is collected.
        BaseEngine engine;
        ASSERT_EQ(engine.initialise("shutdown", windowWidth, windowHeight, font.c_str(), 20), 0);
        engine.addObject(new Announcing(&engine, 1, 1, true));
    }
    const std::string output = GetCapturedStdout();
    const size_t freed = output.find("Free font: 20 point " + font + "\n");
    const size_t deleted = output.find("object deleted\n");
    ASSERT_NE(freed, std::string::npos) << output;
    // find returns npos, the largest possible value, when nothing matches. Without this check a
    // missing deletion line would satisfy the comparison below.
    ASSERT_NE(deleted, std::string::npos) << output;
    EXPECT_LT(freed, deleted);
}
} // namespace
