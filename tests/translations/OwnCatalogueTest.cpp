// Where the C library has no gettext (the browser), the game reads its catalogue itself: the first checked
// catalogue of the player's languages is the one every text comes from, a damaged one gives way to the next
// language, and the list ends at English, so a browser that lists English first keeps the game in English.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "game/text/LanguageChoice.h"
#include "game/text/Translation.h"
#include "translations/Catalogue.h"

namespace fs = std::filesystem;

namespace {

struct Case
{
    const char* name;
    const char* setting;  ///< the Options screen's language, empty for the player's own
    const char* language; ///< LANGUAGE, as the browser page gives its list
    const char* lang;     ///< LANG, as the browser's first language gives it
    const char* speaks;   ///< the language the game then speaks
    const char* start;    ///< "Start New Game" in it
    bool reportsGerman;   ///< the damaged German catalogue is named on stderr
};

std::ostream& operator<<(std::ostream& out, const Case& c)
{
    return out << c.name;
}

const Case cases[] = {
    {"FrenchBrowser", "", "fr_FR:fr", "fr_FR.UTF-8", "fr", "Nouvelle partie", false},
    {"EnglishBeforeFrench", "", "en_US:fr", "en_US.UTF-8", "en", "Start New Game", false},
    {"UnspokenLanguageSkipped", "", "pt_BR:es", "pt_BR.UTF-8", "es", "Nueva partida", false},
    {"DamagedGermanGivesWay", "", "de_AT:de:fr", "de_AT.UTF-8", "fr", "Nouvelle partie", true},
    {"SettingBeforeBrowser", "es", "fr", "fr_FR.UTF-8", "es", "Nueva partida", false},
    {"DamagedSettingMeansEnglish", "de", "fr", "fr_FR.UTF-8", "en", "Start New Game", true},
    {"UntranslatedLocale", "", "fr", "C", "en", "Start New Game", false},
    {"NothingSaid", "", nullptr, nullptr, "en", "Start New Game", false},
};

class OwnCatalogueTest : public ::testing::TestWithParam<Case>
{
protected:
    const fs::path locale = fs::temp_directory_path() / ("parvox-own-" + std::to_string(::getpid()));

    void SetUp() override
    {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            unsetenv(name);
        }
        std::string german = builtCatalogue("de");
        ASSERT_GT(german.size(), 5000u);
        german.resize(5000);
        write("de", german);
        write("fr", builtCatalogue("fr"));
        write("es", builtCatalogue("es"));
    }
    void TearDown() override
    {
        useCatalogue(nullptr);
        fs::remove_all(locale);
    }
    void write(const std::string& folder, const std::string& bytes) const
    {
        fs::create_directories(locale / folder / "LC_MESSAGES");
        std::ofstream(locale / folder / "LC_MESSAGES" / "parvox.mo", std::ios::binary) << bytes;
    }
};

INSTANTIATE_TEST_SUITE_P(Cases, OwnCatalogueTest, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(OwnCatalogueTest, SpeaksTheFirstSoundLanguageOfTheList)
{
    const Case& c = GetParam();
    if (c.language != nullptr) {
        setenv("LANGUAGE", c.language, 1);
    }
    if (c.lang != nullptr) {
        setenv("LANG", c.lang, 1);
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(LanguageChoice::applyReadingItself(c.setting, locale.string()), c.speaks);
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_EQ(LanguageChoice::current(), c.speaks);
    EXPECT_STREQ(tr("Start New Game"), c.start);
    // A text no catalogue holds stays as written.
    EXPECT_STREQ(tr("no such text in any catalogue"), "no such text in any catalogue");
    EXPECT_EQ(catalogueInUse() != nullptr, std::string(c.speaks) != "en");
    const std::string germanFile = (locale / "de/LC_MESSAGES/parvox.mo").string();
    EXPECT_EQ(said.find("No Deutsch texts from " + germanFile + ": ") != std::string::npos, c.reportsGerman) << said;
}

TEST_P(OwnCatalogueTest, TheLongTextsFollowTheCatalogue)
{
    const Case& c = GetParam();
    setenv("LANGUAGE", c.language != nullptr ? c.language : "", 1);
    setenv("LANG", c.lang != nullptr ? c.lang : "", 1);
    testing::internal::CaptureStderr();
    LanguageChoice::applyReadingItself(c.setting, locale.string());
    testing::internal::GetCapturedStderr();
    const std::string english = std::string(PARVOX_RUN_DIR) + "/resources/Instructions.txt";
    const std::string expected = std::string(c.speaks) == "en"
                                     ? english
                                     : std::string(PARVOX_RUN_DIR) + "/resources/Instructions." + c.speaks + ".txt";
    EXPECT_EQ(LanguageChoice::localisedFile(english), expected);
}

} // namespace
