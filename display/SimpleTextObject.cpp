/*
 * Draws a line of text on the foreground at its own textX and textY. Painting goes through
 * drawText to drawTextAt, and redraw requests cover either everything or just the text's
 * rectangle.
 */
#include "display/SimpleTextObject.h"

#include "engine/BaseEngine.h"
#include "engine/FontCache.h"

SimpleTextObject::SimpleTextObject(BaseEngine* engine, int x, int y, const std::string& text, int colour)
    : DisplayableObject(0, 0, engine, 0, 0, true), textX(x), textY(y), textString(text), textColour(colour)
{
}

void SimpleTextObject::paint()
{
    drawText(textColour);
}

void SimpleTextObject::advance(int)
{
    requestScreenRedraw();
}

void SimpleTextObject::drawText(int colour)
{
    drawTextAt(textX, textY, colour);
}

void SimpleTextObject::drawTextAt(int x, int y, int colour)
{
    if (textString.empty())
        return;
    engine->foregroundSurface()->drawTextString(x, y, textString.c_str(), colour);
}

void SimpleTextObject::requestTextAreaRedraw()
{
    FontEntry* font = engine->defaultFont();
    // The mask is measured for the text as it stands now: one of 40 by 12 pixels asks for that
    // size at (textX, textY).
    const SDL_Surface* letters = font ? font->textMask(textString) : nullptr;
    if (!letters) {
        engine->requestFullRedraw();
        return;
    }
    engine->requestAreaRedraw(textX, textY, letters->w, letters->h);
}
