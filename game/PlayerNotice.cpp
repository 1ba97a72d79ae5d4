/*
 * Keeps one line of text, shown either until a set time or until cleared, and draws it centred
 * across the window. A new text replaces the old one, and the times passed for showing and drawing
 * must come from the same clock.
 */
#include "game/PlayerNotice.h"

#include <SDL_ttf.h>

#include "engine/BaseEngine.h"
#include "engine/FontCache.h"
#include "engine/PixelSurface.h"

void PlayerNotice::showFor(const std::string& text, int colour, int now)
{
    shownText = text;
    textColour = colour;
    shownUntil = now + shownFor;
    timed = true;
}

void PlayerNotice::showUntilCleared(const std::string& text, int colour)
{
    shownText = text;
    textColour = colour;
    timed = false;
}

void PlayerNotice::clear()
{
    shownText.clear();
    timed = false;
}

bool PlayerNotice::isShown(int now) const
{
    return !shownText.empty() && (!timed || now < shownUntil);
}

void PlayerNotice::draw(BaseEngine* engine, int y, int now) const
{
    if (!isShown(now)) {
        return;
    }
    const FontEntry* font = engine->defaultFont();
    int width = 0;
    int height = 0;
    if (font == nullptr || font->getTTFFont() == nullptr ||
        TTF_SizeUTF8(font->getTTFFont(), shownText.c_str(), &width, &height) != 0) {
        return;
    }
    // A text as wide as the window or wider starts at the left edge, so its beginning stays
    // visible.
    const int x = width < engine->windowWidth() ? (engine->windowWidth() - width) / 2 : 0;
    engine->foregroundSurface()->drawTextString(x, y, shownText.c_str(), textColour);
}
