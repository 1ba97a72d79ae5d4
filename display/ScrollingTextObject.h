#pragma once

#include "display/SimpleTextObject.h"
#include "engine/StepTrail.h"

/// Text that climbs the window by scrollStep pixels every scrollInterval ms until it reaches
/// scrollStopY.
class ScrollingTextObject : public SimpleTextObject
{
public:
    ScrollingTextObject(BaseEngine* engine, int x, int y, const std::string& text, int colour, int scrollInterval,
                        int scrollStep, int scrollStopY);

    /// Runs every update step: the first call starts the clock, later ones move up at most one
    /// step when its interval has passed.
    void advance(int currentTime) override;
    /// Draws the text; in a refresh that falls between the update step that moved it and the one before, it is
    /// drawn part way up, to the nearest pixel.
    void paint() override;
    /// Asks for a redraw when the text is drawn at another height than in the last picture.
    void requestMotionRedraw() override;

    /// The height the text is drawn at in the refresh being drawn.
    int shownY() const;

protected:
    int scrollInterval;
    int scrollStep;
    int scrollStopY;
    int lastScrollTime = 0;

private:
    StepTrail trail;
    bool painted = false;
    int paintedY = 0;
};
