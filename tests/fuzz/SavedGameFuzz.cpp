// Fuzz target for the saved-game reader. Whatever the text, the reader either refuses it with a
// reason and leaves the game it reads into untouched, or accepts it, and then what the game writes
// back reads again to the very same file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gameplay/SavedGame.h"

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

void check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    SavedGame game = gameInProgress();
    const std::string before = game.format();
    std::string why;
    if (!game.parse(text, why)) {
        check(!why.empty());
        check(game.format() == before);
        return 0;
    }
    const std::string written = game.format();
    SavedGame again;
    std::string whyAgain;
    check(again.parse(written, whyAgain));
    check(again.format() == written);
    return 0;
}
