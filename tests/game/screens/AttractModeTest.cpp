// The menu left alone plays a game by itself, then shows the high scores, then comes back; any input ends it at
// once and does nothing else.
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "game/replay/Replay.h"
#include "game/screens/EngineState.h"
#include "game/screens/HighScoresState.h"
#include "game/screens/StartupState.h"
#include "gameplay/RunningState.h"
#include "support/GameTestSupport.h"
#include "support/SdlEvents.h"
#include "support/VirtualController.h"

namespace {

constexpr int gap = 100;

} // namespace

class AttractModeTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        ASSERT_TRUE(std::filesystem::exists(ParvoxEngine::demoReplayFileName)) << "the build makes the demo";
        startGame();
    }
    bool onMenu() const { return engine->currentState() == engine->startupState(); }
    /// Runs the loop from the last tick on until the tick given, a step every gap ms.
    void runUntil(int until)
    {
        while (tick < until) {
            tick += gap;
            iterateAt(tick);
        }
    }
    int tick = firstTick;
};

TEST_F(AttractModeTest, StartsAfterTheIdleTimeThenShowsTheTableThenTheMenu)
{
    runUntil(firstTick + ParvoxEngine::attractIdleMs - gap);
    EXPECT_TRUE(onMenu());
    EXPECT_FALSE(engine->isWatching());
    runUntil(firstTick + ParvoxEngine::attractIdleMs + gap);
    ASSERT_EQ(engine->attractPhase(), ParvoxEngine::AttractPhase::watching);
    EXPECT_TRUE(engine->isWatching());
    EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(engine->runningState()));
    // The demo is a minute at most: the table follows, then the menu.
    runUntil(tick + ParvoxEngine::attractWatchMs);
    EXPECT_EQ(engine->attractPhase(), ParvoxEngine::AttractPhase::table);
    EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(engine->highScoresState()));
    EXPECT_EQ(engine->highScoresState()->entryRow(), 0);
    runUntil(tick + ParvoxEngine::attractTableMs);
    EXPECT_TRUE(onMenu());
    EXPECT_EQ(engine->attractPhase(), ParvoxEngine::AttractPhase::off);
    // And again, in a loop.
    runUntil(tick + ParvoxEngine::attractIdleMs + gap);
    EXPECT_EQ(engine->attractPhase(), ParvoxEngine::AttractPhase::watching);
}

TEST_F(AttractModeTest, InputOnTheMenuPutsItOff)
{
    runUntil(firstTick + ParvoxEngine::attractIdleMs / 2);
    pressKey('x');
    runUntil(firstTick + ParvoxEngine::attractIdleMs + gap);
    EXPECT_EQ(engine->attractPhase(), ParvoxEngine::AttractPhase::off);
    runUntil(firstTick + ParvoxEngine::attractIdleMs * 3 / 2 + gap);
    EXPECT_EQ(engine->attractPhase(), ParvoxEngine::AttractPhase::watching);
}

TEST_F(AttractModeTest, TheBestKeptGameIsShownBeforeTheDemo)
{
    writeFile("HighScores.txt", "ACE 1200\n");
    engine->readHighScores();
    Replay best;
    FileFailure failure;
    ASSERT_TRUE(best.readFile(ParvoxEngine::demoReplayFileName, failure));
    best.initials = "ACE";
    best.score = 1200;
    ASSERT_TRUE(best.writeFile(engine->keptReplayFileName(0), engine->fileReplacer(), failure));
    runUntil(firstTick + ParvoxEngine::attractIdleMs + gap);
    ASSERT_TRUE(engine->isWatching());
    EXPECT_EQ(engine->replaySession().replay().initials, "ACE");
}

struct EndingInput
{
    const char* name;
    std::function<void(ParvoxEngine&)> give;
    bool ends;
};

class AttractModeInputTest : public AttractModeTest, public ::testing::WithParamInterface<EndingInput>
{
};

TEST_P(AttractModeInputTest, EndsItAtOnceAndDoesNothingElse)
{
    const EndingInput& input = GetParam();
    for (const auto phase : {ParvoxEngine::AttractPhase::watching, ParvoxEngine::AttractPhase::table}) {
        runUntil(tick + ParvoxEngine::attractIdleMs + gap);
        ASSERT_EQ(engine->attractPhase(), ParvoxEngine::AttractPhase::watching);
        if (phase == ParvoxEngine::AttractPhase::table) {
            runUntil(tick + ParvoxEngine::attractWatchMs);
            ASSERT_EQ(engine->attractPhase(), ParvoxEngine::AttractPhase::table);
        }
        input.give(*engine);
        if (!input.ends) {
            EXPECT_EQ(engine->attractPhase(), phase);
            return;
        }
        EXPECT_EQ(engine->attractPhase(), ParvoxEngine::AttractPhase::off);
        EXPECT_FALSE(engine->isWatching());
        // The menu, as it was: no game started, no screen opened by the key.
        EXPECT_TRUE(onMenu());
        iterateAt(tick += gap);
        EXPECT_TRUE(onMenu());
        EXPECT_FALSE(engine->replaySession().isRecording());
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachKind, AttractModeInputTest,
    ::testing::Values(
        EndingInput{"AnyKey", [](ParvoxEngine& e) { e.handleEvent(keyEvent(SDL_KEYDOWN, SDLK_x)); }, true},
        EndingInput{"Enter", [](ParvoxEngine& e) { e.handleEvent(keyEvent(SDL_KEYDOWN, SDLK_RETURN)); }, true},
        EndingInput{"Escape", [](ParvoxEngine& e) { e.handleEvent(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE)); }, true},
        EndingInput{"Click",
                    [](ParvoxEngine& e) { e.handleEvent(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 260)); },
                    true},
        EndingInput{"MouseMovedFar",
                    [](ParvoxEngine& e) { e.handleEvent(motionEvent(e.mouseX() + 40, e.mouseY() + 30)); }, true},
        EndingInput{"MouseNudged", [](ParvoxEngine& e) { e.handleEvent(motionEvent(e.mouseX() + 2, e.mouseY() + 1)); },
                    false}),
    [](const ::testing::TestParamInfo<EndingInput>& info) { return std::string(info.param.name); });

// A controller's buttons end it too, whatever they stand for on the menu: buttons the menu has no use for, the
// d-pad, and A and Back, which would start a game or quit from the menu.
TEST_F(AttractModeTest, AnyControllerButtonEndsItAndDoesNothingElse)
{
    VirtualController pad;
    ASSERT_TRUE(pad.pluggedIn());
    // What the pad did reaches the game as SDL's events, as in the main loop.
    const auto pump = [this] {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            engine->handleEvent(event);
        }
    };
    pump();
    ASSERT_EQ(engine->gameControllers().count(), 1);
    const SDL_GameControllerButton buttons[] = {SDL_CONTROLLER_BUTTON_X,         SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                                SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_A,
                                                SDL_CONTROLLER_BUTTON_BACK,      SDL_CONTROLLER_BUTTON_START};
    for (const SDL_GameControllerButton button : buttons) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(button));
        runUntil(tick + ParvoxEngine::attractIdleMs + gap);
        ASSERT_EQ(engine->attractPhase(), ParvoxEngine::AttractPhase::watching);
        pad.press(button);
        pump();
        iterateAt(tick += gap);
        EXPECT_EQ(engine->attractPhase(), ParvoxEngine::AttractPhase::off);
        EXPECT_TRUE(onMenu());
        pad.release(button);
        pump();
        iterateAt(tick += gap);
        EXPECT_TRUE(onMenu());
        EXPECT_FALSE(engine->replaySession().isRecording());
        EXPECT_EQ(engine->getExitCode(), -1) << "the button quit the game";
    }
    // On the menu itself a button the menu has no use for still counts as the player being there.
    runUntil(tick + ParvoxEngine::attractIdleMs / 2);
    pad.press(SDL_CONTROLLER_BUTTON_X);
    pump();
    iterateAt(tick += gap);
    pad.release(SDL_CONTROLLER_BUTTON_X);
    pump();
    runUntil(tick + ParvoxEngine::attractIdleMs * 3 / 4);
    EXPECT_EQ(engine->attractPhase(), ParvoxEngine::AttractPhase::off);
}
