// The keys and controller buttons bound to the game's actions: swaps, refusals and the names in the settings file.
#include <iterator>
#include <random>
#include <set>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/KeySlots.h"
#include "game/input/ActionBindings.h"

namespace {

// Casts without a range check, so callers keep i from 0 to gameActionCount - 1. The loops below
// rely on the actions being numbered from 0 without gaps.
GameAction actionAt(int i)
{
    return static_cast<GameAction>(i);
}

/// Every action has a first key, and no key or button belongs to two places.
::testing::AssertionResult everyActionKeepsItsOwnKeys(const ActionBindings& bindings)
{
    // Keys and buttons need separate sets because their numbers overlap: Backspace is key 8 and
    // SDL's right stick button is also 8, which one shared set would report as a clash.
    std::set<int> keys;
    std::set<int> buttons;
    for (int i = 0; i < gameActionCount; ++i) {
        const auto& own = bindings.keys(actionAt(i));
        // The first place has to be filled, while 0 in the second place just means that it is
        // empty.
        if (own[0] == 0) {
            return ::testing::AssertionFailure() << ActionBindings::settingName(actionAt(i)) << " has no key";
        }
        for (int key : own) {
            // insert().second is false when the key is already in the set, so this catches a key
            // shared by two actions as well as one standing in both places of the same action.
            // Zeros are skipped because many actions may have an empty place.
            if (key != 0 && !keys.insert(key).second) {
                return ::testing::AssertionFailure() << "key " << key << " is bound twice";
            }
        }
        for (int button : bindings.buttons(actionAt(i))) {
            // An empty button place needs its own marker, since SDL numbers button A as 0. There
            // is no check like the one for the first key: an action without any button passes.
            if (button != ActionBindings::noButton && !buttons.insert(button).second) {
                return ::testing::AssertionFailure() << "button " << button << " is bound twice";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(ActionBindingsTest, TheDefaultsAreTheGamesOwnKeysAndEveryKeyStandsForItself)
{
    const ActionBindings bindings;
    EXPECT_TRUE(everyActionKeepsItsOwnKeys(bindings));
    const int gameKeys[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, ' ', 'm', 'p', 's', 'l', 'q', 'n', 13, 'i', 'c', 'h', 27};
    for (int key : gameKeys) {
        SCOPED_TRACE(key);
        // translateKey turns a pressed key into the default key of the action that now holds it.
        // With nothing moved the two are the same, so the key comes back unchanged.
        EXPECT_EQ(bindings.translateKey(key), key);
    }
    // Keys no action uses pass through untouched, the typed letters of the initials among them.
    for (int key : {int{'a'}, int{'z'}, int{SDLK_DOWN}, int{SDLK_BACKSPACE}, int{SDLK_DELETE}, int{SDLK_F1}}) {
        EXPECT_EQ(bindings.translateKey(key), key);
    }
    EXPECT_EQ(bindings.buttons(GameAction::fire)[0], SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(bindings.buttons(GameAction::pause)[0], SDL_CONTROLLER_BUTTON_START);
}

TEST(ActionBindingsTest, AKeyHeldByAnotherActionIsSwappedNeverLost)
{
    ActionBindings bindings;
    // Fire starts with space and layMine with 'm'. Binding 'm' to fire hands space to layMine, so
    // pressing 'm' now yields fire's default, space, and pressing space yields 'm'.
    ASSERT_TRUE(bindings.bindKey(GameAction::fire, 0, 'm'));
    EXPECT_EQ(bindings.keys(GameAction::fire)[0], 'm');
    EXPECT_EQ(bindings.keys(GameAction::layMine)[0], ' ') << "the mine takes the key fire gave up";
    EXPECT_EQ(bindings.translateKey('m'), ' ');
    EXPECT_EQ(bindings.translateKey(' '), 'm');
    EXPECT_TRUE(everyActionKeepsItsOwnKeys(bindings));

    // A free key in the second place just adds; the first key still works.
    ASSERT_TRUE(bindings.bindKey(GameAction::thrust, 1, 'w'));
    // Both places of thrust lead to the same result, SDLK_UP, so code that receives translated
    // keys need not know which one was pressed.
    EXPECT_EQ(bindings.translateKey('w'), SDLK_UP);
    EXPECT_EQ(bindings.translateKey(SDLK_UP), SDLK_UP);
    // The old key of a moved action no longer acts.
    ASSERT_TRUE(bindings.bindKey(GameAction::pause, 0, 'x'));
    // The result is 0 rather than 'p', because 'p' is what pause translates to: passing it through
    // like an ordinary unbound key would still pause the game.
    EXPECT_EQ(bindings.translateKey('p'), 0);
    EXPECT_EQ(bindings.translateKey('x'), 'p');
}

TEST(ActionBindingsTest, TakingAnActionsOnlyKeyIntoAnEmptyPlaceIsRefused)
{
    ActionBindings bindings;
    // A full copy, so that the comparison after the refusal shows that no place changed, not just
    // the one that was asked for.
    const ActionBindings before = bindings;
    // The second place of fire is empty, so a swap would have nothing to give back to pause, whose
    // one key is 'p'.
    EXPECT_FALSE(bindings.bindKey(GameAction::fire, 1, 'p')) << "pause would be left with no key";
    EXPECT_EQ(bindings, before);
    // Once pause has a second key it can give one away.
    ASSERT_TRUE(bindings.bindKey(GameAction::pause, 1, SDLK_F5));
    ASSERT_TRUE(bindings.bindKey(GameAction::fire, 1, 'p'));
    // Losing the key in its first place moves F5 up from the second, which keeps the rule that the
    // first place is filled.
    EXPECT_EQ(bindings.keys(GameAction::pause)[0], SDLK_F5);
    EXPECT_EQ(bindings.keys(GameAction::pause)[1], 0);
    EXPECT_TRUE(everyActionKeepsItsOwnKeys(bindings));
}

TEST(ActionBindingsTest, KeysTheGameCannotTellApartOrThatBelongToTheWindowAreRefused)
{
    ActionBindings bindings;
    const ActionBindings before = bindings;
    // 0 is the mark of an empty place, so it cannot be accepted as a key.
    for (int key : {0, static_cast<int>(SDLK_F11), static_cast<int>(SDLK_AUDIOMUTE), 0xE4 /* a letter beyond ASCII */,
                    int{'#'}, int{','}}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(bindings.bindKey(GameAction::fire, 0, key));
    }
    EXPECT_EQ(bindings, before);
}

// Many binds in a row, swaps and refusals mixed: the rules hold after every one of them.
TEST(ActionBindingsTest, NoSequenceOfBindsLeavesAnActionWithoutAKeyOrAKeyTwice)
{
    // The fixed seed gives the same sequence on each run, so a step number in a failure message
    // can be reached again.
    std::mt19937 random(2026);
    std::vector<int> keys;
    for (int key = 1; key < 128; ++key) {
        if (ActionBindings::isBindableKey(key)) {
            keys.push_back(key);
        }
    }
    // SDL gives keys without a character codes far above 127, so the loop over ASCII cannot find
    // these and they are added by hand.
    for (int key : {int{SDLK_LEFT}, int{SDLK_RIGHT}, int{SDLK_UP}, int{SDLK_DOWN}, int{SDLK_F1}, int{SDLK_F9},
                    int{SDLK_LCTRL}, int{SDLK_KP_ENTER}}) {
        keys.push_back(key);
    }
    // A short list makes clashes frequent, which is what exercises the swapping.
    const int buttons[] = {SDL_CONTROLLER_BUTTON_A,           SDL_CONTROLLER_BUTTON_B,     SDL_CONTROLLER_BUTTON_X,
                           SDL_CONTROLLER_BUTTON_Y,           SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_BACK,
                           SDL_CONTROLLER_BUTTON_LEFTSHOULDER};
    ActionBindings bindings;
    for (int step = 0; step < 5000; ++step) {
        const GameAction action = actionAt(static_cast<int>(random() % gameActionCount));
        const int place = static_cast<int>(random() % 2);
        // About one bind in four is a button. The results of both calls are ignored because a
        // refusal is as valid here as a success; what counts is the state afterwards.
        if (random() % 4 == 0) {
            bindings.bindButton(action, place, buttons[random() % std::size(buttons)]);
        } else {
            bindings.bindKey(action, place, keys[random() % keys.size()]);
        }
        // Checked inside the loop and with ASSERT, so the run stops at the first step that breaks
        // a rule instead of at some later consequence.
        ASSERT_TRUE(everyActionKeepsItsOwnKeys(bindings)) << "after step " << step;
    }
}

TEST(ActionBindingsTest, ControllerButtonsSwapAmongThePlayActionsOnly)
{
    ActionBindings bindings;
    // Pause gives up START to take A from fire, so fire ends with START. actionForButton looks the
    // pair up the other way round, from button to action.
    ASSERT_TRUE(bindings.bindButton(GameAction::pause, 0, SDL_CONTROLLER_BUTTON_A));
    EXPECT_EQ(bindings.actionForButton(SDL_CONTROLLER_BUTTON_A), GameAction::pause);
    EXPECT_EQ(bindings.actionForButton(SDL_CONTROLLER_BUTTON_START), GameAction::fire);
    ASSERT_TRUE(bindings.bindButton(GameAction::save, 0, SDL_CONTROLLER_BUTTON_X));
    EXPECT_EQ(bindings.actionForButton(SDL_CONTROLLER_BUTTON_X), GameAction::save);
    EXPECT_FALSE(bindings.bindButton(GameAction::instructions, 0, SDL_CONTROLLER_BUTTON_Y)) << "a menu key";
    EXPECT_FALSE(bindings.bindButton(GameAction::fire, 0, SDL_CONTROLLER_BUTTON_DPAD_UP)) << "the d-pad is the arrows";
    EXPECT_TRUE(everyActionKeepsItsOwnKeys(bindings));
}

TEST(ActionBindingsTest, EveryBindableKeyAndButtonReadsBackFromItsName)
{
    int named = 0;
    // Keys beyond ASCII, which the loop from 1 to 127 further down does not reach.
    const SDL_Keycode slotKeys[] = {SDLK_UP,      SDLK_DOWN,        SDLK_LEFT,     SDLK_RIGHT,    SDLK_F1,
                                    SDLK_F12,     SDLK_PRINTSCREEN, SDLK_PAUSE,    SDLK_INSERT,   SDLK_HOME,
                                    SDLK_PAGEUP,  SDLK_END,         SDLK_PAGEDOWN, SDLK_CAPSLOCK, SDLK_KP_DIVIDE,
                                    SDLK_KP_PLUS, SDLK_KP_ENTER,    SDLK_LCTRL,    SDLK_RSHIFT,   SDLK_RALT};
    for (const int slotKey : slotKeys) {
        SCOPED_TRACE(slotKey);
        ASSERT_TRUE(ActionBindings::isBindableKey(slotKey));
        // Name and code have to convert both ways without loss, or a binding written to the
        // settings file would come back as a different key.
        EXPECT_EQ(ActionBindings::keyFromName(ActionBindings::keyName(slotKey)), slotKey);
        ++named;
    }
    for (int key = 1; key < 128; ++key) {
        if (ActionBindings::isBindableKey(key)) {
            SCOPED_TRACE(key);
            EXPECT_EQ(ActionBindings::keyFromName(ActionBindings::keyName(key)), key);
            ++named;
        }
    }
    EXPECT_GT(named, 100);
    EXPECT_EQ(ActionBindings::keyFromName("space"), ' ') << "names are read in any case";
    EXPECT_EQ(ActionBindings::keyFromName("m"), 'm');
    // "Return" is SDL's own name for the key. An unknown name gives 0, the same value as an empty
    // place.
    EXPECT_EQ(ActionBindings::keyFromName("Return"), 0) << "the file says Enter";
    EXPECT_EQ(ActionBindings::keyFromName("NoSuchKey"), 0);
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        if (ActionBindings::isBindableButton(button)) {
            EXPECT_EQ(ActionBindings::buttonFromName(ActionBindings::buttonName(button)), button);
        }
    }
    // "dpup" is SDL's name for a real button, yet the result is noButton, because a button that
    // cannot be bound is refused by name too.
    EXPECT_EQ(ActionBindings::buttonFromName("dpup"), ActionBindings::noButton);
}

} // namespace
