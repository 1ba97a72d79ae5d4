#pragma once

#include <SDL.h>

/// Where the window opens: the game's own size when it fits the usable area, otherwise the largest size of the
/// same shape that fits; centred in the usable area either way.
SDL_Rect startWindowPlacement(const SDL_Rect& usable, int gameWidth, int gameHeight);
