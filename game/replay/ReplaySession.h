#pragma once

#include <cstdint>

#include "game/replay/Replay.h"

/// The replay of the game under way, made or played. Play steps are counted from the first step of level 1; the
/// inputs are tagged with the count of steps made when they came, so a replay played back hands each input over
/// at the same point of the game as the live game took it.
class ReplaySession
{
public:
    enum class Mode
    {
        off,
        recording,
        playing,
    };

    Mode mode() const { return current; }
    bool isRecording() const { return current == Mode::recording; }
    bool isPlaying() const { return current == Mode::playing; }
    /// Play steps made in this game.
    std::uint32_t steps() const { return stepCount; }

    /// A new recording with no inputs yet.
    void startRecording(const std::string& gameVersion, std::uint32_t seed, bool fromSavedGame);
    /// Goes on recording after the replay given, which ended after stepsMade steps.
    void continueRecording(Replay earlier);
    /// Plays the replay from its first step.
    void startPlaying(Replay replay);
    /// Neither records nor plays; the replay stays readable.
    void stop() { current = Mode::off; }

    const Replay& replay() const { return made; }
    Replay& replay() { return made; }

    /// Records an input a player caused before the coming step.
    void record(ReplayEvent event);
    /// Records the held actions for the coming step when they differ from the last step's.
    void recordHeld(unsigned held);
    /// One more step made.
    void stepMade() { ++stepCount; }

    /// Playing: the next input a player caused before the coming step; null when the next one belongs later.
    const ReplayEvent* takeBeforeStep();
    /// Playing: the held actions for the coming step.
    unsigned takeHeld();
    /// Playing: whether the replay gives a checksum for the step just made, and which.
    bool takeCheck(std::uint32_t& expected);
    /// Playing: an input is left behind, tagged with a step already made.
    bool fellBehind() const;

private:
    Mode current = Mode::off;
    Replay made;
    std::size_t cursor = 0;
    std::uint32_t stepCount = 0;
    unsigned held = 0;
};
