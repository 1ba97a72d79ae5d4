// Replays: how fast a replay is proved (as a multiple of the game time it holds), how large a minute of recorded
// play is, and what recording costs a step of play.
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>

#include <benchmark/benchmark.h>

#include "bench/BenchGame.h"
#include "game/replay/Replay.h"
#include "game/replay/ReplaySession.h"
#include "gameplay/RunningState.h"
#include "tests/support/SdlEvents.h"

namespace
{
constexpr double secondsPerStep = 0.01;
constexpr std::uint32_t stepsPerMinute = 6000;

/// The demo shipped with the game, or null with the benchmark skipped.
BenchParvoxEngine* gameWithDemo(benchmark::State& state, Replay& demo)
{
    BenchParvoxEngine* game = benchGame();
    FileFailure failure;
    if (game == nullptr || !demo.readFile(ParvoxEngine::demoReplayFileName, failure)) {
        state.SkipWithError("the game data or the demo is not made");
        return nullptr;
    }
    leaveCurrentScreen(*game);
    return game;
}

// Proving the shipped demo, all of it, with no pictures and no pacing.
void BM_ReplayVerifyDemo(benchmark::State& state)
{
    Replay demo;
    BenchParvoxEngine* game = gameWithDemo(state, demo);
    if (game == nullptr) {
        return;
    }
    for (auto _ : state) {
        std::ostringstream said;
        if (game->verifyReplay(ParvoxEngine::demoReplayFileName, said) != 0) {
            state.SkipWithError("the demo did not verify");
            break;
        }
    }
    leaveCurrentScreen(*game);
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(demo.steps * secondsPerStep, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["steps"] = demo.steps;
}
BENCHMARK(BM_ReplayVerifyDemo)->Unit(benchmark::kMillisecond);

// A minute of lively play recorded: the player changes what is held every 120 ms on average and lays a mine now and
// then; the replay's size is given per minute of play.
void BM_ReplayMinuteOfPlayRecorded(benchmark::State& state)
{
    Replay demo;
    BenchParvoxEngine* game = gameWithDemo(state, demo);
    if (game == nullptr) {
        return;
    }
    const SDL_Keycode keys[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_SPACE};
    double bytesPerMinute = 0.0;
    for (auto _ : state) {
        std::mt19937 draws(7);
        bool held[4] = {};
        game->setSeedSource([] { return 5u; });
        game->goToZoomInFirst();
        leaveCurrentScreen(*game);
        game->goToRunning(0);
        std::uint32_t steps = 0;
        while (steps < stepsPerMinute && game->replaySession().isRecording()) {
            if (game->currentState() != static_cast<EngineState*>(game->runningState())) {
                // A level cleared: straight on to the next, as the introduction's Enter would.
                leaveCurrentScreen(*game);
                game->goToRunning(game->runningState()->getLevelIndex() + 1);
            }
            if (draws() % 12 == 0) {
                const unsigned which = draws() % 4;
                held[which] = !held[which];
                game->handleEvent(keyEvent(held[which] ? SDL_KEYDOWN : SDL_KEYUP, keys[which]));
            }
            game->advanceAllObjects(game->gameClock());
            game->beforeScreenRefresh();
            steps = game->replaySession().steps();
        }
        for (int i = 0; i < 4; ++i) {
            game->handleEvent(keyEvent(SDL_KEYUP, keys[i]));
        }
        if (game->currentState() == static_cast<EngineState*>(game->runningState())) {
            game->handleEvent(keyEvent(SDL_KEYDOWN, SDLK_q));
            game->handleEvent(keyEvent(SDL_KEYUP, SDLK_q));
        }
        std::error_code failed;
        const auto bytes = std::filesystem::file_size(ParvoxEngine::lastReplayFileName, failed);
        if (failed || steps == 0) {
            state.SkipWithError("no replay was kept");
            break;
        }
        bytesPerMinute = static_cast<double>(bytes) * stepsPerMinute / steps;
        leaveCurrentScreen(*game);
        game->goToStartup();
    }
    state.counters["bytes_per_minute"] = bytesPerMinute;
}
BENCHMARK(BM_ReplayMinuteOfPlayRecorded)->Unit(benchmark::kMillisecond)->Iterations(3);

// What recording adds to a step of play: the held actions noted (a change every few steps) and, every hundredth
// step, the checksum of the busy level-4 field.
void BM_ReplayRecordingPerStep(benchmark::State& state)
{
    BenchParvoxEngine* game = benchGame();
    if (game == nullptr || !loadBusyLevelFour(*game)) {
        state.SkipWithError("the busy level did not load");
        return;
    }
    const RunningState& level = *game->runningState();
    ReplaySession session;
    session.startRecording("bench", 1, false);
    unsigned held = 0;
    std::uint32_t sum = 0;
    for (auto _ : state) {
        if (session.steps() % 7 == 0) {
            held = (held + 5) & 15u;
        }
        session.recordHeld(held);
        session.stepMade();
        if (session.steps() % Replay::checkInterval == 0) {
            sum ^= level.checksum();
        }
        // A long game's inputs start over, so the list stays the size of a real game's.
        if (session.steps() >= stepsPerMinute * 10) {
            session.startRecording("bench", 1, false);
        }
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_ReplayRecordingPerStep)->Unit(benchmark::kNanosecond);
} // namespace
