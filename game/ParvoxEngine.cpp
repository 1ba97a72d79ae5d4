#include "game/ParvoxEngine.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <SDL.h>
#include <SDL_image.h>

#include "display/ImageManager.h"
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
#include "gameplay/RunningState.h"
#include "transitions/ZoomInFirstState.h"
#include "transitions/ZoomInState.h"
#include "transitions/ZoomOutState.h"

namespace {

constexpr const char* windowClass = "org.parvox.Parvox";
// The virus, the picture the desktop icons are made from; black is its transparent ground.
constexpr const char* windowIconFile = "images/cv1.png";

} // namespace

ParvoxEngine::DesktopEnvironment::DesktopEnvironment()
{
    // SDL has no hint for the window class: it reads these variables when video starts.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", windowClass, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", windowClass, 0);
}

ParvoxEngine::ParvoxEngine(const LaunchOptions& options) : settingsStore(options.settingsFile)
{
    // The audio output was opened by the sound mixer, a member built before this body runs.
    std::srand(static_cast<unsigned int>(std::time(nullptr)));
    m_settings = settingsStore.read();
    startFullscreen = options.display == LaunchOptions::Display::asSettings
                          ? m_settings.fullscreen
                          : options.display == LaunchOptions::Display::fullscreen;
    applySettings();
    setWaitForScreen(m_settings.vsync);
}

void ParvoxEngine::applySettings()
{
    sounds.setVolumes(m_settings.musicVolume, m_settings.effectsVolume, m_settings.muted);
}

void ParvoxEngine::changeSettings(const GameSettings& changed)
{
    const bool fullscreenChanged = changed.fullscreen != m_settings.fullscreen;
    const bool vsyncChanged = changed.vsync != m_settings.vsync;
    m_settings = changed;
    applySettings();
    if (vsyncChanged) {
        setWaitForScreen(m_settings.vsync);
    }
    if (fullscreenChanged && getWindow() != nullptr && isFullscreen() != m_settings.fullscreen) {
        toggleFullscreen();
    }
    settingsStore.write(m_settings, fileReplacer());
}

void ParvoxEngine::toggleMute()
{
    GameSettings changed = m_settings;
    changed.muted = !changed.muted;
    changeSettings(changed);
    requestFullRedraw(); // the options screen shows it
}

ParvoxEngine::~ParvoxEngine()
{
    // The window goes at once, so quitting feels instant; whatever still sounds then fades out before the screens
    // release their cues.
    if (getWindow() != nullptr) {
        SDL_HideWindow(getWindow());
    }
    sounds.fadeOutAll();
    // No decoding thread outlives the game.
    if (picturesAskedAhead) {
        ImageManager::getInstance()->stopDecodingAhead();
    }
    // A zoom leaves its filters on the surfaces; they go with the zoom states, so the surfaces fall back to the
    // clip filter for whatever the base engine still does while it closes down.
    foregroundSurface()->setFilter(static_cast<FilterPoints*>(this));
    backgroundSurface()->setFilter(static_cast<FilterPoints*>(this));
    // The states (current one first, then the last created back to the first), the table and the lines are
    // released by the members' destructors in their reverse declaration order; the sound mixer goes last, after
    // every cue has left its channel, and closes the audio output.
}

template <typename State>
void ParvoxEngine::makeCurrent(const std::shared_ptr<State>& state)
{
    m_currentState = state;
}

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

void ParvoxEngine::handleKeyPress(int keyCode)
{
    if (keyCode == ActionBindings::standardKey(GameAction::mute) && !isBindingNow()) {
        toggleMute();
        return;
    }
    if (m_currentState) {
        m_currentState->keyDown(keyCode);
    }
    BaseEngine::handleKeyPress(keyCode);
}

void ParvoxEngine::handleKeyRepeat(int keyCode)
{
    if (keyCode == ActionBindings::standardKey(GameAction::mute) && !isBindingNow()) {
        return;
    }
    if (m_currentState) {
        m_currentState->keyRepeat(keyCode);
    }
}

void ParvoxEngine::handleFocusLost()
{
    if (m_currentState) {
        m_currentState->focusLost();
    }
}

void ParvoxEngine::createDisplayWindow(const char* caption)
{
    BaseEngine::createDisplayWindow(caption);
    if (!window) {
        return;
    }
    if (startFullscreen && !isFullscreen()) {
        toggleFullscreen();
    }
    const SurfaceHandle icon(IMG_Load(windowIconFile));
    if (!icon) {
        std::printf("Window icon not loaded: %s\n", IMG_GetError());
        return;
    }
    SDL_SetColorKey(icon.get(), SDL_TRUE, SDL_MapRGB(icon->format, 0, 0, 0));
    SDL_SetWindowIcon(window.get(), icon.get());
}

void ParvoxEngine::refreshScreen()
{
    const bool presenting = isRedrawPending();
    BaseEngine::refreshScreen();
    if (presenting && !picturesAskedAhead) {
        decodePicturesAhead();
    }
}

void ParvoxEngine::decodePicturesAhead()
{
    // The first level's picture first: the zoom that a new game starts with shows it. The mine's picture is kept
    // for the run too, so that laying a mine after the last one went decodes nothing.
    picturesAskedAhead = true;
    std::vector<std::string> pictures{RunningState::backgroundFileName(0), Mine::imageFileName};
    for (int level = 1; level < RunningState::levelCount; ++level) {
        pictures.push_back(RunningState::backgroundFileName(level));
    }
    ImageManager::getInstance()->decodeAhead(pictures);
}

void ParvoxEngine::paintBackgroundSurface()
{
    if (m_currentState) {
        m_currentState->paintStateBackground();
    }
}

void ParvoxEngine::afterObjectsPainted()
{
    if (!m_currentState) {
        return;
    }
    if (m_currentState == m_pausedState && m_runningState) {
        m_runningState->drawOverlayText();
    }
    m_currentState->drawOverlayText();
}

void ParvoxEngine::beforeScreenRefresh()
{
    sounds.carryOn();
    if (m_currentState) {
        m_currentState->postUpdate();
    }
}

int ParvoxEngine::rebuildObjects()
{
    const int result = BaseEngine::rebuildObjects();
    if (result != 0 || !m_currentState) {
        return result;
    }
    return m_currentState->populateScreen();
}

void ParvoxEngine::advanceAllObjects(int time)
{
    if (m_currentState) {
        m_currentState->update(time);
    }
    BaseEngine::advanceAllObjects(time);
}

bool ParvoxEngine::isInPlay() const
{
    return m_currentState && (m_currentState == m_runningState || m_currentState == m_pausedState);
}

bool ParvoxEngine::takesRawKeys() const
{
    return m_currentState && (m_currentState == m_highScoresState || m_currentState == m_optionsState);
}

bool ParvoxEngine::isBindingNow() const
{
    return m_currentState && m_currentState == m_optionsState && m_optionsState->isWaitingForKey();
}

int ParvoxEngine::translateKeyboardKey(int keyCode) const
{
    if (isBindingNow()) {
        return keyCode;
    }
    const ActionBindings& bindings = m_settings.bindings;
    if (!takesRawKeys()) {
        return bindings.translateKey(keyCode);
    }
    // Where the player types, a character stays a character even when it is the mute key.
    const bool character = keyCode >= ' ' && keyCode < SDLK_DELETE;
    const int muteKey = ActionBindings::standardKey(GameAction::mute);
    if (!character && bindings.actionForKey(keyCode) == GameAction::mute) {
        return muteKey;
    }
    return keyCode == muteKey ? 0 : keyCode;
}

bool ParvoxEngine::isKeyDown(int keyCode) const
{
    if (takesRawKeys()) {
        return BaseEngine::isKeyDown(keyCode);
    }
    for (int i = 0; i < gameActionCount; ++i) {
        const auto action = static_cast<GameAction>(i);
        if (ActionBindings::standardKey(action) != keyCode) {
            continue;
        }
        // Controllers hold the standard keys of the actions their buttons are bound to.
        if (controllers.holdsKey(keyCode)) {
            return true;
        }
        for (const int key : m_settings.bindings.keys(action)) {
            if (key != 0 && isKeyboardKeyDown(key)) {
                return true;
            }
        }
        return false;
    }
    return BaseEngine::isKeyDown(keyCode);
}

bool ParvoxEngine::claimControllerButton(int button)
{
    return m_currentState && m_currentState->claimButton(button);
}

void ParvoxEngine::handleButtonPress(int button, int x, int y)
{
    if (m_currentState) {
        m_currentState->mouseDown(button, x, y);
    }
    BaseEngine::handleButtonPress(button, x, y);
}

void ParvoxEngine::handleWheel(int dx, int dy, unsigned int mouseId, unsigned int timestamp)
{
    if (m_currentState) {
        m_currentState->mouseWheel(dy);
    }
    BaseEngine::handleWheel(dx, dy, mouseId, timestamp);
}

int ParvoxEngine::keyForControllerButton(int button) const
{
    if (!isInPlay()) {
        return menuKeyForButton(button);
    }
    const GameAction action = m_settings.bindings.actionForButton(button);
    return action != GameAction::count && ActionBindings::isPlayAction(action) ? ActionBindings::standardKey(action)
                                                                              : 0;
}

// Outside play the buttons keep their meanings: A and Start go on, B deletes an initial or leaves the options,
// Back quits from the menu or leaves the options.
int ParvoxEngine::menuKeyForButton(int button) const
{
    const bool options = m_currentState && m_currentState == m_optionsState;
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_START:
        return SDLK_RETURN;
    case SDL_CONTROLLER_BUTTON_B:
        return options || (m_currentState && m_currentState == m_highScoresState) ? SDLK_BACKSPACE : 0;
    case SDL_CONTROLLER_BUTTON_BACK:
        return options || (m_currentState && m_currentState == m_startupState) ? SDLK_ESCAPE : 0;
    default:
        return 0;
    }
}

void ParvoxEngine::handleControllerRemoved()
{
    // Only from play: P on the pause screen would resume the game instead.
    if (m_currentState && m_currentState == m_runningState) {
        handleKeyPress(SDLK_p);
    }
}

void ParvoxEngine::goToStartup()
{
    score = 0;
    makeCurrent(m_startupState);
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
}

void ParvoxEngine::goToZoomIn(int level)
{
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
    makeCurrent(m_loseGameState);
    m_loseGameState->enter();
    repaintBackground();
    m_loseGameState->populateScreen();
}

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
    const bool fromPause = m_currentState && m_currentState == m_pausedState;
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
        makeCurrent(m_pausedState);
        requestFullRedraw();
    } else {
        goToStartup();
    }
}

bool ParvoxEngine::loadSavedGame()
{
    if (!m_runningState->loadGame(false)) {
        return false;
    }
    makeCurrent(m_runningState);
    return true;
}
