// The instructions name the keys in force.
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "game/input/ActionBindings.h"
#include "game/input/KeyTexts.h"

namespace {

// Covers the wordings the replacement has to cope with: a key at the start of a line, two keys in
// one line, a plural shared by two keys, a key inside a sentence, and lines that name no key.
const std::vector<std::string> instructions = {"ON THE MENU",
                                               "ENTER - start a new game",
                                               "I - instructions     C - controls",
                                               "LEFT and RIGHT ARROWS - turn the ship",
                                               "SPACE - fire a missile",
                                               "M - lay a mine",
                                               "Good luck, pilot!",
                                               "Press ENTER to return to the menu"};

TEST(KeyTextsTest, WithTheDefaultKeysTheInstructionsAreAsWritten)
{
    // An exact comparison, so the default keys must reproduce even the spacing and the shared
    // plural "ARROWS".
    EXPECT_EQ(withKeysInForce(instructions, ActionBindings()), instructions);
}

TEST(KeyTextsTest, MovedKeysAreNamedWhereTheirActionsAre)
{
    ActionBindings bindings;
    ASSERT_TRUE(bindings.bindKey(GameAction::fire, 0, 'm')); // the mine takes SPACE
    ASSERT_TRUE(bindings.bindKey(GameAction::turnLeft, 0, 'a'));
    // Place 1 adds a second key instead of moving the first, so both are named, joined by "or".
    ASSERT_TRUE(bindings.bindKey(GameAction::enter, 1, SDLK_KP_ENTER));
    const std::vector<std::string> shown = withKeysInForce(instructions, bindings);
    // Stops here on a wrong count, since the checks below index the lines up to 7.
    ASSERT_EQ(shown.size(), instructions.size());
    EXPECT_EQ(shown[0], "ON THE MENU");
    EXPECT_EQ(shown[1], "ENTER or KEYPAD ENTER - start a new game");
    EXPECT_EQ(shown[2], instructions[2]) << "unmoved keys read as before";
    // With the left turn on A, the plural no longer fits both keys, so RIGHT is spelled out as the
    // singular "RIGHT ARROW".
    EXPECT_EQ(shown[3], "A and RIGHT ARROW - turn the ship");
    EXPECT_EQ(shown[4], "M - fire a missile");
    EXPECT_EQ(shown[5], "SPACE - lay a mine");
    EXPECT_EQ(shown[6], "Good luck, pilot!");
    EXPECT_EQ(shown[7], "Press ENTER or KEYPAD ENTER to return to the menu");
}

} // namespace
