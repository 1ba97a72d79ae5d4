/*
 * Asks the X server whether a window manager has announced itself, and answers true wherever the
 * window is not an X11 one or cannot be queried.
 */
#include "engine/WindowManagerCheck.h"

#include <SDL_syswm.h>

bool isWindowManagerRunning(SDL_Window* window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads the version from the struct, so it must be set before the query.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return true;
    Display* display = info.info.x11.display;
    // A running manager that follows the desktop conventions names its check window on the root window.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    // The lookup does not create the atom, so None means no client has ever used that name.
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* value = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType,
                                          &type, &format, &count, &remaining, &value);
    // A missing property also returns Success, so the count decides.
    const bool found = status == Success && value != nullptr && count > 0;
    if (value)
        XFree(value);
    return found;
#else
    (void)window;
    return true;
#endif
}
