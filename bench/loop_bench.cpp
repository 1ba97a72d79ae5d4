// What the running game costs the machine: the real main loop, left to run for a stretch of wall time
// on the start-up menu, on the still controls screen and on the busy level-4 field (dummy video driver). Reported per
// second of wall time: the process's CPU time (cpu_per_wall, 1.0 = one whole core), the presented frames and the update
// steps (cadence: 1.0 = one step every 10 ms, as the game is made for), and the share of the window an average frame
// rebuilt. The argument picks the loop: 0 spins between steps, 1 sleeps (the game's own).
#include <ctime>

#include <benchmark/benchmark.h>

#include <SDL.h>

#include "bench/BenchGame.h"
#include "game/screens/StartupState.h"

namespace
{
constexpr int runMilliseconds = 1000;

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Runs the game's own main loop for one stretch and reports its costs per second of wall time.
void runLoopFor(benchmark::State& state, BenchParvoxEngine& game, void (*setUp)(BenchParvoxEngine&))
{
    double cpu = 0.0;
    double wall = 0.0;
    long frames = 0;
    long steps = 0;
    double redrawn = 0.0;
    game.setWaitWhenIdle(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        setUp(game);
        state.ResumeTiming();
        game.resetLoopCounts();
        const Uint64 startCounter = SDL_GetPerformanceCounter();
        const double startCpu = processCpuSeconds();
        game.stopLoopAfter(static_cast<int>(SDL_GetTicks()) + runMilliseconds);
        game.runMainLoop();
        cpu += processCpuSeconds() - startCpu;
        wall += static_cast<double>(SDL_GetPerformanceCounter() - startCounter) /
                static_cast<double>(SDL_GetPerformanceFrequency());
        frames += game.presentedFrames();
        steps += game.updateSteps();
        redrawn += game.redrawnWindowShare();
    }
    game.setWaitWhenIdle(true);
    state.counters["cpu_per_wall"] = cpu / wall;
    state.counters["frames_per_s"] = static_cast<double>(frames) / wall;
    state.counters["steps_per_s"] = static_cast<double>(steps) / wall;
    // The update steps' cadence against the one the game is made for: 1 when a step runs every 10 ms.
    state.counters["cadence"] = static_cast<double>(steps) / wall * BaseEngine::defaultTickInterval / 1000.0;
    // How much of the window an average frame rebuilt: 1 when every frame is a whole redraw.
    state.counters["redrawn_share"] = frames > 0 ? redrawn / static_cast<double>(frames) : 0.0;
}

void showMenu(BenchParvoxEngine& game)
{
    leaveCurrentScreen(game);
    game.goToStartup();
}

// A screen that draws once and then waits for a key: what the loop itself costs.
void showControls(BenchParvoxEngine& game)
{
    leaveCurrentScreen(game);
    game.goToControls();
}

void showLevelFour(BenchParvoxEngine& game)
{
    loadBusyLevelFour(game);
}

// Runs the game's loop on one screen, or reports that the game data is missing.
void runOnScreen(benchmark::State& state, void (*setUp)(BenchParvoxEngine&))
{
    BenchParvoxEngine* game = benchGame();
    if (!game) {
        state.SkipWithError("the game data is not made");
        return;
    }
    runLoopFor(state, *game, setUp);
}

void BM_LoopMenu(benchmark::State& state)
{
    runOnScreen(state, showMenu);
}
BENCHMARK(BM_LoopMenu)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoopControls(benchmark::State& state)
{
    runOnScreen(state, showControls);
}
BENCHMARK(BM_LoopControls)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoopLevelFour(benchmark::State& state)
{
    runOnScreen(state, showLevelFour);
}
BENCHMARK(BM_LoopLevelFour)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
