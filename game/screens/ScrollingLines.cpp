/*
 * Fills the engine's object slots with one scrolling text per line, staggered below the window,
 * and the banner in the slot after them.
 */
#include "game/screens/ScrollingLines.h"

#include "display/GameImageObject.h"
#include "display/ScrollingTextObject.h"
#include "game/ParvoxEngine.h"

namespace {

constexpr int lineSpacing = 30;
constexpr int firstLineColour = 0xFFF200;
constexpr int otherLineColour = 0xFFFFFF;
constexpr int scrollInterval = 35;
constexpr int scrollStep = 1;
constexpr int topStopY = 0;

} // namespace

void showScrollingLines(ParvoxEngine* engine, const std::vector<std::string>& lines, int x, int lastLineStopY)
{
    const int count = static_cast<int>(lines.size());
    engine->clearObjectSlots(true);
    engine->resizeObjectSlots(count + 1);
    for (int i = 0; i < count; ++i) {
        const int colour = i == 0 ? firstLineColour : otherLineColour;
        // The last line gets the caller's stop, the others 0. A single line is both first and
        // last, so it is highlighted and stops at lastLineStopY.
        const int stopY = i == count - 1 ? lastLineStopY : topStopY;
        // In a window 768 high, the first three lines start at y 768, 798 and 828.
        engine->putObjectAt(i, new ScrollingTextObject(engine, x, engine->windowHeight() + lineSpacing * i,
                                                       lines[i].c_str(), colour, scrollInterval, scrollStep, stopY));
    }
    // The banner comes last so the lines pass behind it at the top of the screen.
    engine->putObjectAt(count, new GameImageObject(engine, "images/CVBanner.png", 0, 0, false, 0, false, true, true));
    engine->setNotifyObjectsOfKeys(false);
}
