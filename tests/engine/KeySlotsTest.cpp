/*
 * Checks keyCodeToSlot, which folds SDL key codes into the small range of slots 0 to 172. A table
 * pins chosen codes to their exact slots, and a sweep checks that no code in its range gets an
 * unused slot. Codes without a slot of their own share slot 0.
 */
#include "engine/KeySlots.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace
{
struct SlotCase
{
    int keyCode;
    int slot;
};

constexpr SlotCase slotCases[] = {
    {0, 0},
    {SDLK_BACKSPACE, 8},
    {SDLK_TAB, 9},
    {SDLK_RETURN, 13},
    {SDLK_ESCAPE, 27},
    {SDLK_SPACE, 32},
    {'a', 'a'},
    {SDLK_DELETE, 127},
    {SDLK_UP, 128},
    {SDLK_DOWN, 129},
    {SDLK_LEFT, 130},
    {SDLK_RIGHT, 131},
    {SDLK_F1, 132},
    {SDLK_F5, 136},
    {SDLK_F12, 143},
    {SDLK_PRINTSCREEN, 144},
    {SDLK_SCROLLLOCK, 145},
    {SDLK_PAUSE, 146},
    {SDLK_INSERT, 147},
    {SDLK_HOME, 148},
    {SDLK_PAGEUP, 149},
    {SDLK_END, 151},
    {SDLK_PAGEDOWN, 152},
    {SDLK_CAPSLOCK, 158},
    {SDLK_NUMLOCKCLEAR, 159},
    {SDLK_KP_DIVIDE, 160},
    {SDLK_KP_MULTIPLY, 161},
    {SDLK_KP_MINUS, 162},
    {SDLK_KP_PLUS, 163},
    {SDLK_KP_ENTER, 164},
    {SDLK_LCTRL, 165},
    {SDLK_LSHIFT, 166},
    {SDLK_LALT, 167},
    {SDLK_LGUI, 168},
    {SDLK_RCTRL, 169},
    {SDLK_RSHIFT, 170},
    {SDLK_RALT, 171},
    {SDLK_RGUI, 172},
    // Codes beside the table and outside the character range share slot 0.
    {128, 0},
    {-1, 0},
    {0x4000004C, 0},
    {0x40000038, 0},
    {SDLK_KP_1, 0},
    {0x400000E8, 0},
    {SDLK_AUDIONEXT, 0},
};
} // namespace

TEST(KeySlots, MapsKeyCodesToTheirSlots)
{
    for (const SlotCase& c : slotCases)
    {
        SCOPED_TRACE(testing::Message() << "keycode 0x" << std::hex << c.keyCode);
        EXPECT_EQ(keyCodeToSlot(c.keyCode), c.slot);
    }
}

TEST(KeySlots, EverySlotStaysInsideTheKeyArrayAndSkipsTheUnusedOnes)
{
    // SDL forms the code of a key without a character by setting bit 30 on its scancode, so this
    // covers scancodes 0 to 0x11F.
    for (int keyCode = 0x40000000; keyCode < 0x40000120; ++keyCode)
    {
        const int slot = keyCodeToSlot(keyCode);
        SCOPED_TRACE(testing::Message() << "keycode 0x" << std::hex << keyCode);
        EXPECT_GE(slot, 0);
        EXPECT_LE(slot, 172);
        // No key has slot 150 or 153 to 157: Page Up at 149 is followed by End at 151, and Page
        // Down at 152 by Caps Lock at 158.
        EXPECT_TRUE(slot != 150 && (slot < 153 || slot > 157));
    }
}
