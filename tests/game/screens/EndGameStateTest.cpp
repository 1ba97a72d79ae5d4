/*
 * Runs the same tests on the winning and the losing end screen: their scrolling text, their music,
 * and the ways of leaving them. EndScreenCase supplies the text file, the time limit and which of
 * the two is meant, and the fixture turns that into the screen under test and the one that should
 * follow. Winning leads to the high scores with the score kept, losing to the menu with the score
 * cleared. Time is given by hand through iterateAt, so nothing waits for a real clock.
 */
#include <string>

#include <SDL.h>

#include "display/GameImageObject.h"
#include "display/ScrollingTextObject.h"
#include "game/screens/HighScoresState.h"
#include "game/screens/LoseGameState.h"
#include "game/screens/StartupState.h"
#include "game/screens/WinGameState.h"
#include "support/GameTestSupport.h"

namespace {

struct EndScreenCase
{
    const char* name;
    const char* textFile;
    // In milliseconds, counted from the screen's first update and not from the moment it opens.
    int timeLimit;
    bool win;
};

void PrintTo(const EndScreenCase& c, std::ostream* os)
{
    *os << c.name;
}

class EndGameStateTest : public GameTest, public ::testing::WithParamInterface<EndScreenCase>
{
protected:
    EndGameState* screen() const
    {
        if (GetParam().win) {
            return engine->winGameState();
        }
        return engine->loseGameState();
    }
    EngineState* nextScreen() const
    {
        if (GetParam().win) {
            return engine->highScoresState();
        }
        return engine->startupState();
    }

    /// Opens the screen at the end of a game that scored 300 points.
    void showScreen()
    {
        startGame();
        pressKey('c'); // leave the menu through a silent screen
        // Set after the menu has been left and before the end screen opens, so later checks can
        // tell whether the score was kept or cleared.
        engine->score = 300;
        if (GetParam().win) {
            engine->goToWinGame();
        } else {
            engine->goToLoseGame();
        }
        ASSERT_EQ(engine->currentState(), static_cast<EngineState*>(screen()));
    }
};

TEST_P(EndGameStateTest, LinesScrollUpFromBelowBehindTheBanner)
{
    // Written before the screen opens, because its lines are made from this file.
    writeFile(GetParam().textFile, "First\nSecond\n");
    showScreen();
    // Two lines of text and the banner, which comes last.
    ASSERT_EQ(engine->getObjectCount(), 3);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto* line = dynamic_cast<ScrollingTextObject*>(engine->getObjectAt(i));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->getTextX(), 75);
        // The first line starts at 768, just below the visible area, and the next one 30 pixels
        // lower at 798.
        EXPECT_EQ(line->getTextY(), 768 + 30 * i);
        EXPECT_EQ(line->getTextColour(), i == 0 ? 0xFFF200 : 0xFFFFFF);
    }
    EXPECT_NE(dynamic_cast<GameImageObject*>(engine->getObjectAt(2)), nullptr);
    EXPECT_EQ(backgroundColour(500, 400), 0);
    EXPECT_TRUE(screen()->sound().isPlaying());

    // Left alone long enough (the screen's own timer aside), both lines climb to the top and stop there.
    for (int time = 3000; time < 3000 + 900 * 35; time += 35) {
        // The qualified name calls the base class version directly, passing by any override in the
        // game's engine. This matters because 900 steps of 35 ms make 31500 ms, longer than either
        // time limit, and the screen would otherwise close before the lines reach the top.
        engine->BaseEngine::advanceAllObjects(time);
    }
    EXPECT_EQ(dynamic_cast<ScrollingTextObject*>(engine->getObjectAt(0))->getTextY(), 0);
    EXPECT_EQ(dynamic_cast<ScrollingTextObject*>(engine->getObjectAt(1))->getTextY(), 0);
}

TEST_P(EndGameStateTest, LeavesOnItsOwnOnlyAfterItsTime)
{
    showScreen();
    iterateAt(2000);
    const int first = screen()->firstUpdate();
    EXPECT_EQ(first, 2000);
    // Exactly at the limit the screen still stands. For the win case that is 27000, and at 27010
    // it has gone.
    iterateAt(2000 + GetParam().timeLimit);
    EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(screen()));
    iterateAt(2000 + GetParam().timeLimit + 10);
    EXPECT_EQ(engine->currentState(), nextScreen());
    EXPECT_FALSE(screen()->sound().isPlaying());
    // Only the win path reaches the high-score screen with the score.
    EXPECT_EQ(engine->score, GetParam().win ? 300u : 0u);
}

TEST_P(EndGameStateTest, EnterLeavesAtOnceAndOtherKeysDoNothing)
{
    showScreen();
    const int keys[] = {keyEscape, 'p', 'q', 'h', ' '};
    for (int key : keys) {
        pressKey(key);
        EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(screen()));
    }
    ASSERT_TRUE(screen()->sound().isPlaying());
    pressKey(keyEnter);
    EXPECT_EQ(engine->currentState(), nextScreen());
    EXPECT_FALSE(screen()->sound().isPlaying());
}

TEST_P(EndGameStateTest, EmptyTextShowsOnlyTheBannerAndStillTimesOut)
{
    writeFile(GetParam().textFile, "");
    showScreen();
    // With no lines, the banner is the one object left; the timer runs all the same and does not
    // wait for text to scroll.
    EXPECT_EQ(engine->getObjectCount(), 1);
    iterateAt(2000);
    iterateAt(2000 + GetParam().timeLimit + 1);
    EXPECT_EQ(engine->currentState(), nextScreen());
}

TEST_P(EndGameStateTest, SecondVisitRestartsTheTimer)
{
    showScreen();
    iterateAt(2000);
    pressKey(keyEnter);
    pressKey(keyEnter); // from either next screen back to the menu
    pressKey('c');
    if (GetParam().win) {
        engine->goToWinGame();
    } else {
        engine->goToLoseGame();
    }
    // 0 means that the timer has not started yet, so the start of 2000 from the first visit has
    // been cleared.
    EXPECT_EQ(screen()->firstUpdate(), 0);
    // A timer left over from the first visit would run out at this time. Here it is the first
    // update of the new visit, so counting starts now and the screen stays.
    iterateAt(2000 + GetParam().timeLimit + 10);
    EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(screen()));
}

INSTANTIATE_TEST_SUITE_P(Screens, EndGameStateTest,
                         ::testing::Values(EndScreenCase{"Win", "resources/WinGame.txt", 25000, true},
                                           EndScreenCase{"Lose", "resources/LoseGame.txt", 20000, false}),
                         [](const ::testing::TestParamInfo<EndScreenCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
