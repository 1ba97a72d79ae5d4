#pragma once

#include <string>

#include "engine/FilterPointsScaling.h"
#include "engine/FilterPointsTranslation.h"
#include "game/screens/EngineState.h"
#include "game/sound/SoundCue.h"

/// Common part of the zoom transitions: one level picture zoomed about the window centre for one second, done
/// entirely with a translation and a scaling filter installed in front of the engine's clip filter.
class ZoomState : public EngineState
{
public:
    static constexpr int zoomSteps = 20;
    static constexpr int zoomDuration = 1000;

    const FilterPointsScaling& scaling() const { return zoomScaling; }
    const FilterPointsTranslation& translation() const { return zoomTranslation; }
    int startTime() const { return zoomStartTime; }
    int stepsDone() const { return zoomStepsDone; }
    const SoundCue& sound() const { return zoomSound; }

    /// Magnifies by one about the window centre.
    void zoomInStep();
    /// Reduces by one about the window centre.
    void zoomOutStep();

    /// "images/level<n>background.png" for level index 0 to 3.
    static std::string levelPictureName(int level);

protected:
    ZoomState(ParvoxEngine* engine, const char* soundFile);

    /// Starts the sound, installs the filter chain on both surfaces and shows the picture as the only object.
    void showPicture(const std::string& fileName);
    /// Applies the steps due by currentTime (one per full 50 ms since the first update, late updates catching up)
    /// and asks for a redraw; true once all twenty are done. The first call only records the start time and asks for
    /// a redraw of the same picture.
    bool advanceZoom(int currentTime, bool magnify);
    /// Stops the sound and deletes the picture, ready to hand over.
    void finish();
    /// Forgets the start time and the steps of the last run.
    void resetRun();

private:
    FilterPointsScaling zoomScaling;
    FilterPointsTranslation zoomTranslation;
    int zoomStartTime = 0; ///< game time of the first update; 0 = not started
    int zoomStepsDone = 0;
    SoundCue zoomSound;
};
