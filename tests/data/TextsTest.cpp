// The three scrolling texts and the font they are shown in.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "DataFiles.h"

using namespace datafiles;

namespace {

constexpr int windowWidth = 1024;
constexpr int fontSize = 36;
constexpr int rightMargin = 10;

struct TextCase
{
    const char* file;
    int x; // where the screen starts every line
};

constexpr TextCase texts[] = {
    {"resources/Instructions.txt", 100},
    {"resources/WinGame.txt", 75},
    {"resources/LoseGame.txt", 75},
};

// A missing file gives no lines, the same as an empty one, so callers check for that. A newline at
// the very end of the file adds no extra empty line.
std::vector<std::string> readLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

struct FontCloser
{
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};

/// Opens the game's own font the way the game does, at 36 points.
class GameFont : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        font.reset(TTF_OpenFont(runPath("Cornerstone Regular.ttf").c_str(), fontSize));
        ASSERT_NE(font, nullptr) << TTF_GetError();
    }

    // The font has to be closed while the library is still running. Left to the member's
    // destructor, it would be closed after TTF_Quit.
    void TearDown() override
    {
        font.reset();
        TTF_Quit();
    }

    std::unique_ptr<TTF_Font, FontCloser> font;
};

} // namespace

TEST_F(GameFont, EveryTextLineFitsTheWindowFromItsScreensStartingX)
{
    for (const TextCase& text : texts) {
        SCOPED_TRACE(text.file);
        const std::vector<std::string> lines = readLines(runPath(text.file));
        ASSERT_FALSE(lines.empty()) << "missing or empty";
        for (const std::string& line : lines) {
            int width = 0;
            int height = 0;
            ASSERT_EQ(TTF_SizeUTF8(font.get(), line.c_str(), &width, &height), 0);
            // The right edge may reach 1014, so a line starting at 100 can be 914 pixels wide and
            // one starting at 75 can be 939.
            EXPECT_LE(text.x + width, windowWidth - rightMargin) << '"' << line << '"';
        }
    }
}

TEST_F(GameFont, ShowsEveryPrintableCharacterOfTheTexts)
{
    for (const TextCase& text : texts) {
        SCOPED_TRACE(text.file);
        for (const std::string& line : readLines(runPath(text.file)))
            for (const char c : line) {
                // Lines are drawn as Latin-1 text: anything outside plain ASCII would come out garbled.
                EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "character " << static_cast<int>(c) << " in \"" << line << '"';
                // The check above does not stop the loop, so the range is tested again before the
                // cast, where a negative char would turn into an unrelated code. Space is left out
                // because it has no visible shape to look up.
                if (c > 0x20 && c < 0x7F) {
                    EXPECT_TRUE(TTF_GlyphIsProvided(font.get(), static_cast<Uint16>(c))) << c;
                }
            }
    }
}

TEST(TextFiles, OpenWithAHeadingAndTheInstructionsNameEveryKey)
{
    for (const TextCase& text : texts) {
        SCOPED_TRACE(text.file);
        const std::vector<std::string> lines = readLines(runPath(text.file));
        ASSERT_FALSE(lines.empty());
        EXPECT_FALSE(lines.front().empty()) << "the highlighted first line should say something";
        // A blank line at the end of a text fails here.
        EXPECT_FALSE(lines.back().empty());
    }

    const std::vector<std::string> lines = readLines(runPath("resources/Instructions.txt"));
    // Joined with newlines so that a key is found only within one line, never across the end of
    // one and the start of the next. The search is case-sensitive.
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    for (const char* key : {"ENTER -", "I -", "C -", "H -", "L -", "ESC -", "ARROW", "SPACE -", "M -", "P -", "S -",
                            "Q -", "N -", "mouse"}) {
        EXPECT_NE(all.find(key), std::string::npos) << key;
    }
    // The last line rests at the foot of the screen while the rest scroll away: it tells how to leave.
    EXPECT_NE(lines.back().find("ENTER"), std::string::npos);
}

TEST(FontFile, ShipsWithItsLicence)
{
    std::ifstream licence(runPath("Cornerstone Regular.LICENSE.txt"));
    // Ends the test when the file does not open, so the search below always runs on text that was
    // really read.
    ASSERT_TRUE(licence.good());
    const std::string text((std::istreambuf_iterator<char>(licence)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("OPEN FONT LICENSE"), std::string::npos);
}
