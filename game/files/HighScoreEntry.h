#pragma once

#include <cstdint>
#include <string>

/// One row of the high-score table: the player's initials and the score.
struct HighScoreEntry
{
    std::string initials;
    std::uint32_t score = 0;
};
