// The parts of a busy level-4 frame of play (the whole frame is BM_FrameLevel4): advancing the
// objects, painting them, and the heads-up display.
#include <thread>

#include <benchmark/benchmark.h>

#include "bench/BenchGame.h"
#include "engine/PixelSurface.h"
#include "gameplay/RunningState.h"

namespace
{
// The busy level freshly loaded from the menu, or null (the benchmark is then skipped).
BenchParvoxEngine* busyLevel(benchmark::State& state)
{
    BenchParvoxEngine* game = benchGame();
    if (game == nullptr) {
        state.SkipWithError("the game data is not made");
        return nullptr;
    }
    if (!loadBusyLevelFour(*game)) {
        state.SkipWithError("the busy level did not load");
        return nullptr;
    }
    return game;
}

void BM_GameplayLevel4Advance(benchmark::State& state)
{
    BenchParvoxEngine* game = busyLevel(state);
    if (game == nullptr) {
        return;
    }
    // The objects' own advance: level play's step would move the play clock on and the field with it.
    for (auto _ : state) {
        game->BaseEngine::advanceAllObjects(benchFieldTick);
    }
    if (game->runningState()->getLiveViruses().size() != 15) {
        state.SkipWithError("something on the busy field collided");
    }
}
BENCHMARK(BM_GameplayLevel4Advance)->Unit(benchmark::kMicrosecond);

void BM_GameplayLevel4PaintObjects(benchmark::State& state)
{
    BenchParvoxEngine* game = busyLevel(state);
    if (game == nullptr) {
        return;
    }
    PixelSurface* surface = game->foregroundSurface();
    game->requestFullRedraw();
    for (auto _ : state) {
        surface->beginDrawing();
        game->paintAllObjects();
        surface->endDrawing();
    }
}
BENCHMARK(BM_GameplayLevel4PaintObjects)->Unit(benchmark::kMicrosecond);

void BM_GameplayHeadsUpDisplay(benchmark::State& state)
{
    BenchParvoxEngine* game = busyLevel(state);
    if (game == nullptr) {
        return;
    }
    PixelSurface* surface = game->foregroundSurface();
    game->requestFullRedraw();
    for (auto _ : state) {
        surface->beginDrawing();
        game->runningState()->drawOverlayText();
        surface->endDrawing();
    }
}
BENCHMARK(BM_GameplayHeadsUpDisplay)->Unit(benchmark::kMicrosecond);
// S on the busy level: the save written to a unique temporary file, flushed to the disk and renamed
// over the old save, in the game's working folder, off the main loop; timed until the level's end-of-iteration
// check reports it written.
void BM_GameplaySaveLevel4(benchmark::State& state)
{
    BenchParvoxEngine* game = busyLevel(state);
    if (game == nullptr) {
        return;
    }
    RunningState* running = game->runningState();
    for (auto _ : state) {
        running->saveGame();
        while (running->isSaving()) {
            std::this_thread::yield();
            running->postUpdate();
        }
    }
    if (game->runningState()->getNotice().text() != "Game saved") {
        state.SkipWithError("the game was not saved");
    }
}
BENCHMARK(BM_GameplaySaveLevel4)->Unit(benchmark::kMicrosecond);
} // namespace
