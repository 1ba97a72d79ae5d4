#include "game/sound/SoundMixer.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include <SDL.h>

#include "game/sound/SoundCue.h"
#include "game/text/Translation.h"

namespace {

/// SDL numbers the devices a process has open from 1 up; it keeps no more than this many open at once.
constexpr SDL_AudioDeviceID deviceIdLimit = 16;

using DevicesInUse = std::array<bool, deviceIdLimit + 1>;

DevicesInUse devicesInUse()
{
    DevicesInUse inUse{};
    for (SDL_AudioDeviceID id = 1; id <= deviceIdLimit; ++id) {
        inUse[id] = SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED;
    }
    return inUse;
}

} // namespace

SoundMixer::SoundMixer(std::chrono::milliseconds retryEvery) : retryEvery(retryEvery)
{
    audioStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    open = audioStarted && openDevice();
    if (!open) {
        std::fprintf(
            stderr, "%s\n",
            fillIn(tr("No sound: the audio output cannot be opened ({why})"), {{"why", SDL_GetError()}}).c_str());
        startAttempts();
        return;
    }
    Mix_AllocateChannels(0);
}

SoundMixer::~SoundMixer()
{
    // The worker first: once it is gone, whatever it opened is this thread's to close.
    retry.reset();
    if (mixerOpened) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    // Only the audio is shut here: video still holds the window, renderer and texture that the base engine
    // releases later, and the exit handler shuts SDL down at the end of the process.
    if (audioStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SoundMixer::openDevice()
{
    const DevicesInUse before = devicesInUse();
    // No format changes allowed: the mixer works in 16-bit stereo and SDL converts for the device, so a cue's
    // fade always sees that format, and a cue's samples stay right for every output opened later.
    mixerOpened = Mix_OpenAudioDevice(frequency, AUDIO_S16SYS, 2, bufferFrames, nullptr, 0) == 0;
    if (!mixerOpened) {
        return false;
    }
    // The mixer does not say which device it opened: it is the one that has just started playing.
    const DevicesInUse after = devicesInUse();
    deviceId = 0;
    for (SDL_AudioDeviceID id = 1; id <= deviceIdLimit && deviceId == 0; ++id) {
        if (after[id] && !before[id]) {
            deviceId = id;
        }
    }
    return true;
}

bool SoundMixer::reopen()
{
    if (mixerOpened) {
        Mix_CloseAudio();
        mixerOpened = false;
    }
    if (!audioStarted) {
        audioStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!audioStarted) {
            return false;
        }
    } else if (SDL_AudioInit(nullptr) != 0) {
        return false;
    }
    return openDevice();
}

int SoundMixer::addChannel(SoundCue* cue, SoundKind kind)
{
    const int channel = static_cast<int>(cues.size());
    cues.push_back(cue);
    kinds.push_back(kind);
    if (open) {
        Mix_AllocateChannels(static_cast<int>(cues.size()));
        applyVolume(channel);
    }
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
        if (open) {
            Mix_HaltChannel(channel);
        }
        cues[static_cast<std::size_t>(channel)] = nullptr;
    }
}

void SoundMixer::deviceRemoved(SDL_AudioDeviceID which, bool capture)
{
    if (open && !capture && which == deviceId) {
        removed = true;
    }
}

void SoundMixer::loseOutput()
{
    std::fprintf(stderr, "%s\n", tr("No sound: the audio output has gone; the game tries again every second"));
    for (SoundCue* cue : cues) {
        if (cue != nullptr) {
            cue->suspend();
        }
    }
    open = false;
    removed = false;
    // From here on only the worker touches the mixer and SDL's audio, until it has opened an output.
    startAttempts();
}

void SoundMixer::startAttempts()
{
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // The browser build has no threads, and a page's audio does not go away as a device does: no attempts.
#else
    retry = std::make_unique<OutputRetry>([this] { return reopen(); }, retryEvery);
#endif
}

void SoundMixer::takeBackOutput()
{
    retry.reset();
    open = true;
    ++comebacks;
    std::fprintf(stderr, "%s\n", tr("Sound is back: the audio output is open again"));
    Mix_AllocateChannels(static_cast<int>(cues.size()));
    for (int channel = 0; channel < static_cast<int>(kinds.size()); ++channel) {
        applyVolume(channel);
    }
    for (SoundCue* cue : cues) {
        if (cue != nullptr) {
            cue->resume();
        }
    }
}

void SoundMixer::carryOn()
{
    // Reading a device's status takes no lock and waits for nothing. A device the mixer opened but SDL did not
    // number as expected is taken as it is, without being watched.
    const bool failed = open && deviceId != 0 && SDL_GetAudioDeviceStatus(deviceId) == SDL_AUDIO_STOPPED;
    if (open && (removed || failed)) {
        loseOutput();
    } else if (!open && retry && retry->succeeded()) {
        takeBackOutput();
    }
    if (!open) {
        return;
    }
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
    while (open && Mix_Playing(-1) > 0 && SDL_GetTicks() - start < longestWait) {
        carryOn();
        SDL_Delay(1);
    }
    // The last mixed buffers, fades included, are still on their way to the device.
    constexpr Uint32 bufferMs = 1000 * bufferFrames / frequency + 1;
    SDL_Delay(std::min(2 * bufferMs, longestWait - std::min(longestWait, SDL_GetTicks() - start)));
}
