// Every way from one screen to another, taken on purpose, with every presented picture checked against a whole
// redraw of the same moment. Each change is made while the screen before it still waits for an area redraw
// (the menu's turning logos, the ships and viruses of level play), which is when a painting clipped to that
// area would leave the old screen showing.
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/PageInput.h"
#include "game/replay/Replay.h"
#include "game/screens/OptionsState.h"
#include "game/screens/PausedState.h"
#include "gameplay/Mine.h"
#include "gameplay/RunningState.h"
#include "support/SdlEvents.h"
#include "support/VirtualController.h"
#include "walks/WalkFixture.h"

namespace {

// Level 2 (index 1) with two viruses turning in place and a mine laid; level 1 (index 0) the same.
const std::string levelTwoSave = "1 3 150 470 340 0 0 0 2 0 1 "
                                 "480 100 480 100 60000 0.5 0.02 800 330 800 330 60000 0.3 -0.02 "
                                 "300 600\n";
const std::string levelOneSave = "0 2 40 200 500 1.5 0 0 2 0 1 "
                                 "600 200 600 200 60000 0.2 0.03 150 150 150 150 60000 0.7 -0.01 "
                                 "700 650\n";
const std::string damagedSave = "1 3 150 470 340 zero\n";

/// A player's moves for the fixed cases: keys and window events through SDL's queue, time in steps of 3 ms.
class ScreenChangeTest : public OracleTest
{
public:
    void play(int ms)
    {
        for (int passed = 0; passed < ms && running; passed += 3) {
            tick += 3;
            running = engine->iterateAt(tick);
        }
    }
    void tap(SDL_Keycode key)
    {
        SDL_Event down = keyEvent(SDL_KEYDOWN, key);
        SDL_Event up = keyEvent(SDL_KEYUP, key);
        SDL_PushEvent(&down);
        SDL_PushEvent(&up);
        play(3);
    }
    /// A finger's tap at a window position.
    void fingerTap(int x, int y)
    {
        SDL_Event down = fingerEvent(SDL_FINGERDOWN, 1, x, y, engine->windowWidth(), engine->windowHeight());
        SDL_Event up = fingerEvent(SDL_FINGERUP, 1, x, y, engine->windowWidth(), engine->windowHeight());
        SDL_PushEvent(&down);
        SDL_PushEvent(&up);
        play(3);
    }
    /// A button of the browser page's touch controls, pressing and letting go of its keys in turn.
    void pageButton(std::initializer_list<SDL_Keycode> keys)
    {
        for (const SDL_Keycode key : keys) {
            PageInput::sendKey(key, true);
            PageInput::sendKey(key, false);
        }
        play(3);
    }
    void window(Uint8 kind)
    {
        SDL_Event event = windowEvent(kind);
        SDL_PushEvent(&event);
        play(3);
    }
    /// From the menu to level play of level 1, through the first zoom and the introduction.
    void startFirstLevel()
    {
        tap(SDLK_RETURN);
        play(1200);
        tap(SDLK_RETURN);
        play(300);
    }
    /// On from level play to the next level's play, through the two zooms and the introduction.
    void nextLevel()
    {
        tap(SDLK_n);
        play(2300);
        tap(SDLK_RETURN);
        play(300);
    }
    /// From the menu through all four levels and every zoom to the win screen.
    void playToTheWin()
    {
        startFirstLevel();
        for (int level = 1; level < 4; ++level) {
            nextLevel();
        }
        tap(SDLK_n);
        play(1500);
    }
    /// Plays a short game, gives it up and keeps it as the high score of ABC, then shows the table from the menu.
    void winAndKeep()
    {
        startFirstLevel();
        tap(SDLK_SPACE);
        play(400);
        tap(SDLK_q);
        play(300);
        Replay kept;
        FileFailure failure;
        if (kept.readFile(ParvoxEngine::lastReplayFileName, failure)) {
            kept.initials = "ABC";
            std::ofstream("HighScores.txt") << "ABC " << kept.score << "\n";
            kept.writeFile(engine->keptReplayFileName(0), engine->fileReplacer(), failure);
        }
        tap(SDLK_RETURN);
        play(300);
        tap(SDLK_h);
        play(300);
    }
    /// Wins, keeps the game and chooses it on the table to watch.
    void winAndWatch()
    {
        winAndKeep();
        tap(SDLK_DOWN);
        play(100);
        tap(SDLK_RETURN);
        play(100);
    }
    /// Shorter waits of the attract mode, so that a change goes through it quickly.
    void attractTimings(int idleMs, int watchMs, int tableMs) { engine->setAttractTimings(idleMs, watchMs, tableMs); }
    void click(int x, int y)
    {
        SDL_Window* shown = engine->getWindow();
        SDL_Event press = inWindow(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y), shown);
        SDL_Event release = inWindow(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y), shown);
        SDL_PushEvent(&press);
        SDL_PushEvent(&release);
        play(20);
    }
    /// Drags the field's first mine by (dx, dy) with the left button.
    void dragFirstMine(int dx, int dy)
    {
        const Mine* mine = engine->runningState()->getLiveMines().front();
        const int x = mine->getDrawLeft() + mine->getDrawWidth() / 2;
        const int y = mine->getDrawTop() + mine->getDrawHeight() / 2;
        drag(x, y, x + dx, y + dy);
    }
    void drag(int x, int y, int toX, int toY)
    {
        SDL_Window* shown = engine->getWindow();
        SDL_Event press = inWindow(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y), shown);
        SDL_Event motion = inWindow(motionEvent(toX, toY, SDL_BUTTON_LMASK), shown);
        SDL_Event release = inWindow(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, toX, toY), shown);
        SDL_PushEvent(&press);
        play(20);
        SDL_PushEvent(&motion);
        play(20);
        SDL_PushEvent(&release);
        play(20);
    }

protected:
    int tick = 1000;
    bool running = true;
};

struct ChangeCase
{
    const char* name;
    std::string save; ///< the saved game in the folder; none when empty
    double refreshRate;
    std::function<void(ScreenChangeTest&)> moves;
    const char* endsOn; ///< the screen the moves end on
};

const std::vector<ChangeCase>& changeCases()
{
    static const std::vector<ChangeCase> cases = {
        {"MenuToInstructionsAndBack", "", 60,
         [](ScreenChangeTest& t) {
             t.play(200);
             t.tap(SDLK_i);
             t.play(400);
             t.tap(SDLK_RETURN);
             t.play(200);
         },
         "menu"},
        {"MenuToControlsAndBack", "", 100,
         [](ScreenChangeTest& t) {
             t.play(200);
             t.tap(SDLK_c);
             t.play(400);
             t.tap(SDLK_RETURN);
             t.play(200);
         },
         "menu"},
        {"MenuToHighScoresAndBack", "", 144,
         [](ScreenChangeTest& t) {
             t.play(200);
             t.tap(SDLK_h);
             t.play(400);
             t.tap(SDLK_RETURN);
             t.play(200);
         },
         "menu"},
        {"MenuToOptionsAndBack", "", 60,
         [](ScreenChangeTest& t) {
             t.play(200);
             t.tap(SDLK_o);
             t.play(300);
             t.tap(SDLK_DOWN);
             t.tap(SDLK_ESCAPE);
             t.play(200);
         },
         "menu"},
        {"NewGameThroughTheFirstZoomToPlay", "", 144,
         [](ScreenChangeTest& t) {
             t.play(200);
             t.startFirstLevel();
         },
         "level play"},
        {"LoadFromTheMenu", levelTwoSave, 60,
         [](ScreenChangeTest& t) {
             t.play(300);
             t.tap(SDLK_l);
             t.play(500);
         },
         "level play"},
        {"LoadFromTheMenuAtOneHundredHertz", levelOneSave, 100,
         [](ScreenChangeTest& t) {
             t.play(137);
             t.tap(SDLK_l);
             t.play(500);
         },
         "level play"},
        {"DamagedSaveRefusedOnTheMenu", damagedSave, 60,
         [](ScreenChangeTest& t) {
             t.play(200);
             t.tap(SDLK_l);
             t.play(300);
         },
         "menu"},
        {"LoadOfLevelTwoDuringLevelOne", levelTwoSave, 60,
         [](ScreenChangeTest& t) {
             t.startFirstLevel();
             t.play(3000);
             t.tap(SDLK_l);
             t.play(500);
         },
         "level play"},
        {"LoadOfLevelOneDuringLevelTwo", levelOneSave, 144,
         [](ScreenChangeTest& t) {
             t.startFirstLevel();
             t.nextLevel();
             t.play(3000);
             t.tap(SDLK_l);
             t.play(500);
         },
         "level play"},
        {"DamagedSaveRefusedDuringPlay", damagedSave, 100,
         [](ScreenChangeTest& t) {
             t.startFirstLevel();
             t.play(500);
             t.tap(SDLK_l);
             t.play(500);
         },
         "level play"},
        {"SaveDuringPlay", "", 60,
         [](ScreenChangeTest& t) {
             t.startFirstLevel();
             t.tap(SDLK_s);
             t.play(800);
         },
         "level play"},
        {"PauseAndResume", "", 100,
         [](ScreenChangeTest& t) {
             t.startFirstLevel();
             t.play(400);
             t.tap(SDLK_p);
             t.play(300);
             t.tap(SDLK_p);
             t.play(300);
         },
         "level play"},
        {"OptionsOverThePauseAndBack", "", 60,
         [](ScreenChangeTest& t) {
             t.startFirstLevel();
             t.tap(SDLK_m);
             t.play(200);
             t.tap(SDLK_p);
             t.tap(SDLK_o);
             t.play(300);
             t.tap(SDLK_DOWN);
             t.tap(SDLK_ESCAPE);
             t.play(200);
             t.tap(SDLK_p);
             t.play(300);
         },
         "level play"},
        {"FocusLostPausesPlay", "", 144,
         [](ScreenChangeTest& t) {
             t.startFirstLevel();
             t.play(300);
             t.window(SDL_WINDOWEVENT_FOCUS_LOST);
             t.play(300);
         },
         "pause"},
        {"ResizeAndFullscreenWhileTheLogosWait", "", 60,
         [](ScreenChangeTest& t) {
             t.play(205);
             t.window(SDL_WINDOWEVENT_SIZE_CHANGED);
             t.play(100);
             t.tap(SDLK_F11);
             t.play(100);
             t.tap(SDLK_F11);
             t.play(100);
         },
         "menu"},
        {"ResizeDuringPlay", "", 100,
         [](ScreenChangeTest& t) {
             t.startFirstLevel();
             t.play(300);
             t.window(SDL_WINDOWEVENT_SIZE_CHANGED);
             t.play(300);
             t.window(SDL_WINDOWEVENT_EXPOSED);
             t.play(300);
         },
         "level play"},
        {"EveryZoomToTheWin", "", 60, [](ScreenChangeTest& t) { t.playToTheWin(); }, "win"},
        {"WinToHighScoresToMenu", "", 144,
         [](ScreenChangeTest& t) {
             t.playToTheWin();
             t.tap(SDLK_RETURN);
             t.play(300);
             t.tap(SDLK_RETURN);
             t.play(300);
         },
         "menu"},
        {"MenuRowsTappedAndBack", "", 100,
         [](ScreenChangeTest& t) {
             t.play(200);
             for (const int row : {340, 400, 580}) { // instructions, controls, high scores
                 t.fingerTap(600, row);
                 t.play(300);
                 t.fingerTap(512, 384);
                 t.play(200);
             }
         },
         "menu"},
        {"NewGameByTapsToPlay", "", 60,
         [](ScreenChangeTest& t) {
             t.play(200);
             t.fingerTap(600, 470);
             t.play(1200);
             t.fingerTap(512, 384);
             t.play(300);
         },
         "level play"},
        {"PausedSavedAndResumedByThePage", "", 144,
         [](ScreenChangeTest& t) {
             t.startFirstLevel();
             t.pageButton({SDLK_m});
             t.play(200);
             t.pageButton({SDLK_p});
             t.play(200);
             t.pageButton({SDLK_p, SDLK_s, SDLK_p});
             t.play(300);
             t.fingerTap(512, 384);
             t.play(300);
         },
         "level play"},
        {"PageTurnedAwayPausesPlay", "", 60,
         [](ScreenChangeTest& t) {
             t.startFirstLevel();
             t.play(300);
             PageInput::sendTurnedAway();
             t.play(300);
         },
         "pause"},
        {"WatchAKeptGameFromTheHighScoresAndBack", "", 60,
         [](ScreenChangeTest& t) {
             // The kept game lasts about 400 ms: ESC comes while it is still being watched.
             t.winAndWatch();
             t.play(100);
             t.tap(SDLK_p);
             t.play(100);
             t.tap(SDLK_p);
             t.tap(SDLK_f);
             t.play(30);
             t.tap(SDLK_ESCAPE);
             t.play(300);
         },
         "high scores"},
        {"AWatchedGameEndsOnTheHighScores", "", 144,
         [](ScreenChangeTest& t) {
             t.winAndWatch();
             t.tap(SDLK_f);
             t.tap(SDLK_f);
             t.tap(SDLK_f);
             t.play(3000);
         },
         "high scores"},
        {"ClickARowToWatchThenEnterBack", "", 100,
         [](ScreenChangeTest& t) {
             t.winAndKeep();
             t.click(400, 265);
             t.play(300);
             t.tap(SDLK_RETURN);
             t.play(300);
         },
         "high scores"},
        {"TheMenuLeftAloneShowsTheDemoThenTheTableThenTheMenu", "", 60,
         [](ScreenChangeTest& t) {
             t.attractTimings(300, 900, 300);
             t.play(450);
             t.play(900);
             // Back on the menu, and not yet idle long enough for the next round.
             t.play(250);
         },
         "menu"},
        {"AKeyEndsTheDemoOnTheMenu", "", 144,
         [](ScreenChangeTest& t) {
             t.attractTimings(300, 900, 300);
             t.play(600);
             t.tap(SDLK_x);
             t.play(150);
         },
         "menu"},
        {"AMoveOfTheMouseEndsTheTableOnTheMenu", "", 100,
         [](ScreenChangeTest& t) {
             t.attractTimings(300, 600, 2000);
             t.play(1100);
             t.drag(100, 100, 400, 300);
         },
         "menu"},
        {"GiveUpToLoseToMenu", "", 100,
         [](ScreenChangeTest& t) {
             t.startFirstLevel();
             t.play(300);
             t.tap(SDLK_q);
             t.play(600);
             t.tap(SDLK_RETURN);
             t.play(300);
         },
         "menu"},
    };
    return cases;
}

void PrintTo(const ChangeCase& change, std::ostream* out)
{
    *out << change.name;
}

std::string caseName(const ::testing::TestParamInfo<ChangeCase>& info)
{
    return info.param.name;
}

class ScreenChangeTable : public ScreenChangeTest, public ::testing::WithParamInterface<ChangeCase>
{
};

TEST_P(ScreenChangeTable, EveryPictureOfTheChangeIsWhole)
{
    const ChangeCase& change = GetParam();
    ASSERT_TRUE(startGame(change.refreshRate, change.save));
    std::srand(7);
    // Each game draws its seed from the sequence seeded here.
    (*engine).setSeedSource([] { return static_cast<std::uint32_t>(std::rand()); });
    change.moves(*this);
    EXPECT_FALSE(engine->faultSeen()) << engine->firstFault.describe();
    EXPECT_EQ(screenName(*engine), change.endsOn);
    EXPECT_GT(engine->checkedPictures(), 10u);
}

INSTANTIATE_TEST_SUITE_P(Changes, ScreenChangeTable, ::testing::ValuesIn(changeCases()), caseName);

TEST_F(ScreenChangeTest, AControllerUnpluggedDuringPlayPausesWithAWholePicture)
{
    ASSERT_TRUE(startGame(60));
    VirtualController controller;
    play(100);
    startFirstLevel();
    play(300);
    controller.unplug();
    play(300);
    EXPECT_EQ(screenName(*engine), "pause");
    EXPECT_FALSE(engine->faultSeen()) << engine->firstFault.describe();
}

// The oracle itself: a painting into the background that a pending area redraw clips is what it must catch.
TEST_F(ScreenChangeTest, TheOracleSeesABackgroundPaintedUnderAPendingAreaRedraw)
{
    ASSERT_TRUE(startGame(60));
    play(300);
    engine->requestAreaRedraw(100, 100, 50, 50);
    engine->backgroundSurface()->beginDrawing();
    engine->fillBackgroundSurface(0x123456);
    engine->backgroundSurface()->endDrawing();
    engine->requestFullRedraw();
    play(50);
    ASSERT_TRUE(engine->faultSeen());
    EXPECT_EQ(engine->firstFault.shownColour, 0x123456);
}

// The mouse belongs to the screen on top: a drag on the options screen over a paused level moves no mine.
TEST_F(ScreenChangeTest, ADragOnTheOptionsOverThePauseLeavesTheMinesWhereTheyAre)
{
    ASSERT_TRUE(startGame(60));
    startFirstLevel();
    tap(SDLK_m);
    play(100);
    ASSERT_EQ(engine->runningState()->getLiveMines().size(), 1u);
    const Mine* mine = engine->runningState()->getLiveMines().front();
    const int x = mine->getPosX();
    const int y = mine->getPosY();
    tap(SDLK_p);
    tap(SDLK_o);
    play(100);
    ASSERT_EQ(screenName(*engine), "options");
    dragFirstMine(240, 150);
    tap(SDLK_ESCAPE);
    play(100);
    ASSERT_EQ(screenName(*engine), "pause");
    EXPECT_EQ(mine->getPosX(), x);
    EXPECT_EQ(mine->getPosY(), y);
    // Back on the pause and in play the mine is the player's to drag again: the drag itself reaches it.
    tap(SDLK_p);
    play(100);
    dragFirstMine(240, 150);
    EXPECT_EQ(mine->getPosX(), x + 240);
    EXPECT_EQ(mine->getPosY(), y + 150);
    EXPECT_FALSE(engine->faultSeen()) << engine->firstFault.describe();
}

} // namespace
