// Fuzz target for the saved-game reader. Whatever the text, the reader either refuses it with a
// reason and leaves the game it reads into untouched, or accepts it, and then what the game writes
// back reads again to the very same file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gameplay/SavedGame.h"
#include "tests/fuzz/RoundTrip.h"

namespace {

SavedGame gameInProgress()
{
    SavedGame game;
    game.levelIndex = 2;
    game.lives = 3;
    game.score = 120;
    game.shipX = 470;
    game.shipY = 340;
    game.shipAngle = 1.5;
    game.viruses.push_back({10, 20, 1000, 700, 3000, 0.25, 0.001});
    game.missiles.push_back({500, 400, 3.0});
    game.mines.push_back({200, 300});
    return game;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    checkRoundTrip(gameInProgress(), std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
