#include "display/ScrollingTextObject.h"

#include <cmath>

#include "engine/BaseEngine.h"

ScrollingTextObject::ScrollingTextObject(BaseEngine* engine, int x, int y, const std::string& text, int colour,
                                         int scrollInterval, int scrollStep, int scrollStopY)
    : SimpleTextObject(engine, x, y, text, colour), scrollInterval(scrollInterval), scrollStep(scrollStep),
      scrollStopY(scrollStopY)
{
}

void ScrollingTextObject::advance(int currentTime)
{
    if (lastScrollTime == 0) {
        requestScreenRedraw();
        lastScrollTime = currentTime;
        return;
    }
    if (textY > scrollStopY && currentTime >= lastScrollTime + scrollInterval) {
        trail.leaving({static_cast<double>(textX), static_cast<double>(textY), 0.0}, engine->stepNumber());
        textY -= scrollStep;
        requestScreenRedraw();
        lastScrollTime = currentTime;
    }
}

// Rounded rather than cut, so the pixel the text climbs shows at the refresh nearest the moment it was reached.
int ScrollingTextObject::shownY() const
{
    const MotionPose now{static_cast<double>(textX), static_cast<double>(textY), 0.0};
    return static_cast<int>(std::lround(trail.shown(now, engine->stepNumber(), engine->drawnBlend()).y));
}

void ScrollingTextObject::paint()
{
    paintedY = shownY();
    painted = true;
    drawTextAt(textX, paintedY, textColour);
}

// The text screens redraw whole whenever a line moves, so a line caught part way asks for the same.
void ScrollingTextObject::requestMotionRedraw()
{
    if (painted && shownY() != paintedY)
        requestScreenRedraw();
}
