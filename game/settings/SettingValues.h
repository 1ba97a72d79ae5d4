#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/settings/GameSettings.h"

// The names of the settings file's lines and their values, read and written, one setting at a time: the rules that
// need no other line. Keys and buttons held by two actions are found by the file's reader, which sees every line.

/// What a value made of a setting.
enum class SettingValue
{
    good,    ///< the setting now holds it
    bad,     ///< not a value of that setting
    repeated ///< a key or button named twice in one line
};

/// A binding line's action, what it binds (keys or buttons) and the values read from it.
struct BindingLine
{
    GameAction action = GameAction::count;
    bool keys = true;
    ActionBindings::Keys places{};
};

/// Whether name is the name of a setting of the file.
bool isSettingName(const std::string& name);
/// The binding the line named name sets; its action is GameAction::count when it sets none.
BindingLine bindingNamed(const std::string& name);
/// Reads value into the setting named name (a known name). A binding line's keys or buttons go into binding, not
/// into settings, as they are only valid once checked against the other lines. Switches, key and button names and
/// languages (codes or names) are read in any case.
SettingValue readSettingValue(const std::string& name, const std::string& value, GameSettings& settings,
                              BindingLine& binding);
/// Sets binding in bindings; false, changing nothing, when another action holds one of its keys or buttons.
bool applyBinding(ActionBindings& bindings, const BindingLine& binding);
/// The file's name of the first key or button of binding that another action holds in bindings, and that action.
std::pair<std::string, GameAction> heldElsewhere(const ActionBindings& bindings, const BindingLine& binding);

/// Every setting's name and its value as the file writes it, in the file's order.
std::vector<std::pair<std::string, std::string>> settingLines(const GameSettings& settings);
