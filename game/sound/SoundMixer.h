#pragma once

#include <vector>

#include <SDL_mixer.h>

#include "game/sound/SoundCue.h"

/// The game's one audio output. Opened once when the game engine starts its audio and closed once at exit; every
/// cue plays on a mixer channel of its own, so starting or leaving a screen never opens or closes a device.
/// Without an output device (no sound server, no card) the game runs silently after one line on standard error.
class SoundMixer
{
public:
    static constexpr int frequency = 44100;
    /// Frames per mixing buffer: an effect is heard within a few buffers of its key.
    static constexpr int bufferFrames = 1024;
    /// Volume of every cue: a quarter of the mixer's full volume, so four cues at full scale still never clip.
    static constexpr int cueVolume = MIX_MAX_VOLUME / 4;
    /// A stopped cue fades out over this many frames (5 ms) instead of being cut mid-wave.
    static constexpr int fadeFrames = frequency / 200;

    /// Starts SDL's audio and opens the output: 16-bit stereo at 44100 Hz, SDL converting for the device.
    SoundMixer();
    /// Silences every channel and closes the output.
    ~SoundMixer();

    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    bool isOpen() const { return open; }
    /// Gives the cue a channel of its own at the volume of its kind; -1 when there is no output.
    int addChannel(SoundCue* cue, SoundKind kind);
    /// The channel's cue is gone; the channel stays silent and unused.
    void removeChannel(int channel);
    /// Once per main-loop iteration: lets every cue finish a fade, restart or queued play.
    void carryOn();
    /// At exit: fades out every cue and waits, at most a tenth of a second, until the output has played the fades,
    /// so that closing it cuts nothing.
    void fadeOutAll();
    /// Sets the player's volumes (percent of the cue volume) and mute, applied at once to every channel, playing
    /// or not. Unmuting brings back the volumes set.
    void setVolumes(int musicPercent, int effectsPercent, bool muted);
    /// The volume the mixer applies to a kind of sound now, 0 to cueVolume.
    int volumeFor(SoundKind kind) const;

private:
    bool audioStarted = false;
    bool open = false;
    void applyVolume(int channel) const;

    std::vector<SoundCue*> cues;  ///< by channel; null where the cue is gone
    std::vector<SoundKind> kinds; ///< by channel
    int musicPercent = 100;
    int effectsPercent = 100;
    bool muted = false;
};
