// A player's walk through the real game on whatever sound server SDL finds: menu, new game, the first zoom, level 1's
// introduction, play with SPACE held and M, Q, the lose screen, the menu, the instructions and Esc.
//
//   parvox_audio_walk TIMELINE [LOG]
//
// Runs in the working directory, which must hold the game's data. Writes the timeline (see WalkEngine) and returns
// 0 when the walk ran to its end and the game closed normally. With LOG, appends the line "closed" to it when the
// main loop has ended, before the game closes its sound output.
#include <cstdio>
#include <cstdlib>

#include "WalkEngine.h"
#include "game/screens/InstructionsState.h"
#include "game/screens/LoseGameState.h"
#include "game/screens/StartupState.h"
#include "gameplay/LevelInstructionsState.h"
#include "gameplay/RunningState.h"
#include "transitions/ZoomInFirstState.h"

namespace {

constexpr int keyEnter = 13;

void addWalk(WalkEngine& game)
{
    WalkEngine* g = &game;
    game.then("the menu's tune plays", game.shownFor(game.startupState(), 1200), [g] {
        g->tapKey(keyEnter, "Enter");
        g->expectSilence("startup.wav");
        g->expectSound("ZoomIn.wav");
    });
    game.then("the zoom ends on level 1's introduction", game.shown(game.levelInstructionsState()), [g] {
        g->expectSilence("ZoomIn.wav");
        g->expectSound("Level1.wav");
    });
    game.then("the introduction is read", game.shownFor(game.levelInstructionsState(), 900), [g] {
        g->tapKey(keyEnter, "Enter");
        g->expectSilence("Level1.wav");
    });
    game.then("level 1 is played: SPACE held", game.shownFor(game.runningState(), 300),
              [g] { g->pushKey(true, ' ', "SPACE"); });
    game.then("SPACE let go, M lays a mine", game.shownFor(game.runningState(), 900), [g] {
        g->pushKey(false, ' ', "SPACE");
        g->tapKey('m', "M");
        g->expectSound("MineDrop.wav");
    });
    game.then("Q gives up", game.shownFor(game.runningState(), 1500), [g] {
        g->tapKey('q', "Q");
        g->expectSilence("missile.wav");
        g->expectSilence("MineDrop.wav");
        g->expectSound("LoseGame.wav");
    });
    game.then("the lose screen is heard", game.shownFor(game.loseGameState(), 1200), [g] {
        g->tapKey(keyEnter, "Enter");
        g->expectSilence("LoseGame.wav");
        g->expectSound("startup.wav");
    });
    game.then("back on the menu", game.shownFor(game.startupState(), 700), [g] {
        g->tapKey('i', "I");
        g->expectSilence("startup.wav");
        g->expectSound("Instructions.wav");
    });
    game.then("the instructions are read", game.shownFor(game.instructionsState(), 900), [g] {
        g->tapKey(keyEnter, "Enter");
        g->expectSilence("Instructions.wav");
        g->expectSound("startup.wav");
    });
    game.thenEscOnTheMenu(700);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s TIMELINE [LOG]\n", argv[0]);
        return 2;
    }
    return runWalk(
        argv[1],
        [](WalkEngine& game) {
            // The viruses take the same paths on every walk.
            std::srand(7);
            // Each game draws its seed from the sequence seeded here.
            game.setSeedSource([] { return static_cast<std::uint32_t>(std::rand()); });
            addWalk(game);
            return true;
        },
        argc == 3 ? argv[2] : nullptr);
}
