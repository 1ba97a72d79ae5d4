// Seeded walks through the game, every presented picture checked against a whole redraw of the same moment.
// A failing walk names its seed, style and refresh rate and lists its moves: the same three replay it exactly.
#include <ostream>
#include <string>
#include <vector>

#include "walks/GameWalk.h"
#include "walks/WalkFixture.h"

namespace {

struct WalkCase
{
    unsigned seed;
    GameWalk::Style style;
    double refreshRate;
    int walkMs;
};

void PrintTo(const WalkCase& walk, std::ostream* out)
{
    *out << styleName(walk.style) << " walk " << walk.seed << " at " << walk.refreshRate << " Hz";
}

std::string caseName(const ::testing::TestParamInfo<WalkCase>& info)
{
    return std::string(styleName(info.param.style)) + "_" + std::to_string(info.param.seed) + "_at_" +
           std::to_string(static_cast<int>(info.param.refreshRate)) + "Hz";
}

#ifdef PARVOX_SHORT_WALKS
constexpr int wanderingRounds = 1;
constexpr int wholeGameRates = 1;
#else
constexpr int wanderingRounds = 4;
constexpr int wholeGameRates = 3;
#endif

// Wandering walks at each display rate, then at each rate one walk that plays on to the win and one that gives up
// (under the sanitizers, where a picture costs many times as much, fewer of both).
std::vector<WalkCase> walkCases()
{
    std::vector<WalkCase> cases;
    const double rates[] = {60.0, 100.0, 144.0};
    unsigned seed = 101;
    for (int round = 0; round < wanderingRounds; ++round) {
        for (const double rate : rates) {
            cases.push_back({seed++, GameWalk::Style::wander, rate, 30000});
        }
    }
    seed = 113;
    for (int rate = 0; rate < wholeGameRates; ++rate) {
        cases.push_back({seed++, GameWalk::Style::finish, rates[rate], 40000});
        cases.push_back({seed++, GameWalk::Style::lose, rates[rate], 20000});
    }
    return cases;
}

class RandomWalkTest : public OracleTest, public ::testing::WithParamInterface<WalkCase>
{
};

TEST_P(RandomWalkTest, EveryPresentedPictureIsAWholeRedrawOfTheSameMoment)
{
    const WalkCase& walkCase = GetParam();
    ASSERT_TRUE(startGame(walkCase.refreshRate));
    GameWalk walk(*engine, walkCase.seed, walkCase.style);
    walk.run(walkCase.walkMs);

    EXPECT_FALSE(engine->faultSeen()) << engine->firstFault.describe() << "\nThe walk's moves:\n" << walk.movesMade();
    EXPECT_GT(engine->checkedPictures(), 0u);
    // For the oracle's cost: how many pictures a walk checks (kept in the test's report).
    RecordProperty("checked_pictures", static_cast<int>(engine->checkedPictures()));
    const auto& seen = walk.screensSeen();
    switch (walkCase.style) {
    case GameWalk::Style::finish:
        EXPECT_TRUE(seen.count("win") && seen.count("high scores")) << "the walk never won:\n" << walk.movesMade();
        break;
    case GameWalk::Style::lose:
        EXPECT_TRUE(seen.count("lose")) << "the walk never lost:\n" << walk.movesMade();
        break;
    case GameWalk::Style::wander:
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Walks, RandomWalkTest, ::testing::ValuesIn(walkCases()), caseName);

} // namespace
