// The player's music and effects volumes and the mute, measured on what the mixer hands to the audio output.
#include <filesystem>
#include <functional>
#include <memory>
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

constexpr int steadyLevel = 16000;

class SoundVolumeTest : public ::testing::Test, protected SteadyCues
{
protected:
    void SetUp() override
    {
        // Ten seconds at one steady level, at the output's own rate: every output sample shows the volume applied.
        ASSERT_TRUE(startCues("parvox-volume", steadyLevel)) << SDL_GetError();
        Mix_SetPostMix(&OutputCapture::collect, &capture);
    }
    void TearDown() override { stopCues(); }

    /// The output level once three more whole buffers have been mixed: the last sample the output received.
    /// Gives up, with -1, after half a minute, far longer than any busy machine needs for three buffers.
    int levelHeard()
    {
        const std::size_t wanted = capture.taken().size() + 3u * 2u * SoundMixer::bufferFrames;
        const Uint32 start = SDL_GetTicks();
        while (capture.taken().size() < wanted) {
            if (SDL_GetTicks() - start > 30000) {
                return -1;
            }
            mixer->carryOn();
            SDL_Delay(1);
        }
        return capture.taken().back();
    }

    OutputCapture capture;
};

TEST_F(SoundVolumeTest, MusicFollowsItsVolumeAtEveryStepWhilePlaying)
{
    music.play();
    const int full = levelHeard();
    ASSERT_GT(full, 1000);
    for (int percent = 100; percent >= 0; percent -= 10) {
        SCOPED_TRACE(percent);
        mixer->setVolumes(percent, 100, false);
        // Within half a step: a step is a tenth of the full level.
        EXPECT_NEAR(levelHeard(), full * percent / 100, full / 20);
    }
}

TEST_F(SoundVolumeTest, EffectsFollowTheirVolumeAndNotTheMusics)
{
    music.play();
    const int full = levelHeard();
    ASSERT_GT(full, 1000);
    music.stop();
    effect.play();
    mixer->setVolumes(0, 100, false);
    EXPECT_EQ(levelHeard(), full) << "the music's volume leaves the effects alone";
    mixer->setVolumes(0, 30, false);
    EXPECT_NEAR(levelHeard(), full * 30 / 100, full / 20);
    mixer->setVolumes(100, 0, false);
    EXPECT_EQ(levelHeard(), 0);
}

TEST_F(SoundVolumeTest, MuteSilencesEverythingAndUnmutesToTheSameLevels)
{
    mixer->setVolumes(60, 40, false);
    music.play();
    effect.play();
    const int before = levelHeard();
    ASSERT_GT(before, 1000);
    mixer->setVolumes(60, 40, true);
    EXPECT_EQ(levelHeard(), 0);
    mixer->setVolumes(60, 40, false);
    EXPECT_EQ(levelHeard(), before);
}

TEST_F(SoundVolumeTest, ACueLoadedWhileMutedStaysSilentUntilUnmuted)
{
    music.play();
    const int full = levelHeard();
    music.stop();
    mixer->setVolumes(100, 100, true);
    SoundCue late;
    late.load(*mixer, levelPath.c_str(), SoundKind::effect);
    late.play();
    EXPECT_EQ(levelHeard(), 0);
    mixer->setVolumes(100, 100, false);
    EXPECT_EQ(levelHeard(), full);
}

} // namespace
