// Costs of the engine's per-pixel work: plotting through the filter chain, next to a plain copy of one frame
// for scale (the whole empty frame is BM_FrameFloor).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchGame.h"
#include "engine/BaseEngine.h"
#include "engine/FilterPointsScaling.h"
#include "engine/FilterPointsTranslation.h"

namespace
{
constexpr int frameWidth = 1024;
constexpr int frameHeight = 768;
// The block covers x 300 to 347 and y 200 to 247, wholly inside the frame, so none of its 2304
// pixels falls outside the window.
constexpr int blockSize = 48;
constexpr int blockLeft = 300;
constexpr int blockTop = 200;

void BM_EngineFrameMemcpy(benchmark::State& state)
{
    // Four bytes a pixel: 1024 x 768 x 4 = 3145728 bytes for each copy.
    const std::size_t bytes = static_cast<std::size_t>(frameWidth) * frameHeight * 4;
    std::vector<std::uint32_t> from(bytes / 4, 0xFF203040u);
    std::vector<std::uint32_t> to(bytes / 4);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        // Nothing reads the copy, so these two calls keep the compiler from dropping it as dead
        // work.
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_EngineFrameMemcpy);

// Makes one plotPixel call per pixel, column by column, so the cost of the installed filter is
// paid 2304 times a block.
void plotBlock(PixelSurface& surface, int colour)
{
    for (int x = blockLeft; x < blockLeft + blockSize; ++x)
        for (int y = blockTop; y < blockTop + blockSize; ++y)
            surface.plotPixel(x, y, colour);
}

void BM_EnginePlotBlockClipFilter(benchmark::State& state)
{
    BaseEngine& engine = plainBenchEngine();
    PixelSurface& surface = *engine.foregroundSurface();
    // The engine is shared between benchmarks, so the filter is set here rather than taken as the
    // last user left it.
    surface.setFilter(&engine);
    engine.requestFullRedraw();
    int colour = 0;
    for (auto _ : state) {
        plotBlock(surface, ++colour);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * blockSize * blockSize);
}
BENCHMARK(BM_EnginePlotBlockClipFilter);

// The zoom screens' chain (translation, scaling, clip) at factor 1 and offset 0.
void BM_EnginePlotBlockZoomChain(benchmark::State& state)
{
    BaseEngine& engine = plainBenchEngine();
    PixelSurface& surface = *engine.foregroundSurface();
    // Built from the end backwards, since each filter takes the next one's address: translation,
    // then scaling, then the engine.
    FilterPointsScaling scaling(1, 1, 1, 1, &engine);
    FilterPointsTranslation translation(0, 0, &scaling);
    surface.setFilter(&translation);
    engine.requestFullRedraw();
    int colour = 0;
    for (auto _ : state) {
        plotBlock(surface, ++colour);
        benchmark::ClobberMemory();
    }
    // The surface outlives both local filters, so the engine must be its filter again before they
    // are destroyed.
    surface.setFilter(&engine);
    state.SetItemsProcessed(state.iterations() * blockSize * blockSize);
}
BENCHMARK(BM_EnginePlotBlockZoomChain);
} // namespace
