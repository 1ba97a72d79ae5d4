#pragma once

#include <string>
#include <vector>

#include <SDL.h>

/// Whether an OpenGL driver's renderer name belongs to a rasteriser that draws on the processor rather than on a
/// graphics card (what a virtual machine, a bare X server or a machine without a graphics driver offers).
bool isProcessorRasteriser(const std::string& openGlRenderer);

/// The OpenGL renderer name behind an SDL renderer; empty when it does not draw through OpenGL.
std::string openGlRendererName(SDL_Renderer* renderer);

/// Whether an X server extension is one through which OpenGL reaches a graphics card: Mesa's direct rendering
/// (DRI3, DRI2) or a vendor driver's own.
bool isDirectRenderingExtension(const std::string& extension);

/// Whether OpenGL on the window's display can only be the processor's rasteriser: an X server that offers none of
/// the direct rendering extensions (a bare or virtual X server, a remote desktop). False elsewhere, and wherever it
/// cannot tell, so that OpenGL is tried.
bool offersOnlyProcessorOpenGl(SDL_Window* window);

/// The same decision over the names of the extensions an X server offers.
bool offersOnlyProcessorOpenGl(const std::vector<std::string>& serverExtensions);
