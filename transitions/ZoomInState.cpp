#include "transitions/ZoomInState.h"

#include "game/ParvoxEngine.h"

namespace {

constexpr int lastLevel = 3;

} // namespace

ZoomInState::ZoomInState(ParvoxEngine* engine) : ZoomState(engine, "resources/ZoomIn.wav") {}

void ZoomInState::setLevel(int level)
{
    zoomLevel = level;
    resetRun();
}

int ZoomInState::populateScreen()
{
    showPicture(levelPictureName(zoomLevel));
    return 0;
}

void ZoomInState::update(int currentTime)
{
    if (!advanceZoom(currentTime, true)) {
        return;
    }
    // Back to 1:1 so that the next screen draws as if no zoom were installed.
    for (int i = 0; i < zoomSteps; ++i) {
        zoomOutStep();
    }
    finish();
    if (zoomLevel >= lastLevel) {
        engine->goToWinGame();
    } else {
        engine->goToZoomOut(zoomLevel + 1);
    }
}
