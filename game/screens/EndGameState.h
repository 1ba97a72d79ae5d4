#pragma once

#include <string>
#include <vector>

#include "game/screens/EngineState.h"
#include "game/sound/SoundCue.h"

/// Common part of the win and lose screens: a tune and the lines of a text scrolling up beneath the banner,
/// until Enter is pressed or the screen's time runs out.
class EndGameState : public EngineState
{
public:
    /// Starts the tune, sets the lines off from below the bottom edge and restarts the timer.
    int populateScreen() override;
    /// Fills the background black.
    void paintStateBackground() override;
    /// Enter leaves the screen at once.
    void keyDown(int keyCode) override;
    /// A tap goes on as Enter does.
    void tap(int x, int y) override;
    /// Leaves the screen once its time has run out.
    void update(int currentTime) override;

    int firstUpdate() const { return firstUpdateTime; }
    const SoundCue& sound() const { return endSound; }

protected:
    EndGameState(ParvoxEngine* engine, const char* soundFile, int timeLimit);

    /// The lines shown, read from the screen's text file.
    virtual const std::vector<std::string>& lines() const = 0;
    /// Runs after the sound has stopped and the objects are gone; switches to the next screen.
    virtual void goToNextScreen() = 0;

private:
    void leave();

    int firstUpdateTime = 0; ///< game time of the first update after entry; 0 = not yet seen
    SoundCue endSound;
    int timeLimit; ///< ms of game time after the first update before the screen leaves on its own
};
