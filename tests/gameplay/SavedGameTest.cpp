// The saved-game text: its exact format, and which damaged texts are refused.
#include "gameplay/SavedGame.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// Level 2, 4 lives, 30 points, the ship at (512, 300) turned 0.4 and moving (12.5, -3); one virus
// at (100, 200) bound for (1124, 50) in 3000 ms, angle 1.5, spin 0.01; one missile at (600, 250)
// heading 0.4; one mine at (300, 400).
const std::string exampleLine = "1 4 30 512 300 0.4 12.5 -3 1 1 1 100 200 1124 50 3000 1.5 0.01 600 250 0.4 300 400 \n";

// Returned by value, so a test can change its own copy freely. Its fields must stay in step with
// exampleLine, because the format and parse tests hold one against the other.
SavedGame exampleGame()
{
    SavedGame game;
    // The index counts from zero, so level 2 is stored and written as 1.
    game.levelIndex = 1;
    game.lives = 4;
    game.score = 30;
    game.shipX = 512;
    game.shipY = 300;
    game.shipAngle = 0.4;
    game.velocityX = 12.5;
    game.velocityY = -3.0;
    // The braces fill the fields in the order the text lists them: x, y, endX, endY,
    // remainingTime, angle, spinRate. Reordering the struct would silently mix up these values.
    game.viruses.push_back({100, 200, 1124, 50, 3000, 1.5, 0.01});
    game.missiles.push_back({600, 250, 0.4});
    game.mines.push_back({300, 400});
    return game;
}

// Pins the whole layout: eight values for the game and ship, then the three counts together, then
// the virus, missile and mine records. A space follows every number, even the last one before the
// newline.
TEST(SavedGameText, FormatsTheExampleGameByteForByte)
{
    EXPECT_EQ(exampleGame().format(), exampleLine);
}

// %g keeps six significant digits and turns to an exponent when the number is very small or large.
// So 6.283185307179586 becomes 6.28319, 0.00001 becomes 1e-05 and -1234567 becomes -1.23457e+06. A
// saved double can therefore come back slightly rounded.
TEST(SavedGameText, DoublesAreWrittenAsPercentG)
{
    SavedGame game = exampleGame();
    game.shipAngle = 6.283185307179586;
    game.velocityX = 0.00001;
    game.velocityY = -1234567.0;
    const std::string text = game.format();
    const std::string header = "1 4 30 512 300 6.28319 1e-05 -1.23457e+06 1 1 1 ";
    // Only the beginning is compared, since the records after the counts are the unchanged ones of
    // the example.
    EXPECT_EQ(text.substr(0, header.size()), header);
}

TEST(SavedGameText, ParsesTheExampleLine)
{
    SavedGame game;
    std::string why;
    // Stops here on a refusal and prints the reason, as the checks below would mean nothing
    // without a parsed game.
    ASSERT_TRUE(game.parse(exampleLine, why)) << why;
    EXPECT_EQ(game.levelIndex, 1);
    EXPECT_EQ(game.lives, 4);
    EXPECT_EQ(game.score, 30);
    EXPECT_EQ(game.shipX, 512);
    EXPECT_EQ(game.shipY, 300);
    EXPECT_DOUBLE_EQ(game.shipAngle, 0.4);
    EXPECT_DOUBLE_EQ(game.velocityX, 12.5);
    EXPECT_DOUBLE_EQ(game.velocityY, -3.0);
    // The size is asserted, not just expected, because indexing an empty vector below would be
    // undefined behaviour. The missiles and mines are guarded the same way.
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

// Mixes a tab, a newline, a double space and a carriage return with newline, and ends right after
// the last count with no space or newline. With all three counts zero, no records need follow.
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
    // Comparing the texts covers every written field at once, without needing an equality operator
    // on SavedGame.
    EXPECT_EQ(read.format(), written.format());
}

// One refused text. The text is a std::string because some cases hold a NUL byte, at which a plain
// C string would end.
struct DamagedText
{
    // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* name;
    std::string text;
    const char* reason; // a word the refusal must name
};

class DamagedSavedGame : public ::testing::TestWithParam<DamagedText>
{
};

// A refused parse must leave the game as it was, so a bad file cannot leave it half loaded.
TEST_P(DamagedSavedGame, IsRefusedWithAReasonAndChangesNothing)
{
    SavedGame game = exampleGame();
    // Most of the damaged texts carry the example's score of 30. Starting from 777 makes a parse
    // that had already stored the header show up in the comparison; with 30 it would go unnoticed.
    game.score = 777;
    const std::string before = game.format();
    std::string why;
    EXPECT_FALSE(game.parse(GetParam().text, why));
    // Looks only for a key word, so the wording of the reason may change as long as it still names
    // the field or the kind of damage.
    EXPECT_NE(why.find(GetParam().reason), std::string::npos) << why;
    EXPECT_EQ(game.format(), before);
}

// The header has 11 numbers, and each virus takes 7 more, each missile 3 and each mine 2. Cutting
// five characters off the example removes the last mine's y, leaving 11 of its 12 record numbers.
// Counts of 2 1 1 ask for 19 numbers where 12 stand, and 0 1 1 asks for 5 and leaves 7 over. The
// huge counts do not fit a signed 32-bit or an unsigned 64-bit integer, and must be refused by the
// count's own name.
INSTANTIATE_TEST_SUITE_P(
    SavedGameText, DamagedSavedGame,
    ::testing::Values(
        DamagedText{"Empty", "", "empty"}, DamagedText{"OnlySpaces", " \n \t\n", "empty"},
        DamagedText{"TruncatedHeader", "1 4 30 512 300 0.4", "ends before"},
        DamagedText{"TruncatedRecord", exampleLine.substr(0, exampleLine.size() - 5), "need"},
        DamagedText{"CountsAboveRecords",
                    "1 4 30 512 300 0.4 12.5 -3 2 1 1 100 200 1124 50 3000 1.5 0.01 "
                    "600 250 0.4 300 400 ",
                    "need"},
        DamagedText{"CountsBelowRecords",
                    "1 4 30 512 300 0.4 12.5 -3 0 1 1 100 200 1124 50 3000 1.5 0.01 "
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
        DamagedText{"HugeMissileCount", "1 4 30 512 300 0.4 12.5 -3 0 99999999999999999999 0 ", "missile count"},
        DamagedText{"NegativeCount", "1 4 30 512 300 0.4 12.5 -3 -1 0 0 ", "virus count"},
        DamagedText{"FractionForACount", "1 4 30 512 300 0.4 12.5 -3 0 0 1.5 300 400 ", "mine count"},
        DamagedText{"CoordinateBeyondAnInt", "1 4 30 512 300 0.4 12.5 -3 0 0 1 300 2147483648 ", "mine y"},
        DamagedText{"IntegerOverflow", "1 4 99999999999 512 300 0.4 12.5 -3 0 0 0 ", "score"},
        // The C library would read the number up to the NUL byte and stop there.
        DamagedText{"NulInsideANumber", std::string("1 4 5") + '\0' + "junk 512 300 0.4 12.5 -3 0 0 0 ",
                    "control character"},
        DamagedText{"NulInsideADouble", std::string("1 4 5 512 300 0.4") + '\0' + "1 12.5 -3 0 0 0 ", "control"},
        DamagedText{"ControlCharacterInACount", "1 4 5 512 300 0.4 12.5 -3 0\a 0 0 ", "control"}),
    [](const ::testing::TestParamInfo<DamagedText>& info) { return std::string(info.param.name); });

// One text that must be accepted. It has to be written just as format() writes it, with the space
// before the newline and doubles in %g form such as 1e+12, because the test compares it byte for
// byte.
struct AcceptedText
{
    const char* name;
    std::string text;
};

class FormerlyRefusedSavedGame : public ::testing::TestWithParam<AcceptedText>
{
};

// Files the game or the format can produce: read as they are, and written back to the same text.
TEST_P(FormerlyRefusedSavedGame, IsReadAndWrittenBackTheSame)
{
    // Starts from a fresh game, so everything written back comes from the text or from the
    // defaults.
    SavedGame game;
    std::string why;
    ASSERT_TRUE(game.parse(GetParam().text, why)) << why;
    EXPECT_EQ(game.format(), GetParam().text);
}

std::string fifteenVirusesOnLevelOne()
{
    std::string text = "0 5 0 470 340 0 0 0 15 0 0 ";
    for (int i = 0; i < 15; ++i) {
        text += std::to_string(i * 60) + " -49 " + std::to_string(i * 50) + " 817 2500 0.5 0.01 ";
    }
    return text + "\n";
}

// Parsing does not judge whether values are sensible for play: the mine at (5485, -3000) comes
// back unchanged here. Moving such things is left to bringIntoRange, a separate step.
INSTANTIATE_TEST_SUITE_P(
    SavedGameText, FormerlyRefusedSavedGame,
    ::testing::Values(AcceptedText{"MineFarOffTheWindow", "0 5 0 470 340 0 0 0 0 0 1 5485 -3000 \n"},
                      AcceptedText{"MoreMinesThanTheLevelAllows", "0 5 0 470 340 0 0 0 0 0 3 10 10 40 40 70 70 \n"},
                      AcceptedText{"AngleFarBelowZero", "0 5 0 470 340 -1040.6 0 0 0 0 0 \n"},
                      AcceptedText{"FifteenVirusesOnLevelOne", fifteenVirusesOnLevelOne()},
                      AcceptedText{"ManyMissiles", "3 5 0 470 340 0 0 0 0 70 0 " +
                                                       [] {
                                                           // A lambda called on the spot, since a loop cannot
                                                           // stand inside the list of values. It makes 70
                                                           // records, from "500 0 3.1 " to "500 69 3.1 ",
                                                           // matching the 70 in the header before it.
                                                           std::string records;
                                                           for (int i = 0; i < 70; ++i) {
                                                               records += "500 " + std::to_string(i) + " 3.1 ";
                                                           }
                                                           return records;
                                                       }() +
                                                       "\n"},
                      AcceptedText{"LongVirusTimeAndFastSpin",
                                   "0 5 0 470 340 0 0 0 1 0 0 1 2 3 4 7200000 50.5 9.75 \n"},
                      AcceptedText{"FastShip", "0 5 0 99999 -99999 1e+12 -4e+06 4e+06 0 0 0 \n"}),
    [](const ::testing::TestParamInfo<AcceptedText>& info) { return std::string(info.param.name); });

// A plus sign and leading zeros are allowed in whole numbers and counts, and +0030 is decimal 30,
// not octal 24. Such a text is not written back the same, so it cannot join the suite above.
TEST(SavedGameText, CountsAndScoresReadAsFormattedReadsTakeThem)
{
    SavedGame game;
    std::string why;
    ASSERT_TRUE(game.parse("0 5 +0030 470 340 0 0 0 +0 00 +1 300 400 ", why)) << why;
    EXPECT_EQ(game.score, 30);
    ASSERT_EQ(game.mines.size(), 1u);
}

// mineX and mineY are where the mine starts; shownX and shownY are where it must be afterwards.
struct RangeCase
{
    const char* name;
    int mineX;
    int mineY;
    int shownX;
    int shownY;
};

// A 1024 x 768 window and a 25 x 25 mine: the mine stays wherever any of it shows, else it comes back
// at the nearest edge, wholly inside.
TEST(SavedGameRange, AMineWhollyOffTheWindowComesBackAtTheNearestEdge)
{
    // A 25-pixel mine at x = -24 still shows its last column at 0, while at -25 it covers -25 to
    // -1 and is gone, so it moves to 0. On the right, 1023 still shows and 1024 does not, which
    // gives 1024 - 25 = 999, and 768 - 25 = 743 downwards. A coordinate that is already inside
    // stays, as with the y of 400 in the far right case.
    const RangeCase cases[] = {
        {"inside", 300, 400, 300, 400},
        {"one column past the right edge", 1000, 700, 1000, 700},
        {"last column showing", 1023, 767, 1023, 767},
        {"just past the right and bottom", 1024, 768, 999, 743},
        {"far right", 5485, 400, 999, 400},
        {"far left and above", -3000, -26, 0, 0},
        {"first column showing on the left", -24, -24, -24, -24},
        {"wholly left", -25, 100, 0, 100},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        SavedGame game;
        game.mines.push_back({c.mineX, c.mineY});
        game.bringIntoRange({1024, 768, 25, 25});
        EXPECT_EQ(game.mines[0].x, c.shownX);
        EXPECT_EQ(game.mines[0].y, c.shownY);
    }
}

// The first half shows that large but workable values pass untouched, the second that extreme ones
// stop at the limits, which are the same size in both directions.
TEST(SavedGameRange, OnlyValuesFarBeyondAnyGameAreBroughtBack)
{
    SavedGame game = exampleGame();
    game.shipAngle = -1040.6;
    game.viruses[0].spinRate = 9.5;
    const std::string inRange = game.format();
    game.bringIntoRange({1024, 768, 25, 25});
    // The whole text is compared, so a change to any written field would show, not just to the
    // angle and spin set above.
    EXPECT_EQ(game.format(), inRange);

    // These values still fit an int, and 1e300 is a finite double, so being finite is not enough
    // to keep a velocity usable.
    game.shipX = -2000000000;
    game.velocityX = 1e300;
    game.velocityY = -1e300;
    game.viruses[0].endX = 2000000000;
    game.viruses[0].remainingTime = -2000000000;
    game.missiles[0].y = 2000000000;
    game.bringIntoRange({1024, 768, 25, 25});
    EXPECT_EQ(game.shipX, -SavedGame::farCoordinate);
    EXPECT_EQ(game.velocityX, SavedGame::fastestVelocity);
    EXPECT_EQ(game.velocityY, -SavedGame::fastestVelocity);
    EXPECT_EQ(game.viruses[0].endX, SavedGame::farCoordinate);
    EXPECT_EQ(game.viruses[0].remainingTime, -SavedGame::farTime);
    EXPECT_EQ(game.missiles[0].y, SavedGame::farCoordinate);
    // The angle has no limit of its own here: it is kept even when other fields of the same game
    // are brought back.
    EXPECT_DOUBLE_EQ(game.shipAngle, -1040.6);
}

} // namespace
