// Every save the game writes, the game reads back to the same field: random play on every level (turns held
// for long, mines dragged far outside the window, pauses), saved again and again, each save loaded and saved
// once more byte for byte.
#include <random>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "game/screens/EngineState.h"
#include "gameplay/GameplayTestSupport.h"
#include "gameplay/Mine.h"
#include "gameplay/RunningState.h"

namespace {

constexpr int heldKeys[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, ' '};

class SaveRoundTripTest : public RunningStateTest
{
protected:
    bool isPlaying() const { return engine->currentState() == static_cast<EngineState*>(engine->runningState()); }

    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    /// One thing a player does at random.
    void act(int& tick)
    {
        const int choice = between(0, 99);
        if (choice < 30) {
            const int key = heldKeys[between(0, 3)];
            if (between(0, 1) == 0) {
                holdKey(key);
            } else {
                releaseKey(key);
            }
        } else if (choice < 38) {
            pressKey('m');
        } else if (choice < 48 && !running().getLiveMines().empty()) {
            dragAMineFarAway();
        } else if (choice < 52) {
            pressKey('p');
            for (int i = 0; i < between(1, 20); ++i) {
                iterateAt(tick += 10);
            }
            pressKey('p');
        }
    }

    void dragAMineFarAway()
    {
        const auto& mines = running().getLiveMines();
        const Mine* mine = mines[static_cast<std::size_t>(between(0, static_cast<int>(mines.size()) - 1))];
        const int x = mine->getPosX() + 3;
        const int y = mine->getPosY() + 3;
        // Laid mines can be dragged anywhere, loaded ones not at all; both must come back from the file.
        const int toX = between(0, 3) == 0 ? between(0, 1023) : between(-8000, 8000);
        const int toY = between(0, 3) == 0 ? between(0, 767) : between(-8000, 8000);
        mouseButton(true, x, y);
        mouseMotion(toX, toY);
        mouseButton(false, toX, toY);
    }

    /// S, then L, then S again: the second save must be the first, byte for byte.
    void checkRoundTrip(int level)
    {
        saveAndWait();
        const std::string first = readFile("SavedGame.txt");
        ASSERT_EQ(running().getNotice().text(), "Game saved");
        pressKey('l');
        ASSERT_EQ(running().getLoadRefusal(), "") << first;
        ASSERT_TRUE(isPlaying());
        saveAndWait();
        ASSERT_EQ(readFile("SavedGame.txt"), first) << "level " << level + 1;
        ++roundTrips;
    }

    std::mt19937 random{16};
    int roundTrips = 0;
};

TEST_F(SaveRoundTripTest, EverySaveOfRandomPlayLoadsAndSavesAgainByteForByte)
{
    int tick = levelStartTick;
    for (int level = 0; level < RunningState::levelCount; ++level) {
        SCOPED_TRACE(level + 1);
        playLevel(level);
        for (int step = 0; step < 300; ++step) {
            if (!isPlaying()) {
                for (const int key : heldKeys) {
                    releaseKey(key);
                }
                // Lives carry over between levels and only the first level gives them back.
                playLevel(0);
                playLevel(level);
            }
            act(tick);
            iterateAt(tick += between(5, 40));
            if (step % 10 == 9 && isPlaying()) {
                checkRoundTrip(level);
                if (HasFatalFailure()) {
                    return;
                }
            }
        }
    }
    // A check falls due 120 times; it is skipped only when the level has just ended (the viruses or the
    // lives ran out in that step).
    EXPECT_GE(roundTrips, 100);
}

} // namespace
