// What the controller's buttons mean on each screen of the game, and a controller unplugged during play.
#include <memory>
#include <string>

#include <SDL.h>

#include "game/screens/HighScoresState.h"
#include "game/screens/LoseGameState.h"
#include "game/screens/OptionsState.h"
#include "game/screens/PausedState.h"
#include "game/screens/StartupState.h"
#include "gameplay/LevelInstructionsState.h"
#include "gameplay/RunningState.h"
#include "support/GameTestSupport.h"
#include "support/VirtualController.h"

namespace {

// Drives the game with a virtual controller and checks the screen, keys, clock and shots that
// result. A press or release reaches the engine only when pump() passes on SDL's events; the
// engine then treats the button as a key that depends on the screen showing. Game time moves
// separately, through iterateAt(), so a test can handle input without running a tick. The
// parameterised tests ask for the button-to-key mapping directly, and the others play through
// whole sequences.
class ControllerButtonsTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        controller = std::make_unique<VirtualController>();
        startGame();
        pump();
        ASSERT_EQ(engine->gameControllers().count(), 1);
    }

    void TearDown() override
    {
        // The controller goes while the engine can still take the events of its removal; pump()
        // uses the engine, so it has to run before the base class takes the game down.
        controller.reset();
        pump();
        GameTest::TearDown();
    }

    /// Hands SDL's pending events to the engine, as the main loop does.
    void pump()
    {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            engine->handleEvent(event);
        }
    }

    void tap(SDL_GameControllerButton button)
    {
        // The press is handled before the release is queued, and no tick runs in between, so a tap
        // works through events alone.
        controller->press(button);
        pump();
        controller->release(button);
        pump();
    }

    void startLevel()
    {
        pressKey('c'); // leave the menu through a silent screen
        engine->goToRunning(0);
        iterateAt(2000);
    }

    EngineState* current() const { return engine->currentState(); }

    std::unique_ptr<VirtualController> controller;
};

struct ButtonCase
{
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* screen;
    SDL_GameControllerButton button;
    int key; ///< 0: the button does nothing there
};

// GoogleTest finds this by argument type and uses it in failure messages; without it the struct
// would be printed as raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* os)
{
    *os << c.name;
}

class ControllerButtonKeyTest : public ControllerButtonsTest, public ::testing::WithParamInterface<ButtonCase>
{
protected:
    void showScreenScored(const std::string& screen)
    {
        // The score must be set before the screen opens, as the initials test below also does
        // before it expects an entry row.
        if (screen == "high scores") {
            engine->score = 100;
        }
        showScreen(screen);
    }
};

// Nothing is pressed here: the mapping is looked up for the screen showing. Start, for example,
// gives Return on the menu but P in play.
TEST_P(ControllerButtonKeyTest, ButtonStandsForTheScreensKey)
{
    const ButtonCase& c = GetParam();
    showScreenScored(c.screen);
    EXPECT_EQ(engine->keyForControllerButton(c.button), c.key);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ControllerButtonKeyTest,
    ::testing::Values(ButtonCase{"MenuA", "menu", SDL_CONTROLLER_BUTTON_A, SDLK_RETURN},
                      ButtonCase{"MenuStart", "menu", SDL_CONTROLLER_BUTTON_START, SDLK_RETURN},
                      ButtonCase{"MenuBack", "menu", SDL_CONTROLLER_BUTTON_BACK, SDLK_ESCAPE},
                      ButtonCase{"MenuB", "menu", SDL_CONTROLLER_BUTTON_B, 0},
                      ButtonCase{"IntroductionA", "introduction", SDL_CONTROLLER_BUTTON_A, SDLK_RETURN},
                      ButtonCase{"IntroductionStart", "introduction", SDL_CONTROLLER_BUTTON_START, SDLK_RETURN},
                      ButtonCase{"IntroductionBack", "introduction", SDL_CONTROLLER_BUTTON_BACK, 0},
                      ButtonCase{"PlayA", "play", SDL_CONTROLLER_BUTTON_A, SDLK_SPACE},
                      ButtonCase{"PlayB", "play", SDL_CONTROLLER_BUTTON_B, SDLK_m},
                      ButtonCase{"PlayStart", "play", SDL_CONTROLLER_BUTTON_START, SDLK_p},
                      ButtonCase{"PlayBack", "play", SDL_CONTROLLER_BUTTON_BACK, SDLK_q},
                      ButtonCase{"PlayX", "play", SDL_CONTROLLER_BUTTON_X, 0},
                      ButtonCase{"PauseStart", "pause", SDL_CONTROLLER_BUTTON_START, SDLK_p},
                      ButtonCase{"PauseA", "pause", SDL_CONTROLLER_BUTTON_A, SDLK_SPACE},
                      ButtonCase{"HighScoresA", "high scores", SDL_CONTROLLER_BUTTON_A, SDLK_RETURN},
                      ButtonCase{"HighScoresB", "high scores", SDL_CONTROLLER_BUTTON_B, SDLK_BACKSPACE},
                      ButtonCase{"HighScoresBack", "high scores", SDL_CONTROLLER_BUTTON_BACK, SDLK_ESCAPE},
                      ButtonCase{"LoseStart", "lose", SDL_CONTROLLER_BUTTON_START, SDLK_RETURN}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

TEST_F(ControllerButtonsTest, StartPausesAndResumesWithTheGameClockStill)
{
    startLevel();
    const int before = engine->gameClock();
    tap(SDL_CONTROLLER_BUTTON_START);
    ASSERT_EQ(current(), static_cast<EngineState*>(engine->pausedState()));
    // The level last ran at 2000, so the pause spans 7000 ms that must not appear in the game
    // clock after resuming.
    iterateAt(9000);
    // Back and A mean nothing on the pause screen.
    tap(SDL_CONTROLLER_BUTTON_BACK);
    tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(current(), static_cast<EngineState*>(engine->pausedState()));
    tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_EQ(current(), static_cast<EngineState*>(engine->runningState()));
    EXPECT_EQ(engine->gameClock(), before);
}

TEST_F(ControllerButtonsTest, HeldAFiresLikeHeldSpaceAndBLaysAMine)
{
    startLevel();
    controller->press(SDL_CONTROLLER_BUTTON_A);
    pump();
    EXPECT_TRUE(engine->isKeyDown(SDLK_SPACE));
    // One missile at most every 251 ms of game time, as with SPACE held.
    for (int tick = 2010; tick <= 2600; tick += 10) {
        // With ticks 10 ms apart, a shot at 2010 allows the next at 2270 and then 2530; a fourth
        // would have to wait until 2790, after the loop has ended.
        iterateAt(tick);
    }
    const RunningState& running = *engine->runningState();
    // Live and dead missiles are added up so that a shot that has already ended still counts.
    EXPECT_EQ(running.getLiveMissiles().size() + running.getDeadMissiles().size(), 3u);
    controller->release(SDL_CONTROLLER_BUTTON_A);
    pump();
    iterateAt(3000);
    EXPECT_FALSE(engine->isKeyDown(SDLK_SPACE));

    tap(SDL_CONTROLLER_BUTTON_B);
    // The level gives one mine, so the second tap must neither lay another nor take the number
    // left below zero.
    tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(engine->runningState()->getLiveMines().size(), 1u);
    EXPECT_EQ(engine->runningState()->getMinesLeft(), 0);
}

TEST_F(ControllerButtonsTest, BackGivesUpInPlayAndLeavesTheGameOnTheMenu)
{
    startLevel();
    tap(SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_EQ(current(), static_cast<EngineState*>(engine->loseGameState()));
    tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_EQ(current(), static_cast<EngineState*>(engine->startupState()));
    // The exit code stays at -1 while the game goes on; Back on the menu sets it to 0, although
    // the same button only gave up the level in play.
    EXPECT_EQ(engine->getExitCode(), -1);
    tap(SDL_CONTROLLER_BUTTON_BACK);
    EXPECT_EQ(engine->getExitCode(), 0);
}

TEST_F(ControllerButtonsTest, UnpluggingDuringPlayPausesAsPDoes)
{
    startLevel();
    const int before = engine->gameClock();
    // The direction is still held when the controller goes, so no release is sent by the test. The
    // engine has to let go of the key itself, or it would still count as down after resuming.
    controller->press(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    pump();
    controller->unplug();
    pump();
    ASSERT_EQ(current(), static_cast<EngineState*>(engine->pausedState()));
    EXPECT_FALSE(engine->isKeyDown(SDLK_LEFT));
    iterateAt(9000);
    EXPECT_EQ(engine->gameClock(), before);
    // The keyboard carries on: P resumes.
    pressKey('p');
    EXPECT_EQ(current(), static_cast<EngineState*>(engine->runningState()));
}

TEST_F(ControllerButtonsTest, UnpluggingWhilePausedOrOnTheMenuChangesNothing)
{
    // Two controllers are needed because one is unplugged on the menu and the other during the
    // pause.
    auto second = std::make_unique<VirtualController>();
    pump();
    controller->unplug();
    pump();
    EXPECT_EQ(current(), static_cast<EngineState*>(engine->startupState()));

    startLevel();
    pressKey('p');
    // If unplugging simply acted as the P key, it would resume a paused game; the pause has to
    // stay.
    second->unplug();
    pump();
    EXPECT_EQ(current(), static_cast<EngineState*>(engine->pausedState()));
    EXPECT_EQ(engine->gameControllers().count(), 0);
}

TEST_F(ControllerButtonsTest, InitialsEnteredWithTheController)
{
    pressKey('c');
    engine->score = 300;
    engine->goToHighScores();
    HighScoresState* screen = engine->highScoresState();
    // Row 0 means there is no entry to fill in, and the steps below would have nothing to work on.
    ASSERT_NE(screen->entryRow(), 0);
    // Up three times gives C; the stick moves on; down once gives Z; B takes it back; A confirms.
    for (int i = 0; i < 3; ++i) {
        tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
    }
    // One full push to the right and back to the centre counts as a single move to the next
    // letter.
    controller->setAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pump();
    controller->setAxis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pump();
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(screen->initials(), "CZ");
    // B removes the Z, and the emptied place starts afresh, so one tap up gives A and not the
    // letter after Z.
    tap(SDL_CONTROLLER_BUTTON_B);
    tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(screen->initials(), "CA");
    tap(SDL_CONTROLLER_BUTTON_A);
    // The save has to be finished before the file is read below.
    finishScoreSave();
    EXPECT_EQ(current(), static_cast<EngineState*>(engine->startupState()));
    EXPECT_EQ(readFile("HighScores.txt"), "CA 300\n");
}

} // namespace

namespace {

TEST_F(ControllerButtonsTest, AReboundButtonFiresInPlayAndTheOldOneNoLonger)
{
    GameSettings changed = engine->settings();
    ASSERT_TRUE(changed.bindings.bindButton(GameAction::fire, 0, SDL_CONTROLLER_BUTTON_X));
    engine->changeSettings(changed);
    EXPECT_EQ(engine->keyForControllerButton(SDL_CONTROLLER_BUTTON_A), SDLK_RETURN) << "the menu's A is still Enter";
    startLevel();
    const RunningState& running = *engine->runningState();
    controller->press(SDL_CONTROLLER_BUTTON_A);
    pump();
    for (int tick = 2010; tick <= 2300; tick += 10) {
        // The ticks from 2010 to 2300 cover more than the 251 ms between shots, so a button that
        // still fired would have shown at least one missile.
        iterateAt(tick);
    }
    controller->release(SDL_CONTROLLER_BUTTON_A);
    pump();
    EXPECT_EQ(running.getLiveMissiles().size() + running.getDeadMissiles().size(), 0u);
    controller->press(SDL_CONTROLLER_BUTTON_X);
    pump();
    // Rebinding changes which button stands for the key, not the key itself: play still sees Space
    // held.
    EXPECT_TRUE(engine->isKeyDown(SDLK_SPACE));
    iterateAt(2310);
    EXPECT_EQ(running.getLiveMissiles().size() + running.getDeadMissiles().size(), 1u);
    controller->release(SDL_CONTROLLER_BUTTON_X);
    pump();
    EXPECT_FALSE(engine->isKeyDown(SDLK_SPACE));
}

TEST_F(ControllerButtonsTest, TheOptionsScreenIsDrivenByTheControllerAndBindsItsButtons)
{
    pressKey('o');
    ASSERT_EQ(current(), static_cast<EngineState*>(engine->optionsState()));
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(engine->optionsState()->chosen(), static_cast<int>(OptionsState::effectsLine));
    tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(engine->settings().effectsVolume, 0) << "A changes the line as Enter does";

    // The second button place of "lay a mine": down to its line, right to its third column.
    while (engine->optionsState()->chosen() < OptionsState::firstActionLine + static_cast<int>(GameAction::layMine)) {
        // An action's line is firstActionLine plus its enum value. The loop ends only because each
        // tap down raises chosen().
        tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    }
    tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    ASSERT_EQ(engine->optionsState()->column(), 3);
    // The first A starts the wait for a button, so the Y that follows is stored as the binding.
    // Column 3 holds the second button place, index 1 in buttons().
    tap(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(engine->optionsState()->isWaitingForButton());
    tap(SDL_CONTROLLER_BUTTON_Y);
    EXPECT_EQ(engine->settings().bindings.buttons(GameAction::layMine)[1], SDL_CONTROLLER_BUTTON_Y);
    EXPECT_EQ(current(), static_cast<EngineState*>(engine->optionsState()));
    tap(SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(current(), static_cast<EngineState*>(engine->startupState()));
}

} // namespace
