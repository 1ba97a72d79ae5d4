#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <SDL.h>

/// Where the data tool writes the game's files, and small helpers to read them back in tests.
namespace datafiles {

inline std::string runPath(const std::string& name)
{
    return std::string(PARVOX_RUN_DIR) + "/" + name;
}

struct SurfaceDeleter
{
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

/// Decodes a picture with SDL2_image and converts it to 0xAARRGGBB words; null when it does not decode.
SurfacePtr loadPicture(const std::string& path);

/// The 24-bit colour of one pixel of a surface made by loadPicture.
std::uint32_t colourAt(const SDL_Surface* surface, int x, int y);

/// Relative luminance of a 24-bit colour, 0 to 1.
double luminance(std::uint32_t colour);

} // namespace datafiles
