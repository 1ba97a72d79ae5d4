#pragma once

#include <string>
#include <vector>

/// Writes samples in [-1, 1] as a mono 16-bit PCM WAV file; false (with a message) on failure.
bool saveWav(const std::vector<float>& samples, int sampleRate, const std::string& path);
