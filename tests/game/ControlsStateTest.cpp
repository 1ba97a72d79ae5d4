/*
 * Takes the game from the menu to the controls screen by key press, then checks the picture and
 * the keys that screen answers to. Each test starts its own game and presses C first, so both also
 * depend on the menu's handling of that key.
 */
#include "display/ImageManager.h"
#include "game/ControlsState.h"
#include "game/StartupState.h"
#include "support/GameTestSupport.h"

namespace {

using ControlsStateTest = GameTest;

TEST_F(ControlsStateTest, ShowsTheBannerAndTheKeyListOnBlack)
{
    startGame();
    pressKey('c');
    ASSERT_EQ(engine->currentState(), static_cast<EngineState*>(engine->controlsState()));
    EXPECT_EQ(engine->getObjectCount(), 0);

    const ImageRef banner = ImageManager::loadImagebyURL("images/CVBanner.png", true);
    EXPECT_EQ(backgroundColour(200, 20), banner.getPixelColour(200, 20));
    // Each listed line leaves white pixels in its row; the gaps between rows stay black.
    const int rows[] = {200, 250, 300, 350, 400, 450, 600};
    for (int y : rows) {
        SCOPED_TRACE(y);
        EXPECT_GT(countColour(false, 0xFFFFFF, 100, y, 1024, y + 36), 30);
    }
    // Every pixel of the band must be black: 1024 wide times 590 - 500 = 90 rows here, and 768 -
    // 660 = 108 rows in the next check.
    EXPECT_EQ(countColour(false, 0, 0, 500, 1024, 590), 1024 * 90);
    EXPECT_EQ(countColour(false, 0, 0, 660, 1024, 768), 1024 * 108);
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
    // A score other than 0 is set first, so that finding 0 below shows the way back to the menu
    // cleared it.
    engine->score = 40;
    pressKey(keyEnter);
    EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(engine->startupState()));
    EXPECT_EQ(engine->score, 0u);
    EXPECT_EQ(engine->getObjectCount(), 7);
}

} // namespace
