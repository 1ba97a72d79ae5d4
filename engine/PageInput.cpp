/*
 * Carries the page's key presses, key releases and loss of focus into SDL's event queue, and turns
 * the key events back into engine calls when they are taken out. The senders are static and only
 * queue an event; heldKeys changes later, in handleEvent, and holdsKey reads it. Keys are compared
 * by slot, so heldKeys has at most one entry for each slot.
 */
#include "engine/PageInput.h"

#include <algorithm>
#include <cstdint>

#include "engine/BaseEngine.h"
#include "engine/KeySlots.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's ways in, from its script: Module._parvoxPageKey(key, down) and Module._parvoxPageAway().
extern "C" EMSCRIPTEN_KEEPALIVE int parvoxPageKey(int keyCode, int down)
{
    return PageInput::sendKey(keyCode, down != 0) ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE int parvoxPageAway()
{
    return PageInput::sendTurnedAway() ? 1 : 0;
}
#endif

bool PageInput::sendTurnedAway()
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return SDL_PushEvent(&event) == 1;
}

bool PageInput::sendKey(int keyCode, bool down)
{
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    event.user.code = down ? pressCode : releaseCode;
    // The key code itself is stored in the pointer field, so there is nothing to allocate or free,
    // and data1 must not be dereferenced.
    event.user.data1 = reinterpret_cast<void*>(static_cast<std::intptr_t>(keyCode));
    return SDL_PushEvent(&event) == 1;
}

bool PageInput::handleEvent(const SDL_Event& event)
{
    if (event.type != SDL_USEREVENT || (event.user.code != pressCode && event.user.code != releaseCode))
        return false;
    const int keyCode = static_cast<int>(reinterpret_cast<std::intptr_t>(event.user.data1));
    const int slot = keyCodeToSlot(keyCode);
    const auto held =
        std::find_if(heldKeys.begin(), heldKeys.end(), [slot](int key) { return keyCodeToSlot(key) == slot; });
    if (event.user.code == pressCode)
    {
        if (held != heldKeys.end())
            return true;
        heldKeys.push_back(keyCode);
        engine.dispatchKeyPress(keyCode);
    }
    else if (held != heldKeys.end())
    {
        // The release goes out with the code that was pressed, even if the page let go with
        // another code of the same slot. It is copied first because erase invalidates the
        // iterator.
        const int pressed = *held;
        heldKeys.erase(held);
        engine.dispatchKeyRelease(pressed);
    }
    return true;
}

bool PageInput::holdsKey(int keyCode) const
{
    const int slot = keyCodeToSlot(keyCode);
    return std::any_of(heldKeys.begin(), heldKeys.end(), [slot](int key) { return keyCodeToSlot(key) == slot; });
}
