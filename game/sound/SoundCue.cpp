#include "game/sound/SoundCue.h"

#include <cstddef>

#include <SDL.h>

#include "game/sound/SoundMixer.h"

namespace {

struct WavDeleter
{
    void operator()(Uint8* buffer) const { SDL_FreeWAV(buffer); }
};

/// The WAV file at path as the mixer's 16-bit stereo samples, each mono sample doubled, when the file is 16-bit
/// mono at the rate the mixer plays; empty for any other file (or none).
std::vector<Sint16> stereoFromMonoAtOutputRate(const char* path)
{
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || channels != 2) {
        return {};
    }
    SDL_AudioSpec spec{};
    Uint8* raw = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(path, &spec, &raw, &bytes) == nullptr) {
        return {};
    }
    const std::unique_ptr<Uint8, WavDeleter> buffer(raw);
    if (spec.format != AUDIO_S16SYS || spec.channels != 1 || spec.freq != rate) {
        return {};
    }
    const auto* mono = reinterpret_cast<const Sint16*>(buffer.get());
    std::vector<Sint16> stereo(2 * (bytes / sizeof(Sint16)));
    for (std::size_t i = 0; i < stereo.size() / 2; ++i) {
        stereo[2 * i] = mono[i];
        stereo[2 * i + 1] = mono[i];
    }
    return stereo;
}

} // namespace

SoundCue::~SoundCue()
{
    release();
}

void SoundCue::load(SoundMixer& mixer, const char* path, SoundKind kind)
{
    release();
    if (!mixer.isOpen()) {
        return;
    }
    // The game's sounds are mono at the output's rate: doubling their samples here is all the conversion they need,
    // where the mixer's general conversion takes several passes over them. A failed load leaves the cue without a
    // sound, so playing it does nothing.
    stereoSamples = stereoFromMonoAtOutputRate(path);
    if (!stereoSamples.empty()) {
        chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(stereoSamples.data()),
                                      static_cast<Uint32>(stereoSamples.size() * sizeof(Sint16))));
    } else {
        chunk.reset(Mix_LoadWAV(path));
    }
    if (!chunk) {
        return;
    }
    this->mixer = &mixer;
    m_channel = mixer.addChannel(this, kind);
}

void SoundCue::play()
{
    if (!chunk) {
        return;
    }
    if (fading) {
        restartAfterFade = true;
    } else if (Mix_Playing(m_channel) != 0) {
        ++waiting;
    } else {
        startNow();
    }
}

void SoundCue::restart()
{
    if (!chunk) {
        return;
    }
    waiting = 0;
    if (!fading && Mix_Playing(m_channel) != 0) {
        beginFade();
    }
    if (fading) {
        restartAfterFade = true;
    } else {
        startNow();
    }
}

void SoundCue::stop()
{
    waiting = 0;
    restartAfterFade = false;
    if (chunk && !fading && Mix_Playing(m_channel) != 0) {
        beginFade();
    }
}

void SoundCue::release()
{
    if (mixer != nullptr) {
        // Halting also removes the fade from the channel, so the audio thread no longer refers to this cue.
        mixer->removeChannel(m_channel);
    }
    chunk.reset();
    stereoSamples = std::vector<Sint16>();
    mixer = nullptr;
    m_channel = -1;
    waiting = 0;
    restartAfterFade = false;
    fading = false;
}

void SoundCue::carryOn()
{
    if (!chunk) {
        return;
    }
    if (fading) {
        if (!faded.load() && Mix_Playing(m_channel) != 0) {
            return;
        }
        // The fade has reached silence: halting now cuts nothing a player could hear.
        Mix_HaltChannel(m_channel);
        fading = false;
        if (restartAfterFade) {
            restartAfterFade = false;
            startNow();
        }
        return;
    }
    if (waiting > 0 && Mix_Playing(m_channel) == 0) {
        --waiting;
        startNow();
    }
}

bool SoundCue::isPlaying() const
{
    if (!chunk) {
        return false;
    }
    return restartAfterFade || waiting > 0 || (!fading && Mix_Playing(m_channel) != 0);
}

void SoundCue::startNow()
{
    if (Mix_PlayChannel(m_channel, chunk.get(), 0) == m_channel) {
        ++starts;
    }
}

void SoundCue::beginFade()
{
    fadeDone = 0;
    faded.store(false);
    // Registering takes the audio lock, so the audio thread sees the reset fade before it first applies it.
    if (Mix_RegisterEffect(m_channel, &SoundCue::applyFade, nullptr, this) != 0) {
        fading = true;
    } else {
        Mix_HaltChannel(m_channel);
    }
}

void SoundCue::applyFade(int /*channel*/, void* stream, int length, void* cue)
{
    auto* self = static_cast<SoundCue*>(cue);
    auto* samples = static_cast<Sint16*>(stream);
    // The mixer's format is fixed at 16-bit stereo.
    const int frames = length / static_cast<int>(2 * sizeof(Sint16));
    for (int frame = 0; frame < frames; ++frame) {
        const int done = self->fadeDone;
        const float gain =
            done < SoundMixer::fadeFrames ? 1.0f - static_cast<float>(done + 1) / SoundMixer::fadeFrames : 0.0f;
        samples[2 * frame] = static_cast<Sint16>(samples[2 * frame] * gain);
        samples[2 * frame + 1] = static_cast<Sint16>(samples[2 * frame + 1] * gain);
        if (done < SoundMixer::fadeFrames) {
            self->fadeDone = done + 1;
        }
    }
    if (self->fadeDone >= SoundMixer::fadeFrames) {
        self->faded.store(true);
    }
}
