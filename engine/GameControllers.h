#pragma once

#include <array>
#include <vector>

#include <SDL.h>

#include "engine/SdlHandles.h"

class BaseEngine;

/// The game controllers plugged in, any number, all playing for the one player. Each is open while it is plugged
/// in; its d-pad and left stick stand for the arrow keys and its other buttons for whichever keys the engine names
/// on the current screen. Presses and releases reach the engine as key presses and releases, and what a controller
/// holds counts for isKeyDown beside the keyboard, without either clearing what the other holds.
class GameControllers
{
public:
    /// Left stick positions (of 32767) nearer the centre than this count as centred and let go of the arrow keys.
    static constexpr int stickDeadZone = 8000;
    /// How far the left stick must be pushed to hold an arrow key; the gap to the dead zone keeps a stick resting
    /// near one edge from pressing and releasing over and over.
    static constexpr int stickPressDistance = 16000;

    explicit GameControllers(BaseEngine& engine);
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    /// Starts SDL's game controller support, which reads its own mapping database and SDL_GAMECONTROLLERCONFIG, and
    /// opens every controller already plugged in. Returns false, after printing a line, when it cannot start.
    bool start();
    /// Takes one SDL event: controllers plugged in or out, buttons and stick; any other event is ignored.
    void handleEvent(const SDL_Event& event);
    /// Whether some controller holds keyCode now (compared by key-state slot, as isKeyDown does).
    bool holdsKey(int keyCode) const;
    /// How many controllers are open.
    int count() const { return static_cast<int>(controllers.size()); }

private:
    // One input of a controller: a button, or the left stick pushed one way.
    enum StickInput
    {
        stickLeft = SDL_CONTROLLER_BUTTON_MAX,
        stickRight,
        stickUp,
        stickDown,
        inputCount
    };

    struct Controller
    {
        SDL_JoystickID id;
        GameControllerHandle handle;
        /// The key each input holds, 0 for none; kept from the press so the release lets go of the same key.
        std::array<int, inputCount> heldKeys{};

        bool holds(int keyCode) const;
    };

    void open(int deviceIndex);
    void close(SDL_JoystickID id);
    Controller* find(SDL_JoystickID id);
    int keyForButton(int button) const;
    static bool isDpad(int button);
    void moveStick(Controller& controller, int axis, int value);
    void setStickInput(Controller& controller, int input, int distance);
    void press(Controller& controller, int input, int keyCode);
    void release(Controller& controller, int input);

    BaseEngine& engine;
    std::vector<Controller> controllers;
    bool started = false;
};
