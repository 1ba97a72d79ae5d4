/*
 * Opens a new game by shrinking the first picture up front, then magnifying it back over timed
 * updates.
 */
#include "transitions/ZoomInFirstState.h"

#include "game/ParvoxEngine.h"

ZoomInFirstState::ZoomInFirstState(ParvoxEngine* engine) : ZoomState(engine, "resources/ZoomIn.wav") {}

void ZoomInFirstState::enter()
{
    resetRun();
}

int ZoomInFirstState::populateScreen()
{
    showPicture(levelPictureName(0));
    // Twenty reductions take the shrink factor from 1 to 21; the updates' twenty magnifications
    // undo them exactly.
    for (int i = 0; i < zoomSteps; ++i) {
        zoomOutStep();
    }
    return 0;
}

void ZoomInFirstState::paintStateBackground()
{
    engine->fillBackgroundSurface(0);
}

void ZoomInFirstState::update(int currentTime)
{
    if (advanceZoom(currentTime, true)) {
        finish();
        engine->goToLevelInstructions(0);
    }
}
