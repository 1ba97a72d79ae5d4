// The rules of the settings themselves, as the Options screen applies them.
#include <gtest/gtest.h>

#include "game/settings/GameSettings.h"

namespace {

struct VolumeStep
{
    int volume;
    int by;
    bool wrap;
    int stepped;
};

// The arrows step by tens and stop at both ends; Enter steps up and goes round from 100% to 0%.
const VolumeStep volumeSteps[] = {
    {100, 1, false, 100}, {100, -1, false, 90}, {90, -1, false, 80}, {10, -1, false, 0}, {0, -1, false, 0},
    {0, 1, false, 10},    {100, 1, true, 0},    {90, 1, true, 100},  {0, 1, true, 10},   {50, -2, false, 30},
};

} // namespace

TEST(GameSettingsTest, VolumesStepByTensBetweenSilenceAndFullAndEnterGoesRound)
{
    for (const VolumeStep& step : volumeSteps) {
        EXPECT_EQ(GameSettings::steppedVolume(step.volume, step.by, step.wrap), step.stepped)
            << step.volume << "% by " << step.by << (step.wrap ? " (wrapping)" : "");
    }
}

TEST(GameSettingsTest, TheDefaultsAreFullVolumeSoundOnAndTheOriginalKeys)
{
    const GameSettings defaults;
    EXPECT_EQ(defaults.musicVolume, GameSettings::fullVolume);
    EXPECT_EQ(defaults.effectsVolume, GameSettings::fullVolume);
    EXPECT_FALSE(defaults.muted);
    EXPECT_TRUE(defaults.language.empty());
    EXPECT_EQ(defaults.bindings, ActionBindings());
}
