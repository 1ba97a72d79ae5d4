#pragma once

#include <string>

/// Writes the ship, thrusting ship, virus and mine sprites into folder/images; false when any fails.
bool makeSprites(const std::string& folder);
