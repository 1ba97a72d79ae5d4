// The game engine's attract mode: a game plays by itself on the menu left alone, then the high scores show.
#include "game/ParvoxEngine.h"

#include <cstdlib>

#include "game/screens/StartupState.h"

namespace {

// Further than a hand resting on the mouse moves it.
constexpr int mouseSlack = 8;
// How much quieter than play the attract mode sounds.
constexpr int quieterBy = 4;

} // namespace

void ParvoxEngine::setAttractTimings(int idle, int watch, int table)
{
    idleMs = idle;
    watchMs = watch;
    tableMs = table;
}

void ParvoxEngine::noteMenuInput()
{
    menuIdleSince = currentTick;
}

// Runs every update step outside play.
void ParvoxEngine::stepAttractMode()
{
    const bool onMenu = m_currentState && m_currentState == m_startupState;
    if (attract == AttractPhase::off) {
        if (!onMenu) {
            menuIdleSince = -1;
            return;
        }
        if (menuIdleSince < 0) {
            menuIdleSince = currentTick;
        }
        if (currentTick - menuIdleSince >= idleMs && !startAttractMode()) {
            // Nothing to show: the menu waits for another idle spell.
            menuIdleSince = currentTick;
        }
        return;
    }
    if (attract == AttractPhase::watching && currentTick - attractPhaseStart >= watchMs) {
        replays.stop();
        stopWatching();
    } else if (attract == AttractPhase::table && currentTick - attractPhaseStart >= tableMs) {
        endAttractMode();
    }
}

bool ParvoxEngine::startAttractMode()
{
    Replay shown;
    FileFailure ignored;
    if (!readKeptReplay(0, shown) && !shown.readFile(demoReplayFileName, ignored)) {
        return false;
    }
    if (!shown.playsUnderTheseRules()) {
        return false;
    }
    m_startupState->closeMenu();
    attract = AttractPhase::watching;
    attractPhaseStart = currentTick;
    attractMouseX = mouseX();
    attractMouseY = mouseY();
    sounds.setVolumes(m_settings.musicVolume / quieterBy, m_settings.effectsVolume / quieterBy, m_settings.muted);
    if (!watchReplay(std::move(shown), WatchFrom::attract)) {
        endAttractMode();
        return false;
    }
    return true;
}

void ParvoxEngine::showAttractTable()
{
    attract = AttractPhase::table;
    attractPhaseStart = currentTick;
    goToHighScores();
}

bool ParvoxEngine::endAttractMode()
{
    if (attract == AttractPhase::off) {
        return false;
    }
    const AttractPhase was = attract;
    attract = AttractPhase::off;
    applySettings();
    if (was == AttractPhase::watching && replays.isPlaying()) {
        replays.stop();
        watchOrigin = WatchFrom::attract;
        // Back through stopWatching, which ends on the menu now that the attract mode is off.
        stopWatching();
    } else {
        clearObjectSlots(true);
        emptyObjectSlots();
        goToStartup();
    }
    noteMenuInput();
    return true;
}

void ParvoxEngine::handleMouseMotion(int x, int y)
{
    if (attract != AttractPhase::off) {
        if (std::abs(x - attractMouseX) + std::abs(y - attractMouseY) > mouseSlack) {
            endAttractMode();
        }
        return;
    }
    if (m_currentState && m_currentState == m_startupState) {
        noteMenuInput();
    }
    BaseEngine::handleMouseMotion(x, y);
}
