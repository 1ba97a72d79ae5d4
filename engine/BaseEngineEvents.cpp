/*
 * Routes each SDL event to the engine's own handlers and, where the notify flags ask for it, on to
 * the objects in the list. handleEvent chooses the route by event type and returns false only for
 * SDL_QUIT, which ends the main loop. The engine's handler runs before the objects are told, and
 * mouse positions go through the foreground's filter except where a handler takes raw window
 * coordinates. The empty bodies towards the end are defaults that ignore what they are given.
 */
#include "engine/BaseEngine.h"

#include "engine/DisplayableObject.h"
#include "engine/KeySlots.h"

namespace
{
// Some systems deliver a stray press at (0, 0) as the window opens; the very first press there is dropped.
bool firstPressNotSeen = true;

// Calls the handler on every non-null object, first to last; an object list that shrinks meanwhile is tolerated.
template <typename Call>
void tellEveryObject(const std::vector<DisplayableObject*>& objects, Call call)
{
    // The size is read again on each pass, because a call may remove objects. If a removal shifts
    // later objects down a slot, the next one is passed over in this walk.
    for (size_t i = 0; i < objects.size(); ++i)
    {
        if (DisplayableObject* object = objects[i])
            call(object);
    }
}
} // namespace

int BaseEngine::toVirtualX(int screenX) const
{
    // Without a filter, window and virtual coordinates are the same.
    FilterPoints* f = foregroundPtr->getFilter();
    return f ? f->screenToVirtualX(screenX) : screenX;
}

int BaseEngine::toVirtualY(int screenY) const
{
    FilterPoints* f = foregroundPtr->getFilter();
    return f ? f->screenToVirtualY(screenY) : screenY;
}

bool BaseEngine::handleEvent(const SDL_Event& event)
{
    if (firstPressNotSeen && event.type == SDL_MOUSEBUTTONDOWN)
    {
        // Cleared wherever the first press lands, so a later real click at (0, 0) gets through.
        firstPressNotSeen = false;
        if (event.button.x == 0 && event.button.y == 0)
            return true;
    }

    switch (event.type)
    {
    case SDL_QUIT:
        return false;
    case SDL_KEYDOWN:
    {
        // F11 and Alt+Enter belong to the window; the game never sees them.
        if (isFullscreenKey(event.key))
        {
            // A held key sends repeats, which would flip the window back and forth.
            if (!event.key.repeat)
                toggleFullscreen();
            break;
        }
        // Stored under the untranslated key code, even when the translation below yields 0, so
        // isKeyboardKeyDown must be asked with untranslated codes.
        if (keyStates)
            keyStates[keyCodeToSlot(event.key.keysym.sym)] = 1;
        const int key = translateKeyboardKey(event.key.keysym.sym);
        if (key == 0)
            break;
        if (event.key.repeat)
        {
            // Repeats reach only the engine; objects hear of the first press alone.
            handleKeyRepeat(key);
            break;
        }
        dispatchKeyPress(key);
        break;
    }
    case SDL_KEYUP:
    {
        if (keyStates)
            keyStates[keyCodeToSlot(event.key.keysym.sym)] = 0;
        const int key = translateKeyboardKey(event.key.keysym.sym);
        if (key != 0)
            dispatchKeyRelease(key);
        break;
    }
    case SDL_MOUSEMOTION:
    {
        m_mouseX = toVirtualX(event.motion.x);
        m_mouseY = toVirtualY(event.motion.y);
        handleMouseMotion(m_mouseX, m_mouseY);
        if (notifyObjectsOfMouse)
        {
            // Copied after the engine's handler has run, so every object gets the same position
            // even if one of them causes the members to change.
            const int x = m_mouseX;
            const int y = m_mouseY;
            tellEveryObject(objects, [x, y](DisplayableObject* object) { object->handleMouseMotion(x, y); });
        }
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
        dispatchButtonPress(event.button);
        break;
    case SDL_MOUSEBUTTONUP:
        dispatchButtonRelease(event.button);
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event.window);
        break;
    case SDL_AUDIODEVICEREMOVED:
        handleAudioDeviceRemoved(event.adevice.which, event.adevice.iscapture != 0);
        break;
    case SDL_MOUSEWHEEL:
        handleWheel(event.wheel.x, event.wheel.y, event.wheel.which, event.wheel.timestamp);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        handleFinger(event.tfinger.type, event.tfinger.timestamp, event.tfinger.touchId, event.tfinger.fingerId,
                     event.tfinger.x, event.tfinger.y, event.tfinger.dx, event.tfinger.dy, event.tfinger.pressure);
        break;
    case SDL_USEREVENT:
        pageInput.handleEvent(event);
        break;
    default:
        controllers.handleEvent(event);
        break;
    }
    return true;
}

void BaseEngine::dispatchKeyPress(int keyCode)
{
    handleKeyPress(keyCode);
    if (notifyObjectsOfKeys)
        tellEveryObject(objects, [keyCode](DisplayableObject* object) { object->handleKeyPress(keyCode); });
}

void BaseEngine::dispatchKeyRelease(int keyCode)
{
    handleKeyRelease(keyCode);
    if (notifyObjectsOfKeys)
        tellEveryObject(objects, [keyCode](DisplayableObject* object) { object->handleKeyRelease(keyCode); });
}

void BaseEngine::dispatchButtonPress(const SDL_MouseButtonEvent& button)
{
    const int b = button.button;
    // Runs before pressX and pressY are updated, so during this call they still hold the previous
    // press.
    handleRawButtonPress(b, button.x, button.y);
    pressX = toVirtualX(button.x);
    pressY = toVirtualY(button.y);
    handleButtonPress(b, pressX, pressY);
    const int x = pressX;
    const int y = pressY;
    if (notifyObjectsOfMouse)
        tellEveryObject(objects, [b, x, y](DisplayableObject* object) { object->handleButtonPress(b, x, y); });

    // Only the bottom-first pass sets this. A claim there ends that pass but not the top-first
    // one, so with both flags set an object can be offered the same press twice. With neither set,
    // every press counts as unclaimed.
    bool claimed = false;
    if (offerPressBottomFirst)
    {
        for (size_t i = 0; i < objects.size(); ++i)
        {
            if (objects[i] && objects[i]->claimButtonPress(b, x, y))
            {
                claimed = true;
                break;
            }
        }
    }
    if (offerPressTopFirst)
    {
        // The test comes before the decrement, so the unsigned index never wraps in the body:
        // three objects give 2, 1, 0, and an empty list gives nothing.
        for (size_t i = objects.size(); i-- > 0;)
        {
            // A refused offer may still have shrunk the list. If five objects become two during
            // the call for slot 4, slots 3 and 2 are skipped and the walk resumes at 1.
            if (i >= objects.size())
                continue;
            if (objects[i] && objects[i]->claimButtonPress(b, x, y))
                return;
        }
    }
    if (!claimed)
        handleUnclaimedPress(b, button.x, button.y, x, y);
}

// Unlike a press, a release is not offered for claiming.
void BaseEngine::dispatchButtonRelease(const SDL_MouseButtonEvent& button)
{
    const int b = button.button;
    handleRawButtonRelease(b, button.x, button.y);
    releaseX = toVirtualX(button.x);
    releaseY = toVirtualY(button.y);
    handleButtonRelease(b, releaseX, releaseY);
    const int x = releaseX;
    const int y = releaseY;
    if (notifyObjectsOfMouse)
        tellEveryObject(objects, [b, x, y](DisplayableObject* object) { object->handleButtonRelease(b, x, y); });
}

bool BaseEngine::isKeyDown(int keyCode) const
{
    // A key counts as down while any one source holds it, so letting go on the keyboard does not
    // end a hold elsewhere.
    return isKeyboardKeyDown(keyCode) || controllers.holdsKey(keyCode) || pageInput.holdsKey(keyCode);
}

bool BaseEngine::isKeyboardKeyDown(int keyCode) const
{
    return keyStates && keyStates[keyCodeToSlot(keyCode)] != 0;
}

int BaseEngine::translateKeyboardKey(int keyCode) const
{
    // A result of 0 makes handleEvent drop the key; SDLK_UNKNOWN is 0, so unknown keys are dropped
    // here too.
    return keyCode;
}

int BaseEngine::keyForControllerButton(int button) const
{
    switch (button)
    {
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_START:
        return SDLK_RETURN;
    case SDL_CONTROLLER_BUTTON_BACK:
        return SDLK_ESCAPE;
    default:
        return 0;
    }
}

bool BaseEngine::takeAnyControllerButton()
{
    return false;
}

bool BaseEngine::claimControllerButton(int)
{
    return false;
}

void BaseEngine::handleKeyPress(int)
{
}

void BaseEngine::handleKeyRepeat(int)
{
}

void BaseEngine::handleKeyRelease(int)
{
}

void BaseEngine::handleFocusLost()
{
}

void BaseEngine::handleMouseMotion(int, int)
{
}

void BaseEngine::handleButtonPress(int, int, int)
{
}

void BaseEngine::handleButtonRelease(int, int, int)
{
}

void BaseEngine::handleRawButtonPress(int, int, int)
{
}

void BaseEngine::handleRawButtonRelease(int, int, int)
{
}

// Takes the button, the window position, then the virtual position.
void BaseEngine::handleUnclaimedPress(int, int, int, int, int)
{
}

void BaseEngine::handleAudioDeviceRemoved(unsigned int /*device*/, bool /*capture*/)
{
}

void BaseEngine::handleControllerRemoved()
{
}

void BaseEngine::handleWheel(int, int, unsigned int, unsigned int)
{
}

// Positions and movements arrive as SDL's fractions of the touch surface, not pixels, and do not
// pass through the filter.
void BaseEngine::handleFinger(unsigned int, unsigned int, std::int64_t, std::int64_t, float, float, float, float, float)
{
}
