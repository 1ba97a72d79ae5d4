#include "game/sound/SoundMixer.h"

#include <algorithm>
#include <cstdio>

#include <SDL.h>

#include "game/sound/SoundCue.h"
#include "game/text/Translation.h"

SoundMixer::SoundMixer()
{
    audioStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // No format changes allowed: the mixer works in 16-bit stereo and SDL converts for the device, so a cue's
    // fade always sees that format.
    open = audioStarted && Mix_OpenAudioDevice(frequency, AUDIO_S16SYS, 2, bufferFrames, nullptr, 0) == 0;
    if (!open) {
        std::fprintf(
            stderr, "%s\n",
            fillIn(tr("No sound: the audio output cannot be opened ({why})"), {{"why", SDL_GetError()}}).c_str());
        return;
    }
    Mix_AllocateChannels(0);
}

SoundMixer::~SoundMixer()
{
    if (open) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    // Only the audio is shut here: video still holds the window, renderer and texture that the base engine
    // releases later, and the exit handler shuts SDL down at the end of the process.
    if (audioStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

int SoundMixer::addChannel(SoundCue* cue, SoundKind kind)
{
    if (!open) {
        return -1;
    }
    const int channel = static_cast<int>(cues.size());
    cues.push_back(cue);
    kinds.push_back(kind);
    Mix_AllocateChannels(static_cast<int>(cues.size()));
    applyVolume(channel);
    return channel;
}

void SoundMixer::setVolumes(int music, int effects, bool mute)
{
    musicPercent = std::clamp(music, 0, 100);
    effectsPercent = std::clamp(effects, 0, 100);
    muted = mute;
    for (int channel = 0; open && channel < static_cast<int>(kinds.size()); ++channel) {
        applyVolume(channel);
    }
}

int SoundMixer::volumeFor(SoundKind kind) const
{
    if (muted) {
        return 0;
    }
    return cueVolume * (kind == SoundKind::music ? musicPercent : effectsPercent) / 100;
}

void SoundMixer::applyVolume(int channel) const
{
    Mix_Volume(channel, volumeFor(kinds[static_cast<std::size_t>(channel)]));
}

void SoundMixer::removeChannel(int channel)
{
    if (channel >= 0 && channel < static_cast<int>(cues.size())) {
        Mix_HaltChannel(channel);
        cues[static_cast<std::size_t>(channel)] = nullptr;
    }
}

void SoundMixer::carryOn()
{
    for (SoundCue* cue : cues) {
        if (cue != nullptr) {
            cue->carryOn();
        }
    }
}

void SoundMixer::fadeOutAll()
{
    if (!open || Mix_Playing(-1) == 0) {
        return;
    }
    for (SoundCue* cue : cues) {
        if (cue != nullptr) {
            cue->stop();
        }
    }
    constexpr Uint32 longestWait = 100;
    const Uint32 start = SDL_GetTicks();
    while (Mix_Playing(-1) > 0 && SDL_GetTicks() - start < longestWait) {
        carryOn();
        SDL_Delay(1);
    }
    // The last mixed buffers, fades included, are still on their way to the device.
    constexpr Uint32 bufferMs = 1000 * bufferFrames / frequency + 1;
    SDL_Delay(std::min(2 * bufferMs, longestWait - std::min(longestWait, SDL_GetTicks() - start)));
}
