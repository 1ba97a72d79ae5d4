#include "engine/GameControllers.h"

#include <algorithm>
#include <cstdio>

#include "engine/BaseEngine.h"
#include "engine/KeySlots.h"

GameControllers::GameControllers(BaseEngine& engine) : engine(engine)
{
}

GameControllers::~GameControllers()
{
    controllers.clear();
    if (started)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GameControllers::start()
{
    if (started)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) < 0)
    {
        std::fprintf(stderr, "Game controllers unavailable: %s\n", SDL_GetError());
        return false;
    }
    started = true;
    // SDL also queues a plug-in event for each of these; open() takes a controller only once.
    for (int index = 0; index < SDL_NumJoysticks(); ++index)
    {
        if (SDL_IsGameController(index))
            open(index);
    }
    return true;
}

void GameControllers::handleEvent(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_CONTROLLERDEVICEADDED:
        open(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        close(event.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        if (Controller* controller = find(event.cbutton.which))
        {
            if (engine.takeAnyControllerButton() ||
                (!isDpad(event.cbutton.button) && engine.claimControllerButton(event.cbutton.button)))
                break;
            press(*controller, event.cbutton.button, keyForButton(event.cbutton.button));
        }
        break;
    case SDL_CONTROLLERBUTTONUP:
        if (Controller* controller = find(event.cbutton.which))
            release(*controller, event.cbutton.button);
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (Controller* controller = find(event.caxis.which))
            moveStick(*controller, event.caxis.axis, event.caxis.value);
        break;
    default:
        break;
    }
}

bool GameControllers::holdsKey(int keyCode) const
{
    return std::any_of(controllers.begin(), controllers.end(),
                       [keyCode](const Controller& controller) { return controller.holds(keyCode); });
}

bool GameControllers::Controller::holds(int keyCode) const
{
    const int slot = keyCodeToSlot(keyCode);
    return std::any_of(heldKeys.begin(), heldKeys.end(),
                       [slot](int held) { return held != 0 && keyCodeToSlot(held) == slot; });
}

void GameControllers::open(int deviceIndex)
{
    if (!started)
        return;
    GameControllerHandle handle(SDL_GameControllerOpen(deviceIndex));
    if (!handle)
    {
        std::fprintf(stderr, "Game controller %d not opened: %s\n", deviceIndex, SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle.get()));
    // Opening one already open only counted it twice; the handle going out of scope takes that back.
    if (find(id))
        return;
    controllers.push_back(Controller{id, std::move(handle), {}});
}

// A controller pulled out lets go of everything it held before the engine hears that it has gone.
void GameControllers::close(SDL_JoystickID id)
{
    Controller* controller = find(id);
    if (!controller)
        return;
    for (int input = 0; input < inputCount; ++input)
        release(*controller, input);
    controllers.erase(
        std::find_if(controllers.begin(), controllers.end(), [id](const Controller& open) { return open.id == id; }));
    engine.handleControllerRemoved();
}

GameControllers::Controller* GameControllers::find(SDL_JoystickID id)
{
    for (Controller& controller : controllers)
    {
        if (controller.id == id)
            return &controller;
    }
    return nullptr;
}

bool GameControllers::isDpad(int button)
{
    return button >= SDL_CONTROLLER_BUTTON_DPAD_UP && button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
}

int GameControllers::keyForButton(int button) const
{
    switch (button)
    {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return SDLK_UP;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return SDLK_DOWN;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return SDLK_LEFT;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return SDLK_RIGHT;
    default:
        return engine.keyForControllerButton(button);
    }
}

void GameControllers::moveStick(Controller& controller, int axis, int value)
{
    if (axis == SDL_CONTROLLER_AXIS_LEFTX)
    {
        setStickInput(controller, stickLeft, -value);
        setStickInput(controller, stickRight, value);
    }
    else if (axis == SDL_CONTROLLER_AXIS_LEFTY)
    {
        // SDL's y grows downwards, as on the screen.
        setStickInput(controller, stickUp, -value);
        setStickInput(controller, stickDown, value);
    }
}

// distance is how far the stick leans towards this input's side; negative when it leans the other way.
void GameControllers::setStickInput(Controller& controller, int input, int distance)
{
    static constexpr int stickKeys[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN};
    const bool held = controller.heldKeys[input] != 0;
    if (!held && distance >= stickPressDistance)
        press(controller, input, stickKeys[input - stickLeft]);
    else if (held && distance < stickDeadZone)
        release(controller, input);
}

// The engine hears of a press only when this controller did not hold the key already (d-pad and stick together
// press once); another controller or the keyboard holding it does not stop a fresh press.
void GameControllers::press(Controller& controller, int input, int keyCode)
{
    if (keyCode == 0 || controller.heldKeys[input] != 0)
        return;
    const bool alreadyHeld = controller.holds(keyCode);
    controller.heldKeys[input] = keyCode;
    if (!alreadyHeld)
        engine.dispatchKeyPress(keyCode);
}

// The engine hears of a release only when nothing holds the key any more: no input of any controller, and not
// the keyboard.
void GameControllers::release(Controller& controller, int input)
{
    const int keyCode = controller.heldKeys[input];
    if (keyCode == 0)
        return;
    controller.heldKeys[input] = 0;
    if (!engine.isKeyDown(keyCode))
        engine.dispatchKeyRelease(keyCode);
}
