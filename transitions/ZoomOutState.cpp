/*
 * Magnifies the chosen level's picture up front, then reduces it to full size over timed updates
 * before its introduction.
 */
#include "transitions/ZoomOutState.h"

#include "game/ParvoxEngine.h"

ZoomOutState::ZoomOutState(ParvoxEngine* engine) : ZoomState(engine, "resources/ZoomOut.wav") {}

void ZoomOutState::setLevel(int level)
{
    zoomLevel = level;
    resetRun();
}

int ZoomOutState::populateScreen()
{
    showPicture(levelPictureName(zoomLevel));
    // Twenty steps raise the stretch factor from 1 to 21, matching the twenty reductions to come.
    for (int i = 0; i < zoomSteps; ++i) {
        zoomInStep();
        engine->requestFullRedraw();
    }
    return 0;
}

void ZoomOutState::update(int currentTime)
{
    if (advanceZoom(currentTime, false)) {
        finish();
        engine->goToLevelInstructions(zoomLevel);
    }
}
