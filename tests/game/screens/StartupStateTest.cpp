/*
 * Drives the title screen through key presses and hand-fed ticks, then checks its objects, tune,
 * logo angle and pixels. Each test calls startGame first, because the engine and its title screen
 * are there to be asked about only after that. Two parameterised suites cover the keys that open
 * another screen and the load key when there is no saved game. Tests that expect no change take a
 * list of the engine's object pointers before the key press and compare it afterwards.
 */
#include <cmath>
#include <string>
#include <vector>

#include <SDL.h>

#include "display/GlowingTextObject.h"
#include "display/ImageManager.h"
#include "game/screens/ControlsState.h"
#include "game/screens/HighScoresState.h"
#include "game/screens/InstructionsState.h"
#include "game/screens/StartupState.h"
#include "gameplay/RunningState.h"
#include "support/GameTestSupport.h"
#include "transitions/ZoomInFirstState.h"

namespace {

constexpr double fullTurn = 6.283185307179586;

using StartupStateTest = GameTest;

// Returns the engine's own pointers in drawing-list order, not copies. Comparing two such lists
// therefore shows an object that was replaced, added, removed or moved, even if its text is the
// same.
std::vector<DisplayableObject*> objectsOf(const ParvoxEngine& engine)
{
    std::vector<DisplayableObject*> objects;
    for (int i = 0; i < engine.getObjectCount(); ++i) {
        objects.push_back(engine.getObjectAt(i));
    }
    return objects;
}

TEST_F(StartupStateTest, OpensWithBannerLabelsGlowingKeysAndTune)
{
    startGame();
    ASSERT_EQ(engine->currentState(), static_cast<EngineState*>(engine->startupState()));

    const char* const keys[] = {"QUENTO VALDRIS", "I", "C", "ENTER", "L", "H", "ESC"};
    // This has to be a fatal check, as the loop below asks for objects 0 to 6.
    ASSERT_EQ(engine->getObjectCount(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(keys[i]);
        auto* text = dynamic_cast<GlowingTextObject*>(engine->getObjectAt(i));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getText(), keys[i]);
        EXPECT_EQ(text->getTextColour(), 0xC0C0C0);
    }

    const ImageRef banner = ImageManager::loadImagebyURL("images/CVBanner.png", true);
    EXPECT_EQ(backgroundColour(5, 5), banner.getPixelColour(5, 5));
    EXPECT_EQ(backgroundColour(1000, 160), banner.getPixelColour(1000, 160));
    // "Instructions" in white beside its glowing key; nothing white left of the labels in that row.
    EXPECT_GT(countColour(false, 0xFFFFFF, 520, 335, 800, 380), 20);
    EXPECT_EQ(countColour(false, 0xFFFFFF, 0, 335, 300, 380), 0);

    const SoundCue& tune = engine->startupState()->sound();
    EXPECT_TRUE(tune.isPlaying());
    EXPECT_EQ(tune.startCount(), 1);
}

struct MenuKeyCase
{
    int key;
    const char* name;
    // The expected screen is looked up by a function because the cases are built before any engine
    // exists. The lambdas capture nothing, so they convert to this plain pointer type.
    EngineState* (*target)(const ParvoxEngine&);
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const MenuKeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class StartupMenuKeyTest : public GameTest, public ::testing::WithParamInterface<MenuKeyCase>
{
};

TEST_P(StartupMenuKeyTest, ClosesTheMenuAndOpensItsScreen)
{
    startGame();
    pressKey(GetParam().key);
    EXPECT_EQ(engine->currentState(), GetParam().target(*engine));
    EXPECT_FALSE(engine->startupState()->sound().isPlaying()) << "the tune must stop when the menu closes";
    // The next screen may have objects of its own, so the test looks for leftover glowing texts
    // and not for an empty list.
    for (DisplayableObject* object : objectsOf(*engine)) {
        EXPECT_EQ(dynamic_cast<GlowingTextObject*>(object), nullptr) << "a menu key survived";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, StartupMenuKeyTest,
    ::testing::Values(
        MenuKeyCase{13, "Enter", [](const ParvoxEngine& e) -> EngineState* { return e.zoomInFirstState(); }},
        MenuKeyCase{'i', "I", [](const ParvoxEngine& e) -> EngineState* { return e.instructionsState(); }},
        MenuKeyCase{'c', "C", [](const ParvoxEngine& e) -> EngineState* { return e.controlsState(); }},
        MenuKeyCase{'h', "H", [](const ParvoxEngine& e) -> EngineState* { return e.highScoresState(); }}),
    [](const ::testing::TestParamInfo<MenuKeyCase>& info) { return std::string(info.param.name); });

TEST_F(StartupStateTest, EscapeEndsTheGameWithStatusZero)
{
    startGame();
    pressKey(keyEscape);
    EXPECT_EQ(engine->getExitCode(), 0);
    EXPECT_EQ(engine->getObjectCount(), 0);
    EXPECT_FALSE(engine->startupState()->sound().isPlaying());
}

class StartupLoadKeyTest : public GameTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(StartupLoadKeyTest, WithoutSavedGameKeepsTheMenuAndRestartsTheTune)
{
    startGame();
    const std::vector<DisplayableObject*> before = objectsOf(*engine);
    const bool withShift = GetParam();
    // On a keyboard Shift goes down as a key of its own before L does. That event is sent first,
    // so the test also covers a lone Shift press leaving the menu and tune as they were.
    if (withShift) {
        SDL_Event shift{};
        shift.type = SDL_KEYDOWN;
        shift.key.keysym.sym = SDLK_LSHIFT;
        engine->handleEvent(shift);
    }
    pressKey('l', withShift ? KMOD_LSHIFT : KMOD_NONE);
    EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(engine->startupState()));
    EXPECT_EQ(objectsOf(*engine), before);
    // No saved game: the tune fades out and starts again from its beginning.
    const SoundCue& tune = engine->startupState()->sound();
    EXPECT_TRUE(tune.isPlaying());
    EXPECT_TRUE(tune.isFading());
    // The count is 1 after the opening start, so reaching 2 proves the tune began anew and did not
    // merely carry on after the fade.
    EXPECT_TRUE(carryOnSoundsUntil([&] { return tune.startCount() == 2; }));
    EXPECT_TRUE(tune.isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Keys, StartupLoadKeyTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "ShiftL" : "L");
});

TEST_F(StartupStateTest, LoadWithSavedGameContinuesThatGame)
{
    // The test reads two of these values back: the third number, 30, as the score, and level index
    // 1.
    writeFile("SavedGame.txt", "1 4 30 512 300 0.4 12.5 -3 1 1 1 100 200 1124 50 3000 1.5 0.01 600 250 0.4 300 400 \n");
    startGame();
    pressKey('l');
    EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(engine->runningState()));
    EXPECT_EQ(engine->score, 30u);
    EXPECT_EQ(engine->runningState()->getLevelIndex(), 1);
    EXPECT_FALSE(engine->startupState()->sound().isPlaying());
}

TEST_F(StartupStateTest, OtherKeysChangeNothing)
{
    startGame();
    const std::vector<DisplayableObject*> before = objectsOf(*engine);
    // The start count is kept as well as the playing flag, since a tune that was stopped and
    // started again would still be playing.
    const int tuneStarts = engine->startupState()->sound().startCount();
    const int keys[] = {'x', 'q', 'p', 'n', 's', 'm', '1', ' ', 8, 127, SDLK_UP, SDLK_F1, SDLK_LSHIFT};
    for (int key : keys) {
        SCOPED_TRACE(key);
        pressKey(key);
        EXPECT_EQ(engine->currentState(), static_cast<EngineState*>(engine->startupState()));
        EXPECT_EQ(objectsOf(*engine), before);
        EXPECT_TRUE(engine->startupState()->sound().isPlaying());
        EXPECT_EQ(engine->startupState()->sound().startCount(), tuneStarts);
        EXPECT_EQ(engine->getExitCode(), -1);
    }
}

// The menu asks only for its two logos and its glowing keys to be shown anew at each step; the window must still
// show, at every step, exactly what a full redraw of the same moment shows.
TEST_F(StartupStateTest, EachStepShowsWhatAFullRedrawOfTheSameMomentShows)
{
    startGame();
    // The first step gets a complete picture onto the window, so that the steps in the loop can
    // ask for pieces only.
    iterateAt(firstTick);
    ASSERT_FALSE(shownPicture().empty());
    // Past one whole glow up and down, and a third of a logo turn.
    for (int tick = firstTick + 10; tick <= firstTick + 1300; tick += 10) {
        SCOPED_TRACE(::testing::Message() << "tick " << tick);
        engine->advanceAt(tick);
        // With a full redraw pending, both pictures would come from full redraws and the
        // comparison below would prove nothing about the pieces.
        ASSERT_FALSE(engine->isFullRedrawPending());
        ASSERT_EQ(engine->redrawPieces().size(), 9u) << "two logos and seven glowing keys";
        engine->refreshScreen();
        // The picture made from pieces must be taken before the full redraw is requested, because
        // that redraw replaces it in the window.
        const std::vector<std::uint8_t> shown = shownPicture();
        engine->requestFullRedraw();
        engine->refreshScreen();
        ASSERT_EQ(firstDifference(shown, shownPicture()), "");
    }
}

TEST_F(StartupStateTest, LogoTurnsOnceEveryFourSecondsAndKeepsItsAngleBetweenVisits)
{
    startGame(); // constructed at tick 1000
    StartupState* startup = engine->startupState();
    iterateAt(2000);
    // The angle counts down from a full turn, one turn in 4000 ms. From 1000 to 2000 is a quarter
    // of that, which leaves three quarters.
    EXPECT_NEAR(startup->logoRotation(), fullTurn * 3 / 4, 1e-9);
    iterateAt(3000);
    EXPECT_NEAR(startup->logoRotation(), fullTurn / 2, 1e-9);

    // Time spent on the controls screen counts too. The angle was half a turn at 3000, and the
    // 1000 ms up to 4000 take off a quarter, wherever the visit fell between them.
    pressKey('c');
    iterateAt(3500);
    pressKey(keyEnter);
    ASSERT_EQ(engine->currentState(), static_cast<EngineState*>(startup));
    iterateAt(4000); // a quarter turn more than where it was left
    EXPECT_NEAR(startup->logoRotation(), fullTurn / 4, 1e-9);

    pressKey('c');
    iterateAt(9000);
    pressKey(keyEnter);
    iterateAt(9010); // 5010 ms away: the angle would pass 0, so it starts again from a full turn
    EXPECT_DOUBLE_EQ(startup->logoRotation(), fullTurn);
    EXPECT_EQ(startup->lastUpdate(), 9010);
}

TEST_F(StartupStateTest, LogoIsStampedIntoTheBackgroundAtBothPlaces)
{
    startGame();
    iterateAt(1000); // no time has passed: the logo is drawn unturned
    const ImageRef logo = ImageManager::loadImagebyURL("images/cv1.png", true);
    // The samples below start 2 pixels in and go by 7, so a tiny logo would leave few or none to
    // compare. A width of 21 still gives the columns 2, 9 and 16.
    ASSERT_GT(logo.getWidth(), 20);
    const struct
    {
        int x;
        int y;
    } places[] = {{143, 34}, {324, 35}};
    for (const auto& place : places) {
        for (int y = 2; y < logo.getHeight() - 2; y += 7) {
            for (int x = 2; x < logo.getWidth() - 2; x += 7) {
                SCOPED_TRACE(::testing::Message() << place.x << "," << place.y << " +" << x << "," << y);
                EXPECT_EQ(backgroundColour(place.x + x, place.y + y), logo.getPixelColour(x, y));
            }
        }
    }
}

} // namespace
