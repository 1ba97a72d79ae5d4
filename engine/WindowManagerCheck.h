#pragma once

#include <SDL.h>

/// Whether a window manager looks after this window. Only a bare X display has none; there a window that should
/// fill the screen has to place itself, since nobody answers its request for fullscreen.
bool isWindowManagerRunning(SDL_Window* window);
