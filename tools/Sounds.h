#pragma once

#include <string>

/// Writes the game's fifteen WAV files into folder/resources; false when any of them fails.
bool makeSounds(const std::string& folder);
