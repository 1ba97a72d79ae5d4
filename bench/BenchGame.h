#pragma once

#include <string>

#include "game/ParvoxEngine.h"

class BaseEngine;

/// A plain engine with the game's window on the dummy video driver and nothing to draw, shared by the
/// benchmarks that measure the engine alone.
BaseEngine& plainBenchEngine();

/// The game engine with a clock the benchmarks set, and a main loop they can run for a while and count.
class BenchParvoxEngine : public ParvoxEngine
{
public:
    void setTick(int tick) { currentTick = tick; }

    /// The next runMainLoop ends after the iteration that reaches this tick.
    void stopLoopAfter(int tick)
    {
        stopTick = tick;
        exitCode = -1;
    }
    void resetLoopCounts()
    {
        frames = 0;
        steps = 0;
        redrawnShare = 0.0;
    }
    long presentedFrames() const { return frames; }
    /// The share of the window the frames copied and presented, summed over the frames: 1 for each whole redraw.
    double redrawnWindowShare() const { return redrawnShare; }
    long updateSteps() const { return steps; }

    void afterObjectAdvance() override
    {
        ParvoxEngine::afterObjectAdvance();
        ++steps;
    }
    void frameDrawEnd() override
    {
        ParvoxEngine::frameDrawEnd();
        ++frames;
        redrawnShare += isFullRedrawPending() ? 1.0 : piecesShare();
    }
    void beforeScreenRefresh() override
    {
        ParvoxEngine::beforeScreenRefresh();
        if (stopTick >= 0 && currentTick >= stopTick) {
            stopWithExitCode(0);
            stopTick = -1;
        }
    }

private:
    int stopTick = -1;
    // The part of the window that the pieces of an area redraw copy and present; the pieces may reach past
    // the window's edges.
    double piecesShare() const
    {
        const SDL_Rect window{0, 0, windowWidth(), windowHeight()};
        double pixels = 0.0;
        for (const SDL_Rect& piece : redrawPieces()) {
            SDL_Rect inside{};
            if (SDL_IntersectRect(&piece, &window, &inside)) {
                pixels += static_cast<double>(inside.w) * inside.h;
            }
        }
        return pixels / (static_cast<double>(window.w) * window.h);
    }

    long frames = 0;
    double redrawnShare = 0.0;
    long steps = 0;
};

/// Game time at which the benchmarks' screens are set up and drawn.
constexpr int benchFieldTick = 5000;

/// The one game of the benchmark program, started on the dummy drivers in a scratch folder that holds
/// the real data and stays the working directory's stand-in for the whole run (see BenchFolder).
/// Null when the game data is not made.
BenchParvoxEngine* benchGame();

/// Makes the game's scratch folder the working directory for as long as it lives, so that screens can
/// load their pictures and files, then puts the old one back.
class BenchFolder
{
public:
    BenchFolder();
    ~BenchFolder();
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

private:
    std::string previous;
};

/// Takes the current screen's display objects away before another screen is set up, as the game does
/// before a transition: level play deletes its own field, other screens' objects are deleted with the list.
void leaveCurrentScreen(BenchParvoxEngine& game);

/// Loads the busy level-4 field into the game: 15 viruses turning in place, 4 missiles, 5 mines and
/// the ship, placed so that nothing touches anything. False when it did not load as planned.
bool loadBusyLevelFour(BenchParvoxEngine& game);
