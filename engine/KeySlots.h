#pragma once

/// Number of bytes in the engine's key-state array; only slots 0 to 172 are ever produced.
constexpr int keyStateSlotCount = 256;

/// Maps an SDL keycode to its byte in the key-state array: 0 to 127 map to themselves, arrows,
/// function, navigation, keypad and modifier keys to 128 to 172, every other code to 0.
int keyCodeToSlot(int keyCode);
