// Cost of one busy frame of level play: level 4 with 15 turning viruses, 5 mines, 4 missiles, both
// ships and the heads-up display, from advancing the objects through the texture upload; and its parts.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "game/ParvoxEngine.h"
#include "gameplay/RunningState.h"

namespace
{
namespace fs = std::filesystem;

constexpr int frameWidth = 1024;
constexpr int frameHeight = 768;
constexpr int fieldTick = 5000;

// Level 4 (index 3), five lives, the ship mid-window at rest; 15 viruses in three rows, turning in
// place (each stands at its crossing's end), 4 missiles heading up near the bottom and 5 mines in a
// row, placed so that nothing touches anything.
std::string busyLevelFourSave()
{
    std::string text = "3 5 0 470 340 0 0 0 15 4 5 ";
    for (int y : {130, 330, 530}) {
        for (int x : {60, 250, 650, 800, 950}) {
            const std::string point = std::to_string(x) + " " + std::to_string(y) + " ";
            text += point + point + "60000 0.5 0.02 ";
        }
    }
    for (int x : {150, 400, 600, 850}) {
        text += std::to_string(x) + " 680 0 ";
    }
    for (int x : {150, 350, 550, 750, 900}) {
        text += std::to_string(x) + " 430 ";
    }
    return text + "\n";
}

/// The game engine with a clock the benchmark sets.
class BenchParvoxEngine : public ParvoxEngine
{
public:
    void setTick(int tick) { currentTick = tick; }
};

/// The game started in a scratch folder holding the real data, with the busy level loaded from the menu.
BenchParvoxEngine* busyLevel()
{
    static std::unique_ptr<BenchParvoxEngine> engine = []() -> std::unique_ptr<BenchParvoxEngine> {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const fs::path runDir = PARVOX_RUN_DIR;
        const fs::path previous = fs::current_path();
        const fs::path folder = fs::temp_directory_path() / "parvox-gameplay-bench";
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        fs::create_directories(folder);
        for (const char* name : {"images", "resources", "Cornerstone Regular.ttf"}) {
            fs::create_symlink(runDir / name, folder / name, ignored);
        }
        fs::current_path(folder);
        std::ofstream(folder / "SavedGame.txt") << busyLevelFourSave();
        auto made = std::make_unique<BenchParvoxEngine>();
        made->setTick(fieldTick);
        made->initialise("gameplay bench", frameWidth, frameHeight, "Cornerstone Regular.ttf", 36);
        const bool loaded = made->loadSavedGame();
        fs::current_path(previous);
        fs::remove_all(folder, ignored);
        if (!loaded || made->runningState()->getLiveViruses().size() != 15) {
            return nullptr;
        }
        return made;
    }();
    return engine.get();
}

// The game time stands still, so the field stays as it is while the viruses keep turning and the
// whole screen is rebuilt every frame, as it is during play.
void BM_GameplayLevel4Frame(benchmark::State& state)
{
    BenchParvoxEngine* engine = busyLevel();
    if (engine == nullptr) {
        state.SkipWithError("the game data is not made or the busy level did not load");
        return;
    }
    for (auto _ : state) {
        engine->advanceAllObjects(fieldTick);
        engine->refreshScreen();
    }
    if (engine->runningState()->getLiveViruses().size() != 15) {
        state.SkipWithError("something on the busy field collided");
    }
}
BENCHMARK(BM_GameplayLevel4Frame)->Unit(benchmark::kMicrosecond);

void BM_GameplayLevel4Advance(benchmark::State& state)
{
    BenchParvoxEngine* engine = busyLevel();
    if (engine == nullptr) {
        state.SkipWithError("the game data is not made or the busy level did not load");
        return;
    }
    for (auto _ : state) {
        engine->advanceAllObjects(fieldTick);
    }
}
BENCHMARK(BM_GameplayLevel4Advance)->Unit(benchmark::kMicrosecond);

void BM_GameplayLevel4PaintObjects(benchmark::State& state)
{
    BenchParvoxEngine* engine = busyLevel();
    if (engine == nullptr) {
        state.SkipWithError("the game data is not made or the busy level did not load");
        return;
    }
    PixelSurface* surface = engine->foregroundSurface();
    engine->requestFullRedraw();
    for (auto _ : state) {
        surface->beginDrawing();
        engine->paintAllObjects();
        surface->endDrawing();
    }
}
BENCHMARK(BM_GameplayLevel4PaintObjects)->Unit(benchmark::kMicrosecond);

void BM_GameplayHeadsUpDisplay(benchmark::State& state)
{
    BenchParvoxEngine* engine = busyLevel();
    if (engine == nullptr) {
        state.SkipWithError("the game data is not made or the busy level did not load");
        return;
    }
    PixelSurface* surface = engine->foregroundSurface();
    engine->requestFullRedraw();
    for (auto _ : state) {
        surface->beginDrawing();
        engine->runningState()->drawOverlayText();
        surface->endDrawing();
    }
}
BENCHMARK(BM_GameplayHeadsUpDisplay)->Unit(benchmark::kMicrosecond);

} // namespace
