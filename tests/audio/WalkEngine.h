#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "game/ParvoxEngine.h"

/// The real game run through its real main loop by a scripted walk, as a player on a real sound server meets it.
/// Every presented frame, key, expected sound and screen change is written to a timeline file with the wall-clock
/// time in milliseconds, so that a recording of the server's output can be laid beside it. Steps and the output's
/// comings and goings reach the file at once, for a script that acts on them while the walk runs.
class WalkEngine : public ParvoxEngine
{
public:
    using Condition = std::function<bool()>;
    using Action = std::function<void()>;

    /// Longest real time a step may wait for its condition.
    static constexpr double stepTimeLimitMs = 20000.0;

    explicit WalkEngine(std::FILE* timeline);

    /// Adds a step: when ready holds at the start of an iteration, action runs and the walk moves on.
    void then(
        const std::string& name, Condition ready, Action action = [] {});

    /// Wall-clock time in milliseconds, the clock of the timeline.
    static double wallMs();

    /// Presses and releases a key through SDL's queue, noting it in the timeline.
    void tapKey(int keyCode, const char* name);
    /// Presses or releases a key through SDL's queue, noting it in the timeline.
    void pushKey(bool down, int keyCode, const char* name);
    /// Notes that the sound from this file is expected to start now.
    void expectSound(const char* file);
    /// Notes that the sound from this file is expected to stop now.
    void expectSilence(const char* file);

    /// The screen is current and its first frame has been presented.
    Condition shown(const EngineState* screen) const;
    /// The screen has been shown for at least ms of real time.
    Condition shownFor(const EngineState* screen, double ms) const;

    /// Adds the walk's last step: Esc on the menu, once it has been shown for ms, which ends the game.
    void thenEscOnTheMenu(double ms);

    bool walkDone() const { return nextStep == steps.size(); }
    const std::string& walkFailure() const { return failure; }
    /// Name of a screen, for the timeline and messages.
    std::string screenName(const EngineState* screen) const;

    void atIterationStart() override;
    /// Refreshes as the game does, after noting a screen change this iteration made and the audio output going
    /// away ("lost") or coming back ("back").
    void beforeScreenRefresh() override;
    /// Notes the menu's tune as it starts with the first screen, then builds the screen as the game does.
    int rebuildObjects() override;
    /// Advances the game as it does, noting every missile launched.
    void advanceAllObjects(int time) override;
    /// Paints the background as the game does, noting how long the new screen's picture took.
    void paintBackgroundSurface() override;
    /// Presents as the game does, then notes the frame's time, screen and drawing time.
    void refreshScreen() override;

private:
    /// Writes a change to the timeline when the current screen is not the one last noted.
    void noteScreenChange();

    struct Step
    {
        std::string name;
        Condition ready;
        Action action;
    };

    std::FILE* timeline;
    std::vector<Step> steps;
    std::size_t nextStep = 0;
    double waitingSince = 0.0;
    const EngineState* lastIterationScreen = nullptr;
    const EngineState* lastFrameScreen = nullptr;
    double lastFrameScreenSince = 0.0;
    double lastDrawnRefresh = -1.0; ///< the refresh the last presented picture was for, on SDL's tick clock
    bool firstScreenBuilt = false;
    bool outputOpen = true; ///< as last noted
    std::size_t missilesSeen = 0;
    std::string failure;
};

/// Runs a walk as main does: opens the timeline, starts the game in the working directory (which must hold the
/// game's data), lets addSteps add the walk (false refuses to walk, after saying why), runs the main loop and closes
/// the game. With closedLog, appends the line "closed" to it when the main loop has ended, before the game closes
/// its sound output. Returns main's status: 0 when the walk ran to its end and the game closed normally.
int runWalk(const char* timelinePath, const std::function<bool(WalkEngine&)>& addSteps,
            const char* closedLog = nullptr);
