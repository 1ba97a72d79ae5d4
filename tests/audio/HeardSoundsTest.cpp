// The recording check's ear: recordings mixed from the game's own sound files, as the walk on a real server plays
// them, some late, some missing, against the walk's timeline.
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "HeardSounds.h"

namespace {

constexpr double rate = 44100.0;
constexpr double outputLatencyMs = 20.0; ///< what every sound takes to reach the recording
constexpr double fadeMs = 5.0;           ///< a stopped sound fades out this quickly
constexpr double openedAt = 100.0;       ///< when the game's output opened and the recording starts

/// The game's sound files, as samples at the recording's rate.
class SoundFiles
{
public:
    const std::vector<double>& samples(const std::string& file)
    {
        std::vector<double>& samples = loaded[file];
        if (samples.empty()) {
            const std::string path = std::string(PARVOX_RUN_DIR) + "/resources/" + file;
            SDL_AudioSpec format;
            Uint8* buffer = nullptr;
            Uint32 length = 0;
            if (SDL_LoadWAV(path.c_str(), &format, &buffer, &length) != nullptr) {
                EXPECT_EQ(format.freq, static_cast<int>(rate)) << file;
                EXPECT_EQ(format.channels, 1) << file;
                const auto* data = reinterpret_cast<const std::int16_t*>(buffer);
                samples.assign(data, data + length / 2);
                SDL_FreeWAV(buffer);
            }
            EXPECT_FALSE(samples.empty()) << "cannot read " << path;
        }
        return samples;
    }

    const std::vector<double>& levels(const std::string& file)
    {
        std::vector<double>& levels = envelopes[file];
        if (levels.empty()) {
            levels = heard::envelope(samples(file), rate);
        }
        return levels;
    }

private:
    std::map<std::string, std::vector<double>> loaded;
    std::map<std::string, std::vector<double>> envelopes;
};

/// One sound of the walk: when the game starts it and stops it (closing stops every sound).
struct WalkSound
{
    const char* file;
    double start;
    double stop;
    std::vector<double> repeats = {}; ///< further plays the walk does not note (a missile at each launch)
};

/// A walk's sounds, and when the game closes.
struct Walk
{
    std::vector<WalkSound> sounds;
    double closingMs;
};

/// The sounds of the walk on a real server, at the moments a walk on a quiet machine meets them.
const Walk realWalk = {{
                           {"startup.wav", 126.0, 1336.0},
                           {"ZoomIn.wav", 1336.0, 2352.0},
                           {"Level1.wav", 2352.0, 3256.0},
                           {"missile.wav", 3585.0, 4775.0, {3845.0, 4106.0}},
                           {"MineDrop.wav", 4176.0, 4775.0},
                           {"LoseGame.wav", 4775.0, 5995.0},
                           {"startup.wav", 5995.0, 6700.0},
                           {"Instructions.wav", 6700.0, 7630.0},
                           {"startup.wav", 7630.0, 8334.0},
                       },
                       8334.0};

/// The menu's tune, then a missile and a mine laid just after it, both heard to the end.
const Walk missileThenMine = {{
                                  {"startup.wav", 126.0, 1000.0},
                                  {"missile.wav", 1000.0, 2500.0},
                                  {"MineDrop.wav", 1100.0, 2500.0},
                              },
                              2500.0};

/// The walk's timeline: each sound's start and stop.
std::vector<heard::Event> timeline(const Walk& walk)
{
    std::multimap<double, heard::Event> byTime;
    for (const WalkSound& sound : walk.sounds) {
        byTime.emplace(sound.start, heard::Event{"sound", sound.start, sound.file});
        if (sound.stop < walk.closingMs) {
            byTime.emplace(sound.stop, heard::Event{"silence", sound.stop, sound.file});
        }
    }
    byTime.emplace(walk.closingMs, heard::Event{"closing", walk.closingMs, ""});
    std::vector<heard::Event> events;
    for (const auto& [time, event] : byTime) {
        events.push_back(event);
    }
    return events;
}

/// The server's monitor, from the moment the game's output opened (just before its first sound): each sound of
/// the walk starting lateMs late beyond the output's latency (never, when missing), and fading out quickly where the
/// game stops it.
std::vector<double> recording(SoundFiles& files, const Walk& walk, const std::map<std::size_t, double>& lateMs,
                              std::optional<std::size_t> missing)
{
    const auto toSample = [&](double ms) { return static_cast<long>((ms - openedAt) * rate / 1000.0); };
    std::vector<double> mixed(static_cast<std::size_t>(toSample(walk.closingMs + 1000.0)), 0.0);
    const long fade = toSample(openedAt + fadeMs);
    for (std::size_t i = 0; i < walk.sounds.size(); ++i) {
        if (missing == i) {
            continue;
        }
        const WalkSound& sound = walk.sounds[i];
        const double late = lateMs.count(i) ? lateMs.at(i) : 0.0;
        std::vector<double> plays = {sound.start};
        plays.insert(plays.end(), sound.repeats.begin(), sound.repeats.end());
        const std::vector<double>& samples = files.samples(sound.file);
        const long stop = toSample(sound.stop + outputLatencyMs);
        for (const double play : plays) {
            const long first = toSample(play + late + outputLatencyMs);
            for (long k = 0; k < static_cast<long>(samples.size()) && first + k < stop + fade; ++k) {
                const double gain = first + k < stop ? 1.0 : 1.0 - static_cast<double>(first + k - stop) / fade;
                if (first + k >= 0 && first + k < static_cast<long>(mixed.size())) {
                    mixed[static_cast<std::size_t>(first + k)] += gain * samples[static_cast<std::size_t>(k)];
                }
            }
        }
    }
    return mixed;
}

struct HearingCase
{
    const char* name;
    std::map<std::size_t, double> lateMs; ///< by the walk's sound
    std::optional<std::size_t> missing;
    std::optional<std::size_t> outOfOrder = std::nullopt; ///< the sound heard before the one before it
    const Walk* walk = &realWalk;
};

void PrintTo(const HearingCase& c, std::ostream* out)
{
    *out << c.name;
}

class HeardSoundsTable : public ::testing::TestWithParam<HearingCase>
{
protected:
    SoundFiles files;
};

// Every sound played is heard, and a missing one is not; each delay is its lateness beyond the quickest sound's,
// however late the first sound or the one a key starts at once.
TEST_P(HeardSoundsTable, EverySoundPlayedIsHeardAtItsDelay)
{
    const HearingCase& c = GetParam();
    const std::vector<WalkSound>& walkSounds = c.walk->sounds;
    const std::vector<heard::Event> events = timeline(*c.walk);
    const std::vector<double> loudness = heard::envelope(recording(files, *c.walk, c.lateMs, c.missing), rate);
    const heard::Hearing hearing = heard::hearSounds(
        events, loudness, [&](const std::string& file) -> const std::vector<double>& { return files.levels(file); });
    ASSERT_TRUE(hearing.placed);
    ASSERT_EQ(hearing.sounds.size(), walkSounds.size());

    double quickest = 1e9;
    for (std::size_t i = 0; i < walkSounds.size(); ++i) {
        if (c.missing != i) {
            quickest = std::min(quickest, c.lateMs.count(i) ? c.lateMs.at(i) : 0.0);
        }
    }
    // The recording's first sample, on the walk's clock as the quickest sound places it.
    EXPECT_NEAR(hearing.recordingStart, openedAt - outputLatencyMs - quickest, 6.0);
    for (std::size_t i = 0; i < walkSounds.size(); ++i) {
        const heard::HeardSound& sound = hearing.sounds[i];
        SCOPED_TRACE(std::to_string(i) + ": " + walkSounds[i].file + " correlation " +
                     std::to_string(sound.correlation) + ", delay " + std::to_string(sound.delayMs));
        EXPECT_EQ(sound.event->what, walkSounds[i].file);
        EXPECT_EQ(sound.heard, c.missing != i) << "correlation " << sound.correlation;
        EXPECT_EQ(sound.outOfOrder, c.outOfOrder == i);
        if (sound.heard) {
            const double late = c.lateMs.count(i) ? c.lateMs.at(i) : 0.0;
            EXPECT_NEAR(sound.delayMs, late - quickest, 6.0);
        }
    }
}

// Indices into the real walk's sounds.
constexpr std::size_t firstTune = 0;
constexpr std::size_t zoom = 1;
constexpr std::size_t levelTune = 2;
constexpr std::size_t mine = 4;
constexpr std::size_t loseTune = 5;
constexpr std::size_t lastTune = 8;

INSTANTIATE_TEST_SUITE_P(
    Walks, HeardSoundsTable,
    ::testing::Values(
        HearingCase{"EverySoundOnTime", {}, std::nullopt},
        HearingCase{"EverySoundEquallyLate",
                    {{0, 150}, {1, 150}, {2, 150}, {3, 150}, {4, 150}, {5, 150}, {6, 150}, {7, 150}, {8, 150}},
                    std::nullopt},
        // A starved output holds back the sound a key starts at once: no other sound is early.
        HearingCase{"TheZoomComesLate", {{zoom, 130}}, std::nullopt},
        HearingCase{"TheFirstSoundComesLate", {{firstTune, 250}}, std::nullopt},
        HearingCase{"SoundsLateAndEarlyByATenth", {{zoom, 110}, {levelTune, -20}, {loseTune, 120}}, std::nullopt},
        HearingCase{"TheLoseTuneLateButBeforeItStops", {{loseTune, 700}}, std::nullopt},
        HearingCase{"TheMineNeverSounds", {}, mine}, HearingCase{"TheLoseTuneNeverPlays", {}, loseTune},
        HearingCase{"TheLastTuneNeverPlays", {}, lastTune},
        // The mine's sound, started after the missile's, is heard before it.
        HearingCase{"TheMissileAfterTheMine", {{1, 600}}, std::nullopt, 2, &missileThenMine}),
    [](const ::testing::TestParamInfo<HearingCase>& info) { return std::string(info.param.name); });

// Without the walk's first sound the recording cannot be placed, or some sound is not heard: either way the check
// fails.
TEST(HeardSounds, AWalkWithoutItsFirstSoundIsNotHeard)
{
    SoundFiles files;
    const auto levelsOf = [&](const std::string& file) -> const std::vector<double>& { return files.levels(file); };
    const std::vector<heard::Event> events = timeline(realWalk);
    EXPECT_FALSE(heard::hearSounds(events, heard::envelope(std::vector<double>(441000, 0.0), rate), levelsOf).placed);
    const heard::Hearing withoutTune =
        heard::hearSounds(events, heard::envelope(recording(files, realWalk, {}, firstTune), rate), levelsOf);
    EXPECT_TRUE(!withoutTune.placed || std::any_of(withoutTune.sounds.begin(), withoutTune.sounds.end(),
                                                   [](const heard::HeardSound& sound) { return !sound.heard; }));
    EXPECT_FALSE(
        heard::hearSounds({}, heard::envelope(recording(files, realWalk, {}, std::nullopt), rate), levelsOf).placed);
}

} // namespace
