/*
 * Plays a sound over scrolling lines of text that the derived class supplies. Enter, a tap and the
 * time limit all end in leave, which clears up before the derived class switches screens.
 */
#include "game/screens/EndGameState.h"

#include "game/ParvoxEngine.h"
#include "game/screens/ScrollingLines.h"

namespace {

constexpr int keyEnter = 13;
constexpr int linesX = 75;
constexpr int lastLineStopY = 0;

} // namespace

EndGameState::EndGameState(ParvoxEngine* engine, const char* soundFile, int timeLimit)
    : EngineState(engine), timeLimit(timeLimit)
{
    endSound.load(engine->soundMixer(), soundFile);
}

int EndGameState::populateScreen()
{
    endSound.play();
    firstUpdateTime = 0;
    showScrollingLines(engine, lines(), linesX, lastLineStopY);
    return 0;
}

void EndGameState::paintStateBackground()
{
    engine->fillBackgroundSurface(0);
}

void EndGameState::keyDown(int keyCode)
{
    if (keyCode == keyEnter) {
        leave();
    }
}

void EndGameState::update(int currentTime)
{
    // The limit counts from the first update, not from populateScreen: with a first update at 5000
    // and a limit of 3000, the screen leaves at the first update past 8000.
    if (firstUpdateTime == 0) {
        firstUpdateTime = currentTime;
    }
    if (currentTime > firstUpdateTime + timeLimit) {
        leave();
    }
}

void EndGameState::leave()
{
    endSound.stop();
    engine->clearObjectSlots(true);
    engine->emptyObjectSlots();
    goToNextScreen();
}

void EndGameState::tap(int /*x*/, int /*y*/)
{
    keyDown(keyEnter);
}
