/*
 * Attaches a virtual joystick to SDL, opens it and drives it through the opened handle. That
 * handle is also the sign of being plugged in: it stays null when a step of the constructor fails,
 * which is reported as a test failure, and unplugging clears it. The instance id, kept from
 * opening, finds the device again when it is time to detach it.
 */
#include "support/VirtualController.h"

#include <gtest/gtest.h>

VirtualController::VirtualController()
{
    // The dummy video driver never gives a window the keyboard focus, and without it SDL drops controller input.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0) {
        ADD_FAILURE() << "no joystick support: " << SDL_GetError();
        return;
    }
    SDL_VirtualJoystickDesc description{};
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    description.name = "Test pad";
    const int index = SDL_JoystickAttachVirtualEx(&description);
    if (index < 0) {
        ADD_FAILURE() << "no virtual controller: " << SDL_GetError();
        return;
    }
    joystick = SDL_JoystickOpen(index);
    if (joystick == nullptr) {
        ADD_FAILURE() << "the virtual controller does not open: " << SDL_GetError();
        // Detached here because unplug returns at once on a null joystick and would leave the
        // device attached.
        SDL_JoystickDetachVirtual(index);
        return;
    }
    id = SDL_JoystickInstanceID(joystick);
}

VirtualController::~VirtualController()
{
    unplug();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void VirtualController::setButton(SDL_GameControllerButton button, bool down)
{
    // A failed assertion ends only this method; the calling test runs on with the failure
    // recorded.
    ASSERT_NE(joystick, nullptr);
    ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick, button, down ? SDL_PRESSED : SDL_RELEASED), 0) << SDL_GetError();
}

void VirtualController::setAxis(SDL_GameControllerAxis axis, int value)
{
    ASSERT_NE(joystick, nullptr);
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick, axis, static_cast<Sint16>(value)), 0) << SDL_GetError();
}

void VirtualController::unplug()
{
    if (joystick == nullptr) {
        return;
    }
    const int index = deviceIndex();
    SDL_JoystickClose(joystick);
    // Cleared so that a second call, such as the destructor's after a test has unplugged the
    // controller, does nothing; id keeps its value.
    joystick = nullptr;
    if (index >= 0) {
        SDL_JoystickDetachVirtual(index);
    }
}

// Device indices shift as other joysticks come and go; the instance id stays.
int VirtualController::deviceIndex() const
{
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == id) {
            return index;
        }
    }
    // No device has the id any more; unplug then skips the detaching.
    return -1;
}
