/*
 * Drives the instructions screen through a running engine: a test opens it from the menu with 'i'
 * and then reads what stands in the engine's object slots. The text lines take the first slots in
 * file order and the banner takes the slot after them, so a line's number in the file is also its
 * slot number. Scrolling is not waited for: the tests hand made-up clock values to
 * advanceAllObjects and compare positions afterwards.
 */
#include <string>

#include <SDL.h>

#include "display/GameImageObject.h"
#include "display/ScrollingTextObject.h"
#include "game/screens/InstructionsState.h"
#include "game/screens/StartupState.h"
#include "support/GameTestSupport.h"

namespace {

using InstructionsStateTest = GameTest;

constexpr int scrollInterval = 35;

/// The scrolling line in slot i.
ScrollingTextObject* lineAt(const ParvoxEngine& engine, int i)
{
    // The cast gives null when the slot holds another kind of object, such as the banner that
    // follows the last line.
    return dynamic_cast<ScrollingTextObject*>(engine.getObjectAt(i));
}

TEST_F(InstructionsStateTest, LinesStartBelowTheBottomEdgeUnderTheBanner)
{
    writeFile("resources/Instructions.txt", "Welcome aboard\nSecond line\nThird line\n");
    startGame();
    pressKey('i');
    ASSERT_EQ(engine->currentState(), static_cast<EngineState*>(engine->instructionsState()));
    ASSERT_EQ(engine->getObjectCount(), 4);
    const int colours[] = {0xFFF200, 0xFFFFFF, 0xFFFFFF};
    const char* const texts[] = {"Welcome aboard", "Second line", "Third line"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ScrollingTextObject* line = lineAt(*engine, i);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->getText(), texts[i]);
        EXPECT_EQ(line->getTextX(), 100);
        // Lines are 30 pixels apart from the window's bottom edge down, here at 768, 798 and 828,
        // so none shows at first.
        EXPECT_EQ(line->getTextY(), 768 + 30 * i);
        EXPECT_EQ(line->getTextColour(), colours[i]);
    }
    auto* banner = dynamic_cast<GameImageObject*>(engine->getObjectAt(3));
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getDrawLeft(), 0);
    EXPECT_EQ(banner->getDrawTop(), 0);
    EXPECT_TRUE(engine->instructionsState()->sound().isPlaying());
}

TEST_F(InstructionsStateTest, OnlyLineStopsAtSixHundredAndTopLinesGoOn)
{
    const struct
    {
        const char* text;
        int lastLineIndex;
    } cases[] = {{"Only line\n", 0}, {"One\nTwo\n", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        writeFile("resources/Instructions.txt", c.text);
        startGame();
        pressKey('i');
        int time = 5000;
        // The clock runs from 5000 to 39965, long enough for a top line to climb all 768 pixels to
        // 0.
        for (int step = 0; step < 1000; ++step, time += scrollInterval) {
            engine->advanceAllObjects(time);
        }
        EXPECT_EQ(lineAt(*engine, c.lastLineIndex)->getTextY(), 600);
        if (c.lastLineIndex > 0) {
            EXPECT_EQ(lineAt(*engine, 0)->getTextY(), 0);
        }
        // Dropping the engine makes the next case start a new game on the text it has just
        // written.
        engine.reset();
    }
}

TEST_F(InstructionsStateTest, EmptyFileShowsOnlyTheBannerAndEnterStillReturns)
{
    writeFile("resources/Instructions.txt", "");
    startGame();
    pressKey('i');
    ASSERT_EQ(engine->getObjectCount(), 1);
    EXPECT_NE(dynamic_cast<GameImageObject*>(engine->getObjectAt(0)), nullptr);
    pressKey(keyEnter);
    EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(engine->startupState()));
}

TEST_F(InstructionsStateTest, LeavingAndComingBackStartsTheLinesAgain)
{
    startGame();
    pressKey('i');
    // More than one object means that slot 0 holds a text line and not the banner, which the
    // position checks rely on.
    ASSERT_GT(engine->getObjectCount(), 1);
    for (int time = 2000; time < 3000; time += scrollInterval) {
        engine->advanceAllObjects(time);
    }
    ASSERT_LT(lineAt(*engine, 0)->getTextY(), 768);

    const int otherKeys[] = {keyEscape, 'i', 'p', ' '};
    for (int key : otherKeys) {
        pressKey(key);
        EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(engine->instructionsState()));
    }
    pressKey(keyEnter);
    EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(engine->startupState()));
    EXPECT_FALSE(engine->instructionsState()->sound().isPlaying());
    EXPECT_EQ(engine->getObjectCount(), 7);

    pressKey('i');
    EXPECT_EQ(lineAt(*engine, 0)->getTextY(), 768);
    EXPECT_TRUE(engine->instructionsState()->sound().isPlaying());
    EXPECT_TRUE(carryOnSoundsUntil([&] { return engine->instructionsState()->sound().startCount() == 2; }))
        << "every visit starts the sound again from its beginning";
}

} // namespace
