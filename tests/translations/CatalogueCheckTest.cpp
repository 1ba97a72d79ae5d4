// Every catalogue is checked whole before gettext may read it: the real ones pass in either byte order and give
// every translation of their .po file; a damaged one (cut short, a table or text past the end, overlapping
// tables, a wrong mark, an impossible count, a broken hash table or plural rule) is refused with its reason, and
// the game started on it speaks English and says which file and why in one line.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "display/GlowingTextObject.h"
#include "game/text/LanguageChoice.h"
#include "game/text/MessageCatalogue.h"
#include "game/text/Translation.h"
#include "support/GameTestSupport.h"
#include "translations/Catalogue.h"

namespace fs = std::filesystem;

namespace {

std::uint32_t wordAt(const std::string& bytes, std::size_t at)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

void setWord(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
    }
}

/// The places of a little-endian catalogue's tables, read from its header.
struct Layout
{
    explicit Layout(const std::string& bytes)
        : count(wordAt(bytes, 8)), originals(wordAt(bytes, 12)), translations(wordAt(bytes, 16)),
          hashSize(wordAt(bytes, 20)), hash(wordAt(bytes, 24))
    {
    }
    std::uint32_t count, originals, translations, hashSize, hash;
};

/// The same catalogue written by a machine of the other byte order: every number of the header and of the tables
/// where the layout has them (that of the catalogue before any damage), as far as the file goes.
std::string otherByteOrder(const std::string& bytes, const Layout& layout)
{
    std::string swapped = bytes;
    const auto swapWord = [&](std::size_t at) {
        for (int i = 0; i < 4 && at + 4 <= bytes.size(); ++i) {
            swapped[at + static_cast<std::size_t>(i)] = bytes[at + 3 - static_cast<std::size_t>(i)];
        }
    };
    for (std::size_t at = 0; at < 28; at += 4) {
        swapWord(at);
    }
    for (std::size_t at = 0; at < 8u * layout.count; at += 4) {
        swapWord(layout.originals + at);
        swapWord(layout.translations + at);
    }
    for (std::size_t at = 0; at < 4u * layout.hashSize; at += 4) {
        swapWord(layout.hash + at);
    }
    return swapped;
}

/// Rewrites part of the catalogue's header text in place (the same length, so nothing moves).
void rewriteHeader(std::string& bytes, const std::string& from, const std::string& to)
{
    ASSERT_EQ(from.size(), to.size());
    const std::size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, from.size(), to);
}

/// The first offset on the 4-byte grid past the end of the file.
std::uint32_t pastTheEnd(const std::string& bytes)
{
    return static_cast<std::uint32_t>((bytes.size() + 4) & ~std::size_t{3});
}

void fillEmptyHashSlots(std::string& bytes, std::uint32_t with)
{
    const Layout layout(bytes);
    for (std::uint32_t slot = 0; slot < layout.hashSize; ++slot) {
        if (wordAt(bytes, layout.hash + 4 * slot) == 0) {
            setWord(bytes, layout.hash + 4 * slot, with);
        }
    }
}

TEST(RealCatalogues, PassInEitherByteOrderAndGiveEveryTranslationOfTheirPoFile)
{
    for (const std::string language : {"fr", "de", "es"}) {
        SCOPED_TRACE(language);
        Catalogue po;
        std::string why;
        ASSERT_TRUE(Catalogue::read(std::string(PARVOX_SOURCE_DIR) + "/po/" + language + ".po", po, why)) << why;
        const std::string bytes = builtCatalogue(language);
        ASSERT_FALSE(bytes.empty());
        for (const std::string& written : {bytes, otherByteOrder(bytes, Layout(bytes))}) {
            MessageCatalogue catalogue;
            ASSERT_TRUE(catalogue.load(written, why)) << why;
            EXPECT_EQ(catalogue.messageCount(), po.messages.size() + 1); // and the header
            EXPECT_NE(catalogue.header().find("Language: " + language + "\n"), std::string::npos);
            for (const auto& [english, translated] : po.messages) {
                const char* found = catalogue.translation(english.c_str());
                ASSERT_NE(found, nullptr) << english;
                EXPECT_EQ(found, translated);
            }
            EXPECT_EQ(catalogue.translation("a text no screen shows"), nullptr);
        }
    }
}

struct Damage
{
    const char* name;
    std::function<void(std::string&)> damage;
    const char* reason; ///< a piece of the reason given
};

void PrintTo(const Damage& damage, std::ostream* out)
{
    *out << damage.name;
}

const Damage damages[] = {
    {"Empty", [](std::string& b) { b.clear(); }, "cut short"},
    {"CutInsideTheHeader", [](std::string& b) { b.resize(20); }, "cut short"},
    {"CutInsideTheOriginalTable", [](std::string& b) { b.resize(Layout(b).originals + 100); }, "cut short"},
    {"CutInsideTheHashTable", [](std::string& b) { b.resize(Layout(b).hash + 40); }, "hash table"},
    {"CutTo5000Bytes", [](std::string& b) { b.resize(5000); }, "runs past the end of the file, at byte 5000"},
    {"CutInTheMiddle", [](std::string& b) { b.resize(b.size() / 2); }, "runs past the end"},
    {"CutByTheLastByte", [](std::string& b) { b.pop_back(); }, "runs past the end"},
    {"TranslationTablePastTheEnd", [](std::string& b) { setWord(b, 16, pastTheEnd(b) + 64); },
     "the table of translations"},
    {"OriginalTableFarPastTheEnd", [](std::string& b) { setWord(b, 12, 0xfffffff0u); }, "the table of original texts"},
    {"HashTablePastTheEnd", [](std::string& b) { setWord(b, 24, pastTheEnd(b)); }, "the hash table (byte"},
    {"ATranslationPastTheEnd",
     [](std::string& b) { setWord(b, Layout(b).translations + 8 * 5 + 4, static_cast<std::uint32_t>(b.size())); },
     "translation of message 6"},
    // gettext reads the header's translation at start: this one crashed the game before its window opened.
    {"TheHeaderFarPastTheEnd", [](std::string& b) { setWord(b, Layout(b).translations + 4, 0x7ffffff0u); },
     "translation of message 1 (byte 2147483632"},
    {"AnOriginalTextLongerThanTheFile", [](std::string& b) { setWord(b, Layout(b).originals + 8 * 5, 0xffffffffu); },
     "original text of message 6"},
    {"ATranslationNotTerminated",
     [](std::string& b) {
         const Layout layout(b);
         b[wordAt(b, layout.translations + 8 * 3 + 4) + wordAt(b, layout.translations + 8 * 3)] = 'x';
     },
     "translation of message 4 is not terminated"},
    {"TranslationTableOverTheOriginals", [](std::string& b) { setWord(b, 16, Layout(b).originals); }, "overlap"},
    {"HashTableOverTheTranslations", [](std::string& b) { setWord(b, 24, Layout(b).translations); }, "overlap"},
    {"TablesOverTheHeader", [](std::string& b) { setWord(b, 12, 0); }, "overlap"},
    {"OneMessageTooMany", [](std::string& b) { setWord(b, 8, Layout(b).count + 1); }, "overlap"},
    {"WrongMark", [](std::string& b) { b[0] = 'X'; }, "not a message catalogue"},
    {"TextInsteadOfACatalogue", [](std::string& b) { b = "msgid \"Lives\"\nmsgstr \"Leben\"\n" + b; },
     "not a message catalogue"},
    {"HugeCount", [](std::string& b) { setWord(b, 8, 0xffffffffu); }, "more than its"},
    {"UnknownRevision", [](std::string& b) { setWord(b, 4, 0x10000); }, "revision 1.0"},
    {"TableOffTheGrid", [](std::string& b) { setWord(b, 24, Layout(b).hash + 2); }, "4-byte grid"},
    {"TextsOutOfOrder",
     [](std::string& b) {
         const Layout layout(b);
         for (const std::uint32_t table : {layout.originals, layout.translations}) {
             const std::string third = b.substr(table + 8 * 2, 8);
             b.replace(table + 8 * 2, 8, b.substr(table + 8 * 3, 8));
             b.replace(table + 8 * 3, 8, third);
         }
     },
     "out of order at message 4"},
    {"HashTableEmptied",
     [](std::string& b) {
         const Layout layout(b);
         b.replace(layout.hash, 4 * layout.hashSize, std::string(4 * layout.hashSize, '\0'));
     },
     "cannot be found through the hash table"},
    {"HashTableFull", [](std::string& b) { fillEmptyHashSlots(b, 1); }, "hash table is full"},
    {"HashTableNamesAMessageItLacks", [](std::string& b) { fillEmptyHashSlots(b, Layout(b).count + 1); },
     "names message"},
    {"HashSizeNotPrime", [](std::string& b) { setWord(b, 20, Layout(b).hashSize - 1); }, "not prime"},
    {"PluralRuleDividesByZero", [](std::string& b) { rewriteHeader(b, "plural=(n != 1);", "plural=(n % 0) ;"); },
     "divides by zero for"},
    {"PluralRuleBeyondTheForms", [](std::string& b) { rewriteHeader(b, "plural=(n != 1);", "plural=(n +  1);"); },
     "gives form 2 for 1"},
    {"PluralRuleUnreadable", [](std::string& b) { rewriteHeader(b, "plural=(n != 1);", "plural=(n != 1(;"); },
     "plural header cannot be read"},
    {"NoPluralForms", [](std::string& b) { rewriteHeader(b, "nplurals=2", "nplurals=0"); }, "nplurals"},
};

/// The German catalogue damaged as the case says, in a folder of its own; the game's data folder is made by
/// GameTest, the game started by the test once the language is chosen.
class DamagedCatalogueTest : public GameTest, public ::testing::WithParamInterface<Damage>
{
protected:
    const fs::path locale = fs::temp_directory_path() / ("parvox-damaged-" + std::to_string(::getpid()));
    const fs::path file = locale / "de" / "LC_MESSAGES" / "parvox.mo";

    std::string damaged(const std::string& bytes) const
    {
        std::string copy = bytes;
        GetParam().damage(copy);
        return copy;
    }
    void TearDown() override
    {
        GameTest::TearDown();
        fs::remove_all(locale);
    }
};

INSTANTIATE_TEST_SUITE_P(Cases, DamagedCatalogueTest, ::testing::ValuesIn(damages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(DamagedCatalogueTest, IsRefusedWithItsReasonInEitherByteOrder)
{
    const std::string german = builtCatalogue("de");
    ASSERT_GT(german.size(), 28u);
    const std::string broken = damaged(german);
    std::vector<std::string> writings = {broken};
    // Turned round too, where there is a whole header with the catalogue's mark.
    if (broken.size() >= 28 && broken.compare(0, 4, german, 0, 4) == 0) {
        writings.push_back(otherByteOrder(broken, Layout(german)));
    }
    for (const std::string& written : writings) {
        SCOPED_TRACE(&written == &writings.front() ? "as built" : "in the other byte order");
        MessageCatalogue catalogue;
        std::string why;
        EXPECT_FALSE(catalogue.load(written, why));
        EXPECT_NE(why.find(GetParam().reason), std::string::npos) << why;
        EXPECT_EQ(catalogue.messageCount(), 0u);
        EXPECT_EQ(catalogue.translation(""), nullptr);
    }
}

TEST_P(DamagedCatalogueTest, TheGameStartsInEnglishAndSaysWhichFileAndWhy)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << damaged(builtCatalogue("de"));
    // As the game does, before any thread: the menu's labels would be blank were the catalogue bound.
    testing::internal::CaptureStderr();
    EXPECT_EQ(LanguageChoice::apply("de", locale.string()), "en");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind("No Deutsch texts from " + file.string() + ": ", 0), 0u) << said;
    EXPECT_NE(said.find(GetParam().reason), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    EXPECT_NE(said.find("; the game is in English\n"), std::string::npos) << said;

    startGame();
    for (const char* english : {"Start New Game", "Instructions", "Controls", "Options", "Lives", "Score"}) {
        EXPECT_STREQ(tr(english), english);
    }
    const auto* enter = dynamic_cast<const GlowingTextObject*>(engine->getObjectAt(3));
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter->getText(), "ENTER");
    EXPECT_EQ(engine->instructionLines, fileLines(std::string(PARVOX_RUN_DIR) + "/resources/Instructions.txt"));
    EXPECT_EQ(LanguageChoice::current(), "en");
}

/// A language list or a locale whose first catalogue is damaged: the next sound one is used, and only checked
/// catalogues are ever read.
class CatalogueChoiceTest : public ::testing::Test
{
protected:
    const fs::path locale = fs::temp_directory_path() / ("parvox-choice-" + std::to_string(::getpid()));

    void SetUp() override
    {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            unsetenv(name);
        }
    }
    void TearDown() override { fs::remove_all(locale); }
    void write(const std::string& folder, const std::string& bytes) const
    {
        fs::create_directories(locale / folder / "LC_MESSAGES");
        std::ofstream(locale / folder / "LC_MESSAGES" / "parvox.mo", std::ios::binary) << bytes;
    }
};

TEST_F(CatalogueChoiceTest, ADamagedFirstLanguageGivesWayToTheNextOne)
{
    std::string german = builtCatalogue("de");
    german.resize(5000);
    write("de", german);
    write("fr", builtCatalogue("fr"));
    setenv("LANG", "de_DE.UTF-8", 1);
    setenv("LANGUAGE", "de:fr", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LanguageChoice::apply("", locale.string()), "fr");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("No Deutsch texts from " + (locale / "de/LC_MESSAGES/parvox.mo").string()), std::string::npos)
        << said;
    EXPECT_NE(said.find("; the game is in Français\n"), std::string::npos) << said;
    EXPECT_STREQ(tr("Start New Game"), "Nouvelle partie");
}

TEST_F(CatalogueChoiceTest, ADamagedCatalogueOfTheLocalesOwnFolderIsNeverRead)
{
    // gettext would read de_DE.UTF-8 first, then de: the damaged one is left out, the sound one used.
    std::string damaged = builtCatalogue("de");
    setWord(damaged, 16, pastTheEnd(damaged));
    write("de_DE.UTF-8", damaged);
    write("de", builtCatalogue("de"));
    setenv("LANG", "de_DE.UTF-8", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LanguageChoice::apply("", locale.string()), "de");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("de_DE.UTF-8/LC_MESSAGES/parvox.mo"), std::string::npos);
    EXPECT_STRNE(tr("Start New Game"), "Start New Game");
}

TEST(CatalogueNames, AreTheFoldersGettextTriesMostParticularFirst)
{
    using Names = std::vector<std::string>;
    const std::pair<std::string, Names> cases[] = {
        {"fr", {"fr"}},
        {"de_DE", {"de_DE", "de"}},
        {"fr_FR.UTF-8", {"fr_FR.UTF-8", "fr_FR.utf8", "fr_FR", "fr.UTF-8", "fr.utf8", "fr"}},
        {"es_ES.utf8", {"es_ES.utf8", "es_ES", "es.utf8", "es"}},
        {"de_DE@euro", {"de_DE@euro", "de@euro", "de_DE", "de"}},
        {"fr.8859-1", {"fr.8859-1", "fr.iso88591", "fr"}},
    };
    for (const auto& [language, names] : cases) {
        EXPECT_EQ(LanguageChoice::catalogueNames(language), names) << language;
    }
}

} // namespace
