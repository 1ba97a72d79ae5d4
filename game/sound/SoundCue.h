#pragma once

#include <atomic>
#include <vector>

#include <SDL_mixer.h>

class SoundMixer;

/// Which volume a cue follows: the screen and level tunes are music, the sounds of play are effects.
enum class SoundKind
{
    music,
    effect
};

/// One WAV sound decoded once and played whole on a mixer channel of its own.
/// Stopping fades it out over a few milliseconds; starting again waits for that fade, never for the device.
/// A cue whose file did not load holds no sound and plays nothing. While the audio output is missing a cue plays
/// nothing either, but music keeps its place: it plays on once an output is back.
class SoundCue
{
public:
    SoundCue() = default;
    /// Silences the channel and frees the decoded sound.
    ~SoundCue();

    SoundCue(const SoundCue&) = delete;
    SoundCue& operator=(const SoundCue&) = delete;

    /// Decodes the WAV file at path for the mixer's output and takes a channel of the mixer; a missing or
    /// unreadable file leaves the cue empty. A 16-bit mono file at the output's rate (as the game's are) only has
    /// each sample doubled for the two channels; any other is converted by SDL. Needs no output device.
    /// The cue plays at the player's volume for its kind.
    void load(SoundMixer& mixer, const char* path, SoundKind kind = SoundKind::music);
    /// Starts the sound from its beginning; while it still sounds, it plays once more after it ends.
    void play();
    /// Starts the sound again from its beginning, even while it is still playing (the old one fades out first)
    /// and drops the plays waiting after it.
    void restart();
    /// Fades the sound out and drops the plays waiting after it; never blocks.
    void stop();
    /// Silences the channel and frees the decoded sound; the cue is empty afterwards.
    void release();
    /// Once per main-loop iteration: ends a finished fade, then starts what waited for it or for the last play.
    void carryOn();
    /// The mixer's output is going away (it can still be asked, no longer heard): music that sounds, or is about
    /// to start, keeps where it stands; the rest is dropped.
    void suspend();
    /// The mixer has an output again: music kept by suspend, or played since, plays on from where it stood.
    void resume();

    bool hasSound() const { return !stereoSamples.empty(); }
    /// The decoded sound in the mixer's format, null without one.
    const Mix_Chunk* decodedSound() const { return hasSound() ? &sound : nullptr; }
    /// The cue is sounding, or about to start from its beginning (or, without an output, to play on once one is
    /// back); false once it is stopped or has ended.
    bool isPlaying() const;
    /// The cue is fading out after a stop or before a restart.
    bool isFading() const { return fading; }
    /// The mixer channel, -1 without one.
    int channel() const { return m_channel; }
    /// How many times the sound has been started from its beginning on its channel.
    int startCount() const { return starts; }
    /// Plays waiting for the current one to end.
    int waitingPlays() const { return waiting; }

private:
    /// Runs on the audio thread: lowers the channel's samples to silence over the fade, then keeps it silent.
    static void applyFade(int channel, void* stream, int length, void* cue);
    void startNow();
    void beginFade();
    /// There is a sound and an output to play it on.
    bool live() const;
    /// Frames of the sound played since it last started, by the clock.
    long framesPlayed() const;

    std::vector<Sint16> stereoSamples; ///< the sound in the output's format
    Mix_Chunk sound{};                 ///< the whole of stereoSamples, for the mixer
    Mix_Chunk rest{};                  ///< the part of stereoSamples still to play when music plays on
    SoundMixer* mixer = nullptr;
    SoundKind kind = SoundKind::music;
    long resumeFrom = -1; ///< without an output: the frame the music plays on from once one is back; -1 none
    Uint32 startedAt = 0; ///< SDL's tick when the sound last started
    int m_channel = -1;
    int waiting = 0; ///< plays to start one after the other when the current one ends
    bool restartAfterFade = false;
    bool fading = false;
    int starts = 0;
    int fadeDone = 0;               ///< frames of the fade applied; touched by the audio thread while fading
    std::atomic<bool> faded{false}; ///< set by the audio thread when the fade has reached silence
};
