#pragma once

#include <vector>

#include <SDL.h>

class BaseEngine;

/// What the page around the game sends it (in a browser, from its touch controls): keys pressed and let go, and
/// word that the player has turned away (the page hidden, the phone turned), which the game takes as the window
/// losing the focus. The page stands for a player's keys as a controller does: each key it sends is one the
/// screens test for (an action's standard key, a letter, Enter, Backspace); it reaches the engine as a key press
/// or release, and counts for isKeyDown beside the keyboard while the page holds it. Everything travels through
/// SDL's event queue, in order with the frame's other events, so a touch acts in the frame a key would.
class PageInput
{
public:
    /// The codes of the SDL user events that carry the page's keys; the key code rides in data1.
    static constexpr Sint32 pressCode = 0x70676b64;   // "pgkd"
    static constexpr Sint32 releaseCode = 0x70676b75; // "pgku"

    explicit PageInput(BaseEngine& engine) : engine(engine) {}
    PageInput(const PageInput&) = delete;
    PageInput& operator=(const PageInput&) = delete;

    /// Puts a press (down) or a release of the key into SDL's event queue; false when SDL refused it.
    static bool sendKey(int keyCode, bool down);
    /// Puts a loss of the window's focus into SDL's event queue; false when SDL refused it.
    static bool sendTurnedAway();
    /// Takes one SDL event: true when it carried one of the page's keys, which is then pressed or released (a
    /// second press of a held key and the release of a key not held change nothing); false for any other event.
    bool handleEvent(const SDL_Event& event);
    /// Whether the page holds keyCode now (compared by key-state slot, as isKeyDown does).
    bool holdsKey(int keyCode) const;

private:
    BaseEngine& engine;
    std::vector<int> heldKeys;
};
