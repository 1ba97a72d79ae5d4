// The plural rule of a catalogue's header: the rules languages use are read and give the forms gettext would
// pick; a rule gettext would crash on (a division by zero) or that picks a form the catalogue lacks is refused.
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/text/PluralRule.h"

namespace {

struct SoundRule
{
    // Becomes part of the gtest test name through the suite's name generator, so it must be unique
    // in the list and hold no spaces.
    const char* name;
    std::string header;
    int forms;
    std::vector<std::pair<std::uint64_t, long>> picks; ///< count, form
};

// gtest finds this overload through the type's namespace and calls it to describe the parameter,
// so a failing case shows the rule's name rather than the bytes of the struct.
void PrintTo(const SoundRule& rule, std::ostream* out)
{
    *out << rule.name;
}

class SoundPluralRule : public ::testing::TestWithParam<SoundRule>
{
};

// 22 ends in 2 and 22 % 100 is at least 20, so it takes form 1; 12 also ends in 2, but lies
// between 10 and 19 and falls through to form 2, as does 112 through its remainder 12.
const std::string polish = "Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
                           "n%100>=20) ? 1 : 2);\n";

// In the two division cases a count of 0 must never reach the divisor: the && stops early and the
// ?: evaluates only the branch it takes. In UnsignedLikeC, 0 - 1 wraps round to the largest
// unsigned value, which is above 5, so 0 picks form 1, while 1 - 1 is 0 and picks form 0.
INSTANTIATE_TEST_SUITE_P(
    Languages, SoundPluralRule,
    ::testing::Values(
        SoundRule{"NoRuleIsEnglish", "Language: de\n", 2, {{0, 1}, {1, 0}, {2, 1}}},
        SoundRule{"English", "Plural-Forms: nplurals=2; plural=(n != 1);\n", 2, {{0, 1}, {1, 0}, {7, 1}}},
        SoundRule{"French", "Plural-Forms: nplurals=2; plural=(n > 1);\n", 2, {{0, 0}, {1, 0}, {2, 1}}},
        SoundRule{"OneForm", "Plural-Forms: nplurals=1; plural=0;\n", 1, {{0, 0}, {5, 0}}},
        SoundRule{"Polish", polish, 3, {{1, 0}, {2, 1}, {4, 1}, {5, 2}, {12, 2}, {22, 1}, {25, 2}, {112, 2}}},
        SoundRule{"DivisionGuardedByAnd",
                  "Plural-Forms: nplurals=2; plural=n != 0 && 10 % n == 0;\n",
                  2,
                  {{0, 0}, {5, 1}, {3, 0}}},
        SoundRule{"DivisionInTheBranchNotTaken",
                  "Plural-Forms: nplurals=2; plural=n == 0 ? 0 : 1 / n;\n",
                  2,
                  {{0, 0}, {1, 1}, {2, 0}}},
        SoundRule{
            "SpacesTabsAndNoSemicolon", "Plural-Forms: nplurals= 2;\tplural= !( n==1 )\nX: y\n", 2, {{1, 0}, {2, 1}}},
        SoundRule{"UnsignedLikeC", "Plural-Forms: nplurals=2; plural=n - 1 > 5 ? 1 : 0;\n", 2, {{0, 1}, {1, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(SoundPluralRule, IsReadAndPicksTheFormGettextWould)
{
    PluralRule rule;
    std::string why;
    ASSERT_TRUE(rule.readHeader(GetParam().header, why)) << why;
    EXPECT_EQ(rule.forms(), GetParam().forms);
    for (const auto& [count, form] : GetParam().picks) {
        EXPECT_EQ(rule.formFor(count), form) << count;
    }
}

TEST(DamagedPluralRule, IsRefusedWithItsReason)
{
    // Some of these parse well and fail only for certain counts: 1 / (n - 3) has a zero divisor at
    // 3 alone, and plural=n gives the valid forms 0 and 1 before 2 goes past nplurals=2.
    const std::pair<std::string, std::string> cases[] = {
        {"nplurals=2; plural=n % 0;", "divides by zero for 0"},
        {"nplurals=2; plural=1 / (n - 3);", "divides by zero for 3"},
        {"nplurals=2; plural=n;", "gives form 2 for 2"},
        {"nplurals=0; plural=0;", "nplurals is not a number from 1"},
        {"nplurals=x; plural=0;", "nplurals is not a number from 1"},
        {"nplurals=99999999999999999999; plural=0;", "nplurals is not a number from 1"},
        {"nplurals=2; plural=(n != 1;", "\")\" missing"},
        {"nplurals=2; plural=n != ;", "a value missing"},
        {"nplurals=2; plural=n ? 1;", "\":\" missing"},
        {"nplurals=2; plural=m;", "unexpected \"m\""},
        {"nplurals=2; plural=n 1;", "unexpected \"1\""},
        {"nplurals=2; plural=99999999999999999999999;", "too large a number"},
        {"nplurals=2; plural=" + std::string(200, '(') + "0" + std::string(200, ')') + ";", "too deeply nested"},
        {"nplurals=2; plural=" + std::string(200, '!') + "n;", "too deeply nested"},
    };
    for (const auto& [rule, reason] : cases) {
        PluralRule plural;
        std::string why;
        EXPECT_FALSE(plural.readHeader("Plural-Forms: " + rule + "\n", why)) << rule;
        EXPECT_NE(why.find(reason), std::string::npos) << rule << ": " << why;
    }
}

TEST(DamagedPluralRule, ALongChainIsRefusedBeforeItsEvaluationRunsDeep)
{
    // The chain has no brackets, yet + groups to the left, so each addition holds the one before
    // it, a thousand deep.
    std::string chain = "n";
    for (int i = 0; i < 1000; ++i) {
        chain += " + n";
    }
    PluralRule rule;
    std::string why;
    EXPECT_FALSE(rule.readHeader("Plural-Forms: nplurals=2; plural=" + chain + ";\n", why));
    // The reason matters here: the sum is 1001 for a count of 1, so the rule could also be refused
    // for its form, which would not prove the limit on length.
    EXPECT_NE(why.find("too long a rule"), std::string::npos) << why;
}

} // namespace
