// The engine's window on the player's desktop: where it opens, how the fixed-size picture is scaled into it,
// presenting the picture, fullscreen, and repaints after the window system has spoilt the picture.
#include "engine/BaseEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/RendererChoice.h"
#include "engine/WindowManagerCheck.h"
#include "engine/WindowPlacement.h"

namespace
{
void reportFailure(const char* what)
{
    std::fprintf(stderr, "Unable to create %s: %s\n", what, SDL_GetError());
}

// The part of the first display that windows may use, or the game's own size when the system cannot say.
SDL_Rect usableDisplayArea(int gameWidth, int gameHeight)
{
    SDL_Rect usable{0, 0, gameWidth, gameHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 && SDL_GetDisplayBounds(0, &usable) != 0)
        usable = {0, 0, gameWidth, gameHeight};
    return usable;
}
} // namespace

void BaseEngine::createDisplayWindow(const char* caption)
{
    const SDL_Rect usable = usableDisplayArea(m_windowWidth, m_windowHeight);
    const SDL_Rect place = startWindowPlacement(usable, m_windowWidth, m_windowHeight);
    window.reset(displayMakers.window(caption, place.x, place.y, place.w, place.h, SDL_WINDOW_RESIZABLE));
    if (!window)
    {
        reportFailure("window");
        return;
    }
    SDL_SetWindowMinimumSize(window.get(), minimumWindowWidth, minimumWindowHeight);
    fitWindowInsideFrame(usable);

    // Where the renderer can wait for the screen, each present lands on a refresh of its own.
    if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER) && offersOnlyProcessorOpenGl(window.get()))
    {
        // Making an OpenGL context only to find the processor drawing it would cost most of the start-up.
        useSoftwareRenderer("no direct rendering on this display");
    }
    else
    {
        renderer.reset(displayMakers.renderer(window.get(), -1, screenWaitFlag()));
        if (renderer)
            avoidProcessorOpenGl();
    }
    if (!renderer)
    {
        reportFailure("renderer");
        return;
    }
    // The game draws at its own size; the renderer scales that picture to the window, keeps its shape and maps
    // the mouse back into the game's coordinates.
    SDL_RenderSetLogicalSize(renderer.get(), m_windowWidth, m_windowHeight);
    SDL_RendererInfo info{};
    softwareRenderer = SDL_GetRendererInfo(renderer.get(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Every drawn pixel is opaque, so the texture takes the surfaces' bytes as they are but ignores their alpha
    // byte: that is the window surface's own layout, and presenting becomes a straight copy, not a conversion.
    texture.reset(displayMakers.texture(renderer.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                        m_windowWidth, m_windowHeight));
    if (!texture)
        reportFailure("texture");
}

// Where OpenGL is drawn by the processor (no graphics driver, a virtual machine, a bare X server), every frame
// passes through its rasteriser twice over and the game takes more than a core; SDL's software renderer, writing
// straight into the window's memory, costs a small part of that. A renderer the player chose through SDL's hint
// is kept as it is.
void BaseEngine::avoidProcessorOpenGl()
{
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER))
        return;
    const std::string rasteriser = openGlRendererName(renderer.get());
    if (!isProcessorRasteriser(rasteriser))
        return;
    renderer.reset();
    useSoftwareRenderer(rasteriser);
}

void BaseEngine::useSoftwareRenderer(const std::string& why)
{
    // Without this SDL would hand the software renderer's picture to OpenGL again to show it.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    renderer.reset(displayMakers.renderer(window.get(), -1, SDL_RENDERER_SOFTWARE | screenWaitFlag()));
    if (renderer)
        std::printf("Drawing with the software renderer: OpenGL here runs on the processor (%s)\n", why.c_str());
    else
        renderer.reset(displayMakers.renderer(window.get(), -1, screenWaitFlag()));
}

Uint32 BaseEngine::screenWaitFlag() const
{
    return waitForScreen ? SDL_RENDERER_PRESENTVSYNC : 0;
}

// The renderer is told at once where it can change its mind, and the loop's clock follows: waiting for the screen
// where the renderer now does, pacing itself by the refresh rate everywhere else.
void BaseEngine::setWaitForScreen(bool on)
{
    waitForScreen = on;
    if (!renderer)
        return;
    SDL_RenderSetVSync(renderer.get(), on ? 1 : 0);
    chooseDisplayClock();
    nextRefresh = -1.0;
}

// Once the window manager has put a frame round the window, the frame must fit the usable area too.
void BaseEngine::fitWindowInsideFrame(const SDL_Rect& usable)
{
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(window.get(), &top, &left, &bottom, &right) != 0 || top + left + bottom + right == 0)
        return;
    const SDL_Rect inside{usable.x + left, usable.y + top, usable.w - left - right, usable.h - top - bottom};
    if (inside.w < minimumWindowWidth || inside.h < minimumWindowHeight)
        return;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window.get(), &width, &height);
    if (width <= inside.w && height <= inside.h)
        return;
    const SDL_Rect place = startWindowPlacement(inside, m_windowWidth, m_windowHeight);
    SDL_SetWindowSize(window.get(), place.w, place.h);
    SDL_SetWindowPosition(window.get(), place.x, place.y);
}

void BaseEngine::presentFrame(SDL_Surface* frame, const std::vector<SDL_Rect>* onlyPieces)
{
    if (!texture || !renderer || !frame)
        return;
    const SDL_Rect whole{0, 0, frame->w, frame->h};
    std::vector<SDL_Rect> shown;
    if (onlyPieces)
    {
        for (const SDL_Rect& piece : *onlyPieces)
        {
            SDL_Rect inside{};
            if (SDL_IntersectRect(&piece, &whole, &inside))
                shown.push_back(inside);
        }
    }
    // Only the pieces of an area redraw travel to the texture; the rest of it still holds the last frame.
    const auto* pixels = static_cast<const Uint8*>(frame->pixels);
    if (!onlyPieces)
        SDL_UpdateTexture(texture.get(), nullptr, pixels, frame->pitch);
    for (const SDL_Rect& piece : shown)
        SDL_UpdateTexture(texture.get(), &piece,
                          pixels + piece.y * frame->pitch + piece.x * frame->format->BytesPerPixel, frame->pitch);

    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer.get(), &outputWidth, &outputHeight);
    if (onlyPieces && windowKeepsPicture())
    {
        for (const SDL_Rect& piece : shown)
            SDL_RenderCopy(renderer.get(), texture.get(), &piece, &piece);
    }
    else
    {
        copyWholeTextureToWindow(outputWidth, outputHeight);
    }
    SDL_RenderPresent(renderer.get());
    presentedSize = {outputWidth, outputHeight};
    ++presentCount;
}

// A renderer that draws into the window's own memory keeps the last picture there, and at the game's own size
// each piece lands on the very pixels it came from. Any other renderer may hand back a spoilt buffer after a
// present, and a scaled piece would be filtered differently at its edges, so those get the whole picture.
bool BaseEngine::windowKeepsPicture() const
{
    if (!softwareRenderer || !renderer)
        return false;
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer.get(), &outputWidth, &outputHeight);
    return outputWidth == m_windowWidth && outputHeight == m_windowHeight && presentedSize.x == outputWidth &&
           presentedSize.y == outputHeight;
}

void BaseEngine::copyWholeTextureToWindow(int outputWidth, int outputHeight)
{
    // Bars are needed only when the window's shape differs from the picture's; clearing a whole window that the
    // picture covers anyway would cost a frame's worth of memory traffic.
    if (static_cast<long long>(outputWidth) * m_windowHeight != static_cast<long long>(outputHeight) * m_windowWidth)
    {
        SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, SDL_ALPHA_OPAQUE);
        SDL_RenderClear(renderer.get());
    }
    SDL_RenderCopy(renderer.get(), texture.get(), nullptr, nullptr);
}

void BaseEngine::toggleFullscreen()
{
    if (!window)
        return;
    if (coveringDisplay)
    {
        // Back from covering the display by hand: frame, size and place as before.
        SDL_SetWindowBordered(window.get(), SDL_TRUE);
        SDL_SetWindowSize(window.get(), windowedPlace.w, windowedPlace.h);
        SDL_SetWindowPosition(window.get(), windowedPlace.x, windowedPlace.y);
        coveringDisplay = false;
    }
    else if (isFullscreen())
    {
        setDesktopFullscreen(0);
        // Not every video driver gives the window its size back; a maximised window keeps what it was given.
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window.get(), &width, &height);
        const bool maximised = (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_MAXIMIZED) != 0;
        if (!maximised && (width != windowedPlace.w || height != windowedPlace.h))
            SDL_SetWindowSize(window.get(), windowedPlace.w, windowedPlace.h);
    }
    else
    {
        SDL_GetWindowPosition(window.get(), &windowedPlace.x, &windowedPlace.y);
        SDL_GetWindowSize(window.get(), &windowedPlace.w, &windowedPlace.h);
        if (isWindowManagerRunning(window.get()))
            setDesktopFullscreen(SDL_WINDOW_FULLSCREEN_DESKTOP);
        else
            coverDisplay();
    }
    requestFullRedraw();
}

void BaseEngine::setDesktopFullscreen(Uint32 flags)
{
    if (SDL_SetWindowFullscreen(window.get(), flags) != 0)
        std::fprintf(stderr, "Unable to change fullscreen: %s\n", SDL_GetError());
}

// With no window manager to ask, the window takes the whole display itself, without a frame.
void BaseEngine::coverDisplay()
{
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window.get())), &display) != 0)
    {
        std::fprintf(stderr, "Unable to change fullscreen: %s\n", SDL_GetError());
        return;
    }
    SDL_SetWindowBordered(window.get(), SDL_FALSE);
    SDL_SetWindowPosition(window.get(), display.x, display.y);
    SDL_SetWindowSize(window.get(), display.w, display.h);
    coveringDisplay = true;
}

bool BaseEngine::isFullscreen() const
{
    return coveringDisplay || (window && (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0);
}

bool BaseEngine::isFullscreenKey(const SDL_KeyboardEvent& key)
{
    const SDL_Keycode code = key.keysym.sym;
    return code == SDLK_F11 || ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT) != 0);
}

void BaseEngine::handleWindowEvent(const SDL_WindowEvent& windowEvent)
{
    switch (windowEvent.event)
    {
    // The window system may have thrown the picture away, or the window now shows it at another size.
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        requestFullRedraw();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        handleFocusLost();
        break;
    default:
        break;
    }
}
