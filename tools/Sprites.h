#pragma once

#include <string>

/// Writes the ship, thrusting ship, virus and mine sprites into folder/images; false when any fails.
bool makeSprites(const std::string& folder);

/// Writes the game's icon, the virus on a transparent ground, as folder/SIZE/name for the usual
/// desktop icon sizes; false when any fails.
bool makeIcons(const std::string& folder, const std::string& name);
