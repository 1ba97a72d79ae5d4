#pragma once

#include <chrono>
#include <map>
#include <string>

#include "game/ParvoxEngine.h"

class RandomPlayer;
class Watchdog;

/// How often the soak found the game on one screen.
struct ScreenVisits
{
    long entries = 0;      ///< times the screen became current
    long milliseconds = 0; ///< real time spent on it
};
using ScreenTally = std::map<std::string, ScreenVisits>;

/// Name of the engine's current screen, for reports.
const char* currentScreenName(const ParvoxEngine& engine);

/// The real game driven by a random player: every main-loop iteration feeds it the player's next input through
/// SDL's event queue and checks what must always hold, until the soak's time is up.
class SoakEngine : public ParvoxEngine
{
public:
    using Deadline = std::chrono::steady_clock::time_point;

    SoakEngine(RandomPlayer& player, Watchdog& watchdog, ScreenTally& tally, Deadline deadline);

    /// Runs before the events of every iteration: beats the watchdog, ends the loop at the deadline, and queues
    /// the player's input for this iteration's event pump.
    void atIterationStart() override;
    /// Runs every iteration after the screen's own end-of-iteration check: records the screen and checks the game.
    void beforeScreenRefresh() override;
    /// Passes the key to the game; a save made during play must be one the game itself accepts.
    void handleKeyPress(int keyCode) override;

    /// What the first failed check found; empty while every check has held.
    const std::string& failure() const { return firstFailure; }

private:
    /// Once a save made during play is reported written, checks that the game accepts the file.
    void checkFinishedSave();
    void checkGame();
    void checkLevelPlay();
    bool isPausedLevel() const;
    void checkFieldCleared();
    void checkPauseClock();
    bool isInObjectList(const DisplayableObject* object) const;
    void fail(const std::string& message);

    RandomPlayer& player;
    Watchdog& watchdog;
    ScreenTally& tally;
    Deadline deadline;
    const EngineState* lastScreen = nullptr;
    Uint32 lastIterationTick = 0;
    int frozenClock = -1; ///< game clock seen when the pause began; -1 while not paused
    std::string firstFailure;
    bool awaitingSave = false; ///< a save made during play is being written
};
