// The game engine's replays: the play clock and the one generator of a game, recording every game's inputs,
// playing them back to watch or to prove a score, and the files that keep them.
#include "game/ParvoxEngine.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <ostream>

#include "engine/PixelSurface.h"
#include "game/files/FilePath.h"
#include "game/replay/DemoPilot.h"
#include "game/screens/EngineState.h"
#include "game/screens/OptionsState.h"
#include "game/screens/PausedState.h"
#include "game/text/Translation.h"
#include "gameplay/Mine.h"
#include "gameplay/RunningState.h"

#ifndef PARVOX_VERSION
#define PARVOX_VERSION "0.0.0"
#endif

namespace {

constexpr int keyLoad = 'l';
constexpr int keySave = 's';
constexpr int keyPause = 'p';
constexpr int keyFaster = 'f';
// Watching speed doubles from 1 through 2 and 4 to this value, and the next press goes back to 1.
constexpr int fastest = 8;
constexpr int keptRows = 5;
// The overlay while watching: one line at the foot of the window.
constexpr int overlayX = 40;
constexpr int overlayY = 715;
constexpr int overlayHeight = 50;
constexpr int overlayColour = 0xFFF200;

bool isRecordedPlayKey(int keyCode)
{
    return keyCode == 'm' || keyCode == 'n' || keyCode == 'q' || keyCode == keySave || keyCode == keyLoad;
}

/// Whether the game of a replay ended by itself (won, lost, given up) rather than being left at some step (the
/// window closed, the part kept beside a save, the demo).
bool endsByItself(const Replay& replay)
{
    return replay.ending == "won" || replay.ending == "lost" || replay.ending == "gave up";
}

// The narrowing keeps the low 32 bits of the tick count, the part that differs between two games
// started close together.
std::uint32_t timeOfDaySeed()
{
    return static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

} // namespace

std::string ParvoxEngine::keptReplayFileName(int row) const
{
    return playerFolder + "replays/best" + std::to_string(row + 1) + ".replay";
}

// Play time also runs under the pause screen and under options opened from it, so the level's
// objects keep one time scale until play resumes. loadingIntoPlay covers a load from the menu,
// when those objects are built before the level is the current screen.
bool ParvoxEngine::isPlayClockOn() const
{
    if (loadingIntoPlay) {
        return true;
    }
    if (!m_currentState) {
        return false;
    }
    return m_currentState == m_runningState || m_currentState == m_pausedState ||
           (m_currentState == m_optionsState && m_optionsState->cameFromPause());
}

// Play time is counted in steps, not read from a real clock: after 3 steps it is playTimeAtStart
// plus 3 times playStepLength. A recording and its playback therefore see the same time at the
// same step, however fast the frames come.
int ParvoxEngine::gameClock()
{
    if (isPlayClockOn()) {
        return playTimeAtStart + static_cast<int>(replays.steps()) * playStepLength;
    }
    return BaseEngine::gameClock();
}

bool ParvoxEngine::isPlayActionHeld(int keyCode) const
{
    // A game being recorded takes what the recorder wrote for the step; one played back, what the replay says.
    if (replays.mode() == ReplaySession::Mode::off) {
        return isKeyDown(keyCode);
    }
    switch (keyCode) {
    case SDLK_LEFT:
        return (playHeld & ReplayEvent::left) != 0;
    case SDLK_RIGHT:
        return (playHeld & ReplayEvent::right) != 0;
    case SDLK_UP:
        return (playHeld & ReplayEvent::thrust) != 0;
    case ' ':
        return (playHeld & ReplayEvent::fire) != 0;
    default:
        // While a session records or plays, a key outside these four reads as released, because
        // playStep records just these four.
        return false;
    }
}

// Chooses who moves the objects. Off the play clock, the current screen and the base engine
// advance at the time passed in. In level play that time is ignored and playStep works from the
// step count.
void ParvoxEngine::advanceAllObjects(int time)
{
    stepAttractMode();
    if (!isPlayClockOn()) {
        if (m_currentState) {
            m_currentState->update(time);
        }
        BaseEngine::advanceAllObjects(time);
        return;
    }
    if (m_currentState != m_runningState) {
        // Paused, the field stands still: nothing a paused step did could be told from the replay.
        m_currentState->update(time);
        return;
    }
    if (!replays.isPlaying()) {
        playStep();
        return;
    }
    if (watchPaused) {
        return;
    }
    // The inputs of each step go in just before it, however many steps a frame makes: fast forward makes several,
    // and so does a browser's frame, which runs every step due since the last one after one look at the events.
    for (int i = 0; i < watchSpeed && replays.isPlaying() && m_currentState == m_runningState; ++i) {
        applyReplayInputs();
        // An input may have ended the replay or left the level, for example a load that fails, and
        // a step must not then be made on a field already cleared.
        if (m_currentState != m_runningState || !replays.isPlaying()) {
            break;
        }
        playStep();
        if (replays.isPlaying() && m_currentState == m_runningState) {
            // Run after each step, as in verifyReplay, so that watching at speed 8 goes through
            // the same sequence as verifying.
            m_runningState->postUpdate();
        }
    }
}

// One step of level play: the held actions for it are recorded (or taken from the replay played), the level
// moves by one step of play time, and every checkInterval steps the game's checksum is kept (or compared).
void ParvoxEngine::playStep()
{
    if (replays.isRecording()) {
        // Drags since the last step go into the recording ahead of this one, since playback
        // applies inputs before it makes the step.
        recordMineMoves();
        unsigned held = 0;
        held |= isKeyDown(SDLK_LEFT) ? ReplayEvent::left : 0u;
        held |= isKeyDown(SDLK_RIGHT) ? ReplayEvent::right : 0u;
        held |= isKeyDown(SDLK_UP) ? ReplayEvent::thrust : 0u;
        held |= isKeyDown(' ') ? ReplayEvent::fire : 0u;
        if (piloting) {
            held = DemoPilot::choose(*m_runningState, replays.steps());
        }
        replays.recordHeld(held);
        playHeld = held;
    } else if (replays.isPlaying()) {
        playHeld = replays.takeHeld();
    }
    // Counted before the time is read, so the first step runs at playTimeAtStart plus one
    // playStepLength, and the checksum below belongs to the number of steps completed.
    replays.stepMade();
    const int time = gameClock();
    m_runningState->update(time);
    BaseEngine::advanceAllObjects(time);
    noteOutcome();
    // The update above may have ended the game and with it the recording or the playback, so the
    // mode is asked anew.
    if (replays.isRecording() && replays.steps() % Replay::checkInterval == 0) {
        ReplayEvent check;
        check.kind = ReplayEvent::Kind::check;
        check.value = m_runningState->checksum();
        replays.record(check);
    } else if (replays.isPlaying()) {
        std::uint32_t expected = 0;
        if (replays.takeCheck(expected) && expected != m_runningState->checksum()) {
            replayDiverged(replays.steps());
        } else if (replays.steps() > replays.replay().steps) {
            // Still being in play past the recorded length means that the game went another way.
            // With 500 recorded steps, a won or lost game is caught here at step 501, while one
            // left at step 500 is finished by the next branch.
            replayDiverged(replays.steps());
        } else if (replays.steps() == replays.replay().steps && !endsByItself(replays.replay()) && !verifying) {
            // Watched to where it was left.
            finishPlaying();
        }
    }
}

// Finds drags by comparing each live mine with the position noted for the same index at the last
// look. With 2 noted spots and 3 mines, the third is not compared, just noted for the next time.
void ParvoxEngine::recordMineMoves()
{
    const std::vector<Mine*>& mines = m_runningState->getLiveMines();
    for (std::size_t i = 0; i < mines.size(); ++i) {
        const std::pair<int, int> spot(mines[i]->getPosX(), mines[i]->getPosY());
        // A mine laid since the last look is where the rules put it; one that moved was dragged.
        if (i < mineSpots.size() && mineSpots[i] != spot) {
            ReplayEvent moved;
            moved.kind = ReplayEvent::Kind::mine;
            moved.index = static_cast<int>(i);
            moved.x = spot.first;
            moved.y = spot.second;
            replays.record(moved);
        }
    }
    mineSpots.clear();
    for (const Mine* mine : mines) {
        mineSpots.emplace_back(mine->getPosX(), mine->getPosY());
    }
}

// Returns whether the key was dealt with here, which includes passing it to the level; false means
// that nothing was done.
bool ParvoxEngine::takePlayKey(int keyCode)
{
    if (!replays.isRecording() || m_currentState != m_runningState || !isRecordedPlayKey(keyCode)) {
        return false;
    }
    // Drags made before the key press must stand before it in the recording.
    recordMineMoves();
    if (keyCode == keyLoad) {
        if (m_runningState->loadGame(true)) {
            recordLoadedGame(false);
            m_runningState->postUpdate();
        }
        return true;
    }
    ReplayEvent key;
    key.kind = ReplayEvent::Kind::key;
    key.index = keyCode;
    if (keyCode == keySave) {
        // Describes the field before the key acts, the same moment at which playback makes its own
        // description to compare.
        key.text = m_runningState->describeForReplay();
    }
    replays.record(key);
    m_runningState->keyDown(keyCode);
    if (keyCode == keySave && m_runningState->isSaving()) {
        // A copy, so the recording goes on undisturbed. Its last event is the save key with the
        // field's text, which recordLoadedGame looks for to tell that this file belongs to the
        // save being loaded.
        Replay kept = replays.replay();
        kept.steps = replays.steps();
        kept.ending = "saved";
        kept.score = static_cast<std::uint32_t>(m_runningState->getScore());
        kept.level = m_runningState->getLevelIndex() + 1;
        kept.lives = m_runningState->getLives();
        kept.date = today();
        FileFailure failure;
        if (!kept.writeFile(playerFile(savedReplayFileName), fileReplacer(), failure)) {
            std::cerr << "The replay of the saved game was not kept: " << failure.details << std::endl;
        }
    }
    return true;
}

// The generator and the recording get the same seed, and startPlaying seeds from the recording, so
// chance falls alike in both. A seed source, when set, takes the place of the time of day.
void ParvoxEngine::startRecordingNewGame()
{
    const std::uint32_t seed = seedSource ? seedSource() : timeOfDaySeed();
    playRandom.seed(seed);
    replays.startRecording(PARVOX_VERSION, seed, false);
    mineSpots.clear();
    playHeld = 0;
}

bool ParvoxEngine::startRecordingLoadedGame()
{
    // The level is not yet the current screen here, so the flag puts gameClock on play time while
    // the level's objects are built.
    loadingIntoPlay = true;
    const bool loaded = m_runningState->loadGame(false);
    loadingIntoPlay = false;
    if (loaded) {
        recordLoadedGame(true);
    }
    return loaded;
}

// A game loaded from a save that kept its replay goes on from that replay, so its replay still starts from level 1;
// any other goes on from the game before (during play) or starts from the save (from the menu), and its start
// cannot be proved. The load itself is recorded with a new seed.
void ParvoxEngine::recordLoadedGame(bool fromMenu)
{
    const std::string loadedText = m_runningState->getLoadedText();
    Replay kept;
    FileFailure ignored;
    // The kept file counts only if its last event carries the very text just loaded; one from
    // another save, or one that cannot be read, leads to the branch below.
    if (kept.readFile(playerFile(savedReplayFileName), ignored) && kept.playsUnderTheseRules() &&
        !kept.events.empty() && kept.events.back().text == loadedText) {
        replays.continueRecording(std::move(kept));
    } else if (fromMenu || !replays.isRecording()) {
        // The seed given here is a mere filler, since the load event below brings the one that
        // play goes on with.
        replays.startRecording(PARVOX_VERSION, 0, true);
    }
    // The field again, on the clock of the replay it now belongs to.
    loadingIntoPlay = true;
    m_runningState->loadFromReplay(loadedText);
    loadingIntoPlay = false;
    ReplayEvent load;
    load.kind = ReplayEvent::Kind::load;
    load.value = seedSource ? seedSource() : timeOfDaySeed();
    load.text = loadedText;
    // Seeded after the field is rebuilt, in the order applyReplayInput follows, so numbers drawn
    // during loading cannot shift the later ones.
    playRandom.seed(load.value);
    replays.record(load);
    // Positions from before the load would otherwise be taken for drags.
    mineSpots.clear();
    playHeld = 0;
}

std::string ParvoxEngine::today() const
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
#ifdef _WIN32
    localtime_s(&parts, &now);
#else
    localtime_r(&now, &parts);
#endif
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    return text;
}

void ParvoxEngine::finishRecording(const char* ending)
{
    if (!replays.isRecording()) {
        return;
    }
    // Refers to the session's own replay and is written after stop(), so stop() must leave that
    // data in place. The result is read from m_runningState, which must still hold the finished
    // game.
    Replay& made = replays.replay();
    made.steps = replays.steps();
    made.ending = ending;
    made.score = static_cast<std::uint32_t>(m_runningState->getScore());
    made.level = m_runningState->getLevelIndex() + 1;
    made.lives = m_runningState->getLives();
    made.date = today();
    replays.stop();
    FileFailure failure;
    if (!made.writeFile(playerFile(lastReplayFileName), fileReplacer(), failure)) {
        std::cerr << "The replay of the game was not kept: " << failure.details << std::endl;
    }
}

// A replay is kept for a row only if the last recorded game was won with the current score;
// otherwise the kept files stay as they are.
void ParvoxEngine::keepReplayForRow(int row, const std::string& initials)
{
    if (row < 0 || row >= keptRows) {
        return;
    }
    Replay last;
    FileFailure failure;
    if (!last.readFile(playerFile(lastReplayFileName), failure) || last.score != score || last.ending != "won") {
        return;
    }
    last.initials = initials;
    // The rows below move one down, and their replays with them; the last one drops out of the table.
    std::error_code ignored;
    std::filesystem::remove(filePath(keptReplayFileName(keptRows - 1)), ignored);
    // Goes from the bottom up so that no file is overwritten before it has moved. For row 1, best4
    // becomes best5, best3 becomes best4 and best2 becomes best3, which frees best2 for the new
    // one.
    for (int from = keptRows - 2; from >= row; --from) {
        std::filesystem::rename(filePath(keptReplayFileName(from)), filePath(keptReplayFileName(from + 1)), ignored);
    }
    if (!last.writeFile(keptReplayFileName(row), fileReplacer(), failure)) {
        std::cerr << "The replay of the high score was not kept: " << failure.details << std::endl;
    }
    last.writeFile(playerFile(lastReplayFileName), fileReplacer(), failure);
}

// A file name tells just the row, so the initials and score inside must match the table's entry
// before the replay is handed out. On false, the caller's replay is left untouched.
bool ParvoxEngine::readKeptReplay(int row, Replay& replay) const
{
    if (row < 0 || row >= static_cast<int>(highScores.size())) {
        return false;
    }
    Replay kept;
    FileFailure failure;
    if (!kept.readFile(keptReplayFileName(row), failure)) {
        return false;
    }
    const HighScoreEntry& entry = highScores[static_cast<std::size_t>(row)];
    if (kept.initials != entry.initials || kept.score != entry.score) {
        return false;
    }
    replay = std::move(kept);
    return true;
}

// Watching and verifying.

void ParvoxEngine::startPlaying(Replay replay)
{
    replayTrouble.clear();
    lastSaveText.clear();
    loadUnproved = false;
    playEnded = false;
    playHeld = 0;
    watchSpeed = 1;
    watchPaused = false;
    // The seed must be read before the replay is moved into the session on the next line.
    playRandom.seed(replay.seed);
    replays.startPlaying(std::move(replay));
    score = 0;
    clearObjectSlots(true);
    emptyObjectSlots();
    goToRunning(0);
}

void ParvoxEngine::afterEventPump()
{
    if (replays.isPlaying() && m_currentState == m_runningState && !watchPaused) {
        applyReplayInputs();
    }
}

void ParvoxEngine::applyReplayInputs()
{
    while (replays.isPlaying() && m_currentState == m_runningState) {
        const ReplayEvent* event = replays.takeBeforeStep();
        if (event == nullptr) {
            break;
        }
        applyReplayInput(*event);
    }
    if (replays.isPlaying() && replays.fellBehind()) {
        replayDiverged(replays.steps());
    }
}

void ParvoxEngine::applyReplayInput(const ReplayEvent& event)
{
    switch (event.kind) {
    case ReplayEvent::Kind::key:
        if (event.index == keySave) {
            // The save key is not passed to the level, so playback does not save through it. The
            // description is compared with the recorded one and remembered, to recognise a later
            // load of the same save.
            lastSaveText = m_runningState->describeForReplay();
            if (!event.text.empty() && event.text != lastSaveText) {
                replayDiverged(event.step);
            }
            return;
        }
        m_runningState->keyDown(event.index);
        return;
    case ReplayEvent::Kind::mine: {
        const std::vector<Mine*>& mines = m_runningState->getLiveMines();
        if (event.index < 0 || event.index >= static_cast<int>(mines.size())) {
            replayDiverged(event.step);
            return;
        }
        mines[static_cast<std::size_t>(event.index)]->placeByDrag(event.x, event.y);
        return;
    }
    case ReplayEvent::Kind::load:
        if (!m_runningState->loadFromReplay(event.text)) {
            replayDiverged(event.step);
            return;
        }
        // A load is proved only when it brings back what this replay itself last saved; anything
        // else is still played, but verifyReplay then returns 1.
        if (event.text != lastSaveText) {
            loadUnproved = true;
        }
        playRandom.seed(event.value);
        setNotifyObjectsOfMouse(false);
        m_runningState->postUpdate();
        return;
    default:
        return;
    }
}

// Only the first mismatch is reported, since finishPlaying stops the replay and a later call
// returns at once. The text stays in replayTrouble for verifyReplay and for the exit code.
void ParvoxEngine::replayDiverged(std::uint32_t step)
{
    if (!replays.isPlaying()) {
        return;
    }
    replayTrouble =
        fillIn(tr("this replay no longer matches the game at step {step}"), {{"step", std::to_string(step)}});
    std::cerr << replayTrouble << std::endl;
    finishPlaying();
}

// Copies the result out of the level, so that verifyReplay can compare it after play has ended.
void ParvoxEngine::noteOutcome()
{
    outcomeScore = m_runningState->getScore();
    outcomeLevel = m_runningState->getLevelIndex() + 1;
    outcomeLives = m_runningState->getLives();
}

// Can run deep inside a step or an input, so the loops that play must look at isPlaying again
// afterwards. When verifying, the screen is left standing for verifyReplay to take down.
void ParvoxEngine::finishPlaying()
{
    if (!replays.isPlaying()) {
        return;
    }
    playEnded = true;
    replays.stop();
    if (!verifying) {
        stopWatching();
    }
}

bool ParvoxEngine::watchReplay(const std::string& fileName, WatchFrom from)
{
    Replay replay;
    FileFailure failure;
    if (!replay.readFile(fileName, failure)) {
        replayTrouble =
            fillIn(tr("The replay {file} cannot be played: {why}"), {{"file", fileName}, {"why", failure.reason}});
        std::cerr << replayTrouble << std::endl;
        return false;
    }
    return watchReplay(std::move(replay), from);
}

bool ParvoxEngine::watchReplay(Replay replay, WatchFrom from)
{
    if (!replay.playsUnderTheseRules()) {
        replayTrouble = fillIn(tr("made with Parvox {version}"), {{"version", replay.gameVersion}});
        std::cerr << replayTrouble << std::endl;
        return false;
    }
    // Set before play begins because stopWatching chooses by it where to go.
    watchOrigin = from;
    startPlaying(std::move(replay));
    setNotifyObjectsOfMouse(false);
    return true;
}

void ParvoxEngine::watchKey(int keyCode)
{
    if (keyCode == keyPause) {
        watchPaused = !watchPaused;
        requestFullRedraw();
    } else if (keyCode == keyFaster || keyCode == SDLK_RIGHT) {
        watchSpeed = watchSpeed >= fastest ? 1 : watchSpeed * 2;
        requestFullRedraw();
    } else if (keyCode == SDLK_ESCAPE || keyCode == SDLK_RETURN || keyCode == SDLK_BACKSPACE) {
        replays.stop();
        stopWatching();
    }
}

// Level play deletes its own field; any other screen's objects go with the list.
void ParvoxEngine::leaveReplayedScreen()
{
    if (m_currentState == m_runningState) {
        m_runningState->clearObjects();
        m_runningState->stopAllSounds();
    } else {
        clearObjectSlots(true);
        emptyObjectSlots();
    }
}

void ParvoxEngine::stopWatching()
{
    replays.stop();
    watchPaused = false;
    leaveReplayedScreen();
    score = 0;
    switch (watchOrigin) {
    case WatchFrom::commandLine:
        stopWithExitCode(replayTrouble.empty() ? 0 : 1);
        break;
    case WatchFrom::highScores:
        goToHighScores();
        break;
    case WatchFrom::attract:
        if (attract == AttractPhase::watching) {
            showAttractTable();
        } else {
            goToStartup();
        }
        break;
    }
}

std::string ParvoxEngine::watchOverlayText() const
{
    if (attract != AttractPhase::off) {
        return std::string(tr("DEMO")) + "        " + tr("Press any key");
    }
    const Replay& watched = replays.replay();
    // A length of 0 counts as 1 to avoid dividing by zero. With 250 of 1000 steps made the line
    // shows 25%, and fractions are cut off, so 999 gives 99%.
    const std::uint32_t total = watched.steps == 0 ? 1 : watched.steps;
    const int percent = static_cast<int>(100.0 * replays.steps() / total);
    std::string line = std::string(tr("REPLAY")) + "  " + (watched.initials.empty() ? "---" : watched.initials) + "  " +
                       std::to_string(watched.score) + "  " + std::to_string(percent) + "%";
    if (watchPaused) {
        line += "  II";
    } else if (watchSpeed > 1) {
        line += "  " + std::to_string(watchSpeed) + "x";
    }
    return line;
}

void ParvoxEngine::drawWatchOverlay()
{
    // Remembers what was drawn, so that requestWatchOverlayChange asks for a redraw of the strip
    // just when the text differs.
    watchOverlayShown = watchOverlayText();
    foregroundSurface()->drawTextString(overlayX, overlayY, watchOverlayShown.c_str(), overlayColour);
}

void ParvoxEngine::requestWatchOverlayChange()
{
    if (isWatching() && watchOverlayText() != watchOverlayShown) {
        requestAreaRedraw(0, overlayY, windowWidth(), overlayHeight);
    }
}

// Plays the game through in one loop and returns 0 when the result is proved, 1 when it is not,
// and 2 when the file cannot be read or was made under other rules.
int ParvoxEngine::verifyReplay(const std::string& fileName, std::ostream& out)
{
    Replay replay;
    FileFailure failure;
    if (!replay.readFile(fileName, failure)) {
        out << fillIn(tr("The replay {file} cannot be played: {why}"), {{"file", fileName}, {"why", failure.reason}})
            << "\n";
        return 2;
    }
    if (!replay.playsUnderTheseRules()) {
        out << fillIn(tr("made with Parvox {version}"), {{"version", replay.gameVersion}}) << "\n";
        return 2;
    }
    if (replay.fromSavedGame) {
        out << tr("this replay starts from a saved game: its start cannot be proved") << "\n";
        return 1;
    }
    // Keeps the claims for the comparison at the end, since the replay itself is moved into the
    // session.
    const Replay claimed = replay;
    verifying = true;
    setWaitWhenIdle(false);
    startPlaying(std::move(replay));
    noteOutcome();
    // A game that ended by itself plays to its end; one left before (closed, or kept beside a save) stops at the
    // step where it was left.
    const bool toItsEnd = endsByItself(claimed);
    while (replays.isPlaying() && m_currentState == m_runningState) {
        applyReplayInputs();
        // For a game left at step 500, inputs due after that step are still applied, then the loop
        // stops without making step 501.
        if (!replays.isPlaying() || m_currentState != m_runningState ||
            (!toItsEnd && replays.steps() >= claimed.steps)) {
            break;
        }
        playStep();
        if (replays.isPlaying() && m_currentState == m_runningState) {
            m_runningState->postUpdate();
        }
    }
    const int lastScore = outcomeScore;
    const int lastLevel = outcomeLevel;
    const int lastLives = outcomeLives;
    // A game that reached its end was already stopped in finishPlaying, so the step count has to
    // survive stop().
    const std::uint32_t steps = replays.steps();
    replays.stop();
    verifying = false;
    // Back to the menu, as after any game.
    leaveReplayedScreen();
    goToStartup();
    out << "score " << lastScore << " level " << lastLevel << " lives " << lastLives << " steps " << steps << "\n";
    if (!replayTrouble.empty()) {
        out << replayTrouble << "\n";
        return 1;
    }
    if (loadUnproved) {
        out << tr("this replay loads a game it did not save: its start cannot be proved") << "\n";
        return 1;
    }
    const bool matches = static_cast<std::uint32_t>(lastScore) == claimed.score && lastLevel == claimed.level &&
                         lastLives == claimed.lives && steps == claimed.steps;
    if (!matches) {
        out << tr("the game went another way: the file claims") << " score " << claimed.score << " level "
            << claimed.level << " lives " << claimed.lives << " steps " << claimed.steps << "\n";
        return 1;
    }
    out << tr("the replay proves its score") << "\n";
    return 0;
}

// Plays level 0 with DemoPilot in charge and records it as a normal game is recorded; the fixed
// seed makes repeated runs start from the same chance.
bool ParvoxEngine::makeDemo(const std::string& fileName)
{
    constexpr std::uint32_t longestDemo = 6000;
    constexpr std::uint32_t demoSeed = 20261218;
    setWaitWhenIdle(false);
    setSeedSource([] { return demoSeed; });
    startRecordingNewGame();
    score = 0;
    clearObjectSlots(true);
    emptyObjectSlots();
    goToRunning(0);
    piloting = true;
    // It stops while the level is still on, so that the demo ends in play.
    while (m_currentState == m_runningState && replays.steps() < longestDemo &&
           m_runningState->getLiveViruses().size() > 1 && m_runningState->getLives() > 1) {
        // Goes through takePlayKey rather than straight to the level, so that the key is recorded
        // and playback presses it too.
        if (replays.steps() == 300) {
            takePlayKey('m');
        }
        playStep();
        m_runningState->postUpdate();
    }
    piloting = false;
    Replay demo = replays.replay();
    demo.steps = replays.steps();
    // endsByItself does not know this ending, so watching finishes at the recorded step count.
    demo.ending = "demo";
    demo.score = static_cast<std::uint32_t>(m_runningState->getScore());
    demo.level = m_runningState->getLevelIndex() + 1;
    demo.lives = m_runningState->getLives();
    replays.stop();
    FileFailure failure;
    if (!demo.writeFile(fileName, fileReplacer(), failure)) {
        std::cerr << "The demo was not made: " << failure.details << std::endl;
        return false;
    }
    std::cout << "demo: " << demo.steps << " steps, score " << demo.score << ", lives " << demo.lives << std::endl;
    return true;
}
