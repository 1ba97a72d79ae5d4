/*
 * Squeezes SDL's widely spread keycodes into small array indexes, passing character codes through
 * and looking the rest up in a table of ranges.
 */
#include "engine/KeySlots.h"

#include <SDL.h>

namespace
{
// Both end keycodes belong to the range.
struct KeySlotRange
{
    int firstKeyCode;
    int lastKeyCode;
    int firstSlot;
};

// Keys beyond the character range, each run of consecutive keycodes mapped to consecutive slots.
constexpr KeySlotRange keySlotRanges[] = {
    {SDLK_UP, SDLK_UP, 128},
    {SDLK_DOWN, SDLK_DOWN, 129},
    {SDLK_LEFT, SDLK_LEFT, 130},
    {SDLK_RIGHT, SDLK_RIGHT, 131},
    {SDLK_F1, SDLK_F12, 132},
    {SDLK_PRINTSCREEN, SDLK_PAGEUP, 144},
    {SDLK_END, SDLK_PAGEDOWN, 151},
    {SDLK_CAPSLOCK, SDLK_CAPSLOCK, 158},
    {SDLK_NUMLOCKCLEAR, SDLK_KP_ENTER, 159},
    {SDLK_LCTRL, SDLK_RGUI, 165},
};

constexpr int lastCharacterKeyCode = 127;
} // namespace

int keyCodeToSlot(int keyCode)
{
    if (keyCode >= 0 && keyCode <= lastCharacterKeyCode)
        return keyCode;
    for (const KeySlotRange& range : keySlotRanges)
    {
        // F5 lies 4 past F1, so it gets slot 132 + 4 = 136.
        if (keyCode >= range.firstKeyCode && keyCode <= range.lastKeyCode)
            return range.firstSlot + (keyCode - range.firstKeyCode);
    }
    // Unlisted and negative codes all share slot 0 with keycode 0.
    return 0;
}
