// Level play redraws only the parts of the window that changed. Every refresh, of a long and busy stretch
// of play and of quiet fields where one thing changes at a time, is checked against a whole redraw of the
// same moment: any change that did not ask for its area leaves a stale pixel behind, and the first such
// pixel is reported.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/PixelSurface.h"
#include "game/screens/PausedState.h"
#include "gameplay/GameplayTestSupport.h"
#include "gameplay/Mine.h"
#include "gameplay/RunningState.h"
#include "gameplay/Ship.h"

namespace {

constexpr int step = 10;
constexpr int keyLoad = 'l';
constexpr int keyMine = 'm';
constexpr int keyPause = 'p';
constexpr int keySave = 's';

// Level 4 with 3 lives: the ship at the start point heading up, at rest. Viruses: one in the line of fire
// above the ship; one on the ship's row right of the start, which the ship meets after wrapping round the
// left edge; two crossing the lower half, where a dragged mine waits; four turning in the corners. One
// missile already flies up and to the left.
const std::string busyField = "3 3 0 470 340 0 0 0 8 1 0 "
                              "480 100 480 100 60000 0.5 0.02 "
                              "800 330 800 330 60000 0.3 -0.02 "
                              "-49 600 1073 650 5000 0 0.03 "
                              "1073 450 -49 760 6000 1 -0.025 "
                              "60 130 60 130 60000 0.1 0.02 "
                              "950 130 950 130 60000 0.2 -0.03 "
                              "60 560 60 560 60000 0.4 0.01 "
                              "950 560 950 560 60000 0.6 -0.01 "
                              "700 700 0.3 \n";

/// The game engine, where every refresh is followed by a whole redraw of the same moment and the two
/// foreground pictures are compared.
class RedrawComparingEngine : public ClockedParvoxEngine
{
public:
    void refreshScreen() override
    {
        const bool pending = isRedrawPending();
        const bool full = isFullRedrawPending();
        ClockedParvoxEngine::refreshScreen();
        if (!comparing) {
            return;
        }
        // While paused the picture stands still on purpose (the viruses turn unseen), so whatever is
        // redrawn must be redrawn whole.
        if (currentState() == static_cast<EngineState*>(pausedState())) {
            pausedAreaRedraws += pending && !full ? 1 : 0;
            return;
        }
        if (currentState() == static_cast<EngineState*>(runningState())) {
            countInPlay(pending, full);
        }
        const std::vector<std::uint32_t> drawn = foregroundPixels();
        requestFullRedraw();
        ClockedParvoxEngine::refreshScreen();
        const std::vector<std::uint32_t> whole = foregroundPixels();
        if (firstDifference.empty()) {
            noteFirstDifference(drawn, whole);
        }
    }

    bool comparing = false;
    /// What was being done when a refresh first differed from the whole redraw, and where; empty if never.
    std::string firstDifference;
    std::string doing;
    // Refreshes while the level is played (not paused), by what was asked for.
    int areaRedraws = 0;
    int fullRedraws = 0;
    int idleRefreshes = 0;
    int pausedAreaRedraws = 0;

private:
    void countInPlay(bool pending, bool full)
    {
        if (!pending) {
            ++idleRefreshes;
        } else if (full) {
            ++fullRedraws;
        } else {
            ++areaRedraws;
        }
    }

    std::vector<std::uint32_t> foregroundPixels() const { return pixelsOf(foregroundSurface()->getSDLSurface()); }

    void noteFirstDifference(const std::vector<std::uint32_t>& drawn, const std::vector<std::uint32_t>& whole)
    {
        const int width = foregroundSurface()->getSDLSurface()->w;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            if (drawn[i] != whole[i]) {
                std::ostringstream text;
                text << doing << " at tick " << currentTick << ": pixel (" << i % width << ", " << i / width
                     << ") is 0x" << std::hex << (drawn[i] & 0xFFFFFFu) << " but a whole redraw gives 0x"
                     << (whole[i] & 0xFFFFFFu);
                firstDifference = text.str();
                return;
            }
        }
    }
};

class LevelRedrawTest : public RunningStateTest
{
public:
    using RunningStateTest::pressKey;
    using RunningStateTest::running;

    void SetUp() override
    {
        RunningStateTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        engine.reset();
        auto comparing = std::make_unique<RedrawComparingEngine>();
        checker = comparing.get();
        engine = std::move(comparing);
        engine->setTick(firstTick);
        ASSERT_EQ(engine->initialise("Parvox : Size 1024 x 768", 1024, 768, "Cornerstone Regular.ttf", 36), 0);
    }

    /// Runs main-loop iterations one update step apart for ms of game time, noting where the ship is.
    void play(const char* doing, int ms)
    {
        checker->doing = doing;
        for (int elapsed = 0; elapsed < ms; elapsed += step) {
            lastTick += step;
            ++stepsPlayed;
            const int shipXBefore = running().getShip()->getPosX();
            const int shipYBefore = running().getShip()->getPosY();
            iterateAt(lastTick);
            if (engine->currentState() != static_cast<EngineState*>(engine->runningState()) &&
                engine->currentState() != static_cast<EngineState*>(engine->pausedState())) {
                return;
            }
            // Off one edge and back in at the opposite one.
            wrapped = wrapped || std::abs(running().getShip()->getPosX() - shipXBefore) > 500 ||
                      std::abs(running().getShip()->getPosY() - shipYBefore) > 400;
        }
    }

    /// Loads a saved game, from the menu at first and with L during play after that, and starts comparing.
    void load(const std::string& save)
    {
        checker->comparing = false;
        writeSave(save);
        if (engine->currentState() == static_cast<EngineState*>(engine->runningState())) {
            pressKey(keyLoad);
        } else {
            engine->setTick(lastTick);
            ASSERT_TRUE(engine->loadSavedGame());
        }
        lastTick += step;
        iterateAt(lastTick);
        checker->comparing = true;
        checker->firstDifference.clear();
        wrapped = false;
    }

    /// Holds a key for ms of game time.
    void hold(int keyCode, const char* doing, int ms)
    {
        holdKey(keyCode);
        play(doing, ms);
        releaseKey(keyCode);
    }

    /// Drags with the left button from one window point to another in a few motions, a step between each.
    void drag(const char* doing, int fromX, int fromY, int toX, int toY)
    {
        checker->doing = doing;
        mouseButton(true, fromX, fromY);
        constexpr int motions = 8;
        for (int i = 1; i <= motions; ++i) {
            mouseMotion(fromX + (toX - fromX) * i / motions, fromY + (toY - fromY) * i / motions);
            play(doing, step);
        }
        mouseButton(false, toX, toY);
        play(doing, step);
    }

    RedrawComparingEngine* checker = nullptr;
    bool wrapped = false;
    int stepsPlayed = 0;
};

TEST_F(LevelRedrawTest, EveryRefreshOfBusyPlayMatchesAWholeRedraw)
{
    std::srand(13);
    // Each game draws its seed from the sequence seeded here.
    (*engine).setSeedSource([] { return static_cast<std::uint32_t>(std::rand()); });
    writeSave(busyField);
    engine->setTick(lastTick);
    ASSERT_TRUE(engine->loadSavedGame());
    iterateAt(lastTick);
    checker->comparing = true;
    RunningState& level = running();

    checker->doing = "saving";
    pressKey(keySave);
    holdKey(SDLK_SPACE);
    play("firing up", 300);
    releaseKey(SDLK_SPACE);
    checker->doing = "laying a mine";
    pressKey(keyMine);
    play("after laying a mine", 50);
    const Mine* dragged = level.getLiveMines().front();
    drag("dragging the mine", dragged->getPosX() + 10, dragged->getPosY() + 10, dragged->getPosX() + 10,
         dragged->getPosY() + 250);
    holdKey(SDLK_LEFT);
    play("turning left", 390);
    releaseKey(SDLK_LEFT);
    holdKey(SDLK_UP);
    holdKey(SDLK_SPACE);
    play("thrusting and firing left", 1000);
    releaseKey(SDLK_SPACE);
    releaseKey(SDLK_UP);
    for (int waited = 0; level.getLives() == 3 && waited < 6000; waited += 100) {
        play("flying round the edge", 100);
    }
    ASSERT_EQ(level.getLives(), 2) << "the ship never met the virus on its row";

    checker->doing = "laying a second mine";
    pressKey(keyMine);
    play("after the second mine", 50);
    checker->doing = "pausing";
    pressKey(keyPause);
    play("paused", 100);
    const Mine* second = level.getLiveMines().back();
    const int secondMineX = second->getPosX();
    drag("dragging a mine while paused", second->getPosX() + 10, second->getPosY() + 10, second->getPosX() + 110,
         second->getPosY() + 10);
    checker->doing = "resuming";
    pressKey(keyPause);
    holdKey(SDLK_RIGHT);
    holdKey(SDLK_UP);
    play("turning right and thrusting", 300);
    releaseKey(SDLK_UP);
    releaseKey(SDLK_RIGHT);
    play("drifting", 500);

    EXPECT_EQ(checker->firstDifference, "");
    // The stretch did what it set out to do.
    EXPECT_TRUE(wrapped);
    EXPECT_GE(level.getDeadMissiles().size(), 2u);
    EXPECT_EQ(level.getDeadMines().size(), 1u);
    EXPECT_EQ(second->getPosX(), secondMineX + 100);
    EXPECT_GE(level.getScore(), 30);
    EXPECT_FALSE(level.getNotice().isShown(engine->gameClock()));
    // Play itself is redrawn by areas, one per update step; only resuming redraws everything.
    EXPECT_EQ(checker->idleRefreshes, 0);
    EXPECT_GT(checker->areaRedraws, stepsPlayed * 9 / 10);
    EXPECT_EQ(checker->fullRedraws, 1);
    EXPECT_EQ(checker->pausedAreaRedraws, 0);
}

// A quiet field, so that nothing else is redrawn around what each case changes: one virus at rest in the
// top right corner, not turning; the ship at the start point, heading up, at rest, 3 lives. The redraw areas
// of one frame may be drawn as the one rectangle around them all, so each case keeps what it changes clear
// of the other changes of the same frame (a score or a life on the heads-up display): a missing area must
// not be hidden inside that rectangle.
const std::string stillVirus = "900 100 900 100 60000 1 0 ";
std::string quietField(const std::string& ship = "470 340 0 0 0", const std::string& viruses = "", int virusCount = 0)
{
    return "3 3 0 " + ship + " " + std::to_string(virusCount + 1) + " 0 0 " + stillVirus + viruses + "\n";
}
// Crossing in 2 seconds, 5 to 6 pixels a step.
const std::string fastVirusAlong560 = "-49 560 1073 560 2000 1 0 ";
const std::string fastVirusAlong150 = "1073 150 -49 150 2000 1 0 ";

struct RedrawCase
{
    const char* name;
    std::string save;
    std::function<void(LevelRedrawTest&)> act;
    std::function<bool(LevelRedrawTest&)> happened;
};

const RedrawCase redrawCases[] = {
    {"turning at rest", quietField(),
     [](LevelRedrawTest& t) {
         t.hold(SDLK_LEFT, "turning left", 200);
         t.hold(SDLK_RIGHT, "turning right", 300);
     },
     [](LevelRedrawTest& t) {
         const RunningState& level = t.running();
         return level.getShip()->getRotation() != 0.0;
     }},
    // Drifting down at 16 pixels a second, one impulse up stops the ship: the thrust picture comes and goes
    // with the ship at rest.
    {"thrust picture on and off at rest", quietField("470 340 0 0 -16"),
     [](LevelRedrawTest& t) {
         t.hold(SDLK_UP, "a thrust impulse", step);
         t.play("the thrust picture going off", 400);
     },
     [](LevelRedrawTest& t) {
         const RunningState& level = t.running();

         return level.getVelocityY() == 0.0 && level.getShip()->getVisible() && !level.getThrustShip()->getVisible();
     }},
    {"flying off two edges", quietField("60 100 0 1200 1200"),
     [](LevelRedrawTest& t) { t.play("flying up and left", 400); }, [](LevelRedrawTest& t) { return t.wrapped; }},
    {"missiles flying out of the window", quietField("470 340 0.7 0 0"),
     [](LevelRedrawTest& t) {
         t.hold(SDLK_SPACE, "firing", 600);
         t.play("missiles flying", 1500);
     },
     [](LevelRedrawTest& t) {
         const RunningState& level = t.running();
         return level.getDeadMissiles().size() >= 2 && level.getLiveMissiles().empty();
     }},
    {"a missile striking a still virus", quietField("470 340 0 0 0", "480 100 480 100 60000 1 0 ", 1),
     [](LevelRedrawTest& t) {
         t.hold(SDLK_SPACE, "firing", step);
         t.play("the missile flying", 800);
     },
     [](LevelRedrawTest& t) {
         const RunningState& level = t.running();
         return level.getScore() == 10 && level.getLiveViruses().size() == 1;
     }},
    {"a mine laid, dragged and struck", quietField("470 340 0 0 0", fastVirusAlong560, 1),
     [](LevelRedrawTest& t) {
         t.pressKey(keyMine);
         t.play("after laying a mine", 50);
         t.drag("dragging the mine", 505, 380, 845, 580);
         t.play("waiting for the virus", 1500);
     },
     [](LevelRedrawTest& t) {
         const RunningState& level = t.running();
         return level.getScore() == 20 && level.getDeadMines().size() == 1;
     }},
    {"the ship struck and starting again", quietField("100 150 1 0 0", fastVirusAlong150, 1),
     [](LevelRedrawTest& t) { t.play("waiting for the virus", 1800); },
     [](LevelRedrawTest& t) {
         const RunningState& level = t.running();
         return level.getLives() == 2 && level.getShip()->getPosX() == 470;
     }},
    {"notices coming and going", quietField(),
     [](LevelRedrawTest& t) {
         t.pressKey(keySave);
         t.play("after saving", 2100);
         writeFile("SavedGame.txt", "not a saved game\n");
         t.pressKey(keyLoad);
         t.play("after a refused load", 2100);
     },
     [](LevelRedrawTest& t) {
         const RunningState& level = t.running();
         return !level.getLoadRefusal().empty();
     }},
    {"a mine dragged while paused", quietField("470 340 0 0 0", fastVirusAlong560, 1),
     [](LevelRedrawTest& t) {
         t.pressKey(keyMine);
         t.play("after laying a mine", 50);
         t.pressKey(keyPause);
         t.play("paused", 50);
         t.drag("dragging the mine while paused", 505, 380, 605, 380);
         t.pressKey(keyPause);
         t.play("resumed", 300);
     },
     [](LevelRedrawTest& t) {
         const RunningState& level = t.running();
         return level.getLiveMines().front()->getPosX() == 595;
     }},
};

TEST_F(LevelRedrawTest, EachChangeOnAQuietFieldAsksForItsArea)
{
    for (const RedrawCase& redrawCase : redrawCases) {
        SCOPED_TRACE(redrawCase.name);
        load(redrawCase.save);
        ASSERT_FALSE(HasFatalFailure());
        redrawCase.act(*this);
        EXPECT_EQ(checker->firstDifference, "");
        EXPECT_TRUE(redrawCase.happened(*this)) << "the case did not play out as planned";
        EXPECT_EQ(checker->pausedAreaRedraws, 0);
    }
}

} // namespace
