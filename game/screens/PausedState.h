#pragma once

#include "game/screens/EngineState.h"

/// The pause screen: "*** PAUSED ***" over the frozen level until P is pressed again.
class PausedState : public EngineState
{
public:
    explicit PausedState(ParvoxEngine* engine) : EngineState(engine) {}

    /// Draws the pause message over the level's own display.
    void drawOverlayText() override;
    /// P resumes the level, O shows the options over it; every other key is ignored.
    void keyDown(int keyCode) override;
    /// A tap on the picture resumes the game as P does.
    void tap(int x, int y) override;
    /// Whatever changes on the frozen field while paused (a mine dragged onto a virus) is shown with the whole
    /// field: the viruses keep turning unseen meanwhile.
    void postUpdate() override;
};
