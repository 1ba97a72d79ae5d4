#pragma once

#include "game/screens/EndGameState.h"

/// The screen after the last level: the win text scrolls by, then the high-score table takes the final score.
class WinGameState : public EndGameState
{
public:
    static constexpr int timeLimit = 25000;

    explicit WinGameState(ParvoxEngine* engine);

protected:
    /// The engine's win text.
    const std::vector<std::string>& lines() const override;
    /// Goes on to the high-score screen.
    void goToNextScreen() override;
};
