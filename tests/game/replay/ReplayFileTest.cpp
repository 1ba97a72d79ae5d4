/*
 * Checks that a replay survives being written as text and read back, that damaged text is refused
 * with a fitting reason, and that the game's random numbers repeat from a seed. One sample replay,
 * holding an input of each kind, is the base for the replay tests. The damaged cases take its
 * formatted text and spoil one spot in it, then parse that into a replay that is already filled,
 * to show that a refusal leaves it untouched.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/replay/GameRandom.h"
#include "game/replay/Replay.h"

namespace {

/// A replay with one input of every kind.
Replay everyKindOfInput()
{
    Replay replay;
    replay.gameVersion = "0.1.0";
    // Larger than a signed 32-bit number can hold, so reading it back as signed would show up.
    replay.seed = 4000000000u;
    replay.initials = "ABC";
    replay.date = "2026-12-18";
    replay.score = 2300;
    replay.level = 3;
    replay.lives = 2;
    // The upper bound for the step of an event: the last one below is at 100, and the case that
    // moves it to 251 is refused.
    replay.steps = 250;
    replay.ending = "gave up";
    auto add = [&replay](std::uint32_t step, ReplayEvent::Kind kind, int index, int x, int y, std::uint32_t value,
                         const std::string& text) {
        ReplayEvent event;
        event.step = step;
        event.kind = kind;
        event.index = index;
        event.x = x;
        event.y = y;
        event.value = value;
        event.text = text;
        replay.events.push_back(event);
    };
    // Events are added in rising step order, which parse insists on. Left and fire together make
    // 9, seen as "h 0 9" in the text.
    add(0, ReplayEvent::Kind::held, 0, 0, 0, ReplayEvent::left | ReplayEvent::fire, "");
    add(12, ReplayEvent::Kind::key, 'm', 0, 0, 0, "");
    add(13, ReplayEvent::Kind::mine, 0, -20, 790, 0, "");
    add(40, ReplayEvent::Kind::key, 's', 0, 0, 0, "0 5 0 470 340 0 0 0 0 0 0");
    add(41, ReplayEvent::Kind::load, 0, 0, 0, 77, "0 5 0 470 340 0 0 0 0 0 0");
    add(100, ReplayEvent::Kind::check, 0, 0, 0, 3735928559u, "");
    return replay;
}

// Replaces the first match only. If nothing matches, the text comes back undamaged, so a case
// whose pattern no longer fits fails its test by being accepted.
std::string withLine(const std::string& text, const std::string& from, const std::string& to)
{
    std::string changed = text;
    const std::size_t at = changed.find(from);
    if (at != std::string::npos) {
        changed.replace(at, from.size(), to);
    }
    return changed;
}

} // namespace

TEST(ReplayFileTest, WhatIsWrittenReadsBackTheSame)
{
    const Replay written = everyKindOfInput();
    Replay read;
    std::string why;
    ASSERT_TRUE(read.parse(written.format(), why)) << why;
    // Comparing the formatted texts covers the fields that are written out without naming them one
    // by one.
    EXPECT_EQ(read.format(), written.format());
    EXPECT_EQ(read.events, written.events);
    EXPECT_EQ(read.seed, written.seed);
    EXPECT_EQ(read.ending, "gave up");
    EXPECT_EQ(read.initials, "ABC");
}

TEST(ReplayFileTest, AReplayOfOtherRulesKeepsItsClaimsButNotItsInputs)
{
    Replay other = everyKindOfInput();
    // A different rules number is not an error: parse succeeds and keeps the header, but drops the
    // inputs, since they could not be played back under these rules.
    other.rules = Replay::rulesNumber + 1;
    other.gameVersion = "0.0.9";
    Replay read;
    std::string why;
    ASSERT_TRUE(read.parse(other.format(), why)) << why;
    EXPECT_FALSE(read.playsUnderTheseRules());
    EXPECT_EQ(read.gameVersion, "0.0.9");
    EXPECT_EQ(read.score, 2300u);
    EXPECT_TRUE(read.events.empty());
}

struct DamagedReplay
{
    const char* name;
    std::string text;
    // A part of the expected message, searched for within the whole, so the wording around it may
    // change.
    const char* reason;
};

class DamagedReplayTest : public ::testing::TestWithParam<DamagedReplay>
{
};

TEST_P(DamagedReplayTest, IsRefusedWithItsReasonAndChangesNothing)
{
    const DamagedReplay& damaged = GetParam();
    Replay replay = everyKindOfInput();
    const std::string before = replay.format();
    std::string why;
    EXPECT_FALSE(replay.parse(damaged.text, why));
    EXPECT_NE(why.find(damaged.reason), std::string::npos) << why;
    EXPECT_EQ(replay.format(), before);
}

// Has to be declared ahead of the table, which cuts and edits this text.
const std::string good = everyKindOfInput().format();

// The numbers sit just past a limit where they can. Held actions are four bits, at most 15, so 16
// is refused; a mine at step 11 would come after the key at step 12; and 99999999999 does not fit
// in 32 bits. Key 109 is 'm', while 112 is 'p', a key that is not recorded. The control character
// case passes the length 4, because otherwise the string would end at its zero byte.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedReplayTest,
    ::testing::Values(
        DamagedReplay{"Empty", "", "not a replay"},
        DamagedReplay{"OtherFormat", withLine(good, "parvox-replay 1", "parvox-replay 2"), "not a replay"},
        DamagedReplay{"CutInTheHeader", good.substr(0, good.find("score")), "cut short"},
        DamagedReplay{"CutInTheInputs", good.substr(0, good.find("c 100")), "cut short"},
        DamagedReplay{"NoEnd", withLine(good, "end\n", ""), "does not end"},
        DamagedReplay{"TrailingLines", good + "h 250 1\n", "does not end"},
        DamagedReplay{"HugeCount", withLine(good, "events 6", "events 99999999999"), "out of range"},
        DamagedReplay{"LevelFive", withLine(good, "level 3", "level 5"), "out of range"},
        DamagedReplay{"NegativeScore", withLine(good, "score 2300", "score -1"), "out of range"},
        DamagedReplay{"LowerCaseInitials", withLine(good, "initials ABC", "initials abc"), "initials"},
        DamagedReplay{"NoDate", withLine(good, "date 2026-12-18", "date yesterday"), "date"},
        DamagedReplay{"FlippedOrder", withLine(good, "d 13 0", "d 11 0"), "out of order"},
        DamagedReplay{"BeyondTheEnd", withLine(good, "c 100", "c 251"), "out of order"},
        DamagedReplay{"HeldBeyondFourActions", withLine(good, "h 0 9", "h 0 16"), "damaged (line 14)"},
        DamagedReplay{"AKeyNotRecorded", withLine(good, "k 12 109", "k 12 112"), "does not record"},
        DamagedReplay{"MineFarAway", withLine(good, "d 13 0 -20", "d 13 0 -2000000"), "damaged (line 16)"},
        DamagedReplay{"LoadOfLetters", withLine(good, "l 41 77 0", "l 41 77 x"), "loaded game"},
        DamagedReplay{"ControlCharacter", withLine(good, "seed", std::string("se\0d", 4)), "control"},
        DamagedReplay{"UnknownInput", withLine(good, "h 0 9", "z 0 9"), "damaged"}),
    [](const ::testing::TestParamInfo<DamagedReplay>& info) { return std::string(info.param.name); });

TEST(GameRandomTest, ASeedGivesTheSameNonNegativeSequence)
{
    GameRandom one;
    GameRandom other;
    one.seed(12345);
    other.seed(12345);
    for (int i = 0; i < 1000; ++i) {
        const int drawn = one.next();
        ASSERT_GE(drawn, 0);
        // Drawn in lockstep, so the first difference between the two generators stops the test at
        // that draw.
        ASSERT_EQ(drawn, other.next());
    }
    EXPECT_EQ(one.drawCount(), 1000u);
    EXPECT_EQ(one.seedValue(), 12345u);
    // Seeding again restarts a generator that has already drawn 1000 numbers, and neighbouring
    // seeds must differ from the first draw on.
    other.seed(12346);
    one.seed(12345);
    EXPECT_NE(one.next(), other.next());
}
