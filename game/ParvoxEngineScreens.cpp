// The game engine's screens: it makes one state per screen, hands the engine's drawing and stepping hooks to the
// current one, and switches between them through its transitions.
#include "game/ParvoxEngine.h"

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
#include "gameplay/RunningState.h"
#include "transitions/ZoomInFirstState.h"
#include "transitions/ZoomInState.h"
#include "transitions/ZoomOutState.h"

// The conversion to the base state needs the complete class of the given screen, so the template
// is defined where the screens' headers are included.
template <typename State>
void ParvoxEngine::makeCurrent(const std::shared_ptr<State>& state)
{
    m_currentState = state;
}

// The states are made once here and reused, so a screen starts afresh only through the enter,
// setLevel, startLevel or open call of its transition. The start screen is made current before the
// base class builds its scene, so hooks called meanwhile find a state.
int ParvoxEngine::buildInitialScene()
{
    m_startupState = std::make_shared<StartupState>(this);
    m_instructionsState = std::make_shared<InstructionsState>(this);
    m_controlsState = std::make_shared<ControlsState>(this);
    m_levelInstructionsState = std::make_shared<LevelInstructionsState>(this);
    m_runningState = std::make_shared<RunningState>(this);
    m_zoomInFirstState = std::make_shared<ZoomInFirstState>(this);
    m_zoomInState = std::make_shared<ZoomInState>(this);
    m_zoomOutState = std::make_shared<ZoomOutState>(this);
    m_pausedState = std::make_shared<PausedState>(this);
    m_highScoresState = std::make_shared<HighScoresState>(this);
    m_winGameState = std::make_shared<WinGameState>(this);
    m_loseGameState = std::make_shared<LoseGameState>(this);
    m_optionsState = std::make_shared<OptionsState>(this);

    score = 0;
    makeCurrent(m_startupState);

    // A text that cannot be read is reported and its screen shows without it; the menu comes up regardless.
    readInstructionsText();
    readWinGameText();
    readLoseGameText();
    removeStaleTemporaryFiles();
    readHighScores();
    return BaseEngine::buildInitialScene();
}

// The pause screen stands over the level: its backdrop is the level's picture.
void ParvoxEngine::paintBackgroundSurface()
{
    // The cast gives both branches the same pointer type, and the const reference keeps the
    // resulting pointer alive to the end of the function.
    const std::shared_ptr<EngineState>& painter =
        m_currentState == m_pausedState ? std::static_pointer_cast<EngineState>(m_runningState) : m_currentState;
    if (painter) {
        painter->paintStateBackground();
    }
}

void ParvoxEngine::afterObjectsPainted()
{
    if (!m_currentState) {
        return;
    }
    if (m_currentState == m_pausedState && m_runningState) {
        // The order sets what lies on top: the level's text, then the pause message, then the line
        // for watching a replay.
        m_runningState->drawOverlayText();
    }
    m_currentState->drawOverlayText();
    if (isWatching()) {
        drawWatchOverlay();
    }
}

void ParvoxEngine::beforeScreenRefresh()
{
    sounds.carryOn();
    if (m_currentState) {
        m_currentState->postUpdate();
    }
    panelNotice.show(touchPanel());
    requestWatchOverlayChange();
}

int ParvoxEngine::rebuildObjects()
{
    const int result = BaseEngine::rebuildObjects();
    if (result != 0 || !m_currentState) {
        return result;
    }
    return m_currentState->populateScreen();
}

void ParvoxEngine::goToStartup()
{
    score = 0;
    // Coming back to the menu starts its idle time anew.
    menuIdleSince = currentTick;
    makeCurrent(m_startupState);
    // The state is set up first, then it paints the background, then its objects are made; the
    // other transitions that make these calls keep the same order.
    m_startupState->enter();
    repaintBackground();
    m_startupState->populateScreen();
}

void ParvoxEngine::goToInstructions()
{
    makeCurrent(m_instructionsState);
    m_instructionsState->enter();
    repaintBackground();
    m_instructionsState->populateScreen();
}

void ParvoxEngine::goToControls()
{
    makeCurrent(m_controlsState);
    m_controlsState->enter();
    repaintBackground();
}

void ParvoxEngine::goToHighScores()
{
    makeCurrent(m_highScoresState);
    m_highScoresState->enter();
    repaintBackground();
}

void ParvoxEngine::goToZoomInFirst()
{
    // Recording begins with the zoom, so the generator is seeded before the first level is built.
    // Steps are counted in playStep, which runs in level play, so the length of the zoom does not
    // enter the replay.
    startRecordingNewGame();
    makeCurrent(m_zoomInFirstState);
    m_zoomInFirstState->enter();
    repaintBackground();
    m_zoomInFirstState->populateScreen();
}

void ParvoxEngine::goToLevelInstructions(int level)
{
    makeCurrent(m_levelInstructionsState);
    m_levelInstructionsState->setLevel(level);
    repaintBackground();
    m_levelInstructionsState->populateScreen();
}

void ParvoxEngine::goToRunning(int level)
{
    makeCurrent(m_runningState);
    m_runningState->startLevel(level);
    repaintBackground();
    m_runningState->populateScreen();
    if (replays.isPlaying()) {
        // Watching takes no input into the game.
        setNotifyObjectsOfMouse(false);
        mineSpots.clear();
    }
}

// Levels count from 0, so the last is levelCount - 1: with three levels, level 2 gives 3 >= 3 and
// the recording closes as won. Playback can leave out the zoom because it holds no recorded steps.
void ParvoxEngine::goToZoomIn(int level)
{
    if (replays.isPlaying()) {
        noteOutcome();
        // A replay goes straight on to the next level, or ends with the last.
        if (level + 1 < RunningState::levelCount) {
            goToRunning(level + 1);
        } else {
            finishPlaying();
        }
        return;
    }
    if (level + 1 >= RunningState::levelCount) {
        finishRecording("won");
    }
    makeCurrent(m_zoomInState);
    m_zoomInState->setLevel(level);
    repaintBackground();
    m_zoomInState->populateScreen();
}

void ParvoxEngine::goToZoomOut(int level)
{
    makeCurrent(m_zoomOutState);
    m_zoomOutState->setLevel(level);
    repaintBackground();
    m_zoomOutState->populateScreen();
}

void ParvoxEngine::goToWinGame()
{
    makeCurrent(m_winGameState);
    m_winGameState->enter();
    repaintBackground();
    m_winGameState->populateScreen();
}

void ParvoxEngine::goToLoseGame()
{
    if (replays.isPlaying()) {
        noteOutcome();
        finishPlaying();
        return;
    }
    // No lives left means lost; ending with lives in hand counts as given up. endsByItself accepts
    // both words.
    finishRecording(m_runningState->getLives() == 0 ? "lost" : "gave up");
    makeCurrent(m_loseGameState);
    m_loseGameState->enter();
    repaintBackground();
    m_loseGameState->populateScreen();
}

// The level's picture serves as the backdrop, so nothing is repainted here. Play time stands still
// because advanceAllObjects makes no step while the pause screen is current.
void ParvoxEngine::pauseGame()
{
    freezeGameClock();
    makeCurrent(m_pausedState);
}

void ParvoxEngine::resumeGame()
{
    makeCurrent(m_runningState);
    thawGameClock();
}

void ParvoxEngine::goToOptions()
{
    // Must be asked before makeCurrent replaces the pause screen; open() gets the answer, and
    // cameFromPause later decides both the clock and the way back.
    const bool fromPause = m_currentState && m_currentState == m_pausedState;
    // The mouse belongs to the options now; the level under them hears of it again once they are left.
    levelHearsMouse = notifyObjectsOfMouse;
    setNotifyObjectsOfMouse(false);
    makeCurrent(m_optionsState);
    m_optionsState->open(fromPause);
    if (fromPause) {
        // The level's picture stays in the background surface for the return; the options cover it.
        requestFullRedraw();
    } else {
        repaintBackground();
    }
}

void ParvoxEngine::leaveOptions()
{
    if (m_optionsState->cameFromPause()) {
        setNotifyObjectsOfMouse(levelHearsMouse);
        makeCurrent(m_pausedState);
        requestFullRedraw();
    } else {
        goToStartup();
    }
}

// The level becomes the current screen only after a successful load, so a failed one leaves the
// player on the screen they were on.
bool ParvoxEngine::loadSavedGame()
{
    if (!startRecordingLoadedGame()) {
        return false;
    }
    makeCurrent(m_runningState);
    return true;
}
