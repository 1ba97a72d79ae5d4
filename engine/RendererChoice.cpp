#include "engine/RendererChoice.h"

#include <algorithm>
#include <cstring>

#include <SDL_syswm.h>

namespace
{
constexpr unsigned int glRendererName = 0x1F01; // GL_RENDERER

// The extensions through which an X client's OpenGL reaches a graphics card: Mesa's DRI3 and DRI2, and the
// proprietary driver that brings its own.
constexpr const char* directRenderingExtensions[] = {"DRI3", "DRI2", "NV-GLX"};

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

bool isDirectRenderingExtension(const std::string& extension)
{
    return std::any_of(std::begin(directRenderingExtensions), std::end(directRenderingExtensions),
                       [&](const char* name) { return extension == name; });
}

bool offersOnlyProcessorOpenGl(const std::vector<std::string>& serverExtensions)
{
    return std::none_of(serverExtensions.begin(), serverExtensions.end(), isDirectRenderingExtension);
}

bool offersOnlyProcessorOpenGl(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    // Asking for the few extensions that matter costs a round trip each, far less than the list of all.
    std::vector<std::string> offered;
    for (const char* name : directRenderingExtensions)
    {
        int opcode = 0;
        int event = 0;
        int error = 0;
        if (XQueryExtension(info.info.x11.display, name, &opcode, &event, &error))
            offered.emplace_back(name);
    }
    return offersOnlyProcessorOpenGl(offered);
#else
    (void)window;
    return false;
#endif
}
