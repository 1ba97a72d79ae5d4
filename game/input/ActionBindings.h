#pragma once

#include <array>
#include <string>

/// What a player can do with a key: the actions of level play, the menu keys and the mute key.
enum class GameAction
{
    turnLeft,
    turnRight,
    thrust,
    fire,
    layMine,
    pause,
    save,
    load,
    giveUp,
    nextLevel,
    enter,
    instructions,
    controls,
    highScores,
    options,
    exit,
    mute,
    count
};

constexpr int gameActionCount = static_cast<int>(GameAction::count);

/// The keys (up to two) and controller buttons (up to two) bound to each action. Every action also has a key of
/// its own that the screens test for, its standard key (the game's original key for it: SPACE for fire, P for
/// pause); a press of a bound key reaches the screens as that standard key. Binding a key that another action
/// holds swaps the two actions' keys, so a key never belongs to two actions and no action is left without a key.
class ActionBindings
{
public:
    static constexpr int keysPerAction = 2;
    static constexpr int noButton = -1;

    using Keys = std::array<int, keysPerAction>;    ///< 0 marks an empty place
    using Buttons = std::array<int, keysPerAction>; ///< noButton marks an empty place

    /// The default bindings: the game's original keys and controller buttons.
    ActionBindings();

    /// The key the screens test for when the action's key is pressed.
    static int standardKey(GameAction action);
    /// The name of the action's line in the settings file ("key_fire"); the button line adds "button_".
    static const char* settingName(GameAction action);
    /// What the action does, as the controls and options screens say it ("Fire a missile").
    static const char* label(GameAction action);
    /// Whether the action belongs to level play, where controller buttons can be bound to it.
    static bool isPlayAction(GameAction action);

    const Keys& keys(GameAction action) const { return boundKeys[index(action)]; }
    const Buttons& buttons(GameAction action) const { return boundButtons[index(action)]; }

    /// Binds key to the action's place (0 or 1). A key another action holds moves here and that action takes the
    /// key this place held. Returns false, changing nothing, when the key cannot be bound (see isBindableKey) or
    /// when taking it would leave the other action without any key.
    bool bindKey(GameAction action, int place, int key);
    /// The same for controller buttons, among the actions of level play only.
    bool bindButton(GameAction action, int place, int button);
    /// Replaces every binding with the defaults.
    void resetToDefaults() { *this = ActionBindings(); }
    /// Sets an action's keys as read from a file; false, changing nothing, when a key cannot be bound or is held
    /// by another action already.
    bool setKeys(GameAction action, const Keys& keys);
    /// Leaves an action with no keys, for a reader about to set every action's keys together with setKeys.
    void clearKeys(GameAction action) { boundKeys[static_cast<std::size_t>(index(action))] = Keys{}; }
    /// Sets an action's buttons as read from a file; false, changing nothing, as for setKeys.
    bool setButtons(GameAction action, const Buttons& buttons);

    /// The action a key is bound to; GameAction::count for none.
    GameAction actionForKey(int key) const;
    /// The action a controller button is bound to; GameAction::count for none.
    GameAction actionForButton(int button) const;
    /// What a key press means to the screens: the standard key of the action the key is bound to; 0 for a key
    /// that is some action's standard key but no longer bound to it; any other key is passed on as it is.
    int translateKey(int key) const;

    /// A key can be bound when the game can tell it apart from every other key; F11 belongs to the window.
    static bool isBindableKey(int key);
    /// A controller button can be bound unless it is on the d-pad, which always stands for the arrows.
    static bool isBindableButton(int button);

    /// A key's name in the settings file ("Space", "Left", "F9", "M"); empty for a key that cannot be bound.
    static std::string keyName(int key);
    /// The key a settings-file name stands for, in any case; 0 for none.
    static int keyFromName(const std::string& name);
    /// A key's name on the game's screens, in the player's language ("SPACE", "LEFT ARROW", "KEYPAD ENTER").
    static std::string screenKeyName(int key);
    /// A controller button's name in the settings file ("a", "leftshoulder"); empty for none.
    static std::string buttonName(int button);
    /// A controller button's name on the screens, short and in the player's language ("A", "LB", "Start").
    static std::string screenButtonName(int button);
    /// The button a settings-file name stands for; noButton for none.
    static int buttonFromName(const std::string& name);

    /// The keys of an action as the screens show them: "SPACE" or "SPACE or F".
    std::string screenKeys(GameAction action) const;

    bool operator==(const ActionBindings& other) const
    {
        return boundKeys == other.boundKeys && boundButtons == other.boundButtons;
    }
    bool operator!=(const ActionBindings& other) const { return !(*this == other); }

private:
    static int index(GameAction action) { return static_cast<int>(action); }

    std::array<Keys, gameActionCount> boundKeys{};
    std::array<Buttons, gameActionCount> boundButtons{};
};
