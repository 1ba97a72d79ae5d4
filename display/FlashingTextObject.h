#pragma once

#include "display/SimpleTextObject.h"

/// Text that swaps between two colours every flashPeriod ms.
class FlashingTextObject : public SimpleTextObject
{
public:
    FlashingTextObject(BaseEngine* engine, int x, int y, const std::string& text, int colour, int alternateColour,
                       int flashPeriod);

    /// Draws the text in the colour currently showing.
    void paint() override;
    /// Runs every update step: the first call starts the clock, later ones swap the colour once
    /// a period has passed.
    void advance(int currentTime) override;

    bool isShowingAlternate() const { return showingAlternate; }

protected:
    int alternateColour;
    int flashPeriod;
    bool showingAlternate = false;
    int lastFlashTime = 0;
};
