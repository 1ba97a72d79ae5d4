// Fuzz target for the replay reader. Whatever the text, the reader either refuses it with a reason and leaves the
// replay it reads into untouched, or accepts it, and then what the game writes back reads again to the very same
// file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/replay/Replay.h"
#include "tests/fuzz/RoundTrip.h"

namespace {

Replay recordedGame()
{
    Replay replay;
    replay.gameVersion = "0.1.0";
    replay.seed = 42;
    replay.score = 120;
    replay.level = 2;
    replay.lives = 3;
    replay.steps = 300;
    replay.ending = "lost";
    ReplayEvent held;
    held.kind = ReplayEvent::Kind::held;
    held.value = 5;
    replay.events.push_back(held);
    return replay;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    checkRoundTrip(recordedGame(), std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
