/*
 * Keeps up to two keys and two controller buttons for each action, and translates between them,
 * their names in the settings file and their names on the screen. Constant tables give the
 * actions' defaults and the keys' words; the constructor copies the defaults into boundKeys and
 * boundButtons, which the other members read and change. bindKey and bindButton take a value from
 * another action by swapping, while setKeys and setButtons refuse one that is already held. Both
 * ways keep a value with one action at most and the first place filled before the second, and the
 * lookups rely on that.
 */
#include "game/input/ActionBindings.h"

#include <algorithm>
#include <cctype>

#include <SDL.h>

#include "engine/KeySlots.h"
#include "game/text/Translation.h"

namespace {

// An action finds its row by position alone, so a new action needs its row at the same place as in
// GameAction. A row left out at the end would still compile, with null names and a key of 0.
struct ActionInfo
{
    const char* settingName;
    const char* label;
    int standardKey;
    int defaultButton;
    // Controller buttons can be bound only to actions with this set; keys can be bound to every
    // action.
    bool inPlay;
};

// In GameAction's order. The standard keys are the game's own keys; the defaults bind each action to its own key.
constexpr ActionInfo actionInfo[gameActionCount] = {
    {"turn_left", N_("Turn left"), SDLK_LEFT, ActionBindings::noButton, true},
    {"turn_right", N_("Turn right"), SDLK_RIGHT, ActionBindings::noButton, true},
    {"thrust", N_("Thrust"), SDLK_UP, ActionBindings::noButton, true},
    {"fire", N_("Fire a missile"), SDLK_SPACE, SDL_CONTROLLER_BUTTON_A, true},
    {"lay_mine", N_("Lay a mine"), SDLK_m, SDL_CONTROLLER_BUTTON_B, true},
    {"pause", N_("Pause and resume"), SDLK_p, SDL_CONTROLLER_BUTTON_START, true},
    {"save", N_("Save the game"), SDLK_s, ActionBindings::noButton, true},
    {"load", N_("Load the saved game"), SDLK_l, ActionBindings::noButton, true},
    {"give_up", N_("Give up"), SDLK_q, SDL_CONTROLLER_BUTTON_BACK, true},
    {"next_level", N_("Skip to the next level"), SDLK_n, ActionBindings::noButton, true},
    {"enter", N_("Start, go on"), SDLK_RETURN, ActionBindings::noButton, false},
    {"instructions", N_("Instructions"), SDLK_i, ActionBindings::noButton, false},
    {"controls", N_("Controls"), SDLK_c, ActionBindings::noButton, false},
    {"high_scores", N_("High scores"), SDLK_h, ActionBindings::noButton, false},
    {"options", N_("Options"), SDLK_o, ActionBindings::noButton, false},
    {"quit", N_("Quit the game"), SDLK_ESCAPE, ActionBindings::noButton, false},
    {"mute", N_("Mute and unmute"), SDLK_F9, ActionBindings::noButton, false},
};

// Each key has two names: fileName stays the same in every language, so a settings file outlives a
// change of language, while screenName goes through tr when it is shown.
struct NamedKey
{
    int key;
    const char* fileName;
    const char* screenName;
};

// Keys whose codes are characters but whose names are words.
constexpr NamedKey namedKeys[] = {
    {SDLK_RETURN, "Enter", N_("ENTER")},
    {SDLK_ESCAPE, "Esc", N_("ESC")},
    {SDLK_SPACE, "Space", N_("SPACE")},
    {SDLK_TAB, "Tab", N_("TAB")},
    {SDLK_BACKSPACE, "Backspace", N_("BACKSPACE")},
    {SDLK_DELETE, "Delete", N_("DELETE")},
};

// There is no file name here: keyName takes SDL's own name for these keys, and only screenKeyName
// reads this table.
struct WordKey
{
    int key;
    const char* screenName;
};

// Keys beyond the characters that the screens name in words of the player's language; SDL's own names for them
// are English. The arrows are here too. Every other key keeps SDL's name (F1 to F24 need no words).
constexpr WordKey wordKeys[] = {
    {SDLK_LEFT, N_("LEFT ARROW")},
    {SDLK_RIGHT, N_("RIGHT ARROW")},
    {SDLK_UP, N_("UP ARROW")},
    {SDLK_DOWN, N_("DOWN ARROW")},
    {SDLK_LCTRL, N_("LEFT CTRL")},
    {SDLK_RCTRL, N_("RIGHT CTRL")},
    {SDLK_LSHIFT, N_("LEFT SHIFT")},
    {SDLK_RSHIFT, N_("RIGHT SHIFT")},
    {SDLK_LALT, N_("LEFT ALT")},
    {SDLK_RALT, N_("RIGHT ALT")},
    {SDLK_LGUI, N_("LEFT SUPER")},
    {SDLK_RGUI, N_("RIGHT SUPER")},
    {SDLK_PAGEUP, N_("PAGE UP")},
    {SDLK_PAGEDOWN, N_("PAGE DOWN")},
    {SDLK_HOME, N_("HOME")},
    {SDLK_END, N_("END")},
    {SDLK_INSERT, N_("INSERT")},
    {SDLK_CAPSLOCK, N_("CAPS LOCK")},
    {SDLK_NUMLOCKCLEAR, N_("NUM LOCK")},
    {SDLK_SCROLLLOCK, N_("SCROLL LOCK")},
    {SDLK_PRINTSCREEN, N_("PRINT SCREEN")},
    {SDLK_PAUSE, N_("PAUSE")},
    {SDLK_APPLICATION, N_("MENU")},
};

// The symbol is shown as it stands, except for Enter, whose word screenKeyName translates.
struct KeypadKey
{
    int key;
    const char* symbol;
};

// The keypad's keys: "KEYPAD" in the player's language and what is printed on the key.
constexpr KeypadKey keypadKeys[] = {
    {SDLK_KP_ENTER, "ENTER"}, {SDLK_KP_0, "0"},     {SDLK_KP_1, "1"},        {SDLK_KP_2, "2"},
    {SDLK_KP_3, "3"},         {SDLK_KP_4, "4"},     {SDLK_KP_5, "5"},        {SDLK_KP_6, "6"},
    {SDLK_KP_7, "7"},         {SDLK_KP_8, "8"},     {SDLK_KP_9, "9"},        {SDLK_KP_PERIOD, "."},
    {SDLK_KP_PLUS, "+"},      {SDLK_KP_MINUS, "-"}, {SDLK_KP_MULTIPLY, "*"}, {SDLK_KP_DIVIDE, "/"},
};

// The D-pad directions have a text although isBindableButton refuses them, so screenButtonName can
// name them even where buttonName gives nothing.
struct ButtonText
{
    int button;
    const char* screenName;
};

// What players call a controller's buttons, short enough for the screens' columns; the settings file keeps SDL's
// names ("leftshoulder").
constexpr ButtonText buttonTexts[] = {
    {SDL_CONTROLLER_BUTTON_A, N_("A")},
    {SDL_CONTROLLER_BUTTON_B, N_("B")},
    {SDL_CONTROLLER_BUTTON_X, N_("X")},
    {SDL_CONTROLLER_BUTTON_Y, N_("Y")},
    {SDL_CONTROLLER_BUTTON_BACK, N_("Back")},
    {SDL_CONTROLLER_BUTTON_GUIDE, N_("Guide")},
    {SDL_CONTROLLER_BUTTON_START, N_("Start")},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, N_("LS")},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, N_("RS")},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, N_("LB")},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, N_("RB")},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, N_("D-pad up")},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, N_("D-pad down")},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, N_("D-pad left")},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, N_("D-pad right")},
    {SDL_CONTROLLER_BUTTON_MISC1, N_("Share")},
    {SDL_CONTROLLER_BUTTON_PADDLE1, N_("P1")},
    {SDL_CONTROLLER_BUTTON_PADDLE2, N_("P2")},
    {SDL_CONTROLLER_BUTTON_PADDLE3, N_("P3")},
    {SDL_CONTROLLER_BUTTON_PADDLE4, N_("P4")},
    {SDL_CONTROLLER_BUTTON_TOUCHPAD, N_("Touchpad")},
};

// The action must be a real one: actionForKey and actionForButton answer GameAction::count for
// none, and that has no row, so test for it first, as translateKey does.
const ActionInfo& info(GameAction action)
{
    return actionInfo[static_cast<int>(action)];
}

std::string upperCase(std::string text)
{
    // The character is taken as unsigned because std::toupper is undefined for negative values,
    // which the bytes of UTF-8 text can be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Ignores case, so a settings file with "esc" or "ESC" still finds "Esc".
bool sameName(const std::string& one, const char* other)
{
    return upperCase(one) == upperCase(other);
}

/// Moves a filled second place into an empty first one.
template <typename Places>
void closeGap(Places& places, int empty)
{
    // Turns {empty, X} into {X, empty}; any other pair stays as it is. Readers such as screenKeys
    // count on the first place being the filled one.
    if (places[0] == empty && places[1] != empty) {
        std::swap(places[0], places[1]);
    }
}

/// Binds value to place of row in table, swapping with the row that held it; rows for which inScope is false
/// are never touched. False, changing nothing, when the other row would be left with no value.
template <typename Table, typename InScope>
bool bindWithSwap(Table& table, int row, int place, int value, int empty, InScope inScope)
{
    auto& mine = table[static_cast<std::size_t>(row)];
    // Works for exactly two places: 1 - place is the other one.
    const int otherPlace = 1 - place;
    if (mine[static_cast<std::size_t>(place)] == value) {
        return true;
    }
    // The row already holds value in its other place, so no other row is concerned. Asking for
    // place 1 of {Space, empty} to be Space swaps to {empty, Space}, and closeGap puts it back:
    // true, with nothing changed.
    if (mine[static_cast<std::size_t>(otherPlace)] == value) {
        std::swap(mine[0], mine[1]);
        closeGap(mine, empty);
        return true;
    }
    for (std::size_t other = 0; other < table.size(); ++other) {
        if (static_cast<int>(other) == row || !inScope(static_cast<int>(other))) {
            continue;
        }
        auto& theirs = table[other];
        for (std::size_t at = 0; at < theirs.size(); ++at) {
            if (theirs[at] != value) {
                continue;
            }
            // The other row gets what this place held. With fire on Space and lay_mine on M,
            // binding M to fire's place 0 gives fire M and lay_mine Space. Binding it to fire's
            // empty place 1 is refused, as lay_mine would get nothing in return and has no second
            // key.
            const int given = mine[static_cast<std::size_t>(place)];
            // This test comes before the first write, and only one row can hold value, so a
            // refusal leaves the whole table as it was.
            if (given == empty && theirs[1 - at] == empty) {
                return false;
            }
            theirs[at] = given;
            // When an empty place was given in return, the other row's second value moves up: {M,
            // X} losing M becomes {empty, X}, then {X, empty}.
            closeGap(theirs, empty);
        }
    }
    mine[static_cast<std::size_t>(place)] = value;
    // A value meant for place 1 of a row with nothing in place 0 ends up in place 0.
    closeGap(mine, empty);
    return true;
}

/// Whether values may stand as row's values: each bindable or empty, the first filled, none held by another row.
template <typename Table, typename Bindable>
bool canSet(const Table& table, int row, const typename Table::value_type& values, int empty, Bindable bindable)
{
    // Two equal values are refused, and so is a pair with nothing in it; setButtons therefore lets
    // an empty pair through before it asks here.
    if (values[0] == empty || values[0] == values[1]) {
        return false;
    }
    for (int value : values) {
        if (value == empty) {
            continue;
        }
        if (!bindable(value)) {
            return false;
        }
        // Unlike bindWithSwap, this never takes a value away from its holder, so the row's own old
        // values are the only ones that may reappear.
        for (std::size_t other = 0; other < table.size(); ++other) {
            const auto& theirs = table[other];
            if (static_cast<int>(other) != row && std::find(theirs.begin(), theirs.end(), value) != theirs.end()) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

ActionBindings::ActionBindings()
{
    // The standard keys in the table all differ, so the bindings start with no key shared. 0 marks
    // an empty key place, noButton an empty button place.
    for (int i = 0; i < gameActionCount; ++i) {
        boundKeys[static_cast<std::size_t>(i)] = Keys{actionInfo[i].standardKey, 0};
        boundButtons[static_cast<std::size_t>(i)] = Buttons{actionInfo[i].defaultButton, noButton};
    }
}

int ActionBindings::standardKey(GameAction action)
{
    return info(action).standardKey;
}

const char* ActionBindings::settingName(GameAction action)
{
    return info(action).settingName;
}

const char* ActionBindings::label(GameAction action)
{
    return tr(info(action).label);
}

bool ActionBindings::isPlayAction(GameAction action)
{
    return info(action).inPlay;
}

bool ActionBindings::bindKey(GameAction action, int place, int key)
{
    if (!isBindableKey(key) || place < 0 || place >= keysPerAction) {
        return false;
    }
    // Every row is in scope, so a key can also be swapped away from an action outside play, such
    // as Enter from "enter".
    return bindWithSwap(boundKeys, index(action), place, key, 0, [](int) { return true; });
}

bool ActionBindings::bindButton(GameAction action, int place, int button)
{
    if (!isPlayAction(action) || !isBindableButton(button) || place < 0 || place >= keysPerAction) {
        return false;
    }
    // Actions outside play start without buttons, and neither this function nor setButtons gives
    // them one, so they have nothing to swap.
    return bindWithSwap(boundButtons, index(action), place, button, noButton,
                        [](int row) { return isPlayAction(static_cast<GameAction>(row)); });
}

bool ActionBindings::setKeys(GameAction action, const Keys& keys)
{
    // Order matters when several actions are set in turn: fire cannot get M while lay_mine still
    // holds it, so lay_mine has to move to another key first.
    if (!canSet(boundKeys, index(action), keys, 0, &isBindableKey)) {
        return false;
    }
    boundKeys[static_cast<std::size_t>(index(action))] = keys;
    return true;
}

bool ActionBindings::setButtons(GameAction action, const Buttons& buttons)
{
    // An action may have no button at all, unlike keys, where the first place must be filled.
    const bool none = buttons[0] == noButton && buttons[1] == noButton;
    if (!isPlayAction(action) ||
        (!none && !canSet(boundButtons, index(action), buttons, noButton, &isBindableButton))) {
        return false;
    }
    boundButtons[static_cast<std::size_t>(index(action))] = buttons;
    return true;
}

GameAction ActionBindings::actionForKey(int key) const
{
    for (int i = 0; i < gameActionCount; ++i) {
        const Keys& keys = boundKeys[static_cast<std::size_t>(i)];
        // Empty places hold 0, so without the test a key of 0 would match the first action that
        // has no second key.
        if (key != 0 && std::find(keys.begin(), keys.end(), key) != keys.end()) {
            return static_cast<GameAction>(i);
        }
    }
    return GameAction::count;
}

GameAction ActionBindings::actionForButton(int button) const
{
    for (int i = 0; i < gameActionCount; ++i) {
        const Buttons& buttons = boundButtons[static_cast<std::size_t>(i)];
        // The same guard as for keys: turn_left has no button by default and would otherwise
        // answer to noButton.
        if (button != noButton && std::find(buttons.begin(), buttons.end(), button) != buttons.end()) {
            return static_cast<GameAction>(i);
        }
    }
    return GameAction::count;
}

// Lets the caller go on comparing with the standard keys whatever the player has bound. With fire
// moved from Space to F, F gives SDLK_SPACE, Space gives 0 and an unrelated key such as Z gives
// itself.
int ActionBindings::translateKey(int key) const
{
    const GameAction action = actionForKey(key);
    if (action != GameAction::count) {
        return standardKey(action);
    }
    // Reached only by a key that no action holds. If it is some action's standard key, passing it
    // on would still trigger that action, so it is silenced.
    for (const ActionInfo& each : actionInfo) {
        if (each.standardKey == key) {
            return 0;
        }
    }
    return key;
}

// SDL's codes for letter keys are the lower-case characters, so capitals are refused; otherwise
// one key could be bound under two codes. The key also needs a slot from keyCodeToSlot.
bool ActionBindings::isBindableKey(int key)
{
    // '#' and ',' would read as a comment and a separator in the settings file.
    return key != 0 && key != SDLK_F11 && key != '#' && key != ',' && keyCodeToSlot(key) != 0 &&
           !(key >= 'A' && key <= 'Z');
}

bool ActionBindings::isBindableButton(int button)
{
    // The four D-pad values follow one another in SDL's enumeration, so one range leaves them out;
    // the buttons after them, such as the paddles, are allowed.
    return button > SDL_CONTROLLER_BUTTON_INVALID && button < SDL_CONTROLLER_BUTTON_MAX &&
           (button < SDL_CONTROLLER_BUTTON_DPAD_UP || button > SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
}

std::string ActionBindings::keyName(int key)
{
    if (!isBindableKey(key)) {
        return {};
    }
    // These come first because their codes are below 128 too: Space would otherwise be written as
    // a blank and Esc as a control character.
    for (const NamedKey& named : namedKeys) {
        if (named.key == key) {
            return named.fileName;
        }
    }
    // A character key is named by its capital: 'm' gives "M", and keyFromName turns that back into
    // 'm'.
    if (key < 128) {
        return std::string(1, static_cast<char>(std::toupper(key)));
    }
    // The code of a key without a character is its scancode with SDLK_SCANCODE_MASK set; clearing
    // the mask gives back the scancode, so SDLK_LEFT is named "Left".
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(key & ~SDLK_SCANCODE_MASK));
}

int ActionBindings::keyFromName(const std::string& name)
{
    for (const NamedKey& named : namedKeys) {
        if (sameName(name, named.fileName)) {
            return named.key;
        }
    }
    int key = 0;
    if (name.size() == 1) {
        // Both "M" and "m" become 'm', the form that isBindableKey accepts.
        key = std::tolower(static_cast<unsigned char>(name[0]));
    } else {
        // The scancode names are SDL's own table, read without the keyboard's layout (so before video starts);
        // the keys named by words never depend on the layout.
        const SDL_Scancode scancode = SDL_GetScancodeFromName(name.c_str());
        key = scancode == SDL_SCANCODE_UNKNOWN ? 0 : SDL_SCANCODE_TO_KEYCODE(scancode);
    }
    // Accepts a key only if its own name leads back to the text read. A single blank, for example,
    // gives the code of Space, whose name is "Space", so it is refused. 0 means no such key.
    return isBindableKey(key) && keyName(key).size() > 0 && sameName(name, keyName(key).c_str()) ? key : 0;
}

// The tables are tried before keyName, so a key listed in one of them has a text even if it cannot
// be bound.
std::string ActionBindings::screenKeyName(int key)
{
    for (const NamedKey& named : namedKeys) {
        if (named.key == key) {
            return tr(named.screenName);
        }
    }
    for (const WordKey& named : wordKeys) {
        if (named.key == key) {
            return tr(named.screenName);
        }
    }
    for (const KeypadKey& pad : keypadKeys) {
        if (pad.key == key) {
            return fillIn(tr("KEYPAD {key}"), {{"key", pad.key == SDLK_KP_ENTER ? tr("ENTER") : pad.symbol}});
        }
    }
    // Keys outside the tables get the settings file's name in capitals; one that cannot be bound
    // gives an empty text.
    return upperCase(keyName(key));
}

std::string ActionBindings::screenButtonName(int button)
{
    for (const ButtonText& named : buttonTexts) {
        if (named.button == button) {
            return tr(named.screenName);
        }
    }
    // A button without an entry falls back to SDL's name, or to an empty text if it cannot be
    // bound.
    return buttonName(button);
}

std::string ActionBindings::buttonName(int button)
{
    if (!isBindableButton(button)) {
        return {};
    }
    const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    // SDL may have no name for a button and return null, from which a std::string must not be
    // built.
    return name != nullptr ? name : "";
}

int ActionBindings::buttonFromName(const std::string& name)
{
    // SDL's button names are in lower case, so "LeftShoulder" in the settings file is found as
    // well.
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const int button = SDL_GameControllerGetButtonFromString(lower.c_str());
    // An unknown name gives SDL_CONTROLLER_BUTTON_INVALID, which isBindableButton refuses along
    // with the D-pad, so both end as noButton.
    return isBindableButton(button) ? button : noButton;
}

std::string ActionBindings::screenKeys(GameAction action) const
{
    const Keys& keys = boundKeys[static_cast<std::size_t>(index(action))];
    std::string text = screenKeyName(keys[0]);
    // Only the second key can be missing, because the first place is always filled. Space and F
    // read "SPACE or F" in English; the pattern goes through tr as a whole so that a language can
    // order it its own way.
    if (keys[1] != 0) {
        text = fillIn(tr("{first} or {second}"), {{"first", text}, {"second", screenKeyName(keys[1])}});
    }
    return text;
}
