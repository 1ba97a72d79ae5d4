// The translations as players meet them: complete, with every place the English fills in, and every line short
// enough for the room its screen gives it at 1024x768, measured with the game's own font.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "game/input/ActionBindings.h"
#include "game/input/KeyTexts.h"
#include "game/text/LanguageChoice.h"
#include "game/text/Translation.h"
#include "translations/Catalogue.h"

namespace {

const std::string sourceDir = PARVOX_SOURCE_DIR;
const std::string runDir = PARVOX_RUN_DIR;

/// Where a text is drawn and how wide it may be there. Places are filled with the longest value they can take.
struct Room
{
    const char* english;
    int pointSize;
    int width;
};

// The screens' columns: the menu's labels start at x 520; the controls list's labels run from 480 to the
// buttons at 850 (28 points); the options list's labels from 40 to the values at 380, its values in columns 180
// apart (24 points); the heads-up labels 200 apart; the high-score headings from 350 and 550, its footer from 150.
const Room rooms[] = {
    {"Instructions", 36, 480},
    {"Controls", 36, 480},
    {"Start New Game", 36, 480},
    {"Load Saved Game", 36, 480},
    {"High Scores", 36, 480},
    {"Exit", 36, 480},
    {"Options", 36, 480},
    {"By", 36, 150},
    {"ENTER", 36, 300},
    {"ESC", 36, 300},
    {"ENTER", 24, 165},
    {"ESC", 24, 165},
    {"SPACE", 24, 165},
    {"TAB", 24, 165},
    {"BACKSPACE", 24, 165},
    {"DELETE", 24, 165},
    {"LEFT ARROW", 24, 165},
    {"RIGHT ARROW", 24, 165},
    {"UP ARROW", 24, 165},
    {"DOWN ARROW", 24, 165},
    {"Turn left", 28, 360},
    {"Turn right", 28, 360},
    {"Thrust", 28, 360},
    {"Fire a missile", 28, 360},
    {"Lay a mine", 28, 360},
    {"Pause and resume", 28, 360},
    {"Save the game", 28, 360},
    {"Load the saved game", 28, 360},
    {"Give up", 28, 360},
    {"Skip to the next level", 28, 360},
    {"Start, go on", 28, 360},
    {"Quit the game", 28, 360},
    {"Mute and unmute", 28, 360},
    {"Controller", 28, 170},
    {"F11 or ALT+ENTER", 28, 395},
    {"Fullscreen or a window", 28, 360},
    {"Press {keys} to return to Start", 36, 900},
    {"Music volume", 24, 335},
    {"Effects volume", 24, 335},
    {"Mute", 24, 335},
    {"Reduce flashing", 24, 335},
    {"Start in fullscreen", 24, 335},
    {"Wait for the screen (vsync)", 24, 335},
    {"Language", 24, 335},
    {"Reset keys and buttons to defaults", 24, 940},
    {"Back", 24, 335},
    {"yes", 24, 165},
    {"no", 24, 165},
    {"as the desktop", 24, 600},
    {"Arrows choose and change, ENTER changes, ESC or BACKSPACE goes back", 24, 970},
    {"Keys: two an action; controller buttons in play (DELETE clears a second)", 24, 970},
    {"Press the new key for {action} (ESC gives up)", 24, 970},
    {"Press the controller button for {action} (ESC gives up)", 24, 970},
    {"That key is another action's only key: bind it a second one first", 24, 970},
    {"That key cannot be bound", 24, 970},
    {"That button is another action's only button: bind it a second one first", 24, 970},
    {"Keys and buttons are back to their defaults", 24, 970},
    {"The language changes from the next start", 24, 970},
    {"OPTIONS", 36, 400},
    {"Lives", 36, 190},
    {"Mines", 36, 190},
    {"Level", 36, 190},
    {"Score", 36, 250},
    {"INITIALS", 36, 195},
    {"SCORE", 36, 300},
    {"Enter initials then press {keys}", 36, 860},
    {"Saving score", 36, 860},
    {"Your score no longer makes the table", 36, 860},
    {"Score not saved: {why}", 36, 860},
    {"Saving game", 36, 1010},
    {"Game saved", 36, 1010},
    {"Game not saved: {why}", 36, 1010},
    {"Saved game not loaded: {why}", 36, 1010},
    {"*** PAUSED ***", 36, 650},
    {"Level 1 - Colon", 36, 900},
    {"Level 2 - Veins", 36, 900},
    {"Level 3 - Heart", 36, 900},
    {"Level 4 - Lungs", 36, 900},
    {"Press {keys} to Start", 36, 900},
};

// What a place can hold on screen: the reasons a file was not saved or loaded, the actions a key is asked for.
const char* const reasons[] = {"disk full",      "read-only disk",     "folder not writable",   "write failed",
                               "it is a folder", "not a regular file", "the file is read-only", "cannot read file",
                               "file too large", "score table busy",   "damaged file",          "still saving"};
const GameAction anyAction[] = {
    GameAction::turnLeft, GameAction::turnRight,    GameAction::thrust,   GameAction::fire,       GameAction::layMine,
    GameAction::pause,    GameAction::save,         GameAction::load,     GameAction::giveUp,     GameAction::nextLevel,
    GameAction::enter,    GameAction::instructions, GameAction::controls, GameAction::highScores, GameAction::options,
    GameAction::exit,     GameAction::mute};

/// A long text and the room its lines get: scrolling from x 100 or 75, or centred rows of a level's story.
struct LongText
{
    const char* file;
    int width;
    std::size_t rows; ///< 0: any number
};

const LongText longTexts[] = {{"Instructions", 900, 0}, {"WinGame", 930, 0}, {"LoseGame", 930, 0}, {"Level1", 980, 10},
                              {"Level2", 980, 8},       {"Level3", 980, 10}, {"Level4", 980, 13}};

/// Each test runs in a process of its own: the language is chosen first, on the only thread, as the game does.
class TranslationTest : public ::testing::TestWithParam<std::string>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Catalogue::read(sourceDir + "/po/parvox.pot", pot, why)) << why;
        ASSERT_TRUE(Catalogue::read(sourceDir + "/po/" + GetParam() + ".po", po, why)) << why;
        ASSERT_EQ(LanguageChoice::apply(GetParam(), runDir + "/locale"), GetParam());
        ASSERT_EQ(TTF_Init(), 0);
    }
    void TearDown() override
    {
        for (const auto& [size, font] : fonts) {
            TTF_CloseFont(font);
        }
        TTF_Quit();
    }

    int width(const std::string& text, int pointSize)
    {
        TTF_Font*& font = fonts[pointSize];
        if (font == nullptr) {
            font = TTF_OpenFont((runDir + "/Cornerstone Regular.ttf").c_str(), pointSize);
        }
        if (font == nullptr) {
            ADD_FAILURE() << "the game's font does not open";
            return 0;
        }
        int w = 0;
        TTF_SizeUTF8(font, text.c_str(), &w, nullptr);
        return w;
    }

    std::string longest(const std::vector<std::string>& values, int pointSize)
    {
        return *std::max_element(values.begin(), values.end(), [&](const std::string& a, const std::string& b) {
            return width(a, pointSize) < width(b, pointSize);
        });
    }

    std::string filled(const Room& room)
    {
        std::vector<std::string> why;
        for (const char* reason : reasons) {
            why.push_back(tr(reason));
        }
        std::vector<std::string> actions;
        for (GameAction action : anyAction) {
            actions.push_back(ActionBindings::label(action));
        }
        return fillIn(tr(room.english), {{"keys", tr("ENTER")},
                                         {"why", longest(why, room.pointSize)},
                                         {"action", longest(actions, room.pointSize)}});
    }

    Catalogue pot;
    Catalogue po;
    std::string why;
    std::map<int, TTF_Font*> fonts; ///< the game's font by point size
};

INSTANTIATE_TEST_SUITE_P(Languages, TranslationTest, ::testing::Values("fr", "de", "es"));

TEST_P(TranslationTest, EveryTextIsTranslatedWithTheSamePlaces)
{
    EXPECT_TRUE(po.fuzzy.empty()) << po.fuzzy.front();
    for (const auto& [english, none] : pot.messages) {
        const auto found = po.messages.find(english);
        ASSERT_NE(found, po.messages.end()) << "not in the catalogue: " << english;
        EXPECT_FALSE(found->second.empty()) << "not translated: " << english;
        EXPECT_EQ(placesIn(found->second), placesIn(english)) << english << " -> " << found->second;
        // The gaps that part a line in two stay gaps.
        EXPECT_EQ(found->second.find("     ") != std::string::npos, english.find("     ") != std::string::npos)
            << english << " -> " << found->second;
    }
}

TEST_P(TranslationTest, EveryRoomNamesATextOfTheTemplate)
{
    for (const Room& room : rooms) {
        EXPECT_EQ(pot.messages.count(room.english), 1u) << room.english;
    }
}

TEST_P(TranslationTest, EveryScreenTextFitsItsRoom)
{
    for (const Room& room : rooms) {
        const std::string shown = filled(room);
        EXPECT_LE(width(shown, room.pointSize), room.width)
            << '"' << shown << "\" at " << room.pointSize << " points (for \"" << room.english << "\")";
    }
}

TEST_P(TranslationTest, EveryLongTextLineFitsAndEveryStoryFitsAboveItsPrompt)
{
    for (const LongText& text : longTexts) {
        const std::string path = runDir + "/resources/" + text.file + "." + GetParam() + ".txt";
        const std::vector<std::string> lines = fileLines(path);
        ASSERT_FALSE(lines.empty()) << path;
        if (text.rows > 0) {
            EXPECT_LE(lines.size(), text.rows) << path;
        }
        for (const std::string& line : lines) {
            EXPECT_LE(width(line, 36), text.width) << path << ": \"" << line << '"';
        }
    }
}

TEST_P(TranslationTest, TheInstructionsKeyLinesAreTheCataloguesAndStayTheSameWhenRebuiltFromTheKeys)
{
    const std::vector<std::string> lines = fileLines(runDir + "/resources/Instructions." + GetParam() + ".txt");
    // Every line that names keys is there as the catalogue writes it, so that a key the player moves shows.
    for (const char* english : {"ENTER - start a new game", "ESC - quit", "UP ARROW - thrust", "M - lay a mine",
                                "SPACE - fire a missile", "P - pause and resume", "Q - give up the game",
                                "N - skip to the next level", "Press ENTER to return to the menu",
                                "LEFT and RIGHT ARROWS - turn the ship", "I - instructions     C - controls",
                                "H - high scores     L - load saved game", "S - save the game     L - load it again"}) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), tr(english)), lines.end()) << tr(english);
    }
    // A key moved that no line names: every key line is rebuilt from its keys, and must come out as written.
    ActionBindings moved;
    ASSERT_TRUE(moved.bindKey(GameAction::mute, 0, SDLK_F8));
    EXPECT_EQ(withKeysInForce(lines, moved), lines);
    // The fire key moved: its line, and only its line, changes.
    ActionBindings fireOnF;
    ASSERT_TRUE(fireOnF.bindKey(GameAction::fire, 0, SDLK_f));
    const std::vector<std::string> shown = withKeysInForce(lines, fireOnF);
    int changed = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (shown[i] != lines[i]) {
            ++changed;
            EXPECT_EQ(lines[i], tr("SPACE - fire a missile"));
            EXPECT_EQ(shown[i], fillIn(tr("{keys} - {what}"), {{"keys", "F"}, {"what", tr("fire a missile")}}));
        }
    }
    EXPECT_EQ(changed, 1);
}

} // namespace
