// A touch screen player: the keys the page's touch controls send, taps on the screens' pictures, and the touch
// controls each screen asks the page for.
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/PageInput.h"
#include "game/screens/ControlsState.h"
#include "game/screens/HighScoresState.h"
#include "game/screens/InstructionsState.h"
#include "game/screens/LoseGameState.h"
#include "game/screens/OptionsState.h"
#include "game/screens/PausedState.h"
#include "game/screens/StartupState.h"
#include "game/screens/WinGameState.h"
#include "gameplay/LevelInstructionsState.h"
#include "gameplay/RunningState.h"
#include "gameplay/Ship.h"
#include "support/GameTestSupport.h"
#include "support/SdlEvents.h"
#include "transitions/ZoomInFirstState.h"

namespace {

// A started game driven in two ways. Page keys go into SDL's event queue and reach the engine when
// pump() empties it, while fingers are handed to the engine directly. Neither moves the game's
// time: a test calls iterateAt() for that, so it decides how many iterations see a key held.
class TouchInputTest : public GameTest
{
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        startGame();
        pump();
    }

    /// Hands SDL's pending events to the engine, as the main loop does.
    void pump()
    {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            engine->handleEvent(event);
        }
    }

    /// The page's controls pressing or letting go of a key.
    void pageKey(int key, bool down)
    {
        ASSERT_TRUE(PageInput::sendKey(key, down));
        pump();
    }
    /// A page button that presses and lets go of its keys in turn, within one frame.
    void pageButton(std::initializer_list<int> keys)
    {
        // The events are all queued before the one pump(), so the engine handles the whole
        // sequence with no iteration in between.
        for (const int key : keys) {
            ASSERT_TRUE(PageInput::sendKey(key, true));
            ASSERT_TRUE(PageInput::sendKey(key, false));
        }
        pump();
    }

    // Takes window pixels; the window's size goes along because SDL's finger events carry
    // positions as fractions from 0 to 1.
    void finger(Uint32 type, SDL_FingerID id, int x, int y)
    {
        engine->handleEvent(fingerEvent(type, id, x, y, engine->windowWidth(), engine->windowHeight()));
    }
    /// A finger's tap at a window position.
    void tapAt(int x, int y)
    {
        finger(SDL_FINGERDOWN, 1, x, y);
        finger(SDL_FINGERUP, 1, x, y);
    }

    // Leaves the game in its first level with the clock at 2000, which is why the tests' own ticks
    // begin at 2010.
    void startLevel()
    {
        pressKey('c'); // leave the menu through a silent screen
        engine->goToRunning(0);
        iterateAt(2000);
    }

    EngineState* current() const { return engine->currentState(); }
    const RunningState& running() const { return *engine->runningState(); }
};

TEST_F(TouchInputTest, TheStickTurnsAndThrustsAsTheArrowsDo)
{
    startLevel();
    pageKey(SDLK_LEFT, true);
    pageKey(SDLK_UP, true);
    // Ten iterations, 2010 to 2100, at 0.04 of rotation each: 0.4 in all.
    for (int tick = 2010; tick <= 2100; tick += 10) {
        iterateAt(tick);
    }
    EXPECT_NEAR(running().getShip()->getRotation(), 10 * 0.04, 1e-9);
    pageKey(SDLK_LEFT, false);
    pageKey(SDLK_UP, false);
    const double y = running().getShip()->getExactY();
    // Fifty iterations with no key held: the rotation must stay at 0.4 while y goes on falling.
    for (int tick = 2110; tick <= 2600; tick += 10) {
        iterateAt(tick);
    }
    EXPECT_NEAR(running().getShip()->getRotation(), 10 * 0.04, 1e-9) << "the stick let go turns no more";
    EXPECT_LT(running().getShip()->getExactY(), y) << "the thrust given carries the ship on";
}

TEST_F(TouchInputTest, HeldFireFiresLikeHeldSpaceAndTheMineButtonLaysAMine)
{
    startLevel();
    pageKey(SDLK_SPACE, true);
    EXPECT_TRUE(engine->isKeyDown(SDLK_SPACE));
    for (int tick = 2010; tick <= 2600; tick += 10) {
        iterateAt(tick);
    }
    // Sixty iterations with the key held give three missiles, so fire repeats far more slowly than
    // the game iterates. Dead missiles are counted too, as an early one may be over before the
    // loop ends.
    EXPECT_EQ(running().getLiveMissiles().size() + running().getDeadMissiles().size(), 3u);
    pageKey(SDLK_SPACE, false);
    EXPECT_FALSE(engine->isKeyDown(SDLK_SPACE));
    pageButton({SDLK_m});
    EXPECT_EQ(running().getLiveMines().size(), 1u);
}

TEST_F(TouchInputTest, TheControlsActForTheActionsWhateverKeysTheyAreBoundTo)
{
    GameSettings changed = engine->settings();
    // Fire moves to f and the mine to x, yet the page below still sends space and m: its keys
    // stand for the actions, not for the player's bindings.
    ASSERT_TRUE(changed.bindings.bindKey(GameAction::fire, 0, SDLK_f));
    ASSERT_TRUE(changed.bindings.bindKey(GameAction::layMine, 0, SDLK_x));
    engine->changeSettings(changed);
    startLevel();
    pageKey(SDLK_SPACE, true);
    iterateAt(2010);
    iterateAt(2020);
    pageKey(SDLK_SPACE, false);
    EXPECT_EQ(running().getLiveMissiles().size(), 1u);
    pageButton({SDLK_m});
    EXPECT_EQ(running().getLiveMines().size(), 1u);
}

TEST_F(TouchInputTest, SaveAndLoadFromThePauseScreenLeaveItPausedWithTheClockStill)
{
    startLevel();
    pageButton({SDLK_p});
    ASSERT_EQ(current(), static_cast<EngineState*>(engine->pausedState()));
    const int clock = engine->gameClock();
    // The first p resumes play, s asks for the save and the last p pauses again. All three are
    // handled in one pump, so the clock has no iteration in which to move.
    pageButton({SDLK_p, SDLK_s, SDLK_p});
    EXPECT_EQ(current(), static_cast<EngineState*>(engine->pausedState()));
    EXPECT_TRUE(running().isSaving());
    EXPECT_EQ(engine->gameClock(), clock);

    pageButton({SDLK_p});
    // The save is completed over later iterations. Iterating at the current tick lets it finish
    // without moving game time on, and the delay gives it real time.
    while (running().isSaving()) {
        SDL_Delay(1);
        iterateAt(engine->getCurrentTick());
    }
    // A search with rfind that starts at 0 can match only there, so this checks how the file
    // begins and leaves the rest open.
    EXPECT_EQ(readFile("SavedGame.txt").rfind("0 5 0 470 340 ", 0), 0u) << readFile("SavedGame.txt");

    // Replaces the save just written, so that the level index 2 and score 40 checked below, its
    // first and third numbers, can only come from loading.
    writeFile("SavedGame.txt", "2 3 40 100 200 0 0 0 0 0 0 \n");
    pageButton({SDLK_p});
    pageButton({SDLK_p, SDLK_l, SDLK_p});
    EXPECT_EQ(current(), static_cast<EngineState*>(engine->pausedState()));
    EXPECT_EQ(running().getLevelIndex(), 2);
    EXPECT_EQ(running().getScore(), 40);
}

TEST_F(TouchInputTest, InitialsFromTheLetterPicker)
{
    pressKey('c');
    engine->score = 300;
    engine->goToHighScores();
    ASSERT_EQ(engine->touchPanel(), TouchPanel::initials);
    // The entry grows to WEX, backspace cuts it to WE, and b makes it WEB: lower-case keys give
    // capitals.
    for (const int key : {SDLK_w, SDLK_e, SDLK_x, SDLK_BACKSPACE, SDLK_b}) {
        pageButton({key});
    }
    tapAt(512, 700); // a tap on the picture does not end the entry
    EXPECT_EQ(engine->highScoresState()->initials(), "WEB");
    pageButton({SDLK_RETURN});
    finishScoreSave();
    EXPECT_EQ(current(), static_cast<EngineState*>(engine->startupState()));
    EXPECT_EQ(readFile("HighScores.txt"), "WEB 300\n");
}

TEST_F(TouchInputTest, TurningAwayPausesPlayAndNeverResumesIt)
{
    startLevel();
    ASSERT_TRUE(PageInput::sendTurnedAway());
    pump();
    EXPECT_EQ(current(), static_cast<EngineState*>(engine->pausedState()));
    // The second notice comes while already paused; handled as a toggle like the p key, it would
    // resume play.
    ASSERT_TRUE(PageInput::sendTurnedAway());
    pump();
    EXPECT_EQ(current(), static_cast<EngineState*>(engine->pausedState()));
}

TEST_F(TouchInputTest, AFingerThatSlidIsNoTap)
{
    // Down and up are at the same height but 200 pixels apart, so only the movement tells this
    // from a tap.
    finger(SDL_FINGERDOWN, 4, 600, 455);
    finger(SDL_FINGERMOTION, 4, 800, 455);
    finger(SDL_FINGERUP, 4, 800, 455);
    EXPECT_EQ(current(), static_cast<EngineState*>(engine->startupState()));
}

TEST_F(TouchInputTest, TouchPanelForEachScreen)
{
    // Runs one more iteration, 10 later, before asking, so the answer is the panel as the notice
    // has it after that iteration, not as it was when the key came.
    const auto panelNow = [this] {
        iterateAt(engine->getCurrentTick() + 10);
        return engine->touchPanelNotice().shown();
    };
    EXPECT_EQ(panelNow(), TouchPanel::none);
    startLevel();
    EXPECT_EQ(panelNow(), TouchPanel::play);
    pressKey('p');
    EXPECT_EQ(panelNow(), TouchPanel::paused);
    pressKey('o');
    EXPECT_EQ(panelNow(), TouchPanel::none) << "the options over the pause screen take taps as clicks";
    pressKey(SDLK_ESCAPE);
    EXPECT_EQ(panelNow(), TouchPanel::paused);
    pressKey('p');
    pressKey('q');
    EXPECT_EQ(panelNow(), TouchPanel::none);
    pressKey(keyEnter);
    // With no score there are no initials to enter, so the table must not bring up the letter
    // picker that InitialsFromTheLetterPicker gets with 300.
    engine->score = 0;
    pressKey('h');
    EXPECT_EQ(panelNow(), TouchPanel::none) << "the table only shown";
}

// One tap and where it leads. Both screen texts must be names that screenName() returns, since the
// test compares them with its result.
struct TapCase
{
    const char* name;
    const char* screen; ///< where the tap lands
    int x;
    int y;
    const char* after; ///< the screen after it
};

// GoogleTest finds this by its name and prints the case's name in messages instead of the bytes of
// the struct.
void PrintTo(const TapCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScreenTapTest : public TouchInputTest, public ::testing::WithParamInterface<TapCase>
{
protected:
    // Names the current screen by comparing its address with those of the engine's screens. One
    // not in the list gives "other", so a tap that leads somewhere unexpected fails with a
    // readable text.
    std::string screenName() const
    {
        const EngineState* state = current();
        const std::pair<const EngineState*, const char*> names[] = {
            {engine->startupState(), "menu"},
            {engine->instructionsState(), "instructions"},
            {engine->controlsState(), "controls"},
            {engine->levelInstructionsState(), "introduction"},
            {engine->runningState(), "play"},
            {engine->pausedState(), "pause"},
            {engine->highScoresState(), "high scores"},
            {engine->optionsState(), "options"},
            {static_cast<const EngineState*>(engine->zoomInFirstState()), "zoom"},
            {static_cast<const EngineState*>(engine->loseGameState()), "lose"},
            {static_cast<const EngineState*>(engine->winGameState()), "win"},
        };
        for (const auto& [known, name] : names) {
            if (state == known) {
                return name;
            }
        }
        return "other";
    }
};

TEST_P(ScreenTapTest, ATapLeadsWhereTheScreensKeyDoes)
{
    const TapCase& c = GetParam();
    showScreen(c.screen);
    // Makes sure of the starting screen first; otherwise a case whose tap should change nothing
    // could pass without having been on the right screen.
    ASSERT_EQ(screenName(), c.screen);
    tapAt(c.x, c.y);
    EXPECT_EQ(screenName(), c.after);
}

// The menu cases probe the edges of its rows: y 470 and 504 both start the game, while 520 already
// falls on the load row, which without a save stays on the menu. The last argument makes each
// case's name part of its test name, so names must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenTapTest,
    ::testing::Values(TapCase{"MenuInstructionsRow", "menu", 600, 340, "instructions"},
                      TapCase{"MenuControlsRowAtItsTop", "menu", 420, 385, "controls"},
                      TapCase{"MenuStartRowByItsKey", "menu", 330, 470, "zoom"},
                      TapCase{"MenuStartRowJustAboveTheNext", "menu", 900, 504, "zoom"},
                      TapCase{"MenuLoadRowWithoutASave", "menu", 600, 520, "menu"},
                      TapCase{"MenuHighScoresRow", "menu", 600, 580, "high scores"},
                      TapCase{"MenuOptionsRow", "menu", 600, 700, "options"},
                      TapCase{"MenuBanner", "menu", 512, 100, "menu"}, TapCase{"MenuCredit", "menu", 512, 250, "menu"},
                      TapCase{"Instructions", "instructions", 100, 100, "menu"},
                      TapCase{"Introduction", "introduction", 512, 384, "play"},
                      TapCase{"PlayFieldTap", "play", 512, 384, "play"}, TapCase{"Pause", "pause", 512, 384, "play"},
                      TapCase{"HighScoresShownOnly", "high scores", 512, 384, "menu"},
                      TapCase{"Lose", "lose", 10, 10, "menu"}, TapCase{"Win", "win", 1000, 700, "high scores"}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

TEST_F(TouchInputTest, TheMenusExitRowEndsTheGame)
{
    // Between the high scores row tapped at 580 and the options row tapped at 700 in the cases
    // above.
    tapAt(600, 640);
    EXPECT_EQ(engine->getExitCode(), 0);
}

TEST_F(TouchInputTest, TheControlsScreenGoesBackOnATap)
{
    pressKey('c');
    ASSERT_EQ(current(), static_cast<EngineState*>(engine->controlsState()));
    tapAt(512, 384);
    EXPECT_EQ(current(), static_cast<EngineState*>(engine->startupState()));
}

TEST_F(TouchInputTest, FingersMadeUpFromTheMouseAreNoTaps)
{
    // Down and up at one place would be a tap from a real finger. SDL_MOUSE_TOUCHID marks touches
    // that SDL makes out of mouse events; the mouse events arrive as well, so acting on both would
    // answer one click twice.
    for (const Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
        SDL_Event event = fingerEvent(type, 0, 600, 460, engine->windowWidth(), engine->windowHeight());
        event.tfinger.touchId = SDL_MOUSE_TOUCHID;
        engine->handleEvent(event);
    }
    EXPECT_EQ(current(), static_cast<EngineState*>(engine->startupState()));
}

} // namespace
