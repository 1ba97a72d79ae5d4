#pragma once

#include <string>

/// Writes the four level backgrounds (colon, veins, heart, lungs) into folder/images; false on failure.
bool makeBackgrounds(const std::string& folder);
