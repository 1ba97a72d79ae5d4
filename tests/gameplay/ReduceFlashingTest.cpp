// Reduced flashing: the level title and the menu's glowing keys change colour fewer than three times a second,
// counted on the pictures drawn over game time that the test's own clock drives.
#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

#include "gameplay/GameplayTestSupport.h"
#include "gameplay/LevelInstructionsState.h"

namespace {

class ReduceFlashingTest : public GameTest
{
protected:
    void startWith(bool reduceFlashing)
    {
        writeFile("settings.txt", reduceFlashing ? "reduce_flashing = yes\n" : "");
        startGame();
    }

    /// The game times (ms) at which what measure sees of the picture changed between two pictures, over the given
    /// span of game time from start, one update step at a time.
    std::vector<int> changesOver(int start, int span, const std::function<int()>& measure)
    {
        std::vector<int> changes;
        int last = -1;
        for (int tick = start; tick <= start + span; tick += 10) {
            iterateAt(tick);
            const int now = measure();
            if (last >= 0 && now != last) {
                changes.push_back(tick);
            }
            last = now;
        }
        return changes;
    }

    /// The most changes within any one second.
    static int mostChangesInASecond(const std::vector<int>& changes)
    {
        int most = 0;
        std::deque<int> window;
        for (int at : changes) {
            window.push_back(at);
            while (window.front() <= at - 1000) {
                window.pop_front();
            }
            most = std::max(most, static_cast<int>(window.size()));
        }
        return most;
    }

    /// How many pixels of the title's yellow the title's rectangle shows.
    int titleYellowPixels() const { return countColour(true, 0xFFF200, 300, 40, 800, 110); }
    /// The brightest pixel of the glowing "ENTER" beside "Start New Game" (grey to white: one byte tells).
    int brightestEnterPixel() const
    {
        int brightest = 0;
        for (int y = 450; y < 500; ++y) {
            for (int x = 300; x < 500; ++x) {
                brightest = std::max(brightest, foregroundColour(x, y) & 0xFF);
            }
        }
        return brightest;
    }

    void showLevelTitle()
    {
        engine->clearObjectSlots(true);
        engine->emptyObjectSlots();
        engine->goToLevelInstructions(0);
    }
};

TEST_F(ReduceFlashingTest, TheLevelTitleFlashesFourTimesASecondAsDesigned)
{
    startWith(false);
    showLevelTitle();
    const std::vector<int> changes = changesOver(2000, 5000, [this] { return titleYellowPixels(); });
    EXPECT_GE(mostChangesInASecond(changes), 3) << "the count below would miss a fast title";
}

TEST_F(ReduceFlashingTest, WithReducedFlashingTheLevelTitleChangesFewerThanThreeTimesASecond)
{
    startWith(true);
    showLevelTitle();
    const std::vector<int> changes = changesOver(2000, 5000, [this] { return titleYellowPixels(); });
    EXPECT_FALSE(changes.empty()) << "slow, not gone: the title still stands out";
    EXPECT_LT(mostChangesInASecond(changes), 3);
}

TEST_F(ReduceFlashingTest, WithReducedFlashingTheMenusGlowingKeysStayStill)
{
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce);
        startWith(reduce);
        const std::vector<int> changes = changesOver(2000, 3000, [this] { return brightestEnterPixel(); });
        if (reduce) {
            EXPECT_TRUE(changes.empty()) << changes.size() << " changes";
            EXPECT_EQ(brightestEnterPixel(), 0xFF) << "at their brightest";
        } else {
            EXPECT_GE(mostChangesInASecond(changes), 3);
        }
        engine.reset();
    }
}

} // namespace
