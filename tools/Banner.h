#pragma once

#include <string>

/// Writes the title banner into folder/images, lettering the title with the given font; false on failure.
bool makeBanner(const std::string& folder, const std::string& fontFile);
