#pragma once

#include <algorithm>
#include <string>

#include "game/input/ActionBindings.h"

/// Everything the player can set on the Options screen and keep between runs. The defaults are the game as it
/// always was: full volume, sound on, flashing as designed, a window, the original keys and buttons.
struct GameSettings
{
    static constexpr int volumeStep = 10;
    static constexpr int fullVolume = 100;

    /// Volume changed by by steps up or down, kept between 0% and 100%; with wrap (Enter's single step up), 100%
    /// goes round to 0%.
    static constexpr int steppedVolume(int volume, int by, bool wrap)
    {
        const int next = volume + by * volumeStep;
        if (wrap && next > fullVolume) {
            return 0;
        }
        return std::clamp(next, 0, fullVolume);
    }

    int musicVolume = fullVolume;   ///< percent, in steps of volumeStep: the screen and level tunes
    int effectsVolume = fullVolume; ///< percent, in steps of volumeStep: missile, pop, explosion, mine drop
    bool muted = false;
    bool reduceFlashing = false; ///< the flashing title and the glowing texts stay steady or change slowly
    bool fullscreen = false;     ///< the game starts fullscreen
    bool vsync = true;           ///< pictures wait for the screen's refresh where the renderer can; else paced
    std::string language;        ///< a language code ("fr"), or empty for the desktop's language
    ActionBindings bindings;

    bool operator==(const GameSettings& other) const
    {
        return musicVolume == other.musicVolume && effectsVolume == other.effectsVolume && muted == other.muted &&
               reduceFlashing == other.reduceFlashing && fullscreen == other.fullscreen && vsync == other.vsync &&
               language == other.language && bindings == other.bindings;
    }
    bool operator!=(const GameSettings& other) const { return !(*this == other); }
};
