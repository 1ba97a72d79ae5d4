/*
 * Runs the real game with a random player at the controls and checks its state on every iteration.
 * At the start of an iteration it reports to the watchdog, then either stops or lets the player
 * queue input; before the screen refresh it adds to the screen tally and runs the checks. A key
 * press that starts a save sets a flag that holds the player still until the save is reported or
 * the level is left, so that the file can be read back unchanged. Checks do not stop the engine
 * themselves: the first failure is recorded, and the next iteration start ends the run.
 */
#include "SoakEngine.h"

#include <sstream>

#include "RandomPlayer.h"
#include "Watchdog.h"
#include "game/files/FileReplacer.h"
#include "game/screens/ControlsState.h"
#include "game/screens/EngineState.h"
#include "game/screens/HighScoresState.h"
#include "game/screens/InstructionsState.h"
#include "game/screens/LoseGameState.h"
#include "game/screens/OptionsState.h"
#include "game/screens/PausedState.h"
#include "game/screens/StartupState.h"
#include "game/screens/WinGameState.h"
#include "gameplay/LevelInstructionsState.h"
#include "gameplay/Mine.h"
#include "gameplay/Missile.h"
#include "gameplay/RunningState.h"
#include "gameplay/SavedGame.h"
#include "gameplay/Ship.h"
#include "gameplay/Virus.h"
#include "transitions/ZoomInFirstState.h"
#include "transitions/ZoomInState.h"
#include "transitions/ZoomOutState.h"

// Finds the name by comparing state pointers. The names are string literals, so the result stays
// valid for the whole run. A screen without a row here comes out as "unknown", and its visits are
// tallied under that name.
const char* currentScreenName(const ParvoxEngine& engine)
{
    const EngineState* current = engine.currentState();
    struct Screen
    {
        const EngineState* state;
        const char* name;
    };
    const Screen screens[] = {
        {nullptr, "none"},
        {engine.startupState(), "start-up menu"},
        {engine.instructionsState(), "instructions"},
        {engine.controlsState(), "controls"},
        {engine.levelInstructionsState(), "level introduction"},
        {engine.runningState(), "level play"},
        {engine.zoomInFirstState(), "first zoom-in"},
        {engine.zoomInState(), "zoom-in"},
        {engine.zoomOutState(), "zoom-out"},
        {engine.pausedState(), "pause"},
        {engine.highScoresState(), "high scores"},
        {engine.winGameState(), "win screen"},
        {engine.loseGameState(), "lose screen"},
        {engine.optionsState(), "options"},
    };
    for (const auto& screen : screens) {
        if (screen.state == current) {
            return screen.name;
        }
    }
    return "unknown";
}

SoakEngine::SoakEngine(RandomPlayer& player, Watchdog& watchdog, ScreenTally& tally, Deadline deadline)
    : player(player), watchdog(watchdog), tally(tally), deadline(deadline)
{
}

void SoakEngine::atIterationStart()
{
    watchdog.beat(currentScreenName(*this));
    // A failure also stops with exit code 0; what tells the two endings apart is whether
    // firstFailure is empty.
    if (std::chrono::steady_clock::now() >= deadline || !firstFailure.empty()) {
        stopWithExitCode(0);
        return;
    }
    // While a save is being written the player does nothing, so that what is checked is what the game wrote.
    if (!awaitingSave) {
        // Skipping this call also delays key and button releases that fall due during a save; they
        // go out on the first call afterwards.
        player.play(*this, SDL_GetTicks());
    }
}

void SoakEngine::beforeScreenRefresh()
{
    ParvoxEngine::beforeScreenRefresh();
    ScreenVisits& visits = tally[currentScreenName(*this)];
    // An entry is counted when the current screen differs from the one at the previous refresh, so
    // leaving and coming back in between does not count.
    if (currentState() != lastScreen) {
        ++visits.entries;
        lastScreen = currentState();
    }
    const Uint32 now = SDL_GetTicks();
    // Zero means there was no earlier refresh to measure from. Otherwise the whole interval goes
    // to the screen that is current now, even if it has only just changed.
    if (lastIterationTick != 0) {
        visits.milliseconds += static_cast<long>(now - lastIterationTick);
    }
    lastIterationTick = now;
    // Comes before checkGame, so when both find something in one iteration, the save's failure is
    // the one kept.
    checkFinishedSave();
    checkGame();
}

void SoakEngine::handleKeyPress(int keyCode)
{
    // The screen must be looked at before the base class handles the key, since handling it may
    // change the screen.
    const bool saving = keyCode == 's' && currentState() == runningState();
    ParvoxEngine::handleKeyPress(keyCode);
    // Asking afterwards shows whether the key really started a save. A wait already under way is
    // kept whatever key comes next.
    awaitingSave = awaitingSave || (saving && runningState()->isSaving());
}

void SoakEngine::checkFinishedSave()
{
    // The save is written off the main loop and reported by the level's end-of-iteration check.
    if (!awaitingSave) {
        return;
    }
    if (currentState() != runningState()) {
        // The level ended (a virus took the last life) before the save was reported: it is reported when play
        // comes back; not waited for, since the player must act to get there.
        awaitingSave = false;
        return;
    }
    if (runningState()->isSaving()) {
        return;
    }
    awaitingSave = false;
    // Any other notice means success was not reported, so there is no file to hold the game to.
    if (runningState()->getNotice().text() != "Game saved") {
        return;
    }
    SavedGame saved;
    FileFailure failure;
    if (!saved.readFile(RunningState::savedGameFileName, failure)) {
        fail("the game refused the save it just wrote: " +
             (failure.details.empty() ? std::string("no file") : failure.details));
    }
}

void SoakEngine::checkGame()
{
    if (currentState() == nullptr) {
        fail("no screen is current");
        return;
    }
    // Runs on every screen, because it also has to notice the end of a pause and forget the
    // recorded clock.
    checkPauseClock();
    // There are three cases: in play the field must be consistent, on other screens it must be
    // empty, and in a paused level it rightly still exists, so neither check applies.
    if (currentState() == runningState()) {
        checkLevelPlay();
    } else if (!isPausedLevel()) {
        checkFieldCleared();
    }
    // The casts give the three zooms a common type for the list. Each is checked even when it is
    // not the current screen, and both 0 and zoomSteps are allowed.
    for (const ZoomState* zoom :
         {static_cast<const ZoomState*>(zoomInFirstState()), static_cast<const ZoomState*>(zoomInState()),
          static_cast<const ZoomState*>(zoomOutState())}) {
        if (zoom->stepsDone() < 0 || zoom->stepsDone() > ZoomState::zoomSteps) {
            fail("a zoom has done " + std::to_string(zoom->stepsDone()) + " steps");
        }
    }
}

void SoakEngine::checkLevelPlay()
{
    const RunningState& running = *runningState();
    const int level = running.getLevelIndex();
    // Gathers everything wrong in this iteration into one message, since fail keeps only the first
    // it is given.
    std::ostringstream problems;
    // The range is tested first because the level is used as an index in the next branch, which is
    // skipped when it is out of range.
    if (level < 0 || level >= RunningState::levelCount) {
        problems << " level index " << level << ";";
    } else if (running.getMinesLeft() < 0 || running.getMinesLeft() > RunningState::minesPerLevel[level]) {
        problems << " " << running.getMinesLeft() << " mines left;";
    }
    // The end-of-iteration check has already ended a game with no life left.
    if (running.getLives() < 1 || running.getLives() > RunningState::livesAtStart) {
        problems << " " << running.getLives() << " lives during play;";
    }
    if (running.getScore() < 0) {
        problems << " score " << running.getScore() << ";";
    }
    if (!isInObjectList(running.getShip()) || !isInObjectList(running.getThrustShip())) {
        problems << " a ship is not drawn;";
    }
    for (const Virus* virus : running.getLiveViruses()) {
        if (!isInObjectList(virus)) {
            problems << " a live virus is not in the object list;";
        }
    }
    for (const Missile* missile : running.getLiveMissiles()) {
        if (!isInObjectList(missile)) {
            problems << " a live missile is not in the object list;";
        }
    }
    for (const Mine* mine : running.getLiveMines()) {
        if (!isInObjectList(mine)) {
            problems << " a live mine is not in the object list;";
        }
    }
    // The reverse of the checks above: a destroyed virus may still be in the level's own list but
    // must have left the engine's.
    for (const Virus* virus : running.getDeadViruses()) {
        if (isInObjectList(virus)) {
            problems << " a destroyed virus is still in the object list;";
        }
    }
    if (!problems.str().empty()) {
        fail("level play:" + problems.str());
    }
}

// Both the live and the dead lists must be empty, and neither ship image may still be in the
// object list.
void SoakEngine::checkFieldCleared()
{
    const RunningState& running = *runningState();
    if (!running.getLiveViruses().empty() || !running.getLiveMissiles().empty() || !running.getLiveMines().empty() ||
        !running.getDeadViruses().empty() || !running.getDeadMissiles().empty() || !running.getDeadMines().empty()) {
        fail(std::string("the level's field was left behind on the ") + currentScreenName(*this));
    }
    if (isInObjectList(running.getShip()) || isInObjectList(running.getThrustShip())) {
        fail(std::string("the ship is still in the object list on the ") + currentScreenName(*this));
    }
}

// The options reached from the pause screen keep the level paused behind them.
bool SoakEngine::isPausedLevel() const
{
    return currentState() == pausedState() || (currentState() == optionsState() && optionsState()->cameFromPause());
}

void SoakEngine::checkPauseClock()
{
    const bool paused = isPausedLevel();
    // Checks both directions at once: the clock has to be frozen in a paused level and running
    // everywhere else.
    if (paused != isGameClockFrozen()) {
        fail(paused ? "the game clock runs during the pause" : "the game clock is frozen outside the pause");
    }
    if (!paused) {
        // A negative value means no pause is being watched. The first paused iteration records the
        // clock and later ones compare with it: 5200 recorded and 5216 read is a failure. Going
        // from the pause screen to its options keeps the recorded value.
        frozenClock = -1;
    } else if (frozenClock < 0) {
        frozenClock = gameClock();
    } else if (gameClock() != frozenClock) {
        fail("the game clock moved from " + std::to_string(frozenClock) + " to " + std::to_string(gameClock()) +
             " during the pause");
    }
}

// Compares addresses only and never looks inside the object passed in.
bool SoakEngine::isInObjectList(const DisplayableObject* object) const
{
    for (int i = 0; i < getObjectCount(); ++i) {
        if (getObjectAt(i) == object) {
            return true;
        }
    }
    return false;
}

void SoakEngine::fail(const std::string& message)
{
    // Later failures are often consequences of the first, so they are dropped. An empty string
    // stands for no failure, so a message must not be empty.
    if (firstFailure.empty()) {
        firstFailure = message;
    }
}
