#pragma once

#include "DisplayTestSupport.h"

/// An engine with a font, for tests that look at drawn text; skips when the machine has no font.
class FontEngineTest : public EngineTest
{
protected:
    void SetUp() override;

    /// Number of pixels of the given colour in the box from (x, y), width by height.
    int countColour(int x, int y, int width, int height, int colour) const;
};

/// Presents a frame to clear pending redraws, runs the step, and tells whether it asked for one.
template <typename Step>
bool asksForRedraw(BaseEngine& engine, Step step)
{
    engine.refreshScreen();
    step();
    return engine.isRedrawPending();
}
