#pragma once

#include <cstdint>

#include <SDL.h>

// SDL events as the window system delivers them, for tests that feed the engine by hand or through
// SDL's queue.

inline SDL_Event keyEvent(Uint32 type, SDL_Keycode key, std::uint16_t modifiers = 0)
{
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    return event;
}

inline SDL_Event buttonEvent(Uint32 type, int button, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = static_cast<Uint8>(button);
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return event;
}

inline SDL_Event motionEvent(int x, int y, Uint32 heldButtons = 0)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.state = heldButtons;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

/// A finger on a touch screen going down, moving or coming up at a window position (of a window width by height).
inline SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, int x, int y, int width, int height)
{
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = static_cast<float>(x) / static_cast<float>(width);
    event.tfinger.y = static_cast<float>(y) / static_cast<float>(height);
    event.tfinger.pressure = 1.0f;
    return event;
}

/// A key held down long enough for the keyboard to repeat it.
inline SDL_Event repeatedKeyEvent(SDL_Keycode key, std::uint16_t modifiers = 0)
{
    SDL_Event event = keyEvent(SDL_KEYDOWN, key, modifiers);
    event.key.repeat = 1;
    return event;
}

/// Something happened to the window: exposed, resized, focus lost and so on.
inline SDL_Event windowEvent(Uint8 kind)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    return event;
}

/// The mouse event as SDL delivers it to this window; only then does the renderer map it into the picture.
inline SDL_Event inWindow(SDL_Event event, SDL_Window* window)
{
    const Uint32 id = SDL_GetWindowID(window);
    if (event.type == SDL_MOUSEMOTION)
        event.motion.windowID = id;
    else
        event.button.windowID = id;
    return event;
}
