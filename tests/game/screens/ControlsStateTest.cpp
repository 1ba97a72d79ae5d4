/*
 * Opens the controls screen from the menu with 'c' and checks what it draws and which keys it
 * obeys. The drawing is judged by counting pixels of a colour within rectangles, so the tests
 * depend on the layout but not on the exact shape of the letters. Enter alone among the tried keys
 * leads back to the menu.
 */
#include "game/screens/ControlsState.h"
#include "display/ImageManager.h"
#include "game/screens/StartupState.h"
#include "support/GameTestSupport.h"

namespace {

using ControlsStateTest = GameTest;

TEST_F(ControlsStateTest, ShowsTheBannerAndTheKeysInForceOnBlack)
{
    startGame();
    pressKey('c');
    ASSERT_EQ(engine->currentState(), static_cast<EngineState*>(engine->controlsState()));
    // The list is painted on the background, so the screen has no objects of its own.
    EXPECT_EQ(engine->getObjectCount(), 0);

    const ImageRef banner = ImageManager::loadImagebyURL("images/CVBanner.png", true);
    // The same coordinates are read in both, which holds only while the banner is drawn unscaled
    // at the top left corner.
    EXPECT_EQ(backgroundColour(200, 20), banner.getPixelColour(200, 20));
    // Twelve actions and the fullscreen line: the keys in yellow on the left, what they do in white beside them.
    for (int row = 0; row < 13; ++row) {
        SCOPED_TRACE(row);
        // Rows are 34 pixels apart and 30 are examined. The last, row 12, covers 628 to 658 and so
        // ends above the black strip at 665.
        const int y = 220 + 34 * row;
        EXPECT_GT(countColour(false, 0xFFF200, 60, y, 470, y + 30), 20);
        EXPECT_GT(countColour(false, 0xFFFFFF, 470, y, 850, y + 30), 20);
    }
    // The prompt, and black between the list and it and below it.
    EXPECT_GT(countColour(false, 0xFFFFFF, 100, 680, 1024, 716), 30);
    // The count equals the full area of the strip, 1024 by 13, so a single stray pixel fails.
    EXPECT_EQ(countColour(false, 0, 0, 665, 1024, 678), 1024 * 13);
    EXPECT_EQ(countColour(false, 0, 0, 730, 1024, 768), 1024 * 38);
}

TEST_F(ControlsStateTest, IgnoresEveryKeyButEnter)
{
    startGame();
    pressKey('c');
    const int keys[] = {keyEscape, 'c', 'i', 'h', 'l', 'p', 's', 'm', ' ', SDLK_DOWN};
    for (int key : keys) {
        SCOPED_TRACE(key);
        pressKey(key);
        EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(engine->controlsState()));
        EXPECT_EQ(engine->getExitCode(), -1);
    }
    // A score other than zero, so that the 0 found on the menu proves a reset.
    engine->score = 40;
    pressKey(keyEnter);
    EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(engine->startupState()));
    EXPECT_EQ(engine->score, 0u);
    EXPECT_EQ(engine->getObjectCount(), 7);
}

} // namespace
