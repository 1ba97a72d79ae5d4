#include "display/SimpleTextObject.h"

#include "engine/BaseEngine.h"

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
