// The game engine's input policy: what a key or a controller button stands for on the current screen, which keys
// count as held, the mute key, and the handing of keys and mouse to the current screen.
#include "game/ParvoxEngine.h"

#include <SDL.h>

#include "game/input/ActionBindings.h"
#include "game/screens/EngineState.h"
#include "game/screens/HighScoresState.h"
#include "game/screens/OptionsState.h"
#include "game/screens/PausedState.h"
#include "game/screens/StartupState.h"
#include "gameplay/RunningState.h"

void ParvoxEngine::handleKeyPress(int keyCode)
{
    if (endAttractMode()) {
        return;
    }
    if (m_currentState && m_currentState == m_startupState) {
        noteMenuInput();
    }
    if (keyCode == ActionBindings::standardKey(GameAction::mute) && !isBindingNow()) {
        toggleMute();
        return;
    }
    if (replays.isPlaying() && !verifying) {
        watchKey(keyCode);
        return;
    }
    if (takePlayKey(keyCode)) {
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
    if (isWatching()) {
        watchPaused = true;
        return;
    }
    if (m_currentState) {
        m_currentState->focusLost();
    }
}

void ParvoxEngine::handleButtonPress(int button, int x, int y)
{
    if (endAttractMode()) {
        return;
    }
    if (m_currentState && m_currentState == m_startupState) {
        noteMenuInput();
    }
    if (m_currentState) {
        m_currentState->mouseDown(button, x, y);
    }
    BaseEngine::handleButtonPress(button, x, y);
}

void ParvoxEngine::handleWheel(int dx, int dy, unsigned int mouseId, unsigned int timestamp)
{
    if (endAttractMode()) {
        return;
    }
    if (m_currentState && m_currentState == m_startupState) {
        noteMenuInput();
    }
    if (m_currentState) {
        m_currentState->mouseWheel(dy);
    }
    BaseEngine::handleWheel(dx, dy, mouseId, timestamp);
}

void ParvoxEngine::handleFinger(unsigned int eventType, unsigned int /*timestamp*/, std::int64_t touchId,
                                std::int64_t fingerId, float x, float y, float /*dx*/, float /*dy*/, float /*pressure*/)
{
    // Fingers that SDL makes up from the mouse are the mouse's: a click is never a tap.
    if (touchId == SDL_MOUSE_TOUCHID) {
        return;
    }
    switch (eventType) {
    case SDL_FINGERDOWN:
        fingerTaps.down(touchId, fingerId, x, y);
        break;
    case SDL_FINGERMOTION:
        fingerTaps.move(touchId, fingerId, x, y);
        break;
    case SDL_FINGERUP:
        if (const auto tap = fingerTaps.up(touchId, fingerId, x, y); tap && m_currentState) {
            const int screenX = static_cast<int>(tap->x * static_cast<float>(windowWidth()));
            const int screenY = static_cast<int>(tap->y * static_cast<float>(windowHeight()));
            m_currentState->tap(toVirtualX(screenX), toVirtualY(screenY));
        }
        break;
    default:
        break;
    }
}

TouchPanel ParvoxEngine::touchPanel() const
{
    if (!m_currentState) {
        return TouchPanel::none;
    }
    if (m_currentState == m_runningState) {
        return TouchPanel::play;
    }
    if (m_currentState == m_pausedState) {
        return TouchPanel::paused;
    }
    if (m_currentState == m_highScoresState && m_highScoresState->entryRow() != 0) {
        return TouchPanel::initials;
    }
    return TouchPanel::none;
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
        // Controllers hold the standard keys of the actions their buttons are bound to, and so does the page.
        if (controllers.holdsKey(keyCode) || pageInput.holdsKey(keyCode)) {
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

bool ParvoxEngine::takeAnyControllerButton()
{
    if (endAttractMode()) {
        return true;
    }
    if (m_currentState && m_currentState == m_startupState) {
        noteMenuInput();
    }
    return false;
}

bool ParvoxEngine::claimControllerButton(int button)
{
    return m_currentState && m_currentState->claimButton(button);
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
// Back quits from the menu, or leaves the options or the high scores.
int ParvoxEngine::menuKeyForButton(int button) const
{
    const bool options = m_currentState && m_currentState == m_optionsState;
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_START:
        return SDLK_RETURN;
    case SDL_CONTROLLER_BUTTON_B:
        return options || (m_currentState && m_currentState == m_highScoresState) ? SDLK_BACKSPACE : 0;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: {
        // On the high scores the pad chooses a game to watch, or edits the initials.
        const bool highScores = m_currentState && m_currentState == m_highScoresState;
        if (!highScores) {
            return 0;
        }
        return button == SDL_CONTROLLER_BUTTON_DPAD_UP ? SDLK_UP : SDLK_DOWN;
    }
    case SDL_CONTROLLER_BUTTON_BACK: {
        const bool leaves =
            options || (m_currentState && (m_currentState == m_startupState || m_currentState == m_highScoresState));
        return leaves ? SDLK_ESCAPE : 0;
    }
    default:
        return 0;
    }
}

void ParvoxEngine::handleAudioDeviceRemoved(unsigned int device, bool capture)
{
    sounds.deviceRemoved(device, capture);
}

void ParvoxEngine::handleControllerRemoved()
{
    // Only from play: P on the pause screen would resume the game instead.
    if (m_currentState && m_currentState == m_runningState) {
        handleKeyPress(SDLK_p);
    }
}
