#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "game/sound/SoundMixer.h"

/// Writes a 16-bit mono WAV of sampleCount samples given by sample(i), at rate samples a second.
void writeWav(const std::string& path, int sampleCount, const std::function<std::int16_t(int)>& sample,
              int rate = 22050);

/// Writes a 16-bit mono WAV in the temporary folder, named after stem and this process: ten seconds at one steady
/// level at the given rate, so that every output sample of a cue playing it shows the volume applied. Returns its
/// path.
std::string writeSteadyWav(const std::string& stem, std::int16_t level, int rate);

/// Runs the main loop's share of the sound work until done holds, or gives up (false) after half a minute: far
/// longer than the few buffers or attempts a busy machine needs, so only a sound that never gets there fails.
inline bool carryOnUntil(SoundMixer& mixer, const std::function<bool()>& done)
{
    const Uint32 start = SDL_GetTicks();
    while (!done()) {
        if (SDL_GetTicks() - start > 30000) {
            return false;
        }
        mixer.carryOn();
        SDL_Delay(1);
    }
    return true;
}

/// A mixer with two cues of one steady sound, the music and an effect: for the tests of what reaches the output.
struct SteadyCues
{
    /// Writes the sound (ten seconds at level, named after stem), opens the mixer and loads both cues; false when
    /// the output cannot be opened or the sound not loaded.
    bool startCues(const std::string& stem, std::int16_t level,
                   std::chrono::milliseconds retryEvery = SoundMixer::retryInterval)
    {
        levelPath = writeSteadyWav(stem, level, SoundMixer::frequency);
        mixer = std::make_unique<SoundMixer>(retryEvery);
        music.load(*mixer, levelPath.c_str(), SoundKind::music);
        effect.load(*mixer, levelPath.c_str(), SoundKind::effect);
        return mixer->isOpen() && music.hasSound() && effect.hasSound();
    }
    /// Takes any capture off the output, releases the cues, closes the mixer and removes the sound.
    void stopCues()
    {
        if (mixer && mixer->isOpen()) {
            Mix_SetPostMix(nullptr, nullptr);
        }
        music.release();
        effect.release();
        mixer.reset();
        std::remove(levelPath.c_str());
    }

    std::string levelPath;
    std::unique_ptr<SoundMixer> mixer;
    SoundCue music;
    SoundCue effect;
};

/// Everything the mixer hands to the output, captured on the audio thread (Mix_SetPostMix with collect).
struct OutputCapture
{
    std::mutex lock;
    std::vector<Sint16> samples;

    static void collect(void* self, Uint8* stream, int length);
    /// A copy of what has been captured so far.
    std::vector<Sint16> taken();
};
