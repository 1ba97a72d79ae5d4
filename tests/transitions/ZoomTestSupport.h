#pragma once

#include "support/GameTestSupport.h"

/// Level pictures replaced by pictures whose pixels all differ (level n uses variant n), so that every drawn
/// pixel tells which picture pixel landed there.
class ZoomTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        for (int level = 1; level <= 4; ++level) {
            writeDistinctPicture("images/level" + std::to_string(level) + "background.png", 1024, 768, level);
        }
    }

    /// The game started and its menu left through a silent screen, so the zoom's sound may open its device.
    void startQuietly()
    {
        startGame();
        pressKey('c');
    }

    int screenX(int virtualX) const { return engine->foregroundSurface()->getFilter()->virtualToScreenX(virtualX); }
    int screenY(int virtualY) const { return engine->foregroundSurface()->getFilter()->virtualToScreenY(virtualY); }
    int virtualX(int x) const { return engine->foregroundSurface()->getFilter()->screenToVirtualX(x); }
    int virtualY(int y) const { return engine->foregroundSurface()->getFilter()->screenToVirtualY(y); }
};
