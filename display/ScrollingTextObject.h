#pragma once

#include "display/SimpleTextObject.h"

/// Text that climbs the window by scrollStep pixels every scrollInterval ms until it reaches
/// scrollStopY.
class ScrollingTextObject : public SimpleTextObject
{
public:
    ScrollingTextObject(BaseEngine* engine, int x, int y, const std::string& text, int colour,
                        int scrollInterval, int scrollStep, int scrollStopY);

    /// Runs every update step: the first call starts the clock, later ones move up at most one
    /// step when its interval has passed.
    void advance(int currentTime) override;

protected:
    int scrollInterval;
    int scrollStep;
    int scrollStopY;
    int lastScrollTime = 0;
};
