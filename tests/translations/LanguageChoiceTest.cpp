// How the game picks its language and finds its texts: gettext's own rules for the desktop's choice, the
// player's setting before them, and English whenever a catalogue is missing or damaged.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "game/text/LanguageChoice.h"
#include "game/text/Translation.h"

namespace fs = std::filesystem;

namespace {

const std::string runLocale = std::string(PARVOX_RUN_DIR) + "/locale";

struct WantedCase
{
    const char* name;
    std::string setting;
    LanguageChoice::Environment environment;
    std::string wanted;
};

class WantedLanguages : public ::testing::TestWithParam<WantedCase>
{
};

// LANGUAGE, LC_ALL, LC_MESSAGES, LANG in that order in each environment.
INSTANTIATE_TEST_SUITE_P(
    Choices, WantedLanguages,
    ::testing::Values(WantedCase{"NothingSetIsEnglish", "", {"", "", "", ""}, ""},
                      WantedCase{"LangAlone", "", {"", "", "", "fr_FR.UTF-8"}, "fr_FR.UTF-8"},
                      WantedCase{"LcAllBeatsLang", "", {"", "de_DE.UTF-8", "", "fr_FR.UTF-8"}, "de_DE.UTF-8"},
                      WantedCase{"LcMessagesBeatsLang", "", {"", "", "es_ES.UTF-8", "fr_FR.UTF-8"}, "es_ES.UTF-8"},
                      WantedCase{"LanguageListBeatsTheLocale", "", {"de:fr", "", "", "fr_FR.UTF-8"}, "de:fr"},
                      WantedCase{"TheCLocaleIsEnglishWhateverLanguageSays", "", {"fr", "C", "", "de_DE.UTF-8"}, ""},
                      WantedCase{"PosixIsEnglishToo", "", {"fr", "", "", "POSIX"}, ""},
                      WantedCase{"CUtf8IsEnglishToo", "", {"fr", "", "", "C.UTF-8"}, ""},
                      WantedCase{"LanguageWithoutALocaleIsIgnored", "", {"fr", "", "", ""}, ""},
                      WantedCase{"TheSettingBeatsEverything", "es", {"de", "fr_FR.UTF-8", "", ""}, "es"},
                      WantedCase{"TheSettingCountsUnderTheCLocale", "de", {"", "C", "", ""}, "de"},
                      WantedCase{"EnglishChosenOnAFrenchDesktop", "en", {"", "", "", "fr_FR.UTF-8"}, "en"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(WantedLanguages, FollowGettextsOrderWithTheSettingFirst)
{
    EXPECT_EQ(LanguageChoice::wantedLanguages(GetParam().setting, GetParam().environment), GetParam().wanted);
}

// The Options screen's language line steps through these: the desktop's (empty), English, French, German,
// Spanish, and round again either way.
TEST(SteppedLanguage, GoesRoundTheDesktopsAndEachLanguageTheGameSpeaks)
{
    struct Case
    {
        const char* code;
        int by;
        const char* stepped;
    };
    const Case cases[] = {
        {"", 1, "en"},    {"en", 1, "fr"}, {"fr", 1, "de"}, {"de", 1, "es"}, {"es", 1, ""},   {"", -1, "es"},
        {"fr", -1, "en"}, {"en", -1, ""},  {"fr", -2, ""},  {"de", 5, "de"}, {"pt", 1, "en"}, // a language the game
                                                                                              // does not speak counts
                                                                                              // as the desktop's
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageChoice::steppedLanguage(c.code, c.by), c.stepped) << c.code << " by " << c.by;
    }
}

TEST(PrimaryLanguage, IsTheFirstLanguageWithoutTerritoryCodesetOrModifier)
{
    const std::pair<std::string, std::string> cases[] = {
        {"fr_FR.UTF-8", "fr"}, {"de:fr", "de"}, {"es_ES@euro", "es"}, {"en", "en"}, {"", ""}, {"pt_BR.utf8:es", "pt"}};
    for (const auto& [list, primary] : cases) {
        EXPECT_EQ(LanguageChoice::primaryLanguage(list), primary) << list;
    }
}

TEST(FillIn, PutsEachValueWhereTheTextNamesIt)
{
    EXPECT_EQ(fillIn("Press {keys} to Start", {{"keys", "ENTER"}}), "Press ENTER to Start");
    // A translation may put the places in another order, or one place twice.
    EXPECT_EQ(fillIn("{second} - {first} - {second}", {{"first", "a"}, {"second", "b"}}), "b - a - b");
    // A place without a value stays as written, so a wrong name shows rather than vanishes.
    EXPECT_EQ(fillIn("{file}: {unknown}", {{"file", "x.txt"}}), "x.txt: {unknown}");
    // A value that itself holds a place's name (a file name, a player's line) is never filled in again.
    EXPECT_EQ(fillIn("{line} in {file}", {{"line", "{file}"}, {"file", "settings.txt"}}), "{file} in settings.txt");
    EXPECT_EQ(fillIn("no places", {{"keys", "ENTER"}}), "no places");
    EXPECT_EQ(fillIn("an open { brace", {}), "an open { brace");
}

/// Each test runs in a process of its own, on one thread: the language can be chosen as the game does it.
class ChosenLanguage : public ::testing::TestWithParam<std::string>
{
protected:
    void SetUp() override
    {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            unsetenv(name);
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Shipped, ChosenLanguage, ::testing::Values("fr", "de", "es"));

TEST_P(ChosenLanguage, TheSettingBringsItsCatalogueAndItsLongTexts)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(LanguageChoice::apply(GetParam(), runLocale), GetParam());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(LanguageChoice::current(), GetParam());
    EXPECT_STRNE(tr("Start New Game"), "Start New Game");
    EXPECT_STRNE(tr("*** PAUSED ***"), "*** PAUSED ***");
    const std::string instructions = std::string(PARVOX_RUN_DIR) + "/resources/Instructions.txt";
    EXPECT_EQ(LanguageChoice::localisedFile(instructions),
              std::string(PARVOX_RUN_DIR) + "/resources/Instructions." + GetParam() + ".txt");
}

TEST_P(ChosenLanguage, TheDesktopsLocaleBringsItEvenWhenTheLocaleIsNotInstalled)
{
    // Test machines, like many small installs, have no locale but C's: the desktop's choice still counts.
    const std::string locale = GetParam() + "_XX.UTF-8";
    setenv("LANG", locale.c_str(), 1);
    EXPECT_EQ(LanguageChoice::apply("", runLocale), GetParam());
    EXPECT_STRNE(tr("Lives"), "Lives");
}

TEST(LanguageChoiceTest, TheCLocaleKeepsEveryTextAsWritten)
{
    setenv("LANG", "C", 1);
    setenv("LANGUAGE", "fr", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LanguageChoice::apply("", runLocale), "en");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_STREQ(tr("Start New Game"), "Start New Game");
    const std::string instructions = std::string(PARVOX_RUN_DIR) + "/resources/Instructions.txt";
    EXPECT_EQ(LanguageChoice::localisedFile(instructions), instructions);
}

TEST(LanguageChoiceTest, ALanguageTheGameDoesNotSpeakIsEnglishWithoutComplaint)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(LanguageChoice::apply("", runLocale), "en");
    unsetenv("LANGUAGE");
    setenv("LANG", "it_IT.UTF-8", 1);
    EXPECT_EQ(LanguageChoice::apply("", runLocale), "en");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_STREQ(tr("Lives"), "Lives");
}

struct BrokenCatalogue
{
    const char* name;
    const char* contents; ///< nullptr: no file at all
};

class BrokenCatalogueTest : public ::testing::TestWithParam<BrokenCatalogue>
{
protected:
    fs::path folder = fs::temp_directory_path() / ("parvox-locale-" + std::to_string(::getpid()));
    void TearDown() override { fs::remove_all(folder); }
};

INSTANTIATE_TEST_SUITE_P(Cases, BrokenCatalogueTest,
                         ::testing::Values(BrokenCatalogue{"Missing", nullptr},
                                           BrokenCatalogue{"NotACatalogue", "this is not a message catalogue\n"},
                                           BrokenCatalogue{"Empty", ""},
                                           BrokenCatalogue{"CutShort", "\xde\x12\x04\x95\x00\x00"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(BrokenCatalogueTest, FallsBackToEnglishWithOneLineOnStandardError)
{
    fs::create_directories(folder / "de" / "LC_MESSAGES");
    if (GetParam().contents != nullptr) {
        std::ofstream(folder / "de" / "LC_MESSAGES" / "parvox.mo", std::ios::binary) << GetParam().contents;
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(LanguageChoice::apply("de", folder.string()), "en");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("Deutsch"), std::string::npos) << said;
    EXPECT_NE(said.find("parvox.mo"), std::string::npos) << said;
    EXPECT_STREQ(tr("Start New Game"), "Start New Game");
    EXPECT_EQ(LanguageChoice::current(), "en");
}

} // namespace
