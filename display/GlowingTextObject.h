#pragma once

#include "display/SimpleTextObject.h"

/// Text whose colour ramps from minColour up to maxColour and back by 0x010101 steps, the whole
/// ramp taking about half a second.
class GlowingTextObject : public SimpleTextObject
{
public:
    /// A range below one step (0x010101) leaves the text at minColour for good.
    GlowingTextObject(BaseEngine* engine, int x, int y, const std::string& text, int minColour, int maxColour);

    /// Runs every update step: makes one colour step per whole glowStepInterval elapsed since the
    /// last call (the remainder is dropped), then asks for a redraw of the text's own rectangle.
    void advance(int currentTime) override;

    bool isGlowRising() const { return glowRising; }
    int getGlowStepInterval() const { return glowStepInterval; }

protected:
    int minColour;
    int maxColour;
    int lastGlowTime = 0;
    bool glowRising = true;
    int glowStepInterval;

private:
    void stepColour();
};
