#include "game/replay/GameRandom.h"

void GameRandom::seed(std::uint32_t value)
{
    seedUsed = value;
    generator.seed(value);
}

int GameRandom::next()
{
    ++draws;
    // The generator's whole sequence is fixed by the standard, so a seed gives the same game on every machine; the
    // top 31 bits keep the draw a non-negative int.
    return static_cast<int>(generator() >> 1);
}
