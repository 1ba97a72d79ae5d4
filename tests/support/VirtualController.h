#pragma once

#include <SDL.h>

/// A game controller plugged in for as long as the object lives, made with SDL's virtual joysticks: SDL gives it
/// the standard controller layout itself, so the game sees an ordinary game controller. Buttons and the stick
/// are set here and reach the game as controller events at SDL's next event pump.
class VirtualController
{
public:
    VirtualController();
    /// Unplugs the controller if it is still plugged in.
    ~VirtualController();
    VirtualController(const VirtualController&) = delete;
    VirtualController& operator=(const VirtualController&) = delete;

    bool pluggedIn() const { return joystick != nullptr; }
    SDL_JoystickID instanceId() const { return id; }

    void press(SDL_GameControllerButton button) { setButton(button, true); }
    void release(SDL_GameControllerButton button) { setButton(button, false); }
    void setButton(SDL_GameControllerButton button, bool down);
    /// Sets an axis, -32768 to 32767 (the left stick's y grows downwards).
    void setAxis(SDL_GameControllerAxis axis, int value);
    /// Pulls the controller out; SDL reports it gone at its next event pump.
    void unplug();

private:
    int deviceIndex() const;

    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID id = -1;
};
