// The sound files: 16-bit PCM, sized for their use, never clipping, starting and ending quietly.
#include <algorithm>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "DataFiles.h"
#include "game/sound/SoundMixer.h"

using namespace datafiles;

namespace {

struct SoundCase
{
    const char* file;
    double minSeconds;
    double maxSeconds;
};

// Effects are short so rapid fire stays crisp; the zooms last as long as the zoom (one second);
// cues introduce a level; tunes play under the menu-like screens.
constexpr SoundCase sounds[] = {
    {"resources/missile.wav", 0.05, 0.5},   {"resources/pop.wav", 0.05, 0.5},
    {"resources/MineDrop.wav", 0.05, 0.5},  {"resources/ExplosionShip.wav", 0.7, 1.5},
    {"resources/ZoomIn.wav", 0.8, 1.2},     {"resources/ZoomOut.wav", 0.8, 1.2},
    {"resources/Level1.wav", 1.0, 4.0},     {"resources/Level2.wav", 1.0, 4.0},
    {"resources/Level3.wav", 1.0, 4.0},     {"resources/Level4.wav", 1.0, 4.0},
    {"resources/startup.wav", 4.0, 20.0},   {"resources/Instructions.wav", 4.0, 20.0},
    {"resources/HighScore.wav", 4.0, 20.0}, {"resources/WinGame.wav", 4.0, 20.0},
    {"resources/LoseGame.wav", 4.0, 20.0},
};

constexpr int fullScale = 32767;
constexpr double maxPeak = 0.9 * fullScale; // headroom below clipping
constexpr double minPeak = 0.5 * fullScale; // not lost under the other sounds
constexpr int quietEdge = 330;              // about 1% of full scale

struct WavDeleter
{
    void operator()(Uint8* buffer) const { SDL_FreeWAV(buffer); }
};

} // namespace

// At the output's own rate: a sound at any other rate is resampled as the game starts, which costs most of the
// time before the first frame.
TEST(SoundFiles, AreMono16BitPcmAtTheOutputRateOfTheRightLengthAndLevel)
{
    for (const SoundCase& sound : sounds) {
        SCOPED_TRACE(sound.file);
        SDL_AudioSpec spec{};
        Uint8* raw = nullptr;
        Uint32 bytes = 0;
        ASSERT_NE(SDL_LoadWAV(runPath(sound.file).c_str(), &spec, &raw, &bytes), nullptr) << SDL_GetError();
        const std::unique_ptr<Uint8, WavDeleter> buffer(raw);

        EXPECT_EQ(spec.format, AUDIO_S16LSB);
        EXPECT_EQ(spec.channels, 1);
        EXPECT_EQ(spec.freq, SoundMixer::frequency);

        const auto* samples = reinterpret_cast<const Sint16*>(buffer.get());
        const size_t count = bytes / 2;
        ASSERT_GT(count, 0u);
        const double seconds = static_cast<double>(count) / spec.freq;
        EXPECT_GE(seconds, sound.minSeconds);
        EXPECT_LE(seconds, sound.maxSeconds);

        int peak = 0;
        for (size_t i = 0; i < count; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        EXPECT_LT(peak, maxPeak) << "too close to clipping";
        EXPECT_GT(peak, minPeak) << "too quiet";

        EXPECT_LT(std::abs(samples[0]), quietEdge) << "starts with a click";
        EXPECT_LT(std::abs(samples[count - 1]), quietEdge) << "ends with a click";
    }
}
