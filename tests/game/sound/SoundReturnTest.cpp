// The audio output going away while the game runs and coming back: on SDL's dummy output, with the output's
// device removed or failing as SDL reports it, and with events about other devices that must change nothing.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <unistd.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "game/sound/OutputRetry.h"
#include "game/sound/SoundCue.h"
#include "game/sound/SoundMixer.h"
#include "support/SoundTestSupport.h"

namespace {

constexpr int steadyLevel = 16000;
/// Short, so that a case does not wait a second for each attempt.
constexpr std::chrono::milliseconds quickRetry{10};

/// What happens to the audio devices, as the game hears of it.
enum class DeviceChange
{
    outputRemoved,          ///< SDL_AUDIODEVICEREMOVED for the output's device
    outputFailed,           ///< the output's device stops under the mixer (a sound server killed), no event
    otherOutputRemoved,     ///< removal of an output device the game does not play on
    captureRemoved,         ///< removal of a recording device that has the output's number
    outputAdded,            ///< SDL_AUDIODEVICEADDED: a device plugged in
    outputRemovedTwiceOver, ///< the output's removal reported twice before the game looks
};

struct DeviceCase
{
    const char* name;
    DeviceChange change;
    bool outputLost;
};

std::ostream& operator<<(std::ostream& out, const DeviceCase& c)
{
    return out << c.name;
}

class SoundReturnTest : public ::testing::TestWithParam<DeviceCase>, protected SteadyCues
{
protected:
    void SetUp() override
    {
        // Ten seconds at one steady level: any output sample of the music shows it sounding.
        ASSERT_TRUE(startCues("parvox-return", steadyLevel, quickRetry)) << SDL_GetError();
        ASSERT_NE(mixer->device(), 0u) << "the mixer's device was not found";
    }
    void TearDown() override { stopCues(); }

    bool carryOnUntil(const std::function<bool()>& done) { return ::carryOnUntil(*mixer, done); }

    void makeChange(DeviceChange change)
    {
        const SDL_AudioDeviceID output = mixer->device();
        switch (change) {
        case DeviceChange::outputRemoved:
            mixer->deviceRemoved(output, false);
            break;
        case DeviceChange::outputFailed:
            // Closing the device under the mixer stops it as a lost server does: SDL reports it stopped.
            SDL_CloseAudioDevice(output);
            break;
        case DeviceChange::otherOutputRemoved:
            mixer->deviceRemoved(output + 1, false);
            break;
        case DeviceChange::captureRemoved:
            mixer->deviceRemoved(output, true);
            break;
        case DeviceChange::outputAdded:
            break;
        case DeviceChange::outputRemovedTwiceOver:
            mixer->deviceRemoved(output, false);
            mixer->deviceRemoved(output, false);
            break;
        }
    }

    /// The steady level of the music is in what the mixer hands to the output from now on.
    bool musicHeard()
    {
        OutputCapture capture;
        Mix_SetPostMix(&OutputCapture::collect, &capture);
        const bool heard = carryOnUntil([&] {
            const std::vector<Sint16> taken = capture.taken();
            return std::any_of(taken.begin(), taken.end(), [](Sint16 s) { return s != 0; });
        });
        Mix_SetPostMix(nullptr, nullptr);
        return heard;
    }
};

TEST_P(SoundReturnTest, TheOutputComesBackOnlyWhenItWentAndTheMusicPlaysOn)
{
    const DeviceCase& c = GetParam();
    mixer->setVolumes(80, 40, false);
    music.play();
    effect.play();
    ASSERT_TRUE(musicHeard());

    makeChange(c.change);
    mixer->carryOn();
    EXPECT_EQ(mixer->isOpen(), !c.outputLost);
    if (c.outputLost) {
        // Silent meanwhile, the music kept to play on, the effect dropped; cues may still be asked for anything.
        EXPECT_TRUE(music.isPlaying());
        EXPECT_FALSE(effect.isPlaying());
        effect.play();
        music.play();
        EXPECT_FALSE(effect.isPlaying());
        ASSERT_TRUE(carryOnUntil([&] { return mixer->isOpen(); })) << "the output never came back";
        EXPECT_EQ(mixer->returns(), 1);
        EXPECT_NE(mixer->device(), 0u);
    } else {
        // Another device's news: the output was never closed, so nothing had to come back.
        for (int i = 0; i < 20; ++i) {
            mixer->carryOn();
        }
        EXPECT_TRUE(mixer->isOpen());
        EXPECT_EQ(mixer->returns(), 0);
    }

    // Either way the music is on its channel, from where it was (not started again), at the player's volumes.
    EXPECT_NE(Mix_Playing(music.channel()), 0);
    EXPECT_EQ(music.startCount(), 1);
    EXPECT_EQ(Mix_Volume(music.channel(), -1), mixer->volumeFor(SoundKind::music));
    EXPECT_EQ(Mix_Volume(effect.channel(), -1), mixer->volumeFor(SoundKind::effect));
    EXPECT_TRUE(musicHeard());
    // And effects work.
    effect.restart();
    EXPECT_NE(Mix_Playing(effect.channel()), 0);
}

const DeviceCase deviceCases[] = {
    {"OutputRemoved", DeviceChange::outputRemoved, true},
    {"OutputFailed", DeviceChange::outputFailed, true},
    {"OtherOutputRemoved", DeviceChange::otherOutputRemoved, false},
    {"CaptureRemoved", DeviceChange::captureRemoved, false},
    {"OutputAdded", DeviceChange::outputAdded, false},
    {"OutputRemovedTwiceOver", DeviceChange::outputRemovedTwiceOver, true},
};

INSTANTIATE_TEST_SUITE_P(DeviceEvents, SoundReturnTest, ::testing::ValuesIn(deviceCases),
                         [](const ::testing::TestParamInfo<DeviceCase>& info) { return info.param.name; });

TEST_F(SoundReturnTest, MusicStoppedWhileTheOutputIsMissingStaysStopped)
{
    music.play();
    makeChange(DeviceChange::outputRemoved);
    mixer->carryOn();
    ASSERT_FALSE(mixer->isOpen());
    music.stop();
    EXPECT_FALSE(music.isPlaying());
    ASSERT_TRUE(carryOnUntil([&] { return mixer->isOpen(); }));
    EXPECT_EQ(Mix_Playing(music.channel()), 0);
    EXPECT_FALSE(music.isPlaying());
}

TEST_F(SoundReturnTest, MusicStartedWhileTheOutputIsMissingStartsWhenItIsBack)
{
    makeChange(DeviceChange::outputRemoved);
    mixer->carryOn();
    ASSERT_FALSE(mixer->isOpen());
    music.play();
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(music.startCount(), 0);
    ASSERT_TRUE(carryOnUntil([&] { return mixer->isOpen(); }));
    EXPECT_NE(Mix_Playing(music.channel()), 0);
    EXPECT_EQ(music.startCount(), 1);
}

TEST_F(SoundReturnTest, ACueLoadedWhileTheOutputIsMissingPlaysOnceItIsBack)
{
    makeChange(DeviceChange::outputFailed);
    mixer->carryOn();
    ASSERT_FALSE(mixer->isOpen());
    SoundCue late;
    late.load(*mixer, levelPath.c_str(), SoundKind::effect);
    EXPECT_TRUE(late.hasSound());
    ASSERT_TRUE(carryOnUntil([&] { return mixer->isOpen(); }));
    late.play();
    EXPECT_NE(Mix_Playing(late.channel()), 0);
    EXPECT_EQ(Mix_Volume(late.channel(), -1), mixer->volumeFor(SoundKind::effect));
}

TEST(OutputRetryTest, AttemptsUntilOneSucceedsThenStops)
{
    std::atomic<int> calls{0};
    OutputRetry retry([&] { return ++calls == 3; }, std::chrono::milliseconds(1));
    const Uint32 start = SDL_GetTicks();
    while (!retry.succeeded() && SDL_GetTicks() - start < 30000) {
        SDL_Delay(1);
    }
    ASSERT_TRUE(retry.succeeded());
    EXPECT_EQ(calls.load(), 3);
    EXPECT_EQ(retry.attempts(), 3);
}

TEST(OutputRetryTest, DroppingItEndsTheAttemptsAtOnce)
{
    std::atomic<int> calls{0};
    {
        // An hour between attempts: only dropping the retry ends the wait.
        OutputRetry retry([&] { return ++calls > 0; }, std::chrono::hours(1));
        EXPECT_FALSE(retry.succeeded());
    }
    EXPECT_EQ(calls.load(), 0);
}

} // namespace
