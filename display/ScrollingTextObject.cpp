#include "display/ScrollingTextObject.h"

ScrollingTextObject::ScrollingTextObject(BaseEngine* engine, int x, int y, const std::string& text,
                                         int colour, int scrollInterval, int scrollStep,
                                         int scrollStopY)
    : SimpleTextObject(engine, x, y, text, colour),
      scrollInterval(scrollInterval),
      scrollStep(scrollStep),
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
        textY -= scrollStep;
        requestScreenRedraw();
        lastScrollTime = currentTime;
    }
}
