/*
 * Passes a panel's number to the page's Module.showTouchPanel, if the page defines one, and skips
 * repeats of the last panel.
 */
#include "game/input/TouchPanel.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

bool TouchPanelNotice::show(TouchPanel panel)
{
    if (told && panel == last) {
        return false;
    }
    last = panel;
    told = true;
#ifdef __EMSCRIPTEN__
    EM_ASM(
        {
            if (Module.showTouchPanel)
                Module.showTouchPanel($0);
        },
        static_cast<int>(panel));
#endif
    return true;
}
