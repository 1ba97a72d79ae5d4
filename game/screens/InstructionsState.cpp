/*
 * Plays a tune and sends the engine's instruction lines, with the keys in force put in, up the
 * screen. Enter or a tap ends it and goes back to the menu.
 */
#include "game/screens/InstructionsState.h"

#include "game/ParvoxEngine.h"
#include "game/input/KeyTexts.h"
#include "game/screens/ScrollingLines.h"

namespace {

constexpr int keyEnter = 13;
constexpr int linesX = 100;
constexpr int lastLineStopY = 600;

} // namespace

InstructionsState::InstructionsState(ParvoxEngine* engine) : EngineState(engine)
{
    instructionsSound.load(engine->soundMixer(), "resources/Instructions.wav");
}

int InstructionsState::populateScreen()
{
    instructionsSound.play();
    showScrollingLines(engine, withKeysInForce(engine->instructionLines, engine->settings().bindings), linesX,
                       lastLineStopY);
    return 0;
}

void InstructionsState::paintStateBackground()
{
    engine->fillBackgroundSurface(0);
}

void InstructionsState::keyDown(int keyCode)
{
    if (keyCode != keyEnter) {
        return;
    }
    // The tune and the object slots are dealt with before goToStartup(), while this screen is
    // still the current one.
    instructionsSound.stop();
    engine->clearObjectSlots(true);
    engine->emptyObjectSlots();
    engine->goToStartup();
}

void InstructionsState::tap(int /*x*/, int /*y*/)
{
    // Goes through keyDown() so that a tap does the same clearing up.
    keyDown(keyEnter);
}
