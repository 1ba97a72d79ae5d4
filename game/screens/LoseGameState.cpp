/*
 * Gives the shared end-of-game screen its losing sound, time limit and text, and the start-up menu
 * as what follows.
 */
#include "game/screens/LoseGameState.h"

#include "game/ParvoxEngine.h"

LoseGameState::LoseGameState(ParvoxEngine* engine) : EndGameState(engine, "resources/LoseGame.wav", timeLimit) {}

const std::vector<std::string>& LoseGameState::lines() const
{
    return engine->loseGameLines;
}

void LoseGameState::goToNextScreen()
{
    engine->goToStartup();
}
