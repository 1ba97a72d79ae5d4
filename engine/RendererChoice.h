#pragma once

#include <string>

#include <SDL.h>

/// Whether an OpenGL driver's renderer name belongs to a rasteriser that draws on the processor rather than on a
/// graphics card (what a virtual machine, a bare X server or a machine without a graphics driver offers).
bool isProcessorRasteriser(const std::string& openGlRenderer);

/// The OpenGL renderer name behind an SDL renderer; empty when it does not draw through OpenGL.
std::string openGlRendererName(SDL_Renderer* renderer);
