// A player on the menu while the sound server goes away and comes back (server_return_walk.sh kills and restarts
// it): the menu's tune, the output lost, the output back, the tune playing on; then the options screen, whose tune
// starts and whose effects line sounds an effect as the volume changes, and Esc twice.
//
//   parvox_audio_return_walk TIMELINE
//
// Runs in the working directory, which must hold the game's data. Writes the timeline (see WalkEngine): the script
// acts on its step lines ("the menu's tune plays": the server may go) and on "lost" and "back". Returns 0 when the
// walk ran to its end and the game closed normally.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <SDL.h>

#include "WalkEngine.h"
#include "game/screens/OptionsState.h"
#include "game/screens/StartupState.h"

namespace {

constexpr int keyEscape = SDLK_ESCAPE;
constexpr int keyLeft = SDLK_LEFT;
constexpr int keyDown = SDLK_DOWN;
/// How long the tune is heard playing on before the walk moves on.
constexpr double playsOnMs = 1500.0;

void addWalk(WalkEngine& game)
{
    WalkEngine* g = &game;
    const auto backAt = std::make_shared<double>(0.0);
    game.then("the menu's tune plays", game.shownFor(game.startupState(), 1500));
    // The script kills the server now; a server restarted later takes the game's output back.
    game.then("the output is lost", [g] { return !g->soundMixer().isOpen(); });
    game.then(
        "the output is back", [g] { return g->soundMixer().isOpen(); }, [backAt] { *backAt = WalkEngine::wallMs(); });
    game.then(
        "O opens the options", [backAt] { return WalkEngine::wallMs() - *backAt >= playsOnMs; },
        [g] {
            g->tapKey('o', "O");
            g->expectSilence("startup.wav");
            g->expectSound("startup.wav");
        });
    game.then("down to the effects' volume", game.shownFor(game.optionsState(), 700),
              [g] { g->tapKey(keyDown, "Down"); });
    game.then("the effects' volume lowered", game.shownFor(game.optionsState(), 1000), [g] {
        g->tapKey(keyLeft, "Left");
        g->expectSound("pop.wav");
    });
    game.then("Esc back to the menu", game.shownFor(game.optionsState(), 1700), [g] {
        g->tapKey(keyEscape, "Esc");
        g->expectSilence("startup.wav");
        g->expectSound("startup.wav");
    });
    game.thenEscOnTheMenu(700);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s TIMELINE\n", argv[0]);
        return 2;
    }
    return runWalk(argv[1], [](WalkEngine& game) {
        if (!game.soundMixer().isOpen()) {
            std::fprintf(stderr, "the game has no sound output to lose\n");
            return false;
        }
        addWalk(game);
        return true;
    });
}
