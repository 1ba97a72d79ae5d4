// Every key and button name stays in its column, in every language, in the worst case: every action bound to the
// two keys and the two buttons with the widest names the language has. Measured in the fonts the screens draw in.
#include <algorithm>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "display/GlowingTextObject.h"
#include "engine/FontCache.h"
#include "game/screens/ControlsState.h"
#include "game/screens/OptionsState.h"
#include "game/text/LanguageChoice.h"
#include "game/text/TextLayout.h"
#include "support/GameTestSupport.h"

namespace {

// Every key with a name of more than one letter that a player could bind.
std::vector<int> wordyKeys()
{
    // The list holds 35 keys and the loop below adds 12, so 47 candidates go to
    // bindTheWidestNames(), which drops those that cannot be bound and still needs two for every
    // action.
    std::vector<int> keys = {SDLK_RETURN,     SDLK_ESCAPE,      SDLK_SPACE,     SDLK_TAB,         SDLK_BACKSPACE,
                             SDLK_DELETE,     SDLK_LEFT,        SDLK_RIGHT,     SDLK_UP,          SDLK_DOWN,
                             SDLK_LCTRL,      SDLK_RCTRL,       SDLK_LSHIFT,    SDLK_RSHIFT,      SDLK_LALT,
                             SDLK_RALT,       SDLK_LGUI,        SDLK_RGUI,      SDLK_PAGEUP,      SDLK_PAGEDOWN,
                             SDLK_HOME,       SDLK_END,         SDLK_INSERT,    SDLK_CAPSLOCK,    SDLK_NUMLOCKCLEAR,
                             SDLK_SCROLLLOCK, SDLK_PRINTSCREEN, SDLK_PAUSE,     SDLK_APPLICATION, SDLK_KP_ENTER,
                             SDLK_KP_PLUS,    SDLK_KP_MINUS,    SDLK_KP_PERIOD, SDLK_KP_0,        SDLK_KP_1};
    // SDL numbers F1 to F12 consecutively, so counting through the key codes reaches each of them.
    for (int f = SDLK_F1; f <= SDLK_F12; ++f) {
        keys.push_back(f);
    }
    return keys;
}

// The parameter is a language code; the empty one leaves the language unchosen and is listed as
// "en". A test starts the game, calls bindTheWidestNames(), then measures what a screen shows.
class KeyNamesFitTest : public GameTest, public ::testing::WithParamInterface<std::string>
{
protected:
    void SetUp() override
    {
        // First, while this is the only thread: as the game chooses its language before its sound starts.
        if (!GetParam().empty()) {
            // apply() returns the language really in force, so a catalogue that was refused fails
            // here instead of letting the English names be measured under another language's name.
            ASSERT_EQ(LanguageChoice::apply(GetParam(), std::string(PARVOX_RUN_DIR) + "/locale"), GetParam());
        }
        GameTest::SetUp();
    }

    /// Binds every action to the widest-named keys and every action of play to the widest-named buttons.
    void bindTheWidestNames()
    {
        // Needs a started game, since font and settings come from the engine. This font only ranks
        // the names; fits() measures each in the font its screen picks.
        TTF_Font* font = engine->defaultFont()->getTTFFont();
        // Strictly wider, so equal widths compare false both ways, as std::sort requires; the
        // widest names come first.
        const auto wider = [font](const std::string& a, const std::string& b) {
            int wa = 0, wb = 0;
            TTF_SizeUTF8(font, a.c_str(), &wa, nullptr);
            TTF_SizeUTF8(font, b.c_str(), &wb, nullptr);
            return wa > wb;
        };
        std::vector<int> keys;
        for (const int key : wordyKeys()) {
            if (ActionBindings::isBindableKey(key)) {
                keys.push_back(key);
            }
        }
        // The binding loop below reads two keys per action without checking the index, up to
        // keys[2 * gameActionCount - 1].
        ASSERT_GE(keys.size(), 2u * gameActionCount);
        std::sort(keys.begin(), keys.end(), [&](int a, int b) {
            return wider(ActionBindings::screenKeyName(a), ActionBindings::screenKeyName(b));
        });
        std::vector<int> buttons;
        for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
            if (ActionBindings::isBindableButton(button)) {
                buttons.push_back(button);
            }
        }
        std::sort(buttons.begin(), buttons.end(), [&](int a, int b) {
            return wider(ActionBindings::screenButtonName(a), ActionBindings::screenButtonName(b));
        });
        // A copy is edited, and the engine gets it in one piece through changeSettings() at the
        // end.
        GameSettings settings = engine->settings();
        ActionBindings& bindings = settings.bindings;
        // All old bindings go before any new one is made, so no key handed out below is still held
        // by an action whose turn comes later.
        for (int i = 0; i < gameActionCount; ++i) {
            bindings.clearKeys(static_cast<GameAction>(i));
            bindings.setButtons(static_cast<GameAction>(i), {ActionBindings::noButton, ActionBindings::noButton});
        }
        std::size_t nextKey = 0;
        std::size_t nextButton = 0;
        for (int i = 0; i < gameActionCount; ++i) {
            const auto action = static_cast<GameAction>(i);
            // Action 0 gets keys 0 and 1, action 1 gets keys 2 and 3, and so on: no key is given
            // twice, and the widest pair goes to the first action.
            ASSERT_TRUE(bindings.setKeys(action, {keys[nextKey], keys[nextKey + 1]}))
                << ActionBindings::keyName(keys[nextKey]) << ", " << ActionBindings::keyName(keys[nextKey + 1]);
            nextKey += 2;
            // Buttons can run out before the actions do: 15 of them would make 7 pairs with one
            // left over. Play actions after that keep noButton in both places.
            if (ActionBindings::isPlayAction(action) && nextButton + 1 < buttons.size()) {
                ASSERT_TRUE(bindings.setButtons(action, {buttons[nextButton], buttons[nextButton + 1]}));
                nextButton += 2;
            }
        }
        engine->changeSettings(settings);
    }

    // A text exactly as wide as its room fits. The failure message gives 0 points when there is no
    // font.
    static ::testing::AssertionResult fits(const std::string& text, const FontEntry* font, int room)
    {
        const int width = TextLayout::textWidth(font, text);
        if (width <= room) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << '"' << text << "\" is " << width << " pixels wide in "
                                             << (font ? font->getPointSize() : 0) << " points, its room " << room;
    }
};

INSTANTIATE_TEST_SUITE_P(Languages, KeyNamesFitTest, ::testing::Values("", "fr", "de", "es"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // GoogleTest does not accept an empty name for a parameterised case.
                             return info.param.empty() ? std::string("en") : info.param;
                         });

TEST_P(KeyNamesFitTest, TheControlsScreenKeepsEveryNameInItsColumn)
{
    startGame();
    bindTheWidestNames();
    const ControlsState& controls = *engine->controlsState();
    for (int i = 0; i < gameActionCount; ++i) {
        const auto action = static_cast<GameAction>(i);
        const std::string keys = controls.keysShown(action);
        // The font is asked for with the very text and room being checked, because the choice may
        // depend on both.
        EXPECT_TRUE(fits(keys, controls.namesFont(keys, ControlsState::keysRoom), ControlsState::keysRoom));
        const std::string buttons = controls.buttonsShown(action);
        EXPECT_TRUE(fits(buttons, controls.namesFont(buttons, ControlsState::buttonsRoom), ControlsState::buttonsRoom));
    }
}

TEST_P(KeyNamesFitTest, TheOptionsScreenKeepsEveryNameInItsColumnChosenOrNot)
{
    startGame();
    bindTheWidestNames();
    // The options action has just been given other keys, so the key to press is read from the
    // settings now in force.
    pressKey(engine->settings().bindings.keys(GameAction::options)[0]);
    const OptionsState& options = *engine->optionsState();
    ASSERT_EQ(engine->currentState(), static_cast<EngineState*>(engine->optionsState()));
    // Every binding cell, first unchosen, then chosen (in brackets), walking the list with the arrows.
    while (options.chosen() < OptionsState::firstActionLine) {
        pressKey(SDLK_DOWN);
    }
    // Each pass starts with this line chosen and the column at 0; the key presses at its end
    // restore that for the next line.
    for (int line = OptionsState::firstActionLine; line < OptionsState::resetLine; ++line) {
        for (int column = 0; column < OptionsState::columnCount; ++column) {
            const std::string shown = options.shownValue(line, column);
            EXPECT_TRUE(fits(shown, options.valueFont(shown, column), OptionsState::columnRoom(column)))
                << "line " << line << ", column " << column << (options.chosen() == line ? ", chosen" : "");
        }
        for (int column = 0; column < OptionsState::columnCount; ++column) {
            // The chosen column carries over from the previous turn, so usually one press is
            // enough.
            while (options.column() < column && options.column() + 1 < OptionsState::columnCount) {
                const int before = options.column();
                pressKey(SDLK_RIGHT);
                if (options.column() == before) {
                    break; // a menu action has no button columns
                }
            }
            // The cell could not be reached on this line, so there is no chosen form of it to
            // measure.
            if (options.column() != column) {
                continue;
            }
            const std::string chosen = options.shownValue(line, column);
            // The bracket proves that the cell measured next is the chosen one, not its plain
            // form.
            EXPECT_EQ(chosen.front(), '[');
            EXPECT_TRUE(fits(chosen, options.valueFont(chosen, column), OptionsState::columnRoom(column)))
                << "line " << line << ", column " << column << ", chosen";
        }
        // Back to the first column before moving down, or the next line would be entered part way
        // along and its earlier cells missed.
        while (options.column() > 0) {
            pressKey(SDLK_LEFT);
        }
        pressKey(SDLK_DOWN);
    }
}

TEST_P(KeyNamesFitTest, TheMenusKeyColumnStaysInTheWindow)
{
    startGame();
    bindTheWidestNames();
    // The slots are emptied before goToStartup() fills them again, so the labels examined are made
    // after the new bindings took effect.
    engine->clearObjectSlots(true);
    engine->emptyObjectSlots();
    engine->goToStartup();
    ASSERT_EQ(engine->getObjectCount(), 7);
    // Slot 0 is passed over; slots 1 to 6 must all be glowing texts.
    for (int i = 1; i < engine->getObjectCount(); ++i) {
        const auto* key = dynamic_cast<GlowingTextObject*>(engine->getObjectAt(i));
        ASSERT_NE(key, nullptr);
        // A negative x would put the start of the name beyond the window's left edge.
        EXPECT_GE(key->getTextX(), 0) << '"' << key->getText() << '"';
        EXPECT_FALSE(key->getText().empty());
    }
}

} // namespace
