// How evenly the game's motion reaches the screen, before and after the presents followed the display. A virus
// crosses level 4 at constant speed while the loop runs on simulated ticks, one per millisecond, and a simulated
// display shows at each of its refreshes the newest picture presented by then. The picture at a refresh shows the
// field at some moment of play; since the virus moves at constant speed, the moment's advance from one refresh to
// the next is its displacement, counted in update steps (10 ms).
//
// Arguments: the refresh rate in Hz, and the policy: 0 presents a picture after every step (the old loop), 1
// follows the display and draws between steps. Counters:
//   steps_per_refresh  mean displacement per refresh, in update steps
//   unevenness         coefficient of variation of that displacement (0.28 = 28 %)
//   repeated_per_s     refreshes showing the same picture as the one before while the virus moves
//   skipped_per_s      pictures presented that no refresh showed
//   key_to_screen_ms   from a key press to the first refresh showing a picture drawn after the step that took
//                      it, mean over every millisecond of the run; key_to_screen_max_ms the longest
//   key_budget_ms      one refresh plus one step, the goal for the longest
// BM_LoopCpu runs the real loop in wall time on the menu (0) or busy level 4 (1) with the display at the rate
// given (0: the old loop, a picture after every step) and reports the processor share (cpu_per_wall, 1.0 = a core)
// and the pictures presented per second.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include <SDL.h>

#include "bench/BenchGame.h"
#include "engine/DisplayClock.h"
#include "engine/DisplayableObject.h"
#include "gameplay/RunningState.h"

namespace
{
constexpr int runTicks = 2000;
constexpr int settleTicks = 200;
// Level 4, 3 lives, the ship at rest; one virus crossing from left to right in 3 seconds, not turning: 0.37
// pixels a millisecond, so that it moves a whole pixel or more at every refresh of the fastest display and no
// refresh may rightly show the picture before it again.
constexpr const char* crossingField = "3 3 0 470 340 0 0 0 1 0 0 -49 600 1073 600 3000 0 0 \n";

/// Sits in the object list drawing nothing, and notes for every picture the moment of play it shows: the game
/// time of the step before the newest, and of the newest, weighed by how far between them the picture stands.
class MomentProbe : public DisplayableObject
{
public:
    explicit MomentProbe(BaseEngine* engine) : DisplayableObject(0, 0, engine, 0, 0, true) { containerOwns = false; }

    void advance(int currentTime) override
    {
        previousStep = newestStep;
        newestStep = currentTime;
        stepTicks.push_back(engine->getCurrentTick());
    }
    void paint() override
    {
        if (previousStep == 0)
            return;
        presents.push_back(
            {engine->getCurrentTick(), previousStep + engine->drawnBlend() * (newestStep - previousStep)});
    }

    struct Present
    {
        int tick;
        double moment;
    };
    std::vector<Present> presents;
    std::vector<int> stepTicks;

private:
    int previousStep = 0;
    int newestStep = 0;
};

struct PacingFigures
{
    double stepsPerRefresh = 0.0;
    double unevenness = 0.0;
    double repeatedPerSecond = 0.0;
    double skippedPerSecond = 0.0;
    double keyMeanMs = 0.0;
    double keyMaxMs = 0.0;
};

// What a display at the rate shows of the presents: at each refresh the newest picture presented by then.
PacingFigures watch(const MomentProbe& probe, double rate, int fromTick, int toTick)
{
    // The simulated display, whose refreshes fall where the loop's clock puts them.
    const PacedDisplayClock display(rate);
    const double period = display.period();
    std::vector<double> displacements;
    std::vector<bool> everShown(probe.presents.size(), false);
    int repeated = 0;
    std::size_t newest = 0;
    double lastMoment = -1.0;
    int lastIndex = -1;
    for (double refresh = display.refreshAfter(fromTick); refresh < toTick; refresh = display.refreshAfter(refresh)) {
        while (newest + 1 < probe.presents.size() && probe.presents[newest + 1].tick <= refresh)
            ++newest;
        if (probe.presents.empty() || probe.presents[newest].tick > refresh)
            continue;
        everShown[newest] = true;
        const double moment = probe.presents[newest].moment;
        if (lastMoment >= 0.0)
            displacements.push_back((moment - lastMoment) / 10.0);
        repeated += static_cast<int>(newest) == lastIndex ? 1 : 0;
        lastMoment = moment;
        lastIndex = static_cast<int>(newest);
    }
    PacingFigures figures;
    if (displacements.empty())
        return figures;
    double sum = 0.0;
    for (const double d : displacements)
        sum += d;
    const double mean = sum / static_cast<double>(displacements.size());
    double squares = 0.0;
    for (const double d : displacements)
        squares += (d - mean) * (d - mean);
    figures.stepsPerRefresh = mean;
    figures.unevenness = std::sqrt(squares / static_cast<double>(displacements.size())) / mean;
    const double seconds = (toTick - fromTick) / 1000.0;
    figures.repeatedPerSecond = repeated / seconds;
    int skipped = 0;
    for (std::size_t i = 0; i < probe.presents.size(); ++i) {
        const int tick = probe.presents[i].tick;
        skipped += tick >= fromTick && tick < toTick - 2 * period && !everShown[i] ? 1 : 0;
    }
    figures.skippedPerSecond = skipped / seconds;

    // A key pressed at each millisecond: taken by the next step, shown by the first refresh whose picture was
    // drawn after that step.
    double total = 0.0;
    int keys = 0;
    for (int key = fromTick; key < toTick - 100; ++key) {
        const auto stepIt = std::lower_bound(probe.stepTicks.begin(), probe.stepTicks.end(), key);
        if (stepIt == probe.stepTicks.end())
            break;
        const auto presentIt = std::find_if(probe.presents.begin(), probe.presents.end(),
                                            [&](const MomentProbe::Present& p) { return p.tick >= *stepIt; });
        if (presentIt == probe.presents.end())
            break;
        const double refresh = display.refreshAfter(presentIt->tick - 1e-9);
        const double latency = refresh - key;
        total += latency;
        figures.keyMaxMs = std::max(figures.keyMaxMs, latency);
        ++keys;
    }
    figures.keyMeanMs = keys > 0 ? total / keys : 0.0;
    return figures;
}

void BM_Pacing(benchmark::State& state)
{
    BenchParvoxEngine* game = benchGame();
    if (!game) {
        state.SkipWithError("the game data is not made");
        return;
    }
    const double rate = static_cast<double>(state.range(0));
    const bool follows = state.range(1) != 0;
    PacingFigures figures;
    for (auto _ : state) {
        // The simulated ticks run ahead of SDL's from now, and the steps stay due on the game's own schedule.
        const int start = std::max(static_cast<int>(SDL_GetTicks()), game->getCurrentTick()) + 1;
        leaveCurrentScreen(*game);
        std::ofstream("SavedGame.txt") << crossingField;
        game->setTick(start);
        if (!game->loadSavedGame()) {
            state.SkipWithError("the crossing field did not load");
            return;
        }
        if (follows)
            game->setDisplayClock(std::make_unique<PacedDisplayClock>(rate));
        else
            game->setDisplayClock(std::make_unique<UnpacedDisplayClock>());
        MomentProbe probe(game);
        game->addObject(&probe);
        for (int tick = start + 1; tick <= start + runTicks; ++tick) {
            game->setTick(tick);
            game->stepAndRefresh();
        }
        game->removeObject(&probe);
        figures = watch(probe, rate, start + settleTicks, start + runTicks);
        // A real loop run after this one must not find its first step seconds away.
        state.PauseTiming();
        while (static_cast<int>(SDL_GetTicks()) <= start + runTicks)
            SDL_Delay(10);
        state.ResumeTiming();
    }
    game->setDisplayClock(std::make_unique<PacedDisplayClock>(0.0));
    state.counters["steps_per_refresh"] = figures.stepsPerRefresh;
    state.counters["unevenness"] = figures.unevenness;
    state.counters["repeated_per_s"] = figures.repeatedPerSecond;
    state.counters["skipped_per_s"] = figures.skippedPerSecond;
    state.counters["key_to_screen_ms"] = figures.keyMeanMs;
    state.counters["key_to_screen_max_ms"] = figures.keyMaxMs;
    state.counters["key_budget_ms"] = 1000.0 / rate + 10.0;
}
BENCHMARK(BM_Pacing)
    ->ArgsProduct({{60, 75, 120, 144, 165}, {0, 1}})
    ->ArgNames({"hz", "follows"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void BM_LoopCpu(benchmark::State& state)
{
    BenchParvoxEngine* game = benchGame();
    if (!game) {
        state.SkipWithError("the game data is not made");
        return;
    }
    const bool levelFour = state.range(0) != 0;
    const double rate = static_cast<double>(state.range(1));
    double cpu = 0.0;
    double wall = 0.0;
    long presents = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (levelFour) {
            loadBusyLevelFour(*game);
        } else {
            leaveCurrentScreen(*game);
            game->goToStartup();
        }
        if (rate > 0.0)
            game->setDisplayClock(std::make_unique<PacedDisplayClock>(rate));
        else
            game->setDisplayClock(std::make_unique<UnpacedDisplayClock>());
        state.ResumeTiming();
        const unsigned long presentsBefore = game->presentedPictures();
        const Uint64 startCounter = SDL_GetPerformanceCounter();
        const double startCpu = processCpuSeconds();
        game->stopLoopAfter(static_cast<int>(SDL_GetTicks()) + 1000);
        game->runMainLoop();
        cpu += processCpuSeconds() - startCpu;
        wall += static_cast<double>(SDL_GetPerformanceCounter() - startCounter) /
                static_cast<double>(SDL_GetPerformanceFrequency());
        presents += static_cast<long>(game->presentedPictures() - presentsBefore);
    }
    game->setDisplayClock(std::make_unique<PacedDisplayClock>(0.0));
    state.counters["cpu_per_wall"] = cpu / wall;
    state.counters["presents_per_s"] = static_cast<double>(presents) / wall;
}
BENCHMARK(BM_LoopCpu)
    ->ArgsProduct({{0, 1}, {0, 60, 144}})
    ->ArgNames({"level4", "hz"})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
} // namespace
