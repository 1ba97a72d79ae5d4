/*
 * Plays short generated WAV files through an open SDL_mixer output and checks how a cue starts,
 * queues, fades, restarts and falls silent. The fixture gives each of its tests a fresh mixer and
 * its own files; the test loads cues against that mixer and then waits with carryOnUntil, because
 * the end of a fade and the plays that follow one come only as the mixer is carried on. Tests that
 * judge the samples hook an OutputCapture behind the mix and unhook it before reading. The last
 * test stays outside the fixture, since it needs a mixer that fails to open.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "game/sound/SoundCue.h"
#include "game/sound/SoundMixer.h"
#include "support/SoundTestSupport.h"

namespace {

constexpr int sampleRate = 22050;

class SoundCueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side off each other's files; tests
        // within one process reuse the names, as TearDown removes the files.
        const std::string stem = "parvox-cue-" + std::to_string(::getpid());
        const auto temp = std::filesystem::temp_directory_path();
        tonePath = (temp / (stem + "-tone.wav")).string();
        shortPath = (temp / (stem + "-short.wav")).string();
        levelPath = (temp / (stem + "-level.wav")).string();
        loudPath = (temp / (stem + "-loud.wav")).string();
        // One second of a square wave; a tenth of a second of it; one second at a steady level; full scale.
        writeWav(tonePath, sampleRate, [](int i) { return static_cast<std::int16_t>(i % 50 < 25 ? 8000 : -8000); });
        // A tenth of a second, 2205 samples, lets a test wait for a sound to end and a queued one
        // to follow.
        writeWav(shortPath, sampleRate / 10,
                 [](int i) { return static_cast<std::int16_t>(i % 50 < 25 ? 8000 : -8000); });
        writeWav(levelPath, sampleRate, [](int) { return static_cast<std::int16_t>(16000); });
        writeWav(loudPath, sampleRate, [](int) { return static_cast<std::int16_t>(32767); });
        mixer = std::make_unique<SoundMixer>();
        // A fatal failure here skips the test body but not TearDown, which therefore checks the
        // mixer before using it.
        ASSERT_TRUE(mixer->isOpen()) << SDL_GetError();
    }
    void TearDown() override
    {
        // A test that leaves early through a failed ASSERT never reaches its own unhooking, so the
        // hook is cleared here before the mixer goes.
        if (mixer && mixer->isOpen()) {
            Mix_SetPostMix(nullptr, nullptr);
        }
        mixer.reset();
        for (const std::string& path : {tonePath, shortPath, levelPath, loudPath}) {
            std::filesystem::remove(path);
        }
    }

    // The leading :: picks the free helper; the bare name would find this member instead.
    bool carryOnUntil(const std::function<bool()>& done) { return ::carryOnUntil(*mixer, done); }

    std::string tonePath;
    std::string shortPath;
    std::string levelPath;
    std::string loudPath;
    std::unique_ptr<SoundMixer> mixer;
};

TEST_F(SoundCueTest, EachCuePlaysOnAChannelOfItsOwn)
{
    SoundCue first;
    SoundCue second;
    first.load(*mixer, tonePath.c_str());
    second.load(*mixer, tonePath.c_str());
    ASSERT_TRUE(first.hasSound());
    ASSERT_GE(first.channel(), 0);
    ASSERT_GE(second.channel(), 0);
    EXPECT_NE(first.channel(), second.channel());
    // A volume of -1 asks SDL_mixer for the channel's volume without changing it.
    EXPECT_EQ(Mix_Volume(first.channel(), -1), SoundMixer::cueVolume);

    first.play();
    EXPECT_TRUE(first.isPlaying());
    EXPECT_NE(Mix_Playing(first.channel()), 0);
    EXPECT_EQ(first.startCount(), 1);
    EXPECT_FALSE(second.isPlaying());
    second.play();
    EXPECT_TRUE(first.isPlaying()) << "a second cue never takes the first one's output";
    EXPECT_TRUE(second.isPlaying());
}

TEST_F(SoundCueTest, StopFadesOutAtOnceAndTheChannelFallsSilentSoonAfter)
{
    SoundCue cue;
    cue.load(*mixer, tonePath.c_str());
    cue.play();
    cue.stop();
    // The cue stops counting as playing at once, although its channel still sounds until the fade
    // has run out.
    EXPECT_FALSE(cue.isPlaying());
    EXPECT_TRUE(cue.isFading());
    EXPECT_TRUE(carryOnUntil([&] { return Mix_Playing(cue.channel()) == 0; }));
    EXPECT_FALSE(cue.isFading());
    EXPECT_TRUE(cue.hasSound()) << "the decoded sound stays for the next visit";

    cue.play(); // the next visit starts from the beginning
    EXPECT_TRUE(cue.isPlaying());
    EXPECT_EQ(cue.startCount(), 2);
}

TEST_F(SoundCueTest, TheFadeLowersTheSoundToSilenceWithoutAStep)
{
    OutputCapture capture;
    SoundCue cue;
    cue.load(*mixer, levelPath.c_str());
    Mix_SetPostMix(&OutputCapture::collect, &capture);
    cue.play();
    // Two buffers for the sound's own start to settle, two more at its steady level, then the stop.
    const std::size_t settled = 2u * 2u * SoundMixer::bufferFrames;
    // The count is in samples, two to a stereo frame: with 512 frames to a buffer, settled would
    // be 2048 and this wait would end above 4096, four buffers in.
    ASSERT_TRUE(carryOnUntil([&] { return capture.taken().size() > 2u * settled; }));
    cue.stop();
    ASSERT_TRUE(carryOnUntil([&] { return Mix_Playing(cue.channel()) == 0; }));
    Mix_SetPostMix(nullptr, nullptr);

    const std::vector<Sint16> all = capture.taken();
    const std::vector<Sint16> heard(all.begin() + static_cast<long>(settled), all.end());
    ASSERT_FALSE(heard.empty());
    // The first settled sample serves as the reference level, so the limit below follows the
    // volume actually heard.
    const int level = heard.front();
    EXPECT_GT(level, 1000);
    EXPECT_EQ(heard.back(), 0);
    // A cut would drop the whole level between two samples; the fade takes it down in small steps.
    int largestStep = 0;
    for (std::size_t i = 1; i < heard.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(heard[i] - heard[i - 1]));
    }
    // An even fade loses level / fadeFrames a frame, and the limit allows twice that plus 2 for
    // rounding. With a level of 4000 over 400 frames, a step would be 10 and the limit 22, while a
    // cut would show as 4000.
    EXPECT_LE(largestStep, 2 * level / SoundMixer::fadeFrames + 2);
}

TEST_F(SoundCueTest, FourCuesAtFullScaleNeverClip)
{
    OutputCapture capture;
    SoundCue cues[4];
    for (SoundCue& cue : cues) {
        cue.load(*mixer, loudPath.c_str());
    }
    Mix_SetPostMix(&OutputCapture::collect, &capture);
    for (SoundCue& cue : cues) {
        cue.play();
    }
    ASSERT_TRUE(carryOnUntil([&] { return capture.taken().size() > 8u * SoundMixer::bufferFrames; }));
    Mix_SetPostMix(nullptr, nullptr);
    const std::vector<Sint16> heard = capture.taken();
    const auto loudest = std::max_element(heard.begin(), heard.end());
    // An empty capture would make max_element return end(), which must not be dereferenced below.
    ASSERT_NE(loudest, heard.end());
    // Four equal cues that together stay below 32767 give less than 24576 when only three sound,
    // so passing 30000 takes all four. A peak of exactly 32767 would be indistinguishable from a
    // clipped one.
    EXPECT_GT(*loudest, 30000) << "all four were mixed";
    EXPECT_LT(*loudest, 32767);
}

TEST_F(SoundCueTest, RestartFadesTheSoundThenStartsItFromTheBeginning)
{
    SoundCue cue;
    cue.load(*mixer, tonePath.c_str());
    cue.restart(); // not playing yet: starts at once
    EXPECT_EQ(cue.startCount(), 1);
    cue.restart();
    EXPECT_TRUE(cue.isPlaying());
    EXPECT_TRUE(cue.isFading());
    EXPECT_EQ(cue.startCount(), 1) << "the old sound fades out before the new one starts";
    EXPECT_TRUE(carryOnUntil([&] { return cue.startCount() == 2; }));
    EXPECT_FALSE(cue.isFading());
    EXPECT_NE(Mix_Playing(cue.channel()), 0);
}

TEST_F(SoundCueTest, PlayWhilePlayingQueuesTheSoundAfterItAndRestartDropsTheQueue)
{
    SoundCue cue;
    cue.load(*mixer, shortPath.c_str());
    cue.play();
    cue.play();
    cue.play();
    EXPECT_EQ(cue.startCount(), 1);
    // The first call starts the sound and the other two wait; each start from the queue takes one
    // off, hence 1 left after the second start.
    EXPECT_EQ(cue.waitingPlays(), 2);
    EXPECT_TRUE(carryOnUntil([&] { return cue.startCount() == 2; }));
    EXPECT_EQ(cue.waitingPlays(), 1);
    cue.restart();
    // The queue empties as soon as restart is called, while the new start still has to wait for
    // the fade.
    EXPECT_EQ(cue.waitingPlays(), 0);
    EXPECT_TRUE(carryOnUntil([&] { return cue.startCount() == 3; }));
    // Had the queued play survived, it would follow the third start and bring the count to 4.
    EXPECT_TRUE(carryOnUntil([&] { return !cue.isPlaying(); })) << "the queued play was dropped";
    EXPECT_EQ(cue.startCount(), 3);
}

TEST_F(SoundCueTest, StopThenPlayStartsAgainOnceTheFadeIsOver)
{
    // The menu's tune after a failed load: stopped, then played again from its beginning.
    SoundCue cue;
    cue.load(*mixer, tonePath.c_str());
    cue.play();
    cue.stop();
    cue.play();
    // A play asked for during the fade already counts as playing, though startCount rises only
    // when the sound really begins again.
    EXPECT_TRUE(cue.isPlaying());
    EXPECT_TRUE(carryOnUntil([&] { return cue.startCount() == 2; }));
    EXPECT_FALSE(cue.isFading());
}

// Lets unique_ptr free the chunk through SDL_mixer, also when an ASSERT leaves the test early.
struct ChunkDeleter
{
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

// The game's own sounds are mono at the output's rate, and the cue doubles their samples itself; a sound at another
// rate is converted by SDL without the device. Either way the cue must hold what the mixer's own conversion makes of
// the file (to its rounding of a unit: it passes through floating point).
TEST_F(SoundCueTest, TheCueHoldsWhatTheMixersConversionMakesOfTheFile)
{
    const std::string path = tonePath + "-at-rate.wav";
    const int rates[] = {SoundMixer::frequency, sampleRate};
    for (const int rate : rates) {
        SCOPED_TRACE(rate);
        // A sawtooth rising 97 a sample from -10000: sample 206 is 9982 and sample 207 wraps to
        // -9921. Neighbours differ, so a shifted or dropped sample would show.
        writeWav(
            path, rate / 5, [](int i) { return static_cast<std::int16_t>((i * 97) % 20000 - 10000); }, rate);
        SoundCue cue;
        cue.load(*mixer, path.c_str());
        // Mix_LoadWAV converts to the format of the open output, so the fixture's mixer must be
        // open for this reference to mean anything.
        const std::unique_ptr<Mix_Chunk, ChunkDeleter> converted(Mix_LoadWAV(path.c_str()));
        ASSERT_TRUE(converted);
        ASSERT_NE(cue.decodedSound(), nullptr);
        // Lengths are in bytes. Their being equal keeps the loop below, which covers alen / 2
        // samples of 16 bits, within both buffers.
        ASSERT_EQ(cue.decodedSound()->alen, converted->alen);
        const auto* held = reinterpret_cast<const Sint16*>(cue.decodedSound()->abuf);
        const auto* expected = reinterpret_cast<const Sint16*>(converted->abuf);
        int far = 0;
        for (Uint32 i = 0; i < converted->alen / 2; ++i) {
            far += std::abs(held[i] - expected[i]) > 1 ? 1 : 0;
        }
        EXPECT_EQ(far, 0) << "samples more than a unit away from the mixer's conversion";
    }
    std::filesystem::remove(path);
}

TEST_F(SoundCueTest, MissingFileGivesASilentCue)
{
    SoundCue cue;
    cue.load(*mixer, "no such sound.wav");
    EXPECT_FALSE(cue.hasSound());
    EXPECT_EQ(cue.channel(), -1);
    // Without a sound or a channel, every call from here on must do nothing rather than fail.
    cue.play();
    cue.restart();
    EXPECT_FALSE(cue.isPlaying());
    EXPECT_EQ(cue.startCount(), 0);
    cue.stop();
    cue.release();
    EXPECT_FALSE(cue.hasSound());
}

TEST_F(SoundCueTest, ReleasedOrDestroyedCueSilencesItsChannelOnly)
{
    SoundCue kept;
    kept.load(*mixer, tonePath.c_str());
    kept.play();
    int channel = -1;
    {
        SoundCue gone;
        gone.load(*mixer, tonePath.c_str());
        gone.play();
        channel = gone.channel();
        gone.stop(); // destroyed while its fade is under way
    }
    // Checked before the mixer is carried on again: destroying the cue must silence the channel
    // itself, without waiting for the fade.
    EXPECT_EQ(Mix_Playing(channel), 0);
    mixer->carryOn();
    EXPECT_TRUE(kept.isPlaying());
    kept.release();
    EXPECT_FALSE(kept.hasSound());
    EXPECT_FALSE(kept.isPlaying());
}

TEST(SoundMixerWithoutOutputTest, TheGameRunsSilentlyAfterOneLineOnStandardError)
{
    // Through SDL's hint, which outranks the environment: changing the environment itself could crash a thread
    // another test left running.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    ::testing::internal::CaptureStderr();
    {
        SoundMixer mixer;
        EXPECT_FALSE(mixer.isOpen());
        SoundCue cue;
        cue.load(mixer, "no such sound.wav");
        cue.play();
        EXPECT_FALSE(cue.isPlaying());
        mixer.carryOn();
    }
    const std::string printed = ::testing::internal::GetCapturedStderr();
    // Puts the driver choice back, so that tests run later in this process can open an output.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    // One line has to cover everything above, including the load of a file that does not exist.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_NE(printed.find("No sound"), std::string::npos) << printed;
}

} // namespace
