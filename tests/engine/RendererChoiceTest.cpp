// Which OpenGL drivers the game treats as drawing on the processor, where SDL's software renderer serves better.
#include "engine/RendererChoice.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/SdlHandles.h"

namespace
{
TEST(RendererChoice, OnlyTheProcessorRasterisersAreAvoided)
{
    struct Case
    {
        const char* renderer;
        bool onProcessor;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 Software Rasterizer", true},
        {"swrast", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"virgl", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isProcessorRasteriser(c.renderer), c.onProcessor) << '"' << c.renderer << '"';
}

// An X server without any direct rendering extension draws OpenGL on the processor: the game then does not make an
// OpenGL context only to find that out. Any way to a graphics card keeps OpenGL tried.
TEST(RendererChoice, AnXServerWithoutDirectRenderingOffersOnlyTheProcessor)
{
    struct Case
    {
        const char* server;
        std::vector<std::string> extensions;
        bool onlyProcessor;
    };
    const Case cases[] = {
        {"bare virtual X server", {"BIG-REQUESTS", "GLX", "MIT-SHM", "RANDR", "RENDER", "XFIXES"}, true},
        {"nothing at all", {}, true},
        {"Mesa with DRI3", {"GLX", "DRI3", "Present", "RANDR"}, false},
        {"older Mesa with DRI2 only", {"GLX", "DRI2", "RANDR"}, false},
        {"vendor driver of its own", {"GLX", "NV-GLX", "NV-CONTROL"}, false},
        {"a name that only contains one", {"XDRI3-NOT", "DRI"}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(offersOnlyProcessorOpenGl(c.extensions), c.onlyProcessor) << c.server;
}

// Off X (here the dummy driver) nothing is known about the display's OpenGL: it is tried as before.
TEST(RendererChoice, OffXTheDisplayIsNotJudged)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        const WindowHandle window(SDL_CreateWindow("renderer", 0, 0, 64, 48, 0));
        ASSERT_NE(window, nullptr) << SDL_GetError();
        EXPECT_FALSE(offersOnlyProcessorOpenGl(window.get()));
        EXPECT_FALSE(offersOnlyProcessorOpenGl(static_cast<SDL_Window*>(nullptr)));
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The dummy driver has no OpenGL: its renderer is SDL's software one and has no OpenGL name to ask for.
TEST(RendererChoice, ARendererWithoutOpenGlHasNoOpenGlName)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        const WindowHandle window(SDL_CreateWindow("renderer", 0, 0, 64, 48, 0));
        ASSERT_NE(window, nullptr) << SDL_GetError();
        const RendererHandle renderer(SDL_CreateRenderer(window.get(), -1, 0));
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        EXPECT_EQ(openGlRendererName(renderer.get()), "");
        EXPECT_EQ(openGlRendererName(nullptr), "");
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
} // namespace
