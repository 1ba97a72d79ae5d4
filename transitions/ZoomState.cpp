/*
 * Zooms a single picture by changing the factors and offsets of two chained filters, never the
 * picture itself. A run starts with resetRun, then showPicture, then advanceZoom on each update
 * until it returns true, then finish. The factors outlive a run, so each run has to end at 1:1 for
 * the next to start there.
 */
#include "transitions/ZoomState.h"

#include <algorithm>

#include "display/GameImageObject.h"
#include "engine/PixelSurface.h"
#include "game/ParvoxEngine.h"

// The translation passes through the scaling, which passes through the engine's own filter, so the
// scaling must be constructed first.
ZoomState::ZoomState(ParvoxEngine* engine, const char* soundFile)
    : EngineState(engine), zoomScaling(1, 1, 1, 1, static_cast<FilterPoints*>(engine)),
      zoomTranslation(0, 0, &zoomScaling)
{
    zoomSound.load(engine->soundMixer(), soundFile);
}

std::string ZoomState::levelPictureName(int level)
{
    return "images/level" + std::to_string(level + 1) + "background.png";
}

void ZoomState::zoomInStep()
{
    const int w = engine->windowWidth() / 2;
    const int h = engine->windowHeight() / 2;
    // Taken before the factors change, to measure afterwards how far the centre has drifted.
    const int cx = zoomTranslation.screenToVirtualX(w);
    const int cy = zoomTranslation.screenToVirtualY(h);
    // Shrinking is undone before stretching begins, so one of the two factors stays at 1: shrink 3
    // goes to 2, then 1, then stretch 2.
    if (zoomScaling.shrinkX > 1) {
        --zoomScaling.shrinkX;
    } else {
        ++zoomScaling.stretchX;
    }
    if (zoomScaling.shrinkY > 1) {
        --zoomScaling.shrinkY;
    } else {
        ++zoomScaling.stretchY;
    }
    // Keep the virtual point under the window centre where it was.
    zoomTranslation.offsetX += zoomTranslation.screenToVirtualX(w) - cx;
    zoomTranslation.offsetY += zoomTranslation.screenToVirtualY(h) - cy;
}

void ZoomState::zoomOutStep()
{
    const int w = engine->windowWidth() / 2;
    const int h = engine->windowHeight() / 2;
    const int cx = zoomTranslation.screenToVirtualX(w);
    const int cy = zoomTranslation.screenToVirtualY(h);
    if (zoomScaling.stretchX > 1) {
        --zoomScaling.stretchX;
    } else {
        ++zoomScaling.shrinkX;
    }
    if (zoomScaling.stretchY > 1) {
        --zoomScaling.stretchY;
    } else {
        ++zoomScaling.shrinkY;
    }
    zoomTranslation.offsetX += zoomTranslation.screenToVirtualX(w) - cx;
    zoomTranslation.offsetY += zoomTranslation.screenToVirtualY(h) - cy;
}

void ZoomState::showPicture(const std::string& fileName)
{
    zoomSound.play();
    // The chain is left installed afterwards: at factor 1 with no offset it draws exactly like the clip filter.
    engine->backgroundSurface()->setFilter(&zoomTranslation);
    engine->foregroundSurface()->setFilter(&zoomTranslation);
    engine->clearObjectSlots(true);
    engine->resizeObjectSlots(1);
    engine->markObjectsChanged();
    engine->putObjectAt(0, new GameImageObject(engine, fileName.c_str(), 0, 0, false, 0, false, true, true));
    engine->markObjectsChanged();
}

bool ZoomState::advanceZoom(int currentTime, bool magnify)
{
    // Zero marks a run whose clock has not started, which is why resetRun sets it.
    if (zoomStartTime == 0) {
        zoomStartTime = currentTime;
        zoomStepsDone = 0;
        // The same picture again, but presented in step with the updates that follow, so that the zoom's frames come
        // evenly from its very first one.
        engine->requestFullRedraw();
        return false;
    }
    // Held as a double so the division below keeps its fraction: 130 ms gives 0.13 * 20 = 2.6, so
    // 2 steps are due. The cap stops a late update at 20.
    const double elapsed = std::min(zoomDuration, currentTime - zoomStartTime);
    const int due = static_cast<int>(elapsed / zoomDuration * zoomSteps);
    while (zoomStepsDone < due) {
        if (magnify) {
            zoomInStep();
        } else {
            zoomOutStep();
        }
        ++zoomStepsDone;
    }
    engine->requestFullRedraw();
    return zoomStepsDone >= zoomSteps;
}

// The filters and their factors stay as they are, so the picture should already be back at 1:1.
void ZoomState::finish()
{
    zoomSound.stop();
    engine->clearObjectSlots(true);
    engine->emptyObjectSlots();
}

void ZoomState::resetRun()
{
    zoomStartTime = 0;
    zoomStepsDone = 0;
}
