#include "display/SimpleTextObject.h"

#include <SDL_ttf.h>

#include "engine/BaseEngine.h"
#include "engine/FontCache.h"

SimpleTextObject::SimpleTextObject(BaseEngine* engine, int x, int y, const std::string& text,
                                   int colour)
    : DisplayableObject(0, 0, engine, 0, 0, true),
      textX(x),
      textY(y),
      textString(text),
      textColour(colour)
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
    if (textString.empty())
        return;
    engine->foregroundSurface()->drawTextString(textX, textY, textString.c_str(), colour);
}

void SimpleTextObject::requestTextAreaRedraw()
{
    FontEntry* font = engine->defaultFont();
    int width = 0;
    int height = 0;
    if (!font || !font->getTTFFont() || TTF_SizeText(font->getTTFFont(), textString.c_str(), &width, &height) != 0)
    {
        engine->requestFullRedraw();
        return;
    }
    engine->requestAreaRedraw(textX, textY, width, height);
}
