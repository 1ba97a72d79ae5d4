#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <SDL.h>

/// Writes a 16-bit mono WAV of sampleCount samples given by sample(i), at rate samples a second.
void writeWav(const std::string& path, int sampleCount, const std::function<std::int16_t(int)>& sample,
              int rate = 22050);

/// Everything the mixer hands to the output, captured on the audio thread (Mix_SetPostMix with collect).
struct OutputCapture
{
    std::mutex lock;
    std::vector<Sint16> samples;

    static void collect(void* self, Uint8* stream, int length);
    /// A copy of what has been captured so far.
    std::vector<Sint16> taken();
};
