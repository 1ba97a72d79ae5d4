// Which sounds play on each screen and at each event of level play, as a player hears them: every cue has a
// mixer channel of its own, so the checks see all of them at once.
#include <string>
#include <vector>

#include <SDL_mixer.h>

#include "GameplayTestSupport.h"
#include "game/screens/EndGameState.h"
#include "game/screens/HighScoresState.h"
#include "game/screens/InstructionsState.h"
#include "game/screens/LoseGameState.h"
#include "game/screens/PausedState.h"
#include "game/screens/StartupState.h"
#include "game/screens/WinGameState.h"
#include "game/sound/SoundCue.h"
#include "gameplay/LevelInstructionsState.h"
#include "gameplay/RunningState.h"
#include "transitions/ZoomInFirstState.h"
#include "transitions/ZoomInState.h"
#include "transitions/ZoomOutState.h"

namespace {

// Plays the game through simulated keys and clock steps and, after each event, compares the names
// of the cues then sounding with an expected list. One table pairs a name with each cue held by
// the engine's screens and by level play; filtering it gives the list, so an extra sound fails a
// check just as a missing one does. The tests are journeys: each key press starts from the screen
// the last one reached, so steps cannot be reordered or dropped alone. Screens that end by
// themselves are passed by advancing the tick shared with the base fixture.
class SoundCueTableTest : public RunningStateTest
{
protected:
    // The cue is borrowed from the engine, so an entry must not be kept after the engine is
    // replaced.
    struct NamedCue
    {
        const char* name;
        const SoundCue* cue;
    };

    // Expected lists must follow this order, since names are compared as vectors: a pop and a mine
    // together read "pop", "mine", whichever began first. A cue left out here escapes both the
    // playing checks and the channel check.
    std::vector<NamedCue> allCues() const
    {
        const LevelInstructionsState& introduction = *engine->levelInstructionsState();
        const RunningState& play = *engine->runningState();
        // Level sounds are indexed from 0, so "level 1" is index 0.
        return {{"tune", &engine->startupState()->sound()},
                {"instructions", &engine->instructionsState()->sound()},
                {"high score", &engine->highScoresState()->sound()},
                {"win", &engine->winGameState()->sound()},
                {"lose", &engine->loseGameState()->sound()},
                {"first zoom", &engine->zoomInFirstState()->sound()},
                {"zoom in", &engine->zoomInState()->sound()},
                {"zoom out", &engine->zoomOutState()->sound()},
                {"level 1", &introduction.getLevelSound(0)},
                {"level 2", &introduction.getLevelSound(1)},
                {"level 3", &introduction.getLevelSound(2)},
                {"level 4", &introduction.getLevelSound(3)},
                {"missile", &play.getMissileSound()},
                {"pop", &play.getPopSound()},
                {"explosion", &play.getExplosionSound()},
                {"mine", &play.getMineDropSound()}};
    }

    /// The cues sounding now, by name, in the order of allCues.
    std::vector<std::string> playing() const
    {
        std::vector<std::string> names;
        for (const NamedCue& cue : allCues()) {
            if (cue.cue->isPlaying()) {
                names.push_back(cue.name);
            }
        }
        return names;
    }

    /// Runs iterations 100 ms apart until the screen is current.
    void iterateUntil(const EngineState* screen)
    {
        // At most 100 iterations, or 10 seconds of ticks, so a screen that never comes fails the
        // assertion below instead of hanging the test. If the screen is already current, no time
        // passes.
        for (int i = 0; i < 100 && engine->currentState() != screen; ++i) {
            lastTick += 100;
            iterateAt(lastTick);
        }
        ASSERT_EQ(engine->currentState(), screen);
    }

    using Names = std::vector<std::string>;
};

TEST_F(SoundCueTableTest, EveryCueHasItsSoundAndAChannelOfItsOwn)
{
    std::vector<int> channels;
    for (const NamedCue& cue : allCues()) {
        SCOPED_TRACE(cue.name);
        EXPECT_TRUE(hasChannel(*cue.cue));
        // Comparing with the earlier channels only still covers each pair once: 16 cues give 120
        // comparisons.
        for (int channel : channels) {
            EXPECT_NE(cue.cue->channel(), channel);
        }
        channels.push_back(cue.cue->channel());
    }
}

TEST_F(SoundCueTableTest, EachScreenPlaysItsOwnSoundAndStopsItWhenLeft)
{
    EXPECT_EQ(playing(), Names{"tune"});
    pressKey('i');
    EXPECT_EQ(playing(), Names{"instructions"});
    pressKey(keyEnter);
    EXPECT_EQ(playing(), Names{"tune"});
    pressKey('c');
    EXPECT_EQ(playing(), Names{}) << "the controls screen is silent";
    pressKey(keyEnter);
    pressKey('h');
    EXPECT_EQ(playing(), Names{}) << "no score, no place in the table, no tune";
    pressKey(keyEnter);
    EXPECT_EQ(playing(), Names{"tune"});

    // Starting a game from the menu uses the first zoom's cue; moving on between levels, further
    // down, uses the separate "zoom in" and "zoom out" cues.
    pressKey(keyEnter);
    EXPECT_EQ(playing(), Names{"first zoom"});
    iterateUntil(engine->levelInstructionsState());
    EXPECT_EQ(playing(), Names{"level 1"});
    pressKey(keyEnter);
    EXPECT_EQ(playing(), Names{});
    pressKey('n');
    EXPECT_EQ(playing(), Names{"zoom in"});
    iterateUntil(engine->zoomOutState());
    EXPECT_EQ(playing(), Names{"zoom out"});
    iterateUntil(engine->levelInstructionsState());
    EXPECT_EQ(playing(), Names{"level 2"});
    pressKey(keyEnter);
    pressKey('q');
    EXPECT_EQ(playing(), Names{"lose"});
    pressKey(keyEnter);
    EXPECT_EQ(playing(), Names{"tune"});
}

TEST_F(SoundCueTableTest, TheWinScreenPlaysItsSoundThenTheHighScoreTuneForANewEntry)
{
    playFirstLevelFromMenu();
    // Each pass leaves the level in play and starts the next, so the loop ends with level 4
    // running and the next 'n' leads to the win screen rather than to another introduction.
    for (int level = 2; level <= 4; ++level) {
        pressKey('n');
        iterateUntil(engine->levelInstructionsState());
        // Level 4 starts with a score that earns a place in the table.
        engine->score = 300;
        pressKey(keyEnter);
    }
    pressKey('n');
    EXPECT_EQ(playing(), Names{"zoom in"});
    iterateUntil(engine->winGameState());
    EXPECT_EQ(playing(), Names{"win"});
    pressKey(keyEnter);
    ASSERT_EQ(engine->currentState(), static_cast<EngineState*>(engine->highScoresState()));
    EXPECT_EQ(playing(), Names{"high score"});
    pressKey('a');
    pressKey(keyEnter);
    // The entry's save has to finish before the menu tune is expected.
    finishScoreSave();
    EXPECT_EQ(playing(), Names{"tune"});
}

TEST_F(SoundCueTableTest, AllFourSoundsOfLevelPlayMixTogetherCarryOnUnderThePauseAndStopWithTheLevel)
{
    RunningState& play = playFirstLevelFromMenu();
    // The test takes the front virus below, which needs a list that is not empty.
    ASSERT_FALSE(play.getLiveViruses().empty());
    holdKey(' ');
    lastTick += 10;
    iterateAt(lastTick);
    releaseKey(' ');
    pressKey('m');
    // The explosion and the pop are set off by direct calls, so no collision has to be arranged.
    play.shipHit(nullptr);
    play.virusDestroyed(play.getLiveViruses().front());
    EXPECT_EQ(playing(), (Names{"missile", "pop", "explosion", "mine"}));
    // The mixer is asked as well, so the check does not rest on the cues' own account alone.
    for (const SoundCue* cue :
         {&play.getMissileSound(), &play.getPopSound(), &play.getExplosionSound(), &play.getMineDropSound()}) {
        EXPECT_NE(Mix_Playing(cue->channel()), 0);
    }

    pressKey('p');
    ASSERT_EQ(engine->currentState(), static_cast<EngineState*>(engine->pausedState()));
    EXPECT_EQ(playing(), (Names{"missile", "pop", "explosion", "mine"})) << "level sounds carry on under the pause";
    pressKey('p');
    pressKey('q');
    // The level's cues stop counting as playing at once, while their mixer channels may still be
    // fading; that is why the channels are waited for separately.
    EXPECT_EQ(playing(), Names{"lose"});
    // The four fade out and their channels fall silent while the lose screen's sound plays on.
    EXPECT_TRUE(carryOnSoundsUntil([&] {
        return Mix_Playing(play.getMissileSound().channel()) == 0 && Mix_Playing(play.getPopSound().channel()) == 0 &&
               Mix_Playing(play.getExplosionSound().channel()) == 0 &&
               Mix_Playing(play.getMineDropSound().channel()) == 0;
    }));
    EXPECT_NE(Mix_Playing(engine->loseGameState()->sound().channel()), 0);
}

TEST_F(SoundCueTableTest, EachLaunchRestartsTheMissileSoundAndMinesQueueTheirs)
{
    RunningState& play = playFirstLevelFromMenu();
    const SoundCue& missile = play.getMissileSound();
    const SoundCue& mine = play.getMineDropSound();
    holdKey(' ');
    iterateAt(lastTick += 10);
    EXPECT_EQ(missile.startCount(), 1);
    // More than 250 ms of play, a step at a time.
    for (int step = 0; step < 26; ++step) {
        iterateAt(lastTick += 10);
    }
    // Dead missiles count too, as a launched one may already have left the live list.
    ASSERT_EQ(play.getLiveMissiles().size() + play.getDeadMissiles().size(), 2u);
    releaseKey(' ');
    EXPECT_TRUE(carryOnSoundsUntil([&] { return missile.startCount() == 2; }))
        << "the second launch starts the sound again from its beginning";

    pressKey('m');
    play.mineReleased(nullptr); // the mine's report when it is let go after a drag
    // The second request came while the first sound was playing, so it waits: one start, one
    // queued play. The missile's cue restarts instead.
    EXPECT_EQ(mine.startCount(), 1);
    EXPECT_EQ(mine.waitingPlays(), 1);
    EXPECT_TRUE(carryOnSoundsUntil([&] { return mine.startCount() == 2; }))
        << "the second mine's sound follows the first one's";
}

} // namespace
