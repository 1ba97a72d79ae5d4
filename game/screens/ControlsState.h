#pragma once

#include "display/ImageRef.h"
#include "game/screens/EngineState.h"

/// The controls screen: the banner and the keys and controller buttons in force for each action, silent and still.
class ControlsState : public EngineState
{
public:
    explicit ControlsState(ParvoxEngine* engine);

    /// Draws the whole screen: banner and key list on black.
    void paintStateBackground() override;
    /// Enter returns to the menu.
    void keyDown(int keyCode) override;

private:
    ImageRef bannerImage;
};
