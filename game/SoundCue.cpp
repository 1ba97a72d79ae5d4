#include "game/SoundCue.h"

SoundCue::SoundCue()
{
    SDL_zero(spec);
}

SoundCue::~SoundCue()
{
    release();
}

void SoundCue::load(const char* path)
{
    release();
    SDL_RWops* stream = SDL_RWFromFile(path, "rb");
    // A failed load leaves buffer null and length 0, so queuing the cue plays nothing.
    if (SDL_LoadWAV_RW(stream, 1, &spec, &buffer, &length) == nullptr) {
        buffer = nullptr;
        length = 0;
    }
}

void SoundCue::open()
{
    // A device still open from an earlier visit would otherwise be lost and never closed.
    closeDevice();
    device = SDL_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0);
}

void SoundCue::play()
{
    SDL_QueueAudio(device, buffer, length);
    SDL_PauseAudioDevice(device, 0);
}

void SoundCue::restart()
{
    SDL_ClearQueuedAudio(device);
    play();
}

void SoundCue::stop()
{
    SDL_ClearQueuedAudio(device);
    closeDevice();
}

void SoundCue::release()
{
    closeDevice();
    SDL_FreeWAV(buffer);
    buffer = nullptr;
    length = 0;
}

void SoundCue::closeDevice()
{
    // Device ids are reused by SDL: closing one we no longer own could silence another screen's sound.
    if (device != 0) {
        SDL_CloseAudioDevice(device);
        device = 0;
    }
}
