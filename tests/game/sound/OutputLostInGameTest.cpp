// The game's own way to its sound output going away: SDL's removal event dispatched by the engine reaches the
// mixer, the main loop carries on and, once the output is back, the menu's tune plays on.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "game/screens/StartupState.h"
#include "support/GameTestSupport.h"

namespace {

class OutputLostInGameTest : public GameTest
{
protected:
    SDL_Event removal(SDL_AudioDeviceID which) const
    {
        SDL_Event event{};
        event.type = SDL_AUDIODEVICEREMOVED;
        event.adevice.which = which;
        event.adevice.iscapture = 0;
        return event;
    }
};

TEST_F(OutputLostInGameTest, TheRemovalOfTheOutputReachesTheMixerAndTheMenuTunePlaysOnOnceItIsBack)
{
    startGame();
    int tick = firstTick;
    iterateAt(tick);
    const SoundCue& tune = engine->startupState()->sound();
    ASSERT_TRUE(tune.isPlaying());
    const SDL_AudioDeviceID output = engine->soundMixer().device();
    ASSERT_NE(output, 0u);

    // Another device's removal changes nothing.
    engine->handleEvent(removal(output + 1));
    iterateAt(tick += 10);
    EXPECT_TRUE(engine->soundMixer().isOpen());

    engine->handleEvent(removal(output));
    iterateAt(tick += 10);
    EXPECT_FALSE(engine->soundMixer().isOpen());
    EXPECT_TRUE(tune.isPlaying()) << "the tune must be kept to play on";

    // The main loop goes on meanwhile; half a minute bounds a machine too busy to reopen the output, not the game.
    const Uint32 start = SDL_GetTicks();
    while (!engine->soundMixer().isOpen() && SDL_GetTicks() - start < 30000) {
        iterateAt(tick += 10);
        SDL_Delay(5);
    }
    ASSERT_TRUE(engine->soundMixer().isOpen()) << "the output never came back";
    EXPECT_EQ(engine->soundMixer().returns(), 1);
    EXPECT_NE(Mix_Playing(tune.channel()), 0);
    EXPECT_EQ(tune.startCount(), 1) << "the tune plays on, it does not start again";
}

} // namespace
