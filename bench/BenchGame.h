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

/// The one game of the benchmark program, started on the dummy drivers in the run's folder (see
/// BenchRunFolder), which holds links to the real data. Null when the game data is not made.
BenchParvoxEngine* benchGame();

/// The benchmark program's own folder, made empty in the temporary folder and the working directory for the
/// whole run, so that everything a benchmark writes (saves, settings, scores, scratch pictures and sounds) goes
/// there and screens find their pictures in it; removed at the end of the run.
class BenchRunFolder
{
public:
    BenchRunFolder();
    /// Removes the folder and all in it; the working directory stays there, so nothing written after the run
    /// lands anywhere else.
    ~BenchRunFolder();
    BenchRunFolder(const BenchRunFolder&) = delete;
    BenchRunFolder& operator=(const BenchRunFolder&) = delete;

    /// False when the folder could not be made (the run is then refused).
    bool made() const { return !folder.empty(); }

private:
    std::string folder;
};

/// Takes the current screen's display objects away before another screen is set up, as the game does
/// before a transition: level play deletes its own field, other screens' objects are deleted with the list.
void leaveCurrentScreen(BenchParvoxEngine& game);

/// Loads the busy level-4 field into the game: 15 viruses turning in place, 4 missiles, 5 mines and
/// the ship, placed so that nothing touches anything. False when it did not load as planned.
bool loadBusyLevelFour(BenchParvoxEngine& game);

/// The pictures the current screen's objects draw, all loaded; false when any failed to load (or there is no
/// object), so that a benchmark does not time a frame without what it draws.
bool everyPictureLoaded(const BenchParvoxEngine& game);
