// A whole game won: the menu, the first zoom, four levels with their introductions and zooms, points earned by
// dragging a mine onto a virus, the win screen, initials typed into the high scores and the table on disk.
#include <string>
#include <utility>

#include "Playthrough.h"
#include "game/screens/HighScoresState.h"
#include "game/screens/StartupState.h"
#include "game/screens/WinGameState.h"
#include "gameplay/LevelInstructionsState.h"
#include "gameplay/Mine.h"
#include "gameplay/RunningState.h"
#include "gameplay/Virus.h"
#include "transitions/ZoomInFirstState.h"
#include "transitions/ZoomInState.h"
#include "transitions/ZoomOutState.h"

namespace {

constexpr int levelCount = 4;
// Where each level's introduction asks for ENTER.
constexpr int promptY[levelCount] = {700, 600, 700, 700};

class WinningGameTest : public PlaythroughTest
{
protected:
    /// Whether colour is one of the picture's pixels in [x0, x1] x [y0, y1].
    bool pictureBlockHas(const std::string& file, int x0, int y0, int x1, int y1, int colour)
    {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                if (pictureColour(file, x, y) == colour) {
                    return true;
                }
            }
        }
        return false;
    }

    void addMenuToFirstLevel()
    {
        engine->then("the menu is shown", shown(engine->startupState()), [this] {
            EXPECT_TRUE(textShown(520, 455, "Start New Game", white));
            EXPECT_TRUE(textShown(520, 635, "Exit", white));
            tapKey(keyEnter);
        });
        engine->then(
            "the first frame of the first zoom",
            [this] {
                return engine->currentState() == engine->zoomInFirstState() &&
                       engine->zoomInFirstState()->stepsDone() == 0 &&
                       engine->lastFrameShowed(engine->zoomInFirstState());
            },
            [this] {
                // Level 1's picture at 1/21 of its size in the middle of a black window.
                const std::string picture = levelPicture(0);
                EXPECT_TRUE(pictureBlockHas(picture, 0, 0, 7, 5, shownColour(487, 365)));
                EXPECT_TRUE(pictureBlockHas(picture, 1016, 762, 1023, 767, shownColour(536, 402)));
                for (const auto& outside : {std::pair{486, 365}, {487, 364}, {537, 402}, {536, 403}, {0, 0}}) {
                    EXPECT_EQ(shownColour(outside.first, outside.second), 0)
                        << "at (" << outside.first << ", " << outside.second << ")";
                }
            });
        addIntroductionAndPlay(0, 0);
    }

    void addIntroductionAndPlay(int level, int score)
    {
        engine->then(
            "the introduction of level " + std::to_string(level + 1),
            [this, level] {
                return shown(engine->levelInstructionsState())() &&
                       engine->levelInstructionsState()->getLevelIndex() == level;
            },
            [this, level] {
                EXPECT_TRUE(textShown(280, promptY[level], "Press ENTER to Start", yellow));
                tapKey(keyEnter);
            });
        engine->then("play on level " + std::to_string(level + 1), shown(engine->runningState()), [this, level, score] {
            EXPECT_EQ(engine->runningState()->getLevelIndex(), level);
            expectHud(engine->runningState()->getLives(), RunningState::minesPerLevel[level], level + 1, score);
        });
    }

    /// N ends the level; the view zooms into its picture and out of the next one's.
    void addLevelEnd(int level)
    {
        engine->then("N on level " + std::to_string(level + 1), on(engine->runningState()), [] { tapKey('n'); });
        engine->then(
            "the first frame of the zoom into level " + std::to_string(level + 1),
            [this, level] {
                return engine->currentState() == engine->zoomInState() && engine->zoomInState()->level() == level &&
                       engine->zoomInState()->stepsDone() == 0 && engine->lastFrameShowed(engine->zoomInState());
            },
            [this, level] {
                // At full size the finished level's picture fills the window.
                for (const auto& point : {std::pair{5, 5}, {512, 384}, {1015, 760}}) {
                    EXPECT_TRUE(pictureShownAt(levelPicture(level), point.first, point.second));
                }
            });
        if (level + 1 == levelCount) {
            return;
        }
        engine->then(
            "the first frame of the zoom out of level " + std::to_string(level + 2),
            [this, level] {
                return engine->currentState() == engine->zoomOutState() &&
                       engine->zoomOutState()->level() == level + 1 && engine->zoomOutState()->stepsDone() == 0 &&
                       engine->lastFrameShowed(engine->zoomOutState());
            },
            [this, level] {
                // 21 times: window pixels in 21 by 21 blocks of the next picture from its pixel (488, 366), up to
                // the window's last columns and rows, which show the part of the next block that reaches them.
                const std::string next = levelPicture(level + 1);
                EXPECT_EQ(shownColour(0, 0), pictureColour(next, 488, 366));
                EXPECT_EQ(shownColour(20, 20), pictureColour(next, 488, 366));
                EXPECT_EQ(shownColour(21, 0), pictureColour(next, 489, 366));
                EXPECT_EQ(shownColour(0, 21), pictureColour(next, 488, 367));
                EXPECT_EQ(shownColour(1015, 760), pictureColour(next, 536, 402));
            });
    }
};

TEST_F(WinningGameTest, AWholeGameWonEndsWithTheInitialsInTheHighScoreFile)
{
    startGame();
    addMenuToFirstLevel();

    // Level 1: a mine laid and dragged onto a virus earns the game's only points.
    addMinePoints();
    addLevelEnd(0);
    for (int level = 1; level < levelCount; ++level) {
        addIntroductionAndPlay(level, minePoints);
        addLevelEnd(level);
    }

    engine->then("the win screen", firstLineClimbed(engine->winGameState()), [this] {
        // The banner covers the top of the window; the first line scrolls up in yellow from the bottom.
        for (const auto& point : {std::pair{10, 10}, {512, 60}, {1000, 100}}) {
            EXPECT_TRUE(pictureShownAt("images/CVBanner.png", point.first, point.second));
        }
        EXPECT_GT(countShown(yellow, 75, 600, 1024, 768), 0);
        tapKey(keyEnter);
    });
    engine->then("initials are offered", shown(engine->highScoresState()), [this] {
        EXPECT_EQ(engine->highScoresState()->entryRow(), 250);
        EXPECT_TRUE(textShown(550, 250, std::to_string(minePoints), yellow));
        EXPECT_TRUE(textShown(350, 250, "_", yellow));
        EXPECT_TRUE(textShown(150, 650, "Enter initials then press ENTER", white));
        for (int key : {'j', 'o', 'e', 'x'}) {
            tapKey(key);
        }
    });
    engine->then(
        "the initials are typed",
        [this] {
            return engine->highScoresState()->initials() == "JOE" && engine->lastFrameShowed(engine->highScoresState());
        },
        [this] {
            EXPECT_TRUE(textShown(350, 250, "JOE", yellow));
            tapKey(keyEnter);
        });
    engine->then("back on the menu", shown(engine->startupState()), [this] {
        EXPECT_EQ(engine->score, 0u);
        EXPECT_EQ(readFile("HighScores.txt"), "JOE 20\n");
        EXPECT_TRUE(textShown(520, 455, "Start New Game", white));
        tapKey('h');
    });
    engine->then("the table from the menu", shown(engine->highScoresState()), [this] {
        EXPECT_EQ(engine->highScoresState()->entryRow(), 0);
        EXPECT_TRUE(textShown(300, 250, "1", white));
        EXPECT_TRUE(textShown(350, 250, "JOE", white));
        EXPECT_TRUE(textShown(550, 250, "20", white));
        EXPECT_TRUE(textShown(150, 650, "Press ENTER to return to Start", white));
        tapKey(keyEnter);
    });
    engine->then("the menu again", shown(engine->startupState()));
    runScript();
    EXPECT_EQ(readFile("HighScores.txt"), "JOE 20\n");
}

} // namespace
