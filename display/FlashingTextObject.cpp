/*
 * Shows text that alternates between two colours: advance times the swap and paint draws the
 * current colour.
 */
#include "display/FlashingTextObject.h"

FlashingTextObject::FlashingTextObject(BaseEngine* engine, int x, int y, const std::string& text, int colour,
                                       int alternateColour, int flashPeriod)
    : SimpleTextObject(engine, x, y, text, colour), alternateColour(alternateColour), flashPeriod(flashPeriod)
{
}

void FlashingTextObject::paint()
{
    drawText(showingAlternate ? alternateColour : textColour);
}

void FlashingTextObject::advance(int currentTime)
{
    // Zero means no time noted yet, so the first call only starts the period.
    if (lastFlashTime == 0) {
        lastFlashTime = currentTime;
        return;
    }
    if (currentTime >= lastFlashTime + flashPeriod) {
        requestScreenRedraw();
        // Counting restarts from this call, so a late swap delays the next.
        lastFlashTime = currentTime;
        showingAlternate = !showingAlternate;
    }
}
