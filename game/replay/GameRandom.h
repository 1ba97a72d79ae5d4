#pragma once

#include <cstdint>
#include <random>

/// The one source of chance in a game's rules: a standard generator the game owns, seeded once a game (the seed
/// goes into the game's replay) and drawn from by nothing but level play. Pictures and sounds that only look or
/// sound random draw from elsewhere.
class GameRandom
{
public:
    /// Starts the sequence again from seed.
    void seed(std::uint32_t value);
    /// The seed the sequence started from.
    std::uint32_t seedValue() const { return seedUsed; }
    /// The next draw: a non-negative int, from 0 to 2147483647.
    int next();
    /// How many draws were made since the program started; a screen outside play leaves it as it was.
    unsigned long drawCount() const { return draws; }

private:
    std::mt19937 generator;
    std::uint32_t seedUsed = std::mt19937::default_seed;
    unsigned long draws = 0;
};
