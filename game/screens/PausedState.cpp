/*
 * Runs the pause overlay: P and a tap both go through keyDown to resume, O goes to the options,
 * and postUpdate widens partial redraws to full ones.
 */
#include "game/screens/PausedState.h"

#include "engine/PixelSurface.h"
#include "game/ParvoxEngine.h"
#include "game/text/TextLayout.h"
#include "game/text/Translation.h"

namespace {

constexpr int keyP = 'p';
constexpr int keyO = 'o';
constexpr int messageX = 350;
constexpr int messageY = 350;
constexpr int messageColour = 0xFFF200;

} // namespace

void PausedState::drawOverlayText()
{
    const char* english = "*** PAUSED ***";
    // A translation may differ in width, so placeLike gets the English text and its x of 350 to
    // keep the same centre.
    const std::string shown = tr("*** PAUSED ***");
    engine->foregroundSurface()->drawTextString(
        TextLayout::placeLike(engine, messageX, english, shown, TextLayout::Keep::centre), messageY, shown.c_str(),
        messageColour);
}

void PausedState::keyDown(int keyCode)
{
    if (keyCode == keyP) {
        engine->resumeGame();
    } else if (keyCode == keyO) {
        engine->goToOptions();
    }
}

void PausedState::tap(int /*x*/, int /*y*/)
{
    keyDown(keyP);
}

void PausedState::postUpdate()
{
    if (engine->isRedrawPending() && !engine->isFullRedrawPending()) {
        engine->requestFullRedraw();
    }
}
