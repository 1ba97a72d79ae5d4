/*
 * Gives SDL windows, renderers, textures, surfaces, fonts and controllers a single owner that
 * releases them with the matching SDL call.
 */
#pragma once

#include <memory>

#include <SDL.h>
#include <SDL_ttf.h>

/// Deleters that let std::unique_ptr own SDL and SDL_ttf resources.
struct SdlDeleter
{
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    // Destroying a renderer also frees its textures, so texture handles must be released first.
    // Members are destroyed in reverse order of declaration: declare the renderer before its
    // textures.
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
    void operator()(SDL_GameController* controller) const { SDL_GameControllerClose(controller); }
};

using WindowHandle = std::unique_ptr<SDL_Window, SdlDeleter>;
using RendererHandle = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TextureHandle = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfaceHandle = std::unique_ptr<SDL_Surface, SdlDeleter>;
using FontHandle = std::unique_ptr<TTF_Font, SdlDeleter>;
using GameControllerHandle = std::unique_ptr<SDL_GameController, SdlDeleter>;
