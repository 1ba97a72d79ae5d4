// Costs of the image drawing paths that run every frame; compare them with BM_EngineFrameMemcpy,
// a plain copy of one frame.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include "display/GameImageObject.h"
#include "display/ImageManager.h"
#include "engine/BaseEngine.h"
#include "engine/SdlHandles.h"

namespace
{
constexpr int frameWidth = 1024;
constexpr int frameHeight = 768;
constexpr int spriteSize = 49;
constexpr double spriteAngle = 0.7;

std::string picturePath(const char* name)
{
    // In the run's own folder, the working directory.
    return name;
}

// A sprite with fully transparent corners (black once loaded) and a patterned background.
void writePicture(const std::string& path, int width, int height, bool roundSprite)
{
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
    const int stride = surface->pitch / 4;
    const int centre = width / 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool outside = (x - centre) * (x - centre) + (y - centre) * (y - centre) > centre * centre;
            pixels[y * stride + x] =
                roundSprite && outside ? 0x00000000u : 0xFF000000u | static_cast<std::uint32_t>(x * 7 + y * 13);
        }
    IMG_SavePNG(surface.get(), path.c_str());
}

// One engine on the dummy video driver for every benchmark of this file.
BaseEngine& benchEngine()
{
    static std::unique_ptr<BaseEngine> engine = [] {
        auto made = std::make_unique<BaseEngine>();
        made->initialise("display bench", frameWidth, frameHeight, nullptr, 0);
        return made;
    }();
    return *engine;
}

void BM_GameImageObjectTurnedPaint(benchmark::State& state)
{
    BaseEngine& engine = benchEngine();
    const std::string path = picturePath("parvox-bench-sprite.png");
    writePicture(path, spriteSize, spriteSize, true);
    GameImageObject sprite(&engine, path, 500, 400, true, 0x000000, false, false, true);
    sprite.setRotation(spriteAngle);
    engine.requestFullRedraw();
    PixelSurface* foreground = engine.foregroundSurface();
    foreground->beginDrawing();
    for (auto _ : state) {
        sprite.paint();
        benchmark::ClobberMemory();
    }
    foreground->endDrawing();
    state.SetItemsProcessed(state.iterations() * spriteSize * spriteSize);
}
BENCHMARK(BM_GameImageObjectTurnedPaint);

void BM_DrawImageAreaBackground(benchmark::State& state)
{
    BaseEngine& engine = benchEngine();
    const std::string path = picturePath("parvox-bench-background.png");
    writePicture(path, frameWidth, frameHeight, false);
    const ImageRef background = ImageManager::loadImagebyURL(path, true);
    PixelSurface* surface = engine.backgroundSurface();
    surface->beginDrawing();
    for (auto _ : state) {
        background.drawImageArea(surface, 0, 0, 0, 0, frameWidth, frameHeight);
        benchmark::ClobberMemory();
    }
    surface->endDrawing();
    state.SetItemsProcessed(state.iterations() * frameWidth * frameHeight);
}
BENCHMARK(BM_DrawImageAreaBackground);

// Asking for a picture far larger than any of the game's (5000 x 5000, where the largest is 1024 wide):
// what one stray file in images/ costs the frame that first shows it.
void BM_LoadOversizedPicture(benchmark::State& state)
{
    benchEngine();
    const std::string path = picturePath("parvox-bench-oversized.png");
    writePicture(path, 5000, 5000, false);
    ImageManager* cache = ImageManager::getInstance();
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache->getImagePtrbyURL(path, true, false));
    }
}
BENCHMARK(BM_LoadOversizedPicture)->Unit(benchmark::kMillisecond);
} // namespace
