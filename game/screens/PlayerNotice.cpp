/*
 * Keeps one line of text with its colour and an optional end time. isShown works out from these
 * whether draw puts it up, so a timed line expires without being cleared.
 */
#include "game/screens/PlayerNotice.h"

#include "engine/BaseEngine.h"
#include "engine/PixelSurface.h"
#include "game/text/TextLayout.h"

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
    // The end is exclusive: a line shown at 1000 is up through 2999 and gone at 3000.
    return !shownText.empty() && (!timed || now < shownUntil);
}

void PlayerNotice::draw(BaseEngine* engine, int y, int now) const
{
    if (!isShown(now)) {
        return;
    }
    engine->foregroundSurface()->drawTextString(TextLayout::centred(engine, shownText), y, shownText.c_str(),
                                                textColour);
}
