#include "engine/WindowPlacement.h"

#include <algorithm>
#include <cstdint>

namespace
{
// The largest size of the game's shape within the given bounds, never below one pixel.
SDL_Point fitShape(int boundsWidth, int boundsHeight, int gameWidth, int gameHeight)
{
    // 64-bit products: a large display times a large game size must not overflow.
    const std::int64_t widthForFullHeight = static_cast<std::int64_t>(boundsHeight) * gameWidth / gameHeight;
    if (widthForFullHeight <= boundsWidth)
        return {std::max(1, static_cast<int>(widthForFullHeight)), std::max(1, boundsHeight)};
    const std::int64_t heightForFullWidth = static_cast<std::int64_t>(boundsWidth) * gameHeight / gameWidth;
    return {std::max(1, boundsWidth), std::max(1, static_cast<int>(heightForFullWidth))};
}
} // namespace

SDL_Rect startWindowPlacement(const SDL_Rect& usable, int gameWidth, int gameHeight)
{
    SDL_Point size{gameWidth, gameHeight};
    if (gameWidth > usable.w || gameHeight > usable.h)
        size = fitShape(usable.w, usable.h, gameWidth, gameHeight);
    return {usable.x + (usable.w - size.x) / 2, usable.y + (usable.h - size.y) / 2, size.x, size.y};
}
