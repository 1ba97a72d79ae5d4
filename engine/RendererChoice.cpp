#include "engine/RendererChoice.h"

#include <cstring>

namespace
{
constexpr unsigned int glRendererName = 0x1F01; // GL_RENDERER

// The names Mesa gives its processor rasterisers.
constexpr const char* processorRasterisers[] = {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"};
} // namespace

bool isProcessorRasteriser(const std::string& openGlRenderer)
{
    for (const char* name : processorRasterisers)
    {
        if (openGlRenderer.find(name) != std::string::npos)
            return true;
    }
    return false;
}

std::string openGlRendererName(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
        return {};
    // The renderer has just made its context current; without one there is nobody to ask.
    if (!SDL_GL_GetCurrentContext())
        return {};
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(glRendererName) : nullptr;
    return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}
