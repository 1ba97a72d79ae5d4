/*
 * Loads pictures into surfaces with one fixed pixel layout, so the pixel reader and the luminance
 * formula work on plain numbers whatever format the file used.
 */
#include "DataFiles.h"

#include <SDL_image.h>

namespace datafiles {

SurfacePtr loadPicture(const std::string& path)
{
    SurfacePtr decoded(IMG_Load(path.c_str()));
    if (!decoded)
        return nullptr;
    return SurfacePtr(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
}

std::uint32_t colourAt(const SDL_Surface* surface, int x, int y)
{
    // Rows lie pitch bytes apart, padding included, so y steps in bytes before x counts whole
    // pixels.
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
}

double luminance(std::uint32_t colour)
{
    const double r = ((colour >> 16) & 0xFF) / 255.0;
    const double g = ((colour >> 8) & 0xFF) / 255.0;
    const double b = (colour & 0xFF) / 255.0;
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

} // namespace datafiles
