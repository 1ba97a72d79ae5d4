// The level introductions: each screen's texts, its cue, and ENTER starting the level.
#include "gameplay/LevelInstructionsState.h"

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/FlashingTextObject.h"
#include "display/SimpleTextObject.h"
#include "game/screens/EngineState.h"
#include "gameplay/GameplayTestSupport.h"
#include "gameplay/RunningState.h"

namespace {

// One text as it should stand on screen: `x` and `y` are compared with what getTextX() and
// getTextY() return. The story file test reuses the type for rows read from disk, which have no x.
struct Line
{
    int x;
    int y;
    std::string text;
};

struct Screen
{
    // Counted from 0, while titles and file names count from 1. It also indexes
    // RunningState::levelNames and `rowStep`, so it must stay within 0 to 3.
    int level;
    std::string title;
    std::vector<Line> lines; // the last is "Press ENTER to Start"
};

// The order of `lines` matters: line i is expected in object slot i + 1, and the first line's y is
// the base for the row arithmetic of the story files. On level 4, the text at 630 is row 12: 150 +
// 12 * 40.
const Screen screens[] = {
    {0,
     "Level 1 - Colon",
     {{270, 200, "INJECTION COMPLETE"},
      {280, 300, "You've arrive safely."},
      {230, 350, "Not too many viruses here."},
      {180, 400, "Better get used to controlling"},
      {240, 450, "your ship before the real"},
      {380, 500, "battle begins!"},
      {420, 600, "Get ready!"},
      {280, 700, "Press ENTER to Start"}}},
    {1,
     "Level 2 - Veins",
     {{260, 200, "Looks like the viruses are"},
      {210, 250, "using the veins to get around!"},
      {230, 300, "There's bound to be more of"},
      {430, 350, "them here."},
      {430, 450, "Watch out!"},
      {280, 600, "Press ENTER to Start"}}},
    {2,
     "Level 3 - Heart",
     {{230, 200, "You've reached the heart!"},
      {220, 250, "Currents are strong here"},
      {260, 300, "so it'll be difficult to"},
      {320, 350, "control your ship."},
      {400, 450, "Be careful!"},
      {280, 700, "Press ENTER to Start"}}},
    {3,
     "Level 4 - Lungs",
     {{230, 150, "You've reached the lungs!"},
      {50, 230, "It's a hotbed of viruses, but your ship"},
      {60, 270, "has been sent an over-the-air update."},
      {180, 350, "You now have Smart Missiles!"},
      {50, 430, "Click the left mouse button to launch a"},
      {50, 470, "Smart Missile, but watch out - it's the"},
      {60, 510, "beta version and there's been no time"},
      {400, 550, "to test it!"},
      {320, 630, "Take a deep breath!"},
      {280, 700, "Press ENTER to Start"}}},
};

class LevelInstructionsStateTest : public RunningStateTest
{
protected:
    LevelInstructionsState& introduction() const { return *engine->levelInstructionsState(); }
    bool introductionIsCurrent() const
    {
        return engine->currentState() == static_cast<EngineState*>(engine->levelInstructionsState());
    }
    // Empties the slots before switching screens, so that the object counts and slot numbers
    // checked afterwards cover this introduction alone, even when one test shows several in turn.
    void showIntroduction(int level)
    {
        engine->clearObjectSlots(true);
        engine->emptyObjectSlots();
        engine->goToLevelInstructions(level);
    }
};

TEST_F(LevelInstructionsStateTest, EachLevelShowsItsTitleAndTextsInOrder)
{
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.title);
        showIntroduction(screen.level);
        ASSERT_TRUE(introductionIsCurrent());
        // The title takes one slot on top of the lines: level 1 has 8 lines, so 9 objects.
        // Stopping here on a mismatch keeps the slot lookups below within range.
        ASSERT_EQ(engine->getObjectCount(), static_cast<int>(screen.lines.size()) + 1);
        const auto* title = dynamic_cast<const FlashingTextObject*>(engine->getObjectAt(0));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getText(), screen.title);
        EXPECT_EQ(title->getText(), RunningState::levelNames[screen.level]);
        EXPECT_EQ(title->getTextX(), 350);
        EXPECT_EQ(title->getTextY(), 50);
        EXPECT_EQ(title->getTextColour(), 0xfff200);
        for (std::size_t i = 0; i < screen.lines.size(); ++i) {
            SCOPED_TRACE(screen.lines[i].text);
            const auto* text = dynamic_cast<const SimpleTextObject*>(engine->getObjectAt(static_cast<int>(i) + 1));
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->getText(), screen.lines[i].text);
            EXPECT_EQ(text->getTextX(), screen.lines[i].x);
            EXPECT_EQ(text->getTextY(), screen.lines[i].y);
            // The prompt, last in the list, shares the title's colour; the story lines before it
            // have their own.
            const bool last = i + 1 == screen.lines.size();
            EXPECT_EQ(text->getTextColour(), last ? 0xfff200 : 0xffffff);
        }
        EXPECT_EQ(introduction().getLevelIndex(), screen.level);
    }
}

// Translators start from tools/text/LevelN.txt: one row a line, a blank line an empty row, rows 50 pixels apart
// (40 on level 4) from the first line's. The game's own English lines must sit exactly there.
TEST(LevelStoryFiles, HoldTheEnglishLinesInTheirRows)
{
    // Indexed by `Screen::level`, so a new screen needs an entry here too.
    const int rowStep[] = {50, 50, 50, 40};
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.title);
        std::ifstream file(std::string(PARVOX_SOURCE_DIR) + "/tools/text/Level" + std::to_string(screen.level + 1) +
                           ".txt");
        ASSERT_TRUE(file);
        std::vector<Line> rows;
        std::string text;
        // `row` also advances on blank lines, which is how a gap moves the next text down: on
        // level 1 the second text is row 2, so 200 + 2 * 50 = 300.
        for (int row = 0; std::getline(file, text); ++row) {
            if (!text.empty()) {
                // The files hold no horizontal position, so x is a filler that is never compared.
                rows.push_back({0, screen.lines.front().y + row * rowStep[screen.level], text});
            }
        }
        // The prompt is in the table but not in the file, hence the 1. The assertion also keeps
        // the index into `screen.lines` valid below.
        ASSERT_EQ(rows.size() + 1, screen.lines.size()) << "every line but the prompt";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].text, screen.lines[i].text);
            EXPECT_EQ(rows[i].y, screen.lines[i].y) << rows[i].text;
        }
    }
}

TEST_F(LevelInstructionsStateTest, TheTitleFlashesEvery250Milliseconds)
{
    showIntroduction(1);
    const auto* title = dynamic_cast<const FlashingTextObject*>(engine->getObjectAt(0));
    ASSERT_NE(title, nullptr);
    // The flash is timed from this first iteration, not from the start tick of 1000: 1250 is only
    // 240 ms later and changes nothing, 1260 is the full 250 ms.
    iterateAt(1010);
    iterateAt(1250);
    EXPECT_FALSE(title->isShowingAlternate());
    iterateAt(1260);
    EXPECT_TRUE(title->isShowingAlternate());
}

TEST_F(LevelInstructionsStateTest, OnlyEnterStartsTheLevelAndCutsTheCue)
{
    // Leave the menu the way a player does.
    pressKey(keyEnter);
    // Steps the clock until the introduction takes over from the menu, giving up after tick 4900
    // so that a transition that never ends fails the assertion instead of hanging.
    for (int tick = 1100; tick < 5000 && !introductionIsCurrent(); tick += 100) {
        iterateAt(tick);
    }
    ASSERT_TRUE(introductionIsCurrent());
    const SoundCue& cue = introduction().getLevelSound(0);
    EXPECT_TRUE(isPlaying(cue));
    // The int{} forms give the braced list a single element type, which the loop needs to deduce
    // it.
    for (int key : {27, int{' '}, int{'p'}, int{'n'}}) {
        SCOPED_TRACE(key);
        pressKey(key);
        EXPECT_TRUE(introductionIsCurrent());
        // Still the title and the 8 lines of level 1.
        EXPECT_EQ(engine->getObjectCount(), 9);
    }
    pressKey(keyEnter);
    // `cue` refers to the introduction's own sound, so it can still be asked after the game has
    // moved on to the running state.
    EXPECT_FALSE(isPlaying(cue));
    ASSERT_EQ(engine->currentState(), static_cast<EngineState*>(engine->runningState()));
    EXPECT_EQ(running().getLevelIndex(), 0);
    EXPECT_EQ(running().getLiveViruses().size(), 3u);
}

// Uses a level other than the first, so that starting level 0 regardless would fail.
TEST_F(LevelInstructionsStateTest, ENTERStartsTheLevelItIntroduces)
{
    showIntroduction(2);
    pressKey(keyEnter);
    ASSERT_EQ(engine->currentState(), static_cast<EngineState*>(engine->runningState()));
    EXPECT_EQ(running().getLevelIndex(), 2);
    EXPECT_EQ(running().getLiveViruses().size(), 10u);
    // Only the level's own objects are left: the title and texts were deleted.
    EXPECT_EQ(engine->getObjectCount(), 12);
}

// Index 4 is the first past the last level. The state still becomes current, but adds neither
// title nor prompt.
TEST_F(LevelInstructionsStateTest, ALevelOutsideTheFourShowsNothing)
{
    showIntroduction(4);
    EXPECT_TRUE(introductionIsCurrent());
    EXPECT_EQ(engine->getObjectCount(), 0);
}

} // namespace
