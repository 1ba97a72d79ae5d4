// Which OpenGL drivers the game treats as drawing on the processor, where SDL's software renderer serves better.
#include "engine/RendererChoice.h"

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
