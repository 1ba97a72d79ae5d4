#include "game/input/ActionBindings.h"

#include <algorithm>
#include <cctype>

#include <SDL.h>

#include "engine/KeySlots.h"
#include "game/text/Translation.h"

namespace {

struct ActionInfo
{
    const char* settingName;
    const char* label;
    int standardKey;
    int defaultButton;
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

struct NamedKey
{
    int key;
    const char* fileName;
    const char* screenName;
};

// Keys whose codes are characters but whose names are words.
constexpr NamedKey namedKeys[] = {
    {SDLK_RETURN, "Enter", N_("ENTER")},         {SDLK_ESCAPE, "Esc", N_("ESC")},
    {SDLK_SPACE, "Space", N_("SPACE")},          {SDLK_TAB, "Tab", N_("TAB")},
    {SDLK_BACKSPACE, "Backspace", N_("BACKSPACE")}, {SDLK_DELETE, "Delete", N_("DELETE")},
};

const ActionInfo& info(GameAction action)
{
    return actionInfo[static_cast<int>(action)];
}

std::string upperCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

bool sameName(const std::string& one, const char* other)
{
    return upperCase(one) == upperCase(other);
}

/// Moves a filled second place into an empty first one.
template <typename Places>
void closeGap(Places& places, int empty)
{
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
    const int otherPlace = 1 - place;
    if (mine[static_cast<std::size_t>(place)] == value) {
        return true;
    }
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
            const int given = mine[static_cast<std::size_t>(place)];
            if (given == empty && theirs[1 - at] == empty) {
                return false;
            }
            theirs[at] = given;
            closeGap(theirs, empty);
        }
    }
    mine[static_cast<std::size_t>(place)] = value;
    closeGap(mine, empty);
    return true;
}

/// Whether values may stand as row's values: each bindable or empty, the first filled, none held by another row.
template <typename Table, typename Bindable>
bool canSet(const Table& table, int row, const typename Table::value_type& values, int empty, Bindable bindable)
{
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
    return bindWithSwap(boundKeys, index(action), place, key, 0, [](int) { return true; });
}

bool ActionBindings::bindButton(GameAction action, int place, int button)
{
    if (!isPlayAction(action) || !isBindableButton(button) || place < 0 || place >= keysPerAction) {
        return false;
    }
    return bindWithSwap(boundButtons, index(action), place, button, noButton,
                        [](int row) { return isPlayAction(static_cast<GameAction>(row)); });
}

bool ActionBindings::setKeys(GameAction action, const Keys& keys)
{
    if (!canSet(boundKeys, index(action), keys, 0, &isBindableKey)) {
        return false;
    }
    boundKeys[static_cast<std::size_t>(index(action))] = keys;
    return true;
}

bool ActionBindings::setButtons(GameAction action, const Buttons& buttons)
{
    const bool none = buttons[0] == noButton && buttons[1] == noButton;
    if (!isPlayAction(action) || (!none && !canSet(boundButtons, index(action), buttons, noButton, &isBindableButton))) {
        return false;
    }
    boundButtons[static_cast<std::size_t>(index(action))] = buttons;
    return true;
}

GameAction ActionBindings::actionForKey(int key) const
{
    for (int i = 0; i < gameActionCount; ++i) {
        const Keys& keys = boundKeys[static_cast<std::size_t>(i)];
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
        if (button != noButton && std::find(buttons.begin(), buttons.end(), button) != buttons.end()) {
            return static_cast<GameAction>(i);
        }
    }
    return GameAction::count;
}

int ActionBindings::translateKey(int key) const
{
    const GameAction action = actionForKey(key);
    if (action != GameAction::count) {
        return standardKey(action);
    }
    for (const ActionInfo& each : actionInfo) {
        if (each.standardKey == key) {
            return 0;
        }
    }
    return key;
}

bool ActionBindings::isBindableKey(int key)
{
    // '#' and ',' would read as a comment and a separator in the settings file.
    return key != 0 && key != SDLK_F11 && key != '#' && key != ',' && keyCodeToSlot(key) != 0 && !(key >= 'A' && key <= 'Z');
}

bool ActionBindings::isBindableButton(int button)
{
    return button > SDL_CONTROLLER_BUTTON_INVALID && button < SDL_CONTROLLER_BUTTON_MAX &&
           (button < SDL_CONTROLLER_BUTTON_DPAD_UP || button > SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
}

std::string ActionBindings::keyName(int key)
{
    if (!isBindableKey(key)) {
        return {};
    }
    for (const NamedKey& named : namedKeys) {
        if (named.key == key) {
            return named.fileName;
        }
    }
    if (key < 128) {
        return std::string(1, static_cast<char>(std::toupper(key)));
    }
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
        key = std::tolower(static_cast<unsigned char>(name[0]));
    } else {
        // The scancode names are SDL's own table, read without the keyboard's layout (so before video starts);
        // the keys named by words never depend on the layout.
        const SDL_Scancode scancode = SDL_GetScancodeFromName(name.c_str());
        key = scancode == SDL_SCANCODE_UNKNOWN ? 0 : SDL_SCANCODE_TO_KEYCODE(scancode);
    }
    return isBindableKey(key) && keyName(key).size() > 0 && sameName(name, keyName(key).c_str()) ? key : 0;
}

std::string ActionBindings::screenKeyName(int key)
{
    for (const NamedKey& named : namedKeys) {
        if (named.key == key) {
            return tr(named.screenName);
        }
    }
    switch (key) {
    case SDLK_LEFT:
        return tr("LEFT ARROW");
    case SDLK_RIGHT:
        return tr("RIGHT ARROW");
    case SDLK_UP:
        return tr("UP ARROW");
    case SDLK_DOWN:
        return tr("DOWN ARROW");
    default:
        return upperCase(keyName(key));
    }
}

std::string ActionBindings::buttonName(int button)
{
    if (!isBindableButton(button)) {
        return {};
    }
    const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    return name != nullptr ? name : "";
}

int ActionBindings::buttonFromName(const std::string& name)
{
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const int button = SDL_GameControllerGetButtonFromString(lower.c_str());
    return isBindableButton(button) ? button : noButton;
}

std::string ActionBindings::screenKeys(GameAction action) const
{
    const Keys& keys = boundKeys[static_cast<std::size_t>(index(action))];
    std::string text = screenKeyName(keys[0]);
    if (keys[1] != 0) {
        text = fillIn(tr("{first} or {second}"), {{"first", text}, {"second", screenKeyName(keys[1])}});
    }
    return text;
}
