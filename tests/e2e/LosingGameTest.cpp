// Games lost: Q during play, and the last life taken by a virus. Both end on the lose screen and return to the
// menu with the score reset and no high score written.
#include <filesystem>
#include <string>

#include "Playthrough.h"
#include "game/screens/LoseGameState.h"
#include "game/screens/StartupState.h"
#include "gameplay/LevelInstructionsState.h"
#include "gameplay/RunningState.h"

namespace {

using LosingGameTest = PlaythroughTest;

TEST_F(LosingGameTest, QuittingOnLevelTwoLosesWithTheScoreTheLevelStartedWith)
{
    startGame();
    addNewGameToFirstLevel();
    addMinePoints();
    engine->then("N ends level 1", shown(engine->runningState()), [] { tapKey('n'); });
    engine->then("level 2's introduction", shown(engine->levelInstructionsState()), [] { tapKey(keyEnter); });
    engine->then("level 2 is played with the points of level 1", shown(engine->runningState()), [this] {
        EXPECT_EQ(engine->runningState()->getLevelIndex(), 1);
        expectHud(engine->runningState()->getLives(), 2, 2, minePoints);
        EXPECT_EQ(engine->score, static_cast<unsigned int>(minePoints));
        tapKey('q');
    });
    addLoseScreenBackToMenu(minePoints);
    runScript();
    EXPECT_FALSE(std::filesystem::exists("HighScores.txt"));
}

TEST_F(LosingGameTest, TheLastLifeTakenByAVirusLoses)
{
    // Level 1 with one life left and 60 points; the ship at rest at (470, 340) and one virus crossing its path
    // from the left, 370 pixels away, at 1000 pixels in 3 s.
    writeFile("SavedGame.txt", "0 1 60 470 340 0 0 0 1 0 0 100 336 1100 336 3000 0 0 \n");
    startGame();
    engine->then("the menu", shown(engine->startupState()), [] { tapKey('l'); });
    engine->then("the saved game is played", shown(engine->runningState()), [this] {
        EXPECT_EQ(engine->score, 60u);
        expectHud(1, 1, 1, 60);
    });
    engine->then("the virus reaches the ship", on(engine->loseGameState()), [this] {
        EXPECT_EQ(engine->runningState()->getLives(), 0);
        EXPECT_TRUE(engine->runningState()->getLiveViruses().empty());
    });
    addLoseScreenBackToMenu(60);
    runScript();
    EXPECT_FALSE(std::filesystem::exists("HighScores.txt"));
}

} // namespace
