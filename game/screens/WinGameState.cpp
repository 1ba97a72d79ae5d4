/*
 * Gives EndGameState the win sound, time limit and text, and sends the player on to the high
 * scores.
 */
#include "game/screens/WinGameState.h"

#include "game/ParvoxEngine.h"

WinGameState::WinGameState(ParvoxEngine* engine) : EndGameState(engine, "resources/WinGame.wav", timeLimit) {}

const std::vector<std::string>& WinGameState::lines() const
{
    return engine->winGameLines;
}

void WinGameState::goToNextScreen()
{
    engine->goToHighScores();
}
