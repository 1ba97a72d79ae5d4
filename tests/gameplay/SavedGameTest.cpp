// The saved-game text: its exact format, and which damaged texts are refused.
#include "gameplay/SavedGame.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// Level 2, 4 lives, 30 points, the ship at (512, 300) turned 0.4 and moving (12.5, -3); one virus
// at (100, 200) bound for (1124, 50) in 3000 ms, angle 1.5, spin 0.01; one missile at (600, 250)
// heading 0.4; one mine at (300, 400).
const std::string exampleLine =
    "1 4 30 512 300 0.4 12.5 -3 1 1 1 100 200 1124 50 3000 1.5 0.01 600 250 0.4 300 400 \n";

SavedGame exampleGame()
{
    SavedGame game;
    game.levelIndex = 1;
    game.lives = 4;
    game.score = 30;
    game.shipX = 512;
    game.shipY = 300;
    game.shipAngle = 0.4;
    game.velocityX = 12.5;
    game.velocityY = -3.0;
    game.viruses.push_back({100, 200, 1124, 50, 3000, 1.5, 0.01});
    game.missiles.push_back({600, 250, 0.4});
    game.mines.push_back({300, 400});
    return game;
}

TEST(SavedGameText, FormatsTheExampleGameByteForByte)
{
    EXPECT_EQ(exampleGame().format(), exampleLine);
}

TEST(SavedGameText, DoublesAreWrittenAsPercentG)
{
    SavedGame game = exampleGame();
    game.shipAngle = 6.283185307179586;
    game.velocityX = 0.00001;
    game.velocityY = -1234567.0;
    const std::string text = game.format();
    const std::string header = "1 4 30 512 300 6.28319 1e-05 -1.23457e+06 1 1 1 ";
    EXPECT_EQ(text.substr(0, header.size()), header);
}

TEST(SavedGameText, ParsesTheExampleLine)
{
    SavedGame game;
    std::string why;
    ASSERT_TRUE(game.parse(exampleLine, why)) << why;
    EXPECT_EQ(game.levelIndex, 1);
    EXPECT_EQ(game.lives, 4);
    EXPECT_EQ(game.score, 30);
    EXPECT_EQ(game.shipX, 512);
    EXPECT_EQ(game.shipY, 300);
    EXPECT_DOUBLE_EQ(game.shipAngle, 0.4);
    EXPECT_DOUBLE_EQ(game.velocityX, 12.5);
    EXPECT_DOUBLE_EQ(game.velocityY, -3.0);
    ASSERT_EQ(game.viruses.size(), 1u);
    EXPECT_EQ(game.viruses[0].x, 100);
    EXPECT_EQ(game.viruses[0].y, 200);
    EXPECT_EQ(game.viruses[0].endX, 1124);
    EXPECT_EQ(game.viruses[0].endY, 50);
    EXPECT_EQ(game.viruses[0].remainingTime, 3000);
    EXPECT_DOUBLE_EQ(game.viruses[0].angle, 1.5);
    EXPECT_DOUBLE_EQ(game.viruses[0].spinRate, 0.01);
    ASSERT_EQ(game.missiles.size(), 1u);
    EXPECT_EQ(game.missiles[0].x, 600);
    EXPECT_EQ(game.missiles[0].y, 250);
    EXPECT_DOUBLE_EQ(game.missiles[0].heading, 0.4);
    ASSERT_EQ(game.mines.size(), 1u);
    EXPECT_EQ(game.mines[0].x, 300);
    EXPECT_EQ(game.mines[0].y, 400);
}

TEST(SavedGameText, AnyWhitespaceSeparatesTheNumbers)
{
    SavedGame game;
    std::string why;
    ASSERT_TRUE(game.parse("1\t4\n30  512\r\n300 0.4 12.5 -3 0 0 0", why)) << why;
    EXPECT_EQ(game.shipY, 300);
    EXPECT_TRUE(game.viruses.empty());
}

TEST(SavedGameText, FormatThenParseGivesTheSameGame)
{
    const SavedGame written = exampleGame();
    SavedGame read;
    std::string why;
    ASSERT_TRUE(read.parse(written.format(), why)) << why;
    EXPECT_EQ(read.format(), written.format());
}

struct DamagedText
{
    const char* name;
    std::string text;
    const char* reason; // a word the refusal must name
};

class DamagedSavedGame : public ::testing::TestWithParam<DamagedText>
{
};

TEST_P(DamagedSavedGame, IsRefusedWithAReasonAndChangesNothing)
{
    SavedGame game = exampleGame();
    game.score = 777;
    const std::string before = game.format();
    std::string why;
    EXPECT_FALSE(game.parse(GetParam().text, why));
    EXPECT_NE(why.find(GetParam().reason), std::string::npos) << why;
    EXPECT_EQ(game.format(), before);
}

INSTANTIATE_TEST_SUITE_P(
    SavedGameText, DamagedSavedGame,
    ::testing::Values(
        DamagedText{"Empty", "", "empty"}, DamagedText{"OnlySpaces", " \n \t\n", "empty"},
        DamagedText{"TruncatedHeader", "1 4 30 512 300 0.4", "ends before"},
        DamagedText{"TruncatedRecord", exampleLine.substr(0, exampleLine.size() - 5), "need"},
        DamagedText{"CountsAboveRecords", "1 4 30 512 300 0.4 12.5 -3 2 1 1 100 200 1124 50 3000 1.5 0.01 "
                                          "600 250 0.4 300 400 ",
                    "need"},
        DamagedText{"CountsBelowRecords", "1 4 30 512 300 0.4 12.5 -3 0 1 1 100 200 1124 50 3000 1.5 0.01 "
                                          "600 250 0.4 300 400 ",
                    "more after"},
        DamagedText{"TrailingGarbage", exampleLine + "x", "more after"},
        DamagedText{"LevelAboveThree", "4 4 30 512 300 0.4 12.5 -3 0 0 0 ", "level"},
        DamagedText{"NegativeLevel", "-1 4 30 512 300 0.4 12.5 -3 0 0 0 ", "level"},
        DamagedText{"NoLives", "1 0 30 512 300 0.4 12.5 -3 0 0 0 ", "lives"},
        DamagedText{"TooManyLives", "1 6 30 512 300 0.4 12.5 -3 0 0 0 ", "lives"},
        DamagedText{"NegativeScore", "1 4 -30 512 300 0.4 12.5 -3 0 0 0 ", "score"},
        DamagedText{"LettersForAWholeNumber", "1 4 thirty 512 300 0.4 12.5 -3 0 0 0 ", "score"},
        DamagedText{"FractionForAWholeNumber", "1 4 30 512.5 300 0.4 12.5 -3 0 0 0 ", "ship x"},
        DamagedText{"LettersForADouble", "1 4 30 512 300 abc 12.5 -3 0 0 0 ", "ship angle"},
        DamagedText{"NumberWithLetters", "1 4 30 512 300 0.4x 12.5 -3 0 0 0 ", "ship angle"},
        DamagedText{"NotANumber", "1 4 30 512 300 nan 12.5 -3 0 0 0 ", "finite"},
        DamagedText{"Infinite", "1 4 30 512 300 0.4 inf -3 0 0 0 ", "finite"},
        DamagedText{"NanInARecord", "1 4 30 512 300 0.4 12.5 -3 1 0 0 100 200 1124 50 3000 NAN 0.01 ", "finite"},
        DamagedText{"HugeVirusCount", "1 4 30 512 300 0.4 12.5 -3 4294967295 0 0 ", "virus count"},
        DamagedText{"MoreVirusesThanTheLevelHas", "1 4 30 512 300 0.4 12.5 -3 8 0 0 ", "virus count"},
        DamagedText{"HugeMissileCount", "1 4 30 512 300 0.4 12.5 -3 0 99999999999999999999 0 ", "missile count"},
        DamagedText{"MoreMinesThanTheLevelAllows", "1 4 30 512 300 0.4 12.5 -3 0 0 3 1 1 2 2 3 3 ", "mine count"},
        DamagedText{"NegativeCount", "1 4 30 512 300 0.4 12.5 -3 -1 0 0 ", "virus count"},
        DamagedText{"CoordinateFarOutside", "1 4 30 512 300 0.4 12.5 -3 0 0 1 300 99999 ", "mine y"},
        DamagedText{"IntegerOverflow", "1 4 99999999999 512 300 0.4 12.5 -3 0 0 0 ", "score"}),
    [](const ::testing::TestParamInfo<DamagedText>& info) { return std::string(info.param.name); });

} // namespace
