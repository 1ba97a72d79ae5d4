// Keys moved to other actions in level play: the new key acts, the old one no longer does.
#include <SDL.h>

#include "game/screens/PausedState.h"
#include "gameplay/GameplayTestSupport.h"
#include "gameplay/RunningState.h"

namespace {

// Checks that a key bound to another action drives that action and that its former key stops doing
// so. The tests bind through the engine's settings before a level or the high scores open, then
// send key events and read the effect from missiles, mines, held keys or the current screen. Here
// isKeyDown is asked with an action's usual key, whichever key is really held.
class RebindingTest : public RunningStateTest
{
protected:
    void bind(GameAction action, int place, int key)
    {
        GameSettings changed = engine->settings();
        // A refused binding ends only this helper, before changeSettings, so the test would go on
        // with the old settings.
        ASSERT_TRUE(changed.bindings.bindKey(action, place, key));
        engine->changeSettings(changed);
    }
    // Dead missiles count too, so that a shot already over at the time of the check is not missed.
    std::size_t missilesLaunched() const
    {
        return running().getLiveMissiles().size() + running().getDeadMissiles().size();
    }
    void stepFor(int ms)
    {
        // The end is fixed before the loop moves lastTick: 300 gives 30 iterations of 10 ms, 20
        // gives 2, and 25 would run 3 and end 5 ms late.
        for (const int end = lastTick + ms; lastTick < end;) {
            lastTick += 10;
            iterateAt(lastTick);
        }
    }
    EngineState* current() const { return engine->currentState(); }
};

TEST_F(RebindingTest, FireOnANewKeyLaunchesMissilesAndTheOldKeyNoLonger)
{
    bind(GameAction::fire, 0, 'f');
    playLevel(0);
    holdKey(' ');
    stepFor(300);
    releaseKey(' ');
    EXPECT_EQ(missilesLaunched(), 0u) << "SPACE is no key of fire's any more";
    holdKey('f');
    stepFor(20);
    EXPECT_EQ(missilesLaunched(), 1u);
    EXPECT_TRUE(engine->isKeyDown(' ')) << "fire is held";
    releaseKey('f');
    EXPECT_FALSE(engine->isKeyDown(' '));
}

TEST_F(RebindingTest, SwappedKeysSwapTheActions)
{
    bind(GameAction::fire, 0, 'm'); // the mine takes SPACE in exchange
    RunningState& state = playLevel(0);
    const int mines = state.getMinesLeft();
    ASSERT_GT(mines, 0);
    holdKey(' ');
    stepFor(300);
    releaseKey(' ');
    EXPECT_EQ(state.getMinesLeft(), mines - 1) << "SPACE lays the mine";
    EXPECT_EQ(missilesLaunched(), 0u);
    holdKey('m');
    stepFor(20);
    releaseKey('m');
    EXPECT_EQ(missilesLaunched(), 1u) << "M fires";
    EXPECT_EQ(state.getMinesLeft(), mines - 1);
}

TEST_F(RebindingTest, TurningAndThrustFollowTheirKeys)
{
    bind(GameAction::turnLeft, 0, 'a');
    // Place 1 adds a second key and leaves the first, unlike place 0 above, which replaces it.
    bind(GameAction::thrust, 1, 'w');
    playLevel(0);
    holdKey(SDLK_LEFT);
    EXPECT_FALSE(engine->isKeyDown(SDLK_LEFT)) << "the left arrow no longer turns";
    releaseKey(SDLK_LEFT);
    holdKey('a');
    EXPECT_TRUE(engine->isKeyDown(SDLK_LEFT));
    releaseKey('a');
    holdKey('w');
    EXPECT_TRUE(engine->isKeyDown(SDLK_UP)) << "a second key thrusts";
    releaseKey('w');
    holdKey(SDLK_UP);
    EXPECT_TRUE(engine->isKeyDown(SDLK_UP)) << "and so does the first";
    releaseKey(SDLK_UP);
}

TEST_F(RebindingTest, PauseMovedToAnotherKeyPausesAndResumesOnlyWithIt)
{
    bind(GameAction::pause, 0, 'x');
    playLevel(0);
    pressKey('p');
    EXPECT_EQ(current(), static_cast<EngineState*>(engine->runningState()));
    pressKey('x');
    ASSERT_EQ(current(), static_cast<EngineState*>(engine->pausedState()));
    pressKey('p');
    EXPECT_EQ(current(), static_cast<EngineState*>(engine->pausedState()));
    pressKey('x');
    EXPECT_EQ(current(), static_cast<EngineState*>(engine->runningState()));
}

TEST_F(RebindingTest, TheHighScoreScreenTypesTheLettersThatActionsUse)
{
    bind(GameAction::fire, 0, 'a');
    engine->score = 1000;
    engine->clearObjectSlots(true);
    engine->emptyObjectSlots();
    engine->goToHighScores();
    pressKey('a');
    pressKey('b');
    pressKey(13);
    finishScoreSave();
    ASSERT_FALSE(engine->highScores.empty());
    // Keys typed in lower case show as capitals; only two letters were typed, so only two are
    // compared.
    EXPECT_EQ(engine->highScores.front().initials.substr(0, 2), "AB");
}

} // namespace
