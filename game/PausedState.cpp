/*
 * Draws the pause message over the level and waits for a key: p resumes play, o opens the options.
 */
#include "game/PausedState.h"

#include "engine/PixelSurface.h"
#include "game/ParvoxEngine.h"

namespace {

constexpr int keyP = 'p';
constexpr int keyO = 'o';
constexpr int messageX = 350;
constexpr int messageY = 350;
constexpr int messageColour = 0xFFF200;

} // namespace

void PausedState::drawOverlayText()
{
    engine->foregroundSurface()->drawTextString(messageX, messageY, "*** PAUSED ***", messageColour);
}

void PausedState::keyDown(int keyCode)
{
    if (keyCode == keyP) {
        engine->resumeGame();
    } else if (keyCode == keyO) {
        engine->goToOptions();
    }
}

void PausedState::postUpdate()
{
    // A partial redraw is widened to the whole window; a pending full one, or none, is left alone.
    if (engine->isRedrawPending() && !engine->isFullRedrawPending()) {
        engine->requestFullRedraw();
    }
}
