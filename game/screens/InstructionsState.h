#pragma once

#include "game/screens/EngineState.h"
#include "game/sound/SoundCue.h"

/// The instructions screen: the lines of the instructions text scroll up beneath the banner, with a tune.
class InstructionsState : public EngineState
{
public:
    explicit InstructionsState(ParvoxEngine* engine);

    /// Starts the tune and sets the lines off from below the bottom edge.
    int populateScreen() override;
    /// Fills the background black.
    void paintStateBackground() override;
    /// Enter returns to the menu.
    void keyDown(int keyCode) override;
    /// A tap goes on as Enter does.
    void tap(int x, int y) override;

    const SoundCue& sound() const { return instructionsSound; }

private:
    SoundCue instructionsSound;
};
