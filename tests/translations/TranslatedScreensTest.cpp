// The game in another language: the screens draw the catalogue's texts, the long texts come from the language's
// files, and the places the English screens were laid out for are kept.
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>

#include "display/FlashingTextObject.h"
#include "display/GlowingTextObject.h"
#include "display/ImageManager.h"
#include "display/SimpleTextObject.h"
#include "game/text/LanguageChoice.h"
#include "game/text/TextLayout.h"
#include "game/text/Translation.h"
#include "gameplay/LevelInstructionsState.h"
#include "gameplay/RunningState.h"
#include "support/GameTestSupport.h"
#include "translations/Catalogue.h"

namespace {

// Takes the parameter through WithParamInterface because GameTest already brings the gtest fixture
// base, and TestWithParam would add a second one.
class TranslatedScreensTest : public GameTest, public ::testing::WithParamInterface<std::string>
{
protected:
    void SetUp() override
    {
        // First, while this is the only thread: as the game chooses its language before its sound starts.
        ASSERT_EQ(LanguageChoice::apply(GetParam(), std::string(PARVOX_RUN_DIR) + "/locale"), GetParam());
        // Reached only when the language was applied: a failed ASSERT returns from SetUp, and
        // gtest then skips the test body.
        GameTest::SetUp();
    }
    // Levels count from 0. The slots are emptied before the screen is built because the tests find
    // its objects by position: the title in slot 0, the story from slot 1, the prompt last.
    void showIntroduction(int level)
    {
        engine->clearObjectSlots(true);
        engine->emptyObjectSlots();
        engine->goToLevelInstructions(level);
    }
};

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedScreensTest, ::testing::Values("fr", "de", "es"));

TEST_P(TranslatedScreensTest, TheMenusKeyNameKeepsItsRightEdgeBesideItsLabel)
{
    startGame();
    const auto* enter = dynamic_cast<const GlowingTextObject*>(engine->getObjectAt(3));
    // The cast gives null when slot 3 holds another kind of object, so a changed order of the
    // menu's objects stops the test here.
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter->getText(), tr("ENTER"));
    // The English name starts at 310, and the right edge that gives is the fixed point: a
    // translated name 30 pixels wider has to start at 280.
    EXPECT_EQ(enter->getTextX() + TextLayout::textWidth(engine.get(), enter->getText()),
              310 + TextLayout::textWidth(engine.get(), "ENTER"));
}

TEST_P(TranslatedScreensTest, EachLevelIntroductionShowsTheLanguagesStoryCentredInTheEnglishRows)
{
    startGame();
    // These three tables are indexed by level and have four entries each, so a further level needs
    // a new entry in all of them. On the last level the third story line stands at 150 + 2 * 40 =
    // 230.
    const int firstRow[] = {200, 200, 200, 150};
    const int rowStep[] = {50, 50, 50, 40};
    const int promptRow[] = {700, 600, 700, 700};
    for (int level = 0; level < RunningState::levelCount; ++level) {
        SCOPED_TRACE(level + 1);
        const std::vector<std::string> story = fileLines(std::string(PARVOX_RUN_DIR) + "/resources/Level" +
                                                         std::to_string(level + 1) + "." + GetParam() + ".txt");
        // With an empty story the loop over its lines would check nothing and still pass.
        ASSERT_FALSE(story.empty());
        showIntroduction(level);
        // The two objects beyond the story are the title and the prompt.
        ASSERT_EQ(engine->getObjectCount(), static_cast<int>(story.size()) + 2);
        const auto* title = dynamic_cast<const FlashingTextObject*>(engine->getObjectAt(0));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getText(), tr(RunningState::levelNames[level]));
        // tr gives back the English text when the catalogue lacks it, so the comparison above
        // would pass for an untranslated name; this one would not.
        EXPECT_NE(title->getText(), RunningState::levelNames[level]);
        for (std::size_t i = 0; i < story.size(); ++i) {
            const auto* line = dynamic_cast<const SimpleTextObject*>(engine->getObjectAt(static_cast<int>(i) + 1));
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->getText(), story[i]);
            EXPECT_EQ(line->getTextY(), firstRow[level] + static_cast<int>(i) * rowStep[level]);
            const int width = TextLayout::textWidth(engine.get(), story[i]);
            // Twice the left edge plus the width is 1024 for a centred line. The tolerance of 1 is
            // for odd widths: 301 wide at 361 gives 722 + 301 = 1023.
            EXPECT_LE(std::abs(2 * line->getTextX() + width - 1024), 1) << "centred: " << story[i];
        }
        const auto* prompt = dynamic_cast<const SimpleTextObject*>(engine->getObjectAt(engine->getObjectCount() - 1));
        ASSERT_NE(prompt, nullptr);
        // The key's name is translated separately and then filled in, so each language can put it
        // wherever its sentence needs it.
        EXPECT_EQ(prompt->getText(), fillIn(tr("Press {keys} to Start"), {{"keys", tr("ENTER")}}));
        EXPECT_EQ(prompt->getTextY(), promptRow[level]);
    }
}

TEST_P(TranslatedScreensTest, TheInstructionsAndEndScreensReadTheLanguagesFiles)
{
    startGame();
    const std::string resources = std::string(PARVOX_RUN_DIR) + "/resources/";
    EXPECT_EQ(engine->instructionLines, fileLines(resources + "Instructions." + GetParam() + ".txt"));
    EXPECT_EQ(engine->winGameLines, fileLines(resources + "WinGame." + GetParam() + ".txt"));
    EXPECT_EQ(engine->loseGameLines, fileLines(resources + "LoseGame." + GetParam() + ".txt"));
}

TEST(TranslatedStoryTest, AStoryLongerThanItsScreenIsCutAboveThePromptAndSaysSo)
{
    ASSERT_EQ(LanguageChoice::apply("fr", std::string(PARVOX_RUN_DIR) + "/locale"), "fr");
    GameDataFolder folder;
    ASSERT_EQ(folder.missingData(), "");
    std::string story;
    for (int i = 1; i <= 12; ++i) {
        story += "ligne " + std::to_string(i) + "\n";
    }
    // Has to be written before the engine is made and the introduction shown, so that the long
    // story is the one on disk by then.
    writeFile("resources/Level2.fr.txt", story);
    {
        ClockedParvoxEngine engine{LaunchOptions()};
        engine.setTick(1000);
        ASSERT_EQ(engine.initialise("Parvox", 1024, 768, "Cornerstone Regular.ttf", 36), 0);
        engine.clearObjectSlots(true);
        engine.emptyObjectSlots();
        // Capturing starts after initialise, so only what showing the introduction prints can
        // satisfy the check for the file's name.
        testing::internal::CaptureStderr();
        // Index 1 is the second level, whose story is in Level2 and whose prompt stands at 600.
        engine.goToLevelInstructions(1);
        const std::string said = testing::internal::GetCapturedStderr();
        // Eight rows from 200, 50 apart, end above the prompt at 600.
        EXPECT_EQ(engine.getObjectCount(), 8 + 2);
        // The title takes slot 0, so slot 8 is the eighth story line, at 200 + 7 * 50 = 550; a
        // ninth would land on the prompt's row.
        const auto* last = dynamic_cast<const SimpleTextObject*>(engine.getObjectAt(8));
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->getText(), "ligne 8");
        EXPECT_EQ(last->getTextY(), 550);
        EXPECT_NE(said.find("Level2.fr.txt"), std::string::npos) << said;
    }
    // Comes after the inner block so that the engine is destroyed before the shared image manager
    // is released.
    ImageManager::releaseInstance();
}

} // namespace
