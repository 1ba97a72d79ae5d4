/*
 * Wraps a pixel array in an SDL surface and saves that as PNG, reporting failures on stderr.
 */
#include "PictureFile.h"

#include <cstdio>
#include <memory>

#include <SDL.h>
#include <SDL_image.h>

namespace {

struct SurfaceDeleter
{
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

} // namespace

bool savePicture(const std::vector<std::uint32_t>& pixels, int width, int height, const std::string& path)
{
    std::vector<std::uint32_t> copy(pixels);
    // The surface borrows the pixels of copy instead of owning them, so copy is declared first and
    // outlives it. The pitch is width * 4 bytes.
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        std::fprintf(stderr, "Cannot make a surface for %s: %s\n", path.c_str(), SDL_GetError());
        return false;
    }
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        std::fprintf(stderr, "Cannot write %s: %s\n", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}
