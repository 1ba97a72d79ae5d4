/*
 * Makes a text's colour climb and fall between two limits: the constructor turns the range into a
 * time per step, and advance turns elapsed time into steps for stepColour.
 */
#include "display/GlowingTextObject.h"

#include "engine/BaseEngine.h"

namespace
{
constexpr int glowStep = 0x010101;
constexpr int rampDuration = 500;

// Milliseconds per colour step; 0 when the range holds no whole step, and the colour then stays.
int stepIntervalFor(int minColour, int maxColour)
{
    const int steps = (maxColour - minColour) / glowStep;
    if (steps <= 0)
        return 0;
    // Whole milliseconds: 0x404040 to 0xFFFFFF is 191 steps, and 500 / 191 gives 2.
    return rampDuration / steps;
}
} // namespace

GlowingTextObject::GlowingTextObject(BaseEngine* engine, int x, int y, const std::string& text, int minColour,
                                     int maxColour)
    : SimpleTextObject(engine, x, y, text, minColour), minColour(minColour), maxColour(maxColour),
      glowStepInterval(stepIntervalFor(minColour, maxColour))
{
}

void GlowingTextObject::advance(int currentTime)
{
    // Zero marks a clock not yet started; otherwise the first call would count all time since 0 as
    // steps.
    if (lastGlowTime == 0) {
        lastGlowTime = currentTime;
        return;
    }
    if (glowStepInterval > 0) {
        const int steps = (currentTime - lastGlowTime) / glowStepInterval;
        for (int i = 0; i < steps; ++i)
            stepColour();
    }
    lastGlowTime = currentTime;
    requestTextAreaRedraw();
}

void GlowingTextObject::stepColour()
{
    if (glowRising) {
        textColour += glowStep;
        // An overshoot is cut back to the limit before turning, so a range that is no multiple of
        // glowStep still keeps its bounds.
        if (textColour > maxColour) {
            textColour = maxColour;
            glowRising = false;
        }
    } else {
        textColour -= glowStep;
        if (textColour < minColour) {
            textColour = minColour;
            glowRising = true;
        }
    }
}
