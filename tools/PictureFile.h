#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// Writes 0xAARRGGBB pixels, row-major, as a PNG file through SDL2_image; false (with a message) on failure.
bool savePicture(const std::vector<std::uint32_t>& pixels, int width, int height, const std::string& path);
