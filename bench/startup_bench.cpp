// What the start-up and a change of screen cost, the old way beside the new, measured in one run:
//   BM_StartupLoadSounds/22050 and /44100: decoding the fifteen sounds for the 44100 Hz output, from files at the
//     old rate of 22050 Hz through the mixer's conversion (as before) and from the files the data tool makes now,
//     at the output's rate, through the cues (as now);
//   BM_ScreenChangeFirstZoom/0 and /1: ENTER on the menu up to the first zoom's first frame, with level 1's
//     picture decoded on the way (as before) and decoded ahead (as now);
//   BM_ScreenChangePaintLevel/0 and /1: painting level 1's introduction pixel by pixel through the filter chain (as
//     before) and a row at a time (as now).
// scripts/bench.sh --startup prints each pair's ratio.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include "bench/BenchGame.h"
#include "display/ImageManager.h"
#include "engine/FilterPoints.h"
#include "engine/PixelSurface.h"
#include "game/sound/SoundCue.h"
#include "gameplay/LevelInstructionsState.h"
#include "gameplay/RunningState.h"
#include "tests/support/PassThroughFilter.h"
#include "transitions/ZoomInFirstState.h"

namespace
{
namespace fs = std::filesystem;

constexpr const char* soundNames[] = {"startup", "Instructions", "HighScore", "WinGame",       "LoseGame",
                                      "ZoomIn",  "ZoomOut",      "Level1",    "Level2",        "Level3",
                                      "Level4",  "missile",      "pop",       "ExplosionShip", "MineDrop"};
constexpr int oldRate = 22050;
constexpr int zoomSteps = 20;

BenchParvoxEngine* gameOrSkip(benchmark::State& state)
{
    BenchParvoxEngine* game = benchGame();
    if (game == nullptr) {
        state.SkipWithError("the game data is not made");
    }
    return game;
}

void putLittleEndian(std::ofstream& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

/// Writes the sound at half its rate (every other sample), as the game's sounds were before.
bool writeAtHalfRate(const fs::path& from, const fs::path& to)
{
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(from.c_str(), &spec, &buffer, &bytes) == nullptr || spec.format != AUDIO_S16LSB ||
        spec.channels != 1) {
        SDL_FreeWAV(buffer);
        return false;
    }
    const auto* samples = reinterpret_cast<const std::int16_t*>(buffer);
    const std::uint32_t kept = bytes / 4;
    std::ofstream out(to, std::ios::binary);
    out.write("RIFF", 4);
    putLittleEndian(out, 36 + 2 * kept, 4);
    out.write("WAVEfmt ", 8);
    putLittleEndian(out, 16, 4);
    putLittleEndian(out, 1, 2);
    putLittleEndian(out, 1, 2);
    putLittleEndian(out, oldRate, 4);
    putLittleEndian(out, 2 * oldRate, 4);
    putLittleEndian(out, 2, 2);
    putLittleEndian(out, 16, 2);
    out.write("data", 4);
    putLittleEndian(out, 2 * kept, 4);
    for (std::uint32_t i = 0; i < kept; ++i) {
        putLittleEndian(out, static_cast<std::uint16_t>(samples[2 * i]), 2);
    }
    SDL_FreeWAV(buffer);
    return static_cast<bool>(out);
}

/// The folder holding the sounds at the given rate: the run folder's for the output's rate, a scratch copy at the
/// old rate otherwise. Empty when it cannot be made.
fs::path soundFolder(int rate)
{
    const fs::path current = fs::path(PARVOX_RUN_DIR) / "resources";
    if (rate != oldRate) {
        return current;
    }
    static const fs::path old = [&current]() -> fs::path {
        const fs::path folder = fs::current_path() / "old-sounds";
        fs::create_directories(folder);
        for (const char* name : soundNames) {
            const std::string file = std::string(name) + ".wav";
            if (!writeAtHalfRate(current / file, folder / file)) {
                return {};
            }
        }
        return folder;
    }();
    return old;
}

void BM_StartupLoadSounds(benchmark::State& state)
{
    BenchParvoxEngine* game = gameOrSkip(state);
    if (game == nullptr) {
        return;
    }
    const fs::path folder = soundFolder(static_cast<int>(state.range(0)));
    if (!game->soundMixer().isOpen() || folder.empty()) {
        state.SkipWithError("no audio output, or the old-rate sounds could not be made");
        return;
    }
    const bool asBefore = state.range(0) == oldRate;
    std::vector<SoundCue> cues(std::size(soundNames));
    for (auto _ : state) {
        for (std::size_t i = 0; i < cues.size(); ++i) {
            const std::string path = (folder / (std::string(soundNames[i]) + ".wav")).string();
            if (asBefore) {
                Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
                benchmark::DoNotOptimize(chunk);
                Mix_FreeChunk(chunk);
            } else {
                cues[i].load(game->soundMixer(), path.c_str());
                benchmark::DoNotOptimize(cues[i].decodedSound());
            }
        }
    }
}
// Each load through a cue takes another mixer channel: a fixed, small number of rounds.
BENCHMARK(BM_StartupLoadSounds)->Arg(oldRate)->Arg(44100)->Iterations(20)->Unit(benchmark::kMillisecond);

// ENTER on the menu: the transition and the first zoom frame, with the picture not yet decoded (0) or decoded
// ahead (1), then the zoom filters put back to 1:1 for the next screen.
void BM_ScreenChangeFirstZoom(benchmark::State& state)
{
    BenchParvoxEngine* game = gameOrSkip(state);
    if (game == nullptr) {
        return;
    }
    const bool ahead = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        leaveCurrentScreen(*game);
        ImageManager::releaseInstance();
        ImageManager& cache = *ImageManager::getInstance();
        if (ahead) {
            cache.decodeAhead({RunningState::backgroundFileName(0)});
            while (cache.decodesAhead() == 0) {
                SDL_Delay(1);
            }
        }
        state.ResumeTiming();
        game->goToZoomInFirst();
        game->refreshScreen();
        state.PauseTiming();
        for (int step = 0; step < zoomSteps; ++step) {
            game->zoomInFirstState()->zoomInStep();
        }
        state.ResumeTiming();
    }
    leaveCurrentScreen(*game);
}
BENCHMARK(BM_ScreenChangeFirstZoom)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The level introduction's background: the level's picture and its texts, pixel by pixel (0) or by rows (1).
void BM_ScreenChangePaintLevel(benchmark::State& state)
{
    BenchParvoxEngine* game = gameOrSkip(state);
    if (game == nullptr) {
        return;
    }
    leaveCurrentScreen(*game);
    game->goToLevelInstructions(0);
    PixelSurface* background = game->backgroundSurface();
    FilterPoints* chain = background->getFilter();
    PassThroughFilter perPixel(chain);
    if (state.range(0) == 0) {
        background->setFilter(&perPixel);
    }
    for (auto _ : state) {
        game->repaintBackground();
    }
    background->setFilter(chain);
    leaveCurrentScreen(*game);
}
BENCHMARK(BM_ScreenChangePaintLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
