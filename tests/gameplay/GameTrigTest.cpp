// The rules' sine and cosine: what the C library gives to within its last bit, and the very same bits on every
// machine. The bits below are what Linux, the browser and Windows all give; the browser's own C library gives
// another last bit for the first angle of the table. A change to them changes the game's rules: recorded games
// no longer play the same, so the replays' rules number must change with them.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "gameplay/GameTrig.h"

namespace {

std::uint64_t bitsOf(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double fromBits(std::uint64_t bits)
{
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

/// How many doubles lie between two results of the same sign.
std::uint64_t unitsApart(double a, double b)
{
    if (a == b) {
        return 0;
    }
    const std::uint64_t x = bitsOf(a);
    const std::uint64_t y = bitsOf(b);
    return x > y ? x - y : y - x;
}

struct FixedAngle
{
    std::uint64_t angle;
    std::uint64_t sine;
    std::uint64_t cosine;
};

const FixedAngle fixedAngles[] = {
    {0x3ffeb851eb851ebdULL, 0x3fee1193626a0342ULL, 0xbfd5e5c7a681fa9bULL}, // turned left 48 times
    {0x3fa47ae147ae147bULL, 0x3fa4797b650a72fbULL, 0x3feff97280889878ULL}, // one turn step
    {0x400921fb54442d18ULL, 0x3ca1a62633145c07ULL, 0xbff0000000000000ULL}, // pi
    {0x4012d97c7f3321d2ULL, 0xbff0000000000000ULL, 0xbcaa79394c9e8a0aULL}, // 3 pi / 2
    {0xbfe0a3d70a3d70a4ULL, 0xbfdfcce259848856ULL, 0x3febc52cba71d363ULL}, // -0.52
    {0x4039000000000000ULL, 0xbfc0f0e6f31e809dULL, 0x3fefb7eef59504ffULL}, // 25, four turns on
};

} // namespace

TEST(GameTrigTest, GivesTheSameBitsOnEveryMachine)
{
    for (const FixedAngle& fixed : fixedAngles) {
        const double angle = fromBits(fixed.angle);
        SCOPED_TRACE(angle);
        EXPECT_EQ(bitsOf(gameSin(angle)), fixed.sine);
        EXPECT_EQ(bitsOf(gameCos(angle)), fixed.cosine);
    }
}

TEST(GameTrigTest, AgreesWithTheCLibraryToItsLastBit)
{
    // Every angle the ship turns through, left and right, as the flight rules step it.
    constexpr double fullTurn = 6.283185307179586;
    constexpr double turnStep = 0.04;
    double left = 0.0;
    double right = fullTurn;
    for (int i = 0; i < 2000; ++i) {
        left = left + turnStep >= fullTurn ? 0.0 : left + turnStep;
        right = right - turnStep < 0.0 ? right - turnStep + fullTurn : right - turnStep;
        for (const double angle : {left, right}) {
            ASSERT_LE(unitsApart(gameSin(angle), std::sin(angle)), 1u) << angle;
            ASSERT_LE(unitsApart(gameCos(angle), std::cos(angle)), 1u) << angle;
        }
    }
    // And headings of any size the game could meet, of either sign.
    std::mt19937_64 draws(7);
    std::uniform_real_distribution<double> anyAngle(-100.0, 100.0);
    for (int i = 0; i < 100000; ++i) {
        const double angle = anyAngle(draws);
        const double sine = gameSin(angle);
        const double cosine = gameCos(angle);
        // Apart from results within a hair of zero, where a last bit is a sign.
        if (std::fabs(std::sin(angle)) > 1e-300) {
            ASSERT_EQ(std::signbit(sine), std::signbit(std::sin(angle))) << angle;
            ASSERT_LE(unitsApart(sine, std::sin(angle)), 1u) << angle;
        }
        if (std::fabs(std::cos(angle)) > 1e-300) {
            ASSERT_EQ(std::signbit(cosine), std::signbit(std::cos(angle))) << angle;
            ASSERT_LE(unitsApart(cosine, std::cos(angle)), 1u) << angle;
        }
    }
}

TEST(GameTrigTest, WholeQuarterTurnsAndWhatIsNoAngle)
{
    EXPECT_EQ(gameSin(0.0), 0.0);
    EXPECT_EQ(gameCos(0.0), 1.0);
    EXPECT_FALSE(std::signbit(gameSin(0.0)));
    EXPECT_TRUE(std::signbit(gameSin(-0.0)));
    EXPECT_TRUE(std::isnan(gameSin(std::nan(""))));
    EXPECT_TRUE(std::isnan(gameCos(INFINITY)));
}
