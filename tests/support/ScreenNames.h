/*
 * Puts a screen pointer into words by looking it up among the pointers that the given game returns
 * for its own screens, so that a test's message can say which screen it met instead of printing an
 * address.
 */
#pragma once

#include "game/ParvoxEngine.h"
#include "game/screens/ControlsState.h"
#include "game/screens/HighScoresState.h"
#include "game/screens/InstructionsState.h"
#include "game/screens/LoseGameState.h"
#include "game/screens/PausedState.h"
#include "game/screens/StartupState.h"
#include "game/screens/WinGameState.h"
#include "gameplay/LevelInstructionsState.h"
#include "gameplay/RunningState.h"
#include "transitions/ZoomInFirstState.h"
#include "transitions/ZoomInState.h"
#include "transitions/ZoomOutState.h"

/// What a player calls one of the game's screens, for messages; "no screen" for anything else.
inline const char* screenName(const ParvoxEngine& game, const EngineState* screen)
{
    struct Screen
    {
        const EngineState* state;
        const char* name;
    };
    // Filled afresh on each call because the pointers are asked of the game passed in. The
    // getters' results convert to EngineState pointers here, so the search below compares like
    // with like.
    const Screen screens[] = {
        {game.startupState(), "start-up menu"}, {game.instructionsState(), "instructions"},
        {game.controlsState(), "controls"},     {game.levelInstructionsState(), "level introduction"},
        {game.runningState(), "level play"},    {game.zoomInFirstState(), "first zoom-in"},
        {game.zoomInState(), "zoom-in"},        {game.zoomOutState(), "zoom-out"},
        {game.pausedState(), "pause screen"},   {game.highScoresState(), "high-score screen"},
        {game.winGameState(), "win screen"},    {game.loseGameState(), "lose screen"},
    };
    for (const Screen& entry : screens) {
        if (entry.state == screen) {
            return entry.name;
        }
    }
    return "no screen";
}
