/*
 * Runs SoundCue on an SDL audio device and checks it from outside, through the device id the cue
 * reports. The fixture starts SDL audio and writes a generated WAV before a test, then removes the
 * file and quits audio after it. Cues are local to the test bodies, so they are destroyed while
 * the audio subsystem is still up.
 */
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include "game/SoundCue.h"

namespace {

constexpr int sampleRate = 22050;
constexpr int sampleCount = 22050; // one second, mono, 16-bit

void writeLittleEndian(std::ofstream& out, std::uint32_t value, int bytes)
{
    // Lowest byte first: 44136 is 0xAC68 and goes out in four bytes as 68 AC 00 00.
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

/// A one-second 16-bit mono tone.
void writeToneWav(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    const std::uint32_t dataBytes = sampleCount * 2;
    out.write("RIFF", 4);
    // The RIFF size counts what follows it: 4 for WAVE, 24 for the format chunk and 8 for the data
    // header make 36, plus 44100 bytes of samples.
    writeLittleEndian(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    writeLittleEndian(out, 16, 4);
    writeLittleEndian(out, 1, 2); // PCM
    writeLittleEndian(out, 1, 2); // mono
    writeLittleEndian(out, sampleRate, 4);
    writeLittleEndian(out, sampleRate * 2, 4);
    writeLittleEndian(out, 2, 2);
    writeLittleEndian(out, 16, 2);
    out.write("data", 4);
    writeLittleEndian(out, dataBytes, 4);
    for (int i = 0; i < sampleCount; ++i) {
        // 25 samples up and 25 down give a square wave of 22050 / 50 = 441 Hz. The cast turns
        // -8000 into 57536, the same 16 bits read as unsigned.
        writeLittleEndian(out, static_cast<std::uint16_t>((i % 50 < 25) ? 8000 : -8000), 2);
    }
}

class SoundCueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        wavPath = (std::filesystem::temp_directory_path() / ("parvox-cue-" + std::to_string(::getpid()) + ".wav"))
                      .string();
        writeToneWav(wavPath);
    }
    void TearDown() override
    {
        std::filesystem::remove(wavPath);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::string wavPath;
};

TEST_F(SoundCueTest, PlayQueuesTheWholeSoundAndStopCutsIt)
{
    SoundCue cue;
    cue.load(wavPath.c_str());
    ASSERT_TRUE(cue.hasSound());
    EXPECT_EQ(cue.byteLength(), static_cast<std::uint32_t>(sampleCount * 2));

    cue.open();
    // Kept apart from the cue, which reports 0 after stop(): the old id is then the way to ask SDL
    // whether the device was closed.
    const SDL_AudioDeviceID device = cue.deviceId();
    ASSERT_NE(device, 0u) << SDL_GetError();
    EXPECT_EQ(SDL_GetAudioDeviceStatus(device), SDL_AUDIO_PAUSED);
    cue.play();
    EXPECT_EQ(SDL_GetAudioDeviceStatus(device), SDL_AUDIO_PLAYING);
    EXPECT_GT(SDL_GetQueuedAudioSize(device), 0u);

    cue.restart(); // from the beginning again: never more than one copy queued
    EXPECT_LE(SDL_GetQueuedAudioSize(device), cue.byteLength());
    EXPECT_GT(SDL_GetQueuedAudioSize(device), 0u);

    cue.stop();
    EXPECT_EQ(cue.deviceId(), 0u);
    EXPECT_EQ(SDL_GetAudioDeviceStatus(device), SDL_AUDIO_STOPPED);
    EXPECT_TRUE(cue.hasSound()) << "the decoded sound stays for the next visit";
}

TEST_F(SoundCueTest, MissingFileGivesASilentCue)
{
    SoundCue cue;
    cue.load("no such sound.wav");
    EXPECT_FALSE(cue.hasSound());
    EXPECT_EQ(cue.byteLength(), 0u);
    cue.open();
    cue.play();
    // A cue without a sound may or may not have opened a device; if it has, nothing may be queued
    // on it.
    if (cue.deviceId() != 0) {
        EXPECT_EQ(SDL_GetQueuedAudioSize(cue.deviceId()), 0u);
    }
    cue.restart();
    cue.stop();
    cue.release();
    EXPECT_FALSE(cue.hasSound());
}

TEST_F(SoundCueTest, StoppedCueNeverClosesADeviceItNoLongerOwns)
{
    SoundCue first;
    SoundCue second;
    first.load(wavPath.c_str());
    second.load(wavPath.c_str());
    first.open();
    first.stop();
    second.open(); // may well be given the id the first one had
    second.play();
    const SDL_AudioDeviceID device = second.deviceId();
    ASSERT_NE(device, 0u);

    // If SDL gave the first cue's id out again, a cue that still held it would close the second
    // one's device here.
    first.stop();
    first.release();
    EXPECT_EQ(SDL_GetAudioDeviceStatus(device), SDL_AUDIO_PLAYING);
}

TEST_F(SoundCueTest, DestructionClosesItsDevice)
{
    SDL_AudioDeviceID device = 0;
    {
        SoundCue cue;
        cue.load(wavPath.c_str());
        cue.open();
        cue.play();
        device = cue.deviceId();
        ASSERT_NE(device, 0u);
    }
    EXPECT_EQ(SDL_GetAudioDeviceStatus(device), SDL_AUDIO_STOPPED);
}

} // namespace
