// What every reader of a file the player can touch must hold, whatever the text: it either refuses the text with a
// reason and leaves what it reads into untouched, or accepts it, and then what the game writes back reads again to
// the very same file. Record is the game's type of that file, with parse(text, why) and format().
#pragma once

#include <cstdlib>
#include <string>

template <typename Record>
void checkRoundTrip(Record start, const std::string& text)
{
    const auto check = [](bool holds) {
        if (!holds)
            std::abort();
    };
    const std::string before = start.format();
    std::string why;
    if (!start.parse(text, why)) {
        check(!why.empty());
        check(start.format() == before);
        return;
    }
    const std::string written = start.format();
    Record again;
    std::string whyAgain;
    check(again.parse(written, whyAgain));
    check(again.format() == written);
}
