/*
 * Runs the engine one step per browser callback. The heap-allocated game record travels through
 * the browser as a raw pointer until the frame that ends the game takes it back and frees it.
 */
#include "engine/BrowserLoop.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include "engine/BaseEngine.h"
#include "engine/DisplayClock.h"

namespace
{
struct BrowserGame
{
    std::unique_ptr<BaseEngine> engine;
    void (*ended)();
};

void runFrame(void* data)
{
    auto* game = static_cast<BrowserGame*>(data);
    if (game->engine->runAnimationFrame(static_cast<int>(SDL_GetTicks())))
        return;
    emscripten_cancel_main_loop();
    // Taken back only once the loop is cancelled, so no later frame is handed the freed record.
    const std::unique_ptr<BrowserGame> over(game);
    over->engine.reset();
    if (over->ended)
        over->ended();
    EM_ASM({
        if (Module.onGameEnded)
            Module.onGameEnded();
    });
}
} // namespace

void runInBrowser(std::unique_ptr<BaseEngine> engine, void (*ended)())
{
    engine->setDisplayClock(std::make_unique<AnimationFrameClock>());
    // 0 frames a second: the browser's own animation frames, one per refresh of the player's screen.
    emscripten_set_main_loop_arg(&runFrame, new BrowserGame{std::move(engine), ended}, 0, 0);
}

#endif
