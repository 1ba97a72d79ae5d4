// Fuzz target for the replay reader. Whatever the text, the reader either refuses it with a reason and leaves the
// replay it reads into untouched, or accepts it, and then what the game writes back reads again to the very same
// file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/replay/Replay.h"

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

void check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Replay replay = recordedGame();
    const std::string before = replay.format();
    std::string why;
    if (!replay.parse(text, why)) {
        check(!why.empty());
        check(replay.format() == before);
        return 0;
    }
    const std::string written = replay.format();
    Replay again;
    std::string whyAgain;
    check(again.parse(written, whyAgain));
    check(again.format() == written);
    return 0;
}
