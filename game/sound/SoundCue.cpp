#include "game/sound/SoundCue.h"

#include <algorithm>
#include <cstddef>

#include <SDL.h>

#include "game/sound/SoundMixer.h"

namespace {

struct WavDeleter
{
    void operator()(Uint8* buffer) const { SDL_FreeWAV(buffer); }
};

/// Mono samples with each one doubled for the two channels.
std::vector<Sint16> doubledToStereo(const Sint16* mono, std::size_t count)
{
    std::vector<Sint16> stereo(2 * count);
    for (std::size_t i = 0; i < count; ++i) {
        stereo[2 * i] = mono[i];
        stereo[2 * i + 1] = mono[i];
    }
    return stereo;
}

/// Samples in any other format converted by SDL to the output's.
std::vector<Sint16> convertedToOutput(const SDL_AudioSpec& spec, const Uint8* samples, Uint32 bytes)
{
    SDL_AudioCVT conversion{};
    if (SDL_BuildAudioCVT(&conversion, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 2, SoundMixer::frequency) <
        0) {
        return {};
    }
    std::vector<Uint8> work(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(conversion.len_mult));
    std::copy(samples, samples + bytes, work.begin());
    conversion.buf = work.data();
    conversion.len = static_cast<int>(bytes);
    if (conversion.needed != 0 && SDL_ConvertAudio(&conversion) != 0) {
        return {};
    }
    const std::size_t converted = conversion.needed != 0 ? static_cast<std::size_t>(conversion.len_cvt) : bytes;
    std::vector<Sint16> stereo(converted / sizeof(Sint16));
    std::copy(work.begin(), work.begin() + static_cast<long>(stereo.size() * sizeof(Sint16)),
              reinterpret_cast<Uint8*>(stereo.data()));
    return stereo;
}

/// The WAV file at path as the output's 16-bit stereo samples at its rate; empty when the file cannot be read.
/// The output's format never changes, so the samples need no device and stay right for every output opened.
std::vector<Sint16> decodedForOutput(const char* path)
{
    SDL_AudioSpec spec{};
    Uint8* raw = nullptr;
    Uint32 bytes = 0;
    if (SDL_LoadWAV(path, &spec, &raw, &bytes) == nullptr) {
        return {};
    }
    const std::unique_ptr<Uint8, WavDeleter> buffer(raw);
    // The game's sounds are mono at the output's rate: doubling their samples is all the conversion they need,
    // where a general conversion takes several passes over them.
    if (spec.format == AUDIO_S16SYS && spec.channels == 1 && spec.freq == SoundMixer::frequency) {
        return doubledToStereo(reinterpret_cast<const Sint16*>(buffer.get()), bytes / sizeof(Sint16));
    }
    return convertedToOutput(spec, buffer.get(), bytes);
}

constexpr long bytesPerFrame = 2 * sizeof(Sint16);

} // namespace

SoundCue::~SoundCue()
{
    release();
}

void SoundCue::load(SoundMixer& mixer, const char* path, SoundKind kind)
{
    release();
    // A failed load leaves the cue without a sound, so playing it does nothing.
    stereoSamples = decodedForOutput(path);
    if (stereoSamples.empty()) {
        return;
    }
    sound.allocated = 0;
    sound.abuf = reinterpret_cast<Uint8*>(stereoSamples.data());
    sound.alen = static_cast<Uint32>(stereoSamples.size() * sizeof(Sint16));
    sound.volume = MIX_MAX_VOLUME;
    this->mixer = &mixer;
    this->kind = kind;
    m_channel = mixer.addChannel(this, kind);
}

void SoundCue::play()
{
    if (!live()) {
        // Without an output, the music is kept to start when one is there; an effect would come too late.
        if (hasSound() && kind == SoundKind::music && resumeFrom < 0) {
            resumeFrom = 0;
        }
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
    if (!live()) {
        if (hasSound() && kind == SoundKind::music) {
            resumeFrom = 0;
        }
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
    resumeFrom = -1;
    if (live() && !fading && Mix_Playing(m_channel) != 0) {
        beginFade();
    }
}

void SoundCue::release()
{
    if (mixer != nullptr) {
        // Halting also removes the fade from the channel, so the audio thread no longer refers to this cue.
        mixer->removeChannel(m_channel);
    }
    sound = Mix_Chunk{};
    rest = Mix_Chunk{};
    stereoSamples = std::vector<Sint16>();
    mixer = nullptr;
    m_channel = -1;
    waiting = 0;
    restartAfterFade = false;
    fading = false;
    resumeFrom = -1;
}

void SoundCue::carryOn()
{
    if (!live()) {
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
    if (!live()) {
        return resumeFrom >= 0;
    }
    return restartAfterFade || waiting > 0 || (!fading && Mix_Playing(m_channel) != 0);
}

void SoundCue::startNow()
{
    if (Mix_PlayChannel(m_channel, &sound, 0) == m_channel) {
        ++starts;
        startedAt = SDL_GetTicks();
    }
}

bool SoundCue::live() const
{
    return hasSound() && mixer != nullptr && mixer->isOpen();
}

long SoundCue::framesPlayed() const
{
    const long frames = static_cast<long>(SDL_GetTicks() - startedAt) * SoundMixer::frequency / 1000;
    return std::min(frames, static_cast<long>(sound.alen) / bytesPerFrame);
}

void SoundCue::suspend()
{
    // The output has gone while this was sounding, or about to: the music carries on from there once an output
    // is back; an effect belonged to its moment.
    resumeFrom = -1;
    if (kind == SoundKind::music) {
        if (restartAfterFade || waiting > 0) {
            resumeFrom = 0;
        } else if (!fading && Mix_Playing(m_channel) != 0) {
            resumeFrom = framesPlayed();
        }
    }
    waiting = 0;
    restartAfterFade = false;
    fading = false;
}

void SoundCue::resume()
{
    if (resumeFrom < 0 || !live()) {
        return;
    }
    const long from = resumeFrom;
    resumeFrom = -1;
    if (from == 0) {
        startNow();
        return;
    }
    const long frames = static_cast<long>(sound.alen) / bytesPerFrame;
    if (from >= frames) {
        return;
    }
    rest = sound;
    rest.abuf += from * bytesPerFrame;
    rest.alen -= static_cast<Uint32>(from * bytesPerFrame);
    if (Mix_PlayChannel(m_channel, &rest, 0) == m_channel) {
        startedAt = SDL_GetTicks() - static_cast<Uint32>(from * 1000 / SoundMixer::frequency);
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
