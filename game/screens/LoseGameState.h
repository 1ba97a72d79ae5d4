#pragma once

#include "game/screens/EndGameState.h"

/// The screen after the last life is lost or the game is quit: the lose text scrolls by, then back to the menu.
class LoseGameState : public EndGameState
{
public:
    static constexpr int timeLimit = 20000;

    explicit LoseGameState(ParvoxEngine* engine);

protected:
    /// The engine's lose text.
    const std::vector<std::string>& lines() const override;
    /// Returns to the start-up menu.
    void goToNextScreen() override;
};
