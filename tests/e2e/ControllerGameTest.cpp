// A whole game won with a game controller alone, plugged in before the game starts: the menu, the first zoom, each
// level's introduction, flying with the d-pad and the stick, firing with A held, a mine with B, a pause with Start,
// every level cleared by shooting, and the initials entered on the high-score table with the d-pad and A.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "Playthrough.h"
#include "game/screens/HighScoresState.h"
#include "game/screens/PausedState.h"
#include "game/screens/StartupState.h"
#include "game/screens/WinGameState.h"
#include "gameplay/LevelInstructionsState.h"
#include "gameplay/Mine.h"
#include "gameplay/Missile.h"
#include "gameplay/RunningState.h"
#include "gameplay/Ship.h"
#include "gameplay/Virus.h"
#include "support/VirtualController.h"
#include "transitions/ZoomInFirstState.h"
#include "transitions/ZoomInState.h"

namespace {

constexpr double pi = 3.141592653589793;
constexpr double missileSpeed = 400.0;
constexpr int missileColour = 0xD2A6FF;
// A player's thumb: a button stays down this long, and the next one comes no sooner.
constexpr Uint32 tapHold = 60;
constexpr Uint32 tapGap = 150;

double wrapAngle(double angle)
{
    while (angle > pi) {
        angle -= 2 * pi;
    }
    while (angle <= -pi) {
        angle += 2 * pi;
    }
    return angle;
}

/// The heading (0 up, growing anticlockwise) that points from (fromX, fromY) towards (toX, toY) on screen.
double headingTowards(double fromX, double fromY, double toX, double toY)
{
    return std::atan2(-(toX - fromX), -(toY - fromY));
}

/// Steers the ship as a player with a controller would: it turns with the d-pad towards where the virus it can hit
/// soonest (threats to the ship first) will be when a missile gets there, keeps A held to fire, lays a mine with B
/// when a virus is about to strike, and thrusts to keep its corner when the level's current carries it off. The
/// corner is where fewest crossings pass, and every virus lies within a quarter turn of it.
class Pilot
{
public:
    /// What the pilot remembers between calls.
    struct Memory
    {
        bool mineButtonDown = false; ///< whether B was left pressed, so that each mine is a fresh press
        bool braking = false;        ///< whether the pilot is braking rather than aiming
        Uint32 brakingSince = 0;     ///< when the current run of braking began
    };

    Pilot(const RunningState& running, VirtualController& pad, Memory& memory)
        : running(running), pad(pad), memory(memory), mineButtonDown(memory.mineButtonDown)
    {
    }

    void steer()
    {
        const Ship& ship = *running.getShip();
        shipX = ship.getExactX() + ship.getDrawWidth() * 0.5;
        shipY = ship.getExactY() + ship.getDrawHeight() * 0.5;
        const double heading = ship.getRotation();
        // The position falls by the velocity, and an impulse adds (sin, cos) of the heading to it: to hold the
        // ship near the middle against the level's current, the velocity is steered towards one that drifts it
        // back there.
        const double wantedVx = std::clamp((shipX - homeX) * homing, -homingSpeed, homingSpeed);
        const double wantedVy = std::clamp((shipY - homeY) * homing, -homingSpeed, homingSpeed);
        const double errorX = wantedVx - running.getVelocityX();
        const double errorY = wantedVy - running.getVelocityY();
        const bool braking = keepsBraking(std::hypot(errorX, errorY));
        const double wanted = braking ? std::atan2(errorX, errorY) : aimHeading();
        const double turn = wrapAngle(wanted - heading);
        hold(SDL_CONTROLLER_BUTTON_DPAD_LEFT, turn > turnTolerance);
        hold(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, turn < -turnTolerance);
        hold(SDL_CONTROLLER_BUTTON_DPAD_UP, braking && std::fabs(turn) < thrustTolerance);
        hold(SDL_CONTROLLER_BUTTON_A, true);
        // A mine laid beside the ship stops a virus about to strike it.
        mineButtonDown = !mineButtonDown && running.getMinesLeft() > 0 && strikeComing();
        hold(SDL_CONTROLLER_BUTTON_B, mineButtonDown);
    }

    void letGo()
    {
        mineButtonDown = false;
        memory.braking = false;
        for (auto button : {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                            SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B}) {
            pad.release(button);
        }
    }

private:
    static constexpr double homeX = 130.0;
    static constexpr double homeY = 640.0;
    static constexpr double homing = 0.5;
    static constexpr double homingSpeed = 60.0;
    static constexpr double brakingError = 60.0;
    static constexpr double brakingDoneError = 25.0;
    static constexpr double turnTolerance = 0.03;
    static constexpr double thrustTolerance = 0.4;
    static constexpr Uint32 longestBraking = 3000;
    static constexpr Uint32 aimingWhileDrifting = 1000;

    void hold(SDL_GameControllerButton button, bool down) { pad.setButton(button, down); }

    /// Braking starts past one velocity error and ends only below a smaller one: with a single threshold, a
    /// strong current keeps the error on its edge and the pilot flips between braking and aiming every step,
    /// turning to and fro without thrusting or shooting. After a long run of braking it aims a while all the
    /// same and lets the ship drift.
    bool keepsBraking(double velocityError)
    {
        const Uint32 now = SDL_GetTicks();
        if (!memory.braking) {
            memory.braking = velocityError > brakingError;
            memory.brakingSince = now;
            return memory.braking;
        }
        if (velocityError < brakingDoneError) {
            memory.braking = false;
            return false;
        }
        const Uint32 braked = now - memory.brakingSince;
        if (braked >= longestBraking + aimingWhileDrifting) {
            memory.brakingSince = now;
        }
        return braked < longestBraking;
    }

    /// Heading for the virus that can be hit soonest, aimed ahead along its crossing; straight up when none.
    double aimHeading() const
    {
        double best = 0.0;
        double bestCost = -1.0;
        for (const Virus* virus : running.getLiveViruses()) {
            const Motion m = motionOf(*virus);
            const double cx = m.x;
            const double cy = m.y;
            const double ux = m.ux;
            const double uy = m.uy;
            double px = cx;
            double py = cy;
            for (int i = 0; i < 3; ++i) {
                const double ms = std::hypot(px - shipX, py - shipY) / missileSpeed * 1000.0;
                px = cx + ux * ms;
                py = cy + uy * ms;
            }
            const bool onScreen = px > 0 && py > 0 && px < 1024 && py < 768;
            const double heading = headingTowards(shipX, shipY, px, py);
            const double turnTime = std::fabs(wrapAngle(heading - running.getShip()->getRotation())) / 4.0;
            double cost = turnTime + std::hypot(px - shipX, py - shipY) / missileSpeed + (onScreen ? 0 : 5);
            const int strikesIn = timeToReach(m, threatHorizon, threatDistance);
            if (strikesIn >= 0) {
                // Threats first, the soonest first.
                cost = strikesIn / 1000.0 - 10;
            }
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                best = heading;
            }
        }
        return best;
    }

    /// Whether some virus is about to reach the ship.
    bool strikeComing() const
    {
        for (const Virus* virus : running.getLiveViruses()) {
            const Motion motion = motionOf(*virus);
            if (timeToReach(motion, strikeHorizon, strikeDistance) >= 0) {
                return true;
            }
        }
        return false;
    }

    struct Motion
    {
        double x; ///< centre now
        double y;
        double ux; ///< pixels per ms along its crossing
        double uy;
    };

    static Motion motionOf(const Virus& virus)
    {
        const double span = std::max(1, virus.getPathEndTime() - virus.getPathStartTime());
        return {virus.getDrawLeft() + virus.getDrawWidth() * 0.5, virus.getDrawTop() + virus.getDrawHeight() * 0.5,
                (virus.getEndX() - virus.getStartX()) / span, (virus.getEndY() - virus.getStartY()) / span};
    }

    /// In how many ms the virus comes within distance of the ship, looking horizon ms ahead; -1 if it does not.
    int timeToReach(const Motion& m, int horizon, double distance) const
    {
        for (int ms = 0; ms <= horizon; ms += 100) {
            if (std::hypot(m.x + m.ux * ms - shipX, m.y + m.uy * ms - shipY) < distance) {
                return ms;
            }
        }
        return -1;
    }

    static constexpr int threatHorizon = 3000;
    static constexpr double threatDistance = 150.0;
    static constexpr int strikeHorizon = 800;
    static constexpr double strikeDistance = 90.0;

    const RunningState& running;
    VirtualController& pad;
    Memory& memory;
    bool& mineButtonDown;
    double shipX = 0;
    double shipY = 0;
};

class ControllerGameTest : public PlaythroughTest
{
protected:
    void SetUp() override
    {
        PlaythroughTest::SetUp();
        if (!IsSkipped()) {
            pad = std::make_unique<VirtualController>();
        }
    }

    void TearDown() override
    {
        pad.reset();
        PlaythroughTest::TearDown();
    }

    /// When ready holds (and a thumb's pause has passed since the last tap), presses the button; lets it go a
    /// moment later.
    void addTap(const std::string& name, ScriptedEngine::Condition ready, SDL_GameControllerButton button)
    {
        auto pressedAt = std::make_shared<Uint32>(0);
        Uint32* lastTap = &lastTapTime;
        engine->then(
            name, [ready, lastTap] { return SDL_GetTicks() - *lastTap >= tapGap && ready(); },
            [this, button, pressedAt] {
                pad->press(button);
                *pressedAt = SDL_GetTicks();
            });
        engine->then(
            name + ", let go", [pressedAt] { return SDL_GetTicks() - *pressedAt >= tapHold; },
            [this, button, lastTap] {
                pad->release(button);
                *lastTap = SDL_GetTicks();
            });
    }

    /// Holds the button from when ready holds until done holds, then checks what it did.
    void addHold(const std::string& name, ScriptedEngine::Condition ready, SDL_GameControllerButton button,
                 ScriptedEngine::Condition done, ScriptedEngine::Action check)
    {
        engine->then(name, ready, [this, button] { pad->press(button); });
        engine->then(name + ", done", done, [this, button, check] {
            check();
            pad->release(button);
        });
    }

    ScriptedEngine::Condition introductionOf(int level) const
    {
        ScriptedEngine* game = engine.get();
        const auto introduction = shown(engine->levelInstructionsState());
        return [game, introduction, level] {
            return introduction() && game->levelInstructionsState()->getLevelIndex() == level;
        };
    }

    /// Level one: flying with the d-pad and the stick, firing, a mine and a pause, all with the controller.
    void addControllerBasics()
    {
        RunningState* running = engine->runningState();
        addHold(
            "thrust with the d-pad", shown(running), SDL_CONTROLLER_BUTTON_DPAD_UP,
            [running] { return running->getVelocityY() >= 48.0; },
            [running] {
                EXPECT_TRUE(running->getThrustShip()->getVisible());
                EXPECT_FALSE(running->getShip()->getVisible());
            });
        engine->then("turn with the stick", on(running), [this] { pad->setAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768); });
        engine->then(
            "the ship has turned left", [running] { return running->getShip()->getRotation() >= 0.4; },
            [this] { pad->setAxis(SDL_CONTROLLER_AXIS_LEFTX, 0); });
        addHold(
            "fire with A held", on(running), SDL_CONTROLLER_BUTTON_A,
            [this, running] {
                return running->getLiveMissiles().size() >= 2 && countShown(missileColour, 0, 0, 1024, 768) > 0;
            },
            [] {});
        addTap("lay a mine with B", on(running), SDL_CONTROLLER_BUTTON_B);
        engine->then(
            "the mine is laid", [running] { return running->getLiveMines().size() == 1; },
            [running] { EXPECT_EQ(running->getMinesLeft(), 0); });

        auto frozenClock = std::make_shared<int>(0);
        addTap("pause with Start", on(running), SDL_CONTROLLER_BUTTON_START);
        engine->then("the pause screen", shown(engine->pausedState()), [this, frozenClock] {
            EXPECT_TRUE(textShown(350, 350, "*** PAUSED ***", yellow));
            *frozenClock = engine->gameClock();
        });
        engine->then("the game clock stands still while paused", onAfterRealTime(400),
                     [this, frozenClock] { EXPECT_EQ(engine->gameClock(), *frozenClock); });
        addTap("resume with Start", on(engine->pausedState()), SDL_CONTROLLER_BUTTON_START);
        engine->then("play again", shown(running));
    }

    /// The pilot flies the level until every virus is gone, one virus at a time; the level must not be lost.
    void addClearLevel(int level)
    {
        RunningState* running = engine->runningState();
        for (int left = RunningState::virusesPerLevel[level] - 1; left >= 0; --left) {
            engine->then("level " + std::to_string(level + 1) + ": shoot until " + std::to_string(left) + " left",
                         [this, running, left] {
                             if (engine->currentState() != running) {
                                 return true;
                             }
                             Pilot(*running, *pad, pilotMemory).steer();
                             return static_cast<int>(running->getLiveViruses().size()) <= left;
                         });
        }
        engine->then(
            "level " + std::to_string(level + 1) + " cleared",
            [this, running] { return engine->currentState() != running; },
            [this, running, level] {
                Pilot(*running, *pad, pilotMemory).letGo();
                EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(engine->zoomInState()));
                EXPECT_EQ(engine->zoomInState()->level(), level);
            });
    }

    /// True once this much real time has passed since it was first asked.
    ScriptedEngine::Condition onAfterRealTime(Uint32 ms) const
    {
        auto since = std::make_shared<Uint32>(0);
        return [since, ms] {
            if (*since == 0) {
                *since = SDL_GetTicks();
            }
            return SDL_GetTicks() - *since >= ms;
        };
    }

    std::unique_ptr<VirtualController> pad;
    Uint32 lastTapTime = 0;
    Pilot::Memory pilotMemory;
};

TEST_F(ControllerGameTest, AWholeGameWonWithTheControllerAlone)
{
    startGame();
    ASSERT_EQ(engine->gameControllers().count(), 1);
    auto finalScore = std::make_shared<unsigned int>(0);

    addTap("A on the menu", shown(engine->startupState()), SDL_CONTROLLER_BUTTON_A);
    engine->then("the first zoom", on(engine->zoomInFirstState()));
    addTap("Start on level 1's introduction", introductionOf(0), SDL_CONTROLLER_BUTTON_START);
    addControllerBasics();
    for (int level = 0; level < 4; ++level) {
        if (level > 0) {
            addTap("A on level " + std::to_string(level + 1) + "'s introduction", introductionOf(level),
                   SDL_CONTROLLER_BUTTON_A);
        }
        addClearLevel(level);
    }
    addTap("A on the win screen", onAfter(engine->winGameState(), 1000), SDL_CONTROLLER_BUTTON_A);
    engine->then("initials are offered", shown(engine->highScoresState()), [this, finalScore] {
        *finalScore = engine->score;
        EXPECT_GT(*finalScore, 0u);
        EXPECT_EQ(engine->highScoresState()->entryRow(), 250);
        EXPECT_TRUE(textShown(150, 650, "Enter initials then press ENTER", white));
    });
    // C A B: up three times, right, up, right, up twice.
    const SDL_GameControllerButton initials[] = {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_UP,
                                                 SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                                                 SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                                                 SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_UP};
    for (SDL_GameControllerButton button : initials) {
        addTap("an initial's button", on(engine->highScoresState()), button);
    }
    engine->then("the initials are shown", shown(engine->highScoresState()), [this] {
        EXPECT_EQ(engine->highScoresState()->initials(), "CAB");
        EXPECT_TRUE(textShown(350, 250, "CAB", yellow));
    });
    addTap("A confirms", onAfterRealTime(300), SDL_CONTROLLER_BUTTON_A);
    engine->then("back on the menu", shown(engine->startupState()), [this, finalScore] {
        EXPECT_EQ(readFile("HighScores.txt"), "CAB " + std::to_string(*finalScore) + "\n");
    });
    runScript();
}

} // namespace
