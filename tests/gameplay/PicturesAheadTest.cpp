// Once the first frame is shown, the game decodes the pictures of later screens ahead: from then on no change of
// screen, laid mine or loaded game decodes a picture on the main loop, and the mine's picture stays when the
// last mine goes.
#include <string>

#include <gtest/gtest.h>

#include "display/ImageManager.h"
#include "game/screens/EngineState.h"
#include "gameplay/GameplayTestSupport.h"
#include "gameplay/LevelInstructionsState.h"
#include "gameplay/Mine.h"
#include "gameplay/RunningState.h"

namespace {

class PicturesAheadTest : public RunningStateTest
{
protected:
    ImageManager& cache() const { return *ImageManager::getInstance(); }
    bool isCurrent(const void* state) const { return static_cast<const void*>(engine->currentState()) == state; }

    /// Runs iterations 50 ms apart until screen is current (at most ten seconds of game time).
    void iterateUntil(const void* screen)
    {
        for (int waited = 0; waited < 10000 && !isCurrent(screen); waited += 50) {
            lastTick += 50;
            iterateAt(lastTick);
        }
        ASSERT_TRUE(isCurrent(screen));
    }
    /// From the level's introduction: ENTER, a mine laid, N ends the level.
    void playLevelWithAMine()
    {
        pressKey(keyEnter);
        ASSERT_TRUE(isCurrent(engine->runningState()));
        pressKey('m');
        ASSERT_EQ(running().getLiveMines().size(), 1u);
        iterateAt(lastTick += 10);
        pressKey('n');
    }
    bool minePictureCached() const { return cache().getImagePtrbyURL(Mine::imageFileName, false, false) != nullptr; }
};

TEST_F(PicturesAheadTest, AfterTheFirstFrameNoScreenMineOrLoadedGameDecodesAPicture)
{
    iterateAt(lastTick);
    const int atFirstFrame = cache().decodesOnRequest();

    playFirstLevelFromMenu();
    pressKey('m');
    ASSERT_EQ(running().getLiveMines().size(), 1u);
    iterateAt(lastTick += 10);

    // L loads a level-2 game with one virus far from everything and no mine: the laid mine is gone.
    writeSave("1 5 0 470 340 0 0 0 1 0 0 900 650 900 650 9000 0 0 \n");
    pressKey('l');
    ASSERT_EQ(running().getLevelIndex(), 1);
    ASSERT_TRUE(running().getLiveMines().empty());
    ASSERT_TRUE(running().getDeadMines().empty());
    EXPECT_TRUE(minePictureCached()) << "the mine's picture went with the last mine";
    iterateAt(lastTick += 10);

    // N ends level 2; the zooms lead to level 3's introduction, then level 4's, then the win screen.
    pressKey('n');
    iterateUntil(engine->levelInstructionsState());
    playLevelWithAMine();
    iterateUntil(engine->levelInstructionsState());
    playLevelWithAMine();
    iterateUntil(engine->winGameState());

    EXPECT_TRUE(minePictureCached());
    EXPECT_EQ(cache().decodesOnRequest(), atFirstFrame);
}

} // namespace
