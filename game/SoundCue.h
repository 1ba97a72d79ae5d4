#pragma once

#include <cstdint>

#include <SDL.h>

/// One WAV sound decoded once and played whole on an audio device of its own, through SDL's queued audio.
/// A cue whose file did not load holds no data and plays nothing.
class SoundCue
{
public:
    SoundCue();
    /// Closes the device and frees the decoded sound.
    ~SoundCue();

    SoundCue(const SoundCue&) = delete;
    SoundCue& operator=(const SoundCue&) = delete;

    /// Decodes the WAV file at path; a missing or unreadable file leaves the cue empty.
    void load(const char* path);
    /// Opens a fresh playback device in the sound's own format (paused until play).
    void open();
    /// Queues the whole sound and starts the device.
    void play();
    /// Clears what is still queued and plays the sound again from its beginning.
    void restart();
    /// Cuts the sound and closes the device.
    void stop();
    /// Closes the device and frees the decoded sound; the cue is empty afterwards.
    void release();

    bool hasSound() const { return buffer != nullptr; }
    std::uint32_t byteLength() const { return length; }
    SDL_AudioDeviceID deviceId() const { return device; }

private:
    void closeDevice();

    SDL_AudioSpec spec;
    std::uint32_t length = 0;
    std::uint8_t* buffer = nullptr; ///< owned, freed with SDL_FreeWAV
    SDL_AudioDeviceID device = 0;   ///< 0 while no device is open
};
