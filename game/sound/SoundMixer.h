#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include <SDL_mixer.h>

#include "game/sound/OutputRetry.h"
#include "game/sound/SoundCue.h"

/// The game's one audio output. Opened once when the game engine starts its audio and closed once at exit; every
/// cue plays on a mixer channel of its own, so starting or leaving a screen never opens or closes a device.
/// Without an output device (no sound server, no card) the game runs silently after one line on standard error.
/// When the output goes away while the game runs (its device removed, a sound server killed), the game plays on
/// silently while a worker thread opens the output again every retry interval; once one is there, the music that
/// was sounding plays on from where it went silent and every cue plays again.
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
    /// How long the game waits between two attempts at opening a missing output.
    static constexpr std::chrono::milliseconds retryInterval{1000};

    /// Starts SDL's audio and opens the output: 16-bit stereo at 44100 Hz, SDL converting for the device. Without
    /// one, the attempts to open it start at once, every retryEvery.
    explicit SoundMixer(std::chrono::milliseconds retryEvery = retryInterval);
    /// Drops the attempts, silences every channel and closes the output.
    ~SoundMixer();

    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    /// The output is open and the cues play on it; false while it is missing.
    bool isOpen() const { return open; }
    /// The SDL device the output plays on; 0 while it is missing.
    SDL_AudioDeviceID device() const { return open ? deviceId : 0; }
    /// How many times the output has come back after going away.
    int returns() const { return comebacks; }
    /// Gives the cue a channel of its own at the volume of its kind (used once an output is there).
    int addChannel(SoundCue* cue, SoundKind kind);
    /// The channel's cue is gone; the channel stays silent and unused.
    void removeChannel(int channel);
    /// SDL says an audio device was removed: when it is the output's, the game carries on silently and looks for
    /// an output again.
    void deviceRemoved(SDL_AudioDeviceID which, bool capture);
    /// Once per main-loop iteration: notices an output that has failed, takes back one the worker has opened, and
    /// lets every cue finish a fade, restart or queued play. Never waits for the device.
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
    /// Opens the mixer on the default output and finds its SDL device; false (with SDL's reason) without one.
    bool openDevice();
    /// On the worker only: closes what is left of the old output, starts SDL's audio driver afresh (a sound
    /// server that went away takes the driver's connection with it) and opens the output again.
    bool reopen();
    /// The output has gone: the cues keep what was sounding and the worker starts its attempts.
    void loseOutput();
    /// Starts the worker's attempts at opening the output.
    void startAttempts();
    /// The worker has opened an output: the channels, volumes and what was sounding come back.
    void takeBackOutput();
    void applyVolume(int channel) const;

    std::chrono::milliseconds retryEvery;
    bool audioStarted = false;
    bool open = false;
    bool mixerOpened = false; ///< the mixer holds a device, working or not; the worker's while it runs
    bool removed = false;     ///< SDL has said the output's device was removed
    SDL_AudioDeviceID deviceId = 0;
    int comebacks = 0;
    std::vector<SoundCue*> cues;  ///< by channel; null where the cue is gone
    std::vector<SoundKind> kinds; ///< by channel
    int musicPercent = 100;
    int effectsPercent = 100;
    bool muted = false;
    std::unique_ptr<OutputRetry> retry; ///< the attempts while the output is missing; last, so it stops first
};
