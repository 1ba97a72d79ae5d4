// The engine's lifetime: construction, the start of SDL video, the fonts, the window and the surfaces, the exit
// handlers and the release of it all.
#include "engine/BaseEngine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL_ttf.h>

#include "engine/KeySlots.h"

namespace
{
constexpr Uint32 redMask = 0x00FF0000;
constexpr Uint32 greenMask = 0x0000FF00;
constexpr Uint32 blueMask = 0x000000FF;
constexpr Uint32 alphaMask = 0xFF000000;

// The handlers stop the fonts and SDL at process exit; registering them once is enough however many engines a
// process starts.
void registerExitHandlers()
{
    static bool registered = false;
    if (registered)
    {
        TTF_Init();
        return;
    }
    registered = true;
    std::atexit(mydebug);
    std::atexit(SDL_Quit);
    TTF_Init();
    std::atexit(TTF_Quit);
}
} // namespace

void mydebug()
{
    std::printf("Ended normally (output from mydebug() function)\n");
}

BaseEngine::VideoSession::~VideoSession()
{
    if (started)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

BaseEngine::BaseEngine() : foreground(this), background(this), foregroundPtr(&foreground), backgroundPtr(&background)
{
}

// The members go in reverse order: surfaces, texture, renderer and window, then SDL video, then the fonts
// (each printing its release line), and last the object list deletes the objects it owns.
BaseEngine::~BaseEngine() = default;

int BaseEngine::initialise(const char* caption, int width, int height, const char* fontFileName, int fontPointSize)
{
    m_windowWidth = width;
    m_windowHeight = height;
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
    {
        std::fprintf(stderr, "Unable to init SDL: %s\n", SDL_GetError());
        return 1;
    }
    videoSession.started = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
        eventWaker.start();
    // A game without a window cannot be played: the reason is printed and the program ends as when video fails.
    createDisplayWindow(caption);
    if (!window || !renderer || !texture)
        return 1;
    if (!displayClock)
        chooseDisplayClock();
    registerExitHandlers();

    fontCache.openPendingFonts();
    if (fontFileName && fontFileName[0] != '\0')
        m_defaultFont = fontCache.fontFor(fontFileName, fontPointSize);

    createPixelSurfaces();

    keyStates = std::make_unique<unsigned char[]>(keyStateSlotCount);
    std::memset(keyStates.get(), 0, keyStateSlotCount);
    controllers.start();

    buildInitialScene();
    return 0;
}

int BaseEngine::buildInitialScene()
{
    backgroundPtr->beginDrawing();
    paintBackgroundSurface();
    backgroundPtr->endDrawing();
    rebuildObjects();
    return 0;
}

void BaseEngine::createPixelSurfaces()
{
    foreground.setSDLSurface(
        SDL_CreateRGBSurface(0, m_windowWidth, m_windowHeight, 32, redMask, greenMask, blueMask, alphaMask));
    background.setSDLSurface(
        SDL_CreateRGBSurface(0, m_windowWidth, m_windowHeight, 32, redMask, greenMask, blueMask, alphaMask));
}

void BaseEngine::releaseResources()
{
}
