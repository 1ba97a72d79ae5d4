#pragma once

#include <string>
#include <vector>

class ActionBindings;

/// The instructions' lines with the keys in force: each line that names the game's default keys for its actions
/// is rewritten with the keys bound to them now; other lines, and every line while the keys are the defaults,
/// stay as they are.
std::vector<std::string> withKeysInForce(const std::vector<std::string>& lines, const ActionBindings& bindings);
