// The worst frames a player meets, each from advancing the objects through the texture upload and
// present, beside the floor that every frame pays: the background copy, upload and present of an
// empty frame. scripts/bench.sh prints each frame's ratio to the floor; with --callgrind it counts
// the instructions of parvoxBenchFrame alone.
#include <cstdlib>
#include <memory>

#include <benchmark/benchmark.h>

#include "bench/BenchGame.h"
#include "engine/BaseEngine.h"
#include "engine/PixelSurface.h"
#include "game/screens/StartupState.h"
#include "gameplay/RunningState.h"
#include "transitions/ZoomInFirstState.h"
#include "transitions/ZoomOutState.h"

namespace
{
// One frame as the main loop makes it: the update step, then a full refresh.
inline void drawFrame(BaseEngine& engine, int time)
{
    engine.advanceAllObjects(time);
    engine.requestFullRedraw();
    engine.refreshScreen();
}
} // namespace

// A measured frame. Kept out of line and outside any namespace so that callgrind can collect it by
// name (--toggle-collect=parvoxBenchFrame*); the frames that set a screen up call drawFrame instead.
__attribute__((noinline)) void parvoxBenchFrame(BaseEngine& engine, int time)
{
    drawFrame(engine, time);
}

// A measured frame that redraws only what the update step asked for, as the main loop does.
__attribute__((noinline)) void parvoxBenchFrameAsAsked(BaseEngine& engine, int time)
{
    engine.advanceAllObjects(time);
    engine.refreshScreen();
}

namespace
{
constexpr int frameWidth = 1024;
constexpr int frameHeight = 768;
constexpr int zoomSteps = 20;
constexpr int lastLevel = 3;
// The title's logos turn once every 4000 ms; frames 10 ms apart, the first one well into a turn so
// that the logos stand at a slant.
constexpr int titleFirstStep = 530;
constexpr int titleStep = 10;

BenchParvoxEngine* gameOrSkip(benchmark::State& state)
{
    BenchParvoxEngine* game = benchGame();
    if (game == nullptr) {
        state.SkipWithError("the game data is not made");
    }
    return game;
}

void BM_FrameFloor(benchmark::State& state)
{
    BaseEngine& engine = plainBenchEngine();
    for (auto _ : state) {
        parvoxBenchFrame(engine, benchFieldTick);
    }
}
BENCHMARK(BM_FrameFloor)->Unit(benchmark::kMicrosecond);

// Level 4 reached by play: the surfaces carry the zoom chain, back at 1:1, that the zoom into the
// level left installed. The game time stands still, so the field stays as it is while the viruses
// keep turning. Null (and the benchmark skipped) when the field is not there.
BenchParvoxEngine* showBusyLevelFour(benchmark::State& state)
{
    BenchParvoxEngine* game = gameOrSkip(state);
    if (game == nullptr) {
        return nullptr;
    }
    leaveCurrentScreen(*game);
    game->goToZoomOut(lastLevel);
    for (int step = 0; step < zoomSteps; ++step) {
        game->zoomOutState()->zoomOutStep();
    }
    if (!loadBusyLevelFour(*game)) {
        state.SkipWithError("the busy level did not load");
        return nullptr;
    }
    drawFrame(*game, benchFieldTick);
    return game;
}

void checkBusyLevelFour(benchmark::State& state, BenchParvoxEngine& game)
{
    if (game.runningState()->getLiveViruses().size() != 15) {
        state.SkipWithError("something on the busy field collided");
    }
}

void BM_FrameLevel4(benchmark::State& state)
{
    BenchParvoxEngine* game = showBusyLevelFour(state);
    if (game == nullptr) {
        return;
    }
    for (auto _ : state) {
        parvoxBenchFrame(*game, benchFieldTick);
    }
    checkBusyLevelFour(state, *game);
}
BENCHMARK(BM_FrameLevel4)->Unit(benchmark::kMicrosecond);

// The same field redrawn as the game redraws it: only the areas that the update step asked for.
void BM_FrameLevel4AsAsked(benchmark::State& state)
{
    BenchParvoxEngine* game = showBusyLevelFour(state);
    if (game == nullptr) {
        return;
    }
    for (auto _ : state) {
        parvoxBenchFrameAsAsked(*game, benchFieldTick);
    }
    checkBusyLevelFour(state, *game);
}
BENCHMARK(BM_FrameLevel4AsAsked)->Unit(benchmark::kMicrosecond);

// The first frame of a new game: the first level's whole picture reduced to 1/21.
void BM_FrameZoomFirst(benchmark::State& state)
{
    BenchParvoxEngine* game = gameOrSkip(state);
    if (game == nullptr) {
        return;
    }
    leaveCurrentScreen(*game);
    game->goToZoomInFirst();
    // The first update only starts the zoom's clock; with the time standing still no step follows.
    drawFrame(*game, benchFieldTick);
    if (!everyPictureLoaded(*game)) {
        state.SkipWithError("the first level's picture did not load");
        leaveCurrentScreen(*game);
        return;
    }
    for (auto _ : state) {
        parvoxBenchFrame(*game, benchFieldTick);
    }
    if (game->zoomInFirstState()->stepsDone() != 0) {
        state.SkipWithError("the zoom moved on");
    }
    for (int step = 0; step < zoomSteps; ++step) {
        game->zoomInFirstState()->zoomInStep();
    }
    leaveCurrentScreen(*game);
}
BENCHMARK(BM_FrameZoomFirst)->Unit(benchmark::kMicrosecond);

// The first frame of the zoom out of the next level: its picture magnified 21 times.
void BM_FrameZoom21(benchmark::State& state)
{
    BenchParvoxEngine* game = gameOrSkip(state);
    if (game == nullptr) {
        return;
    }
    leaveCurrentScreen(*game);
    game->goToZoomOut(1);
    drawFrame(*game, benchFieldTick);
    if (!everyPictureLoaded(*game)) {
        state.SkipWithError("the next level's picture did not load");
        leaveCurrentScreen(*game);
        return;
    }
    for (auto _ : state) {
        parvoxBenchFrame(*game, benchFieldTick);
    }
    if (game->zoomOutState()->stepsDone() != 0) {
        state.SkipWithError("the zoom moved on");
    }
    for (int step = 0; step < zoomSteps; ++step) {
        game->zoomOutState()->zoomOutStep();
    }
    leaveCurrentScreen(*game);
}
BENCHMARK(BM_FrameZoom21)->Unit(benchmark::kMicrosecond);

// The title screen: both logos stamped turned into the background, the glowing menu keys, the
// refresh.
void BM_FrameTitle(benchmark::State& state)
{
    BenchParvoxEngine* game = gameOrSkip(state);
    if (game == nullptr) {
        return;
    }
    leaveCurrentScreen(*game);
    game->goToStartup();
    int time = game->startupState()->lastUpdate() + titleFirstStep;
    drawFrame(*game, time);
    for (auto _ : state) {
        time += titleStep;
        parvoxBenchFrame(*game, time);
    }
    leaveCurrentScreen(*game);
}
BENCHMARK(BM_FrameTitle)->Unit(benchmark::kMicrosecond);
} // namespace
