// The menu names the keys in force: after the player moves a menu action to another key, its row shows that key,
// the key works and the old one does nothing.
#include <string>

#include <SDL.h>

#include "display/GlowingTextObject.h"
#include "game/screens/InstructionsState.h"
#include "game/screens/StartupState.h"
#include "game/text/TextLayout.h"
#include "support/GameTestSupport.h"

namespace {

// The glowing keys follow the author's name, in the menu's order of rows.
enum MenuRow
{
    instructionsRow = 1,
    controlsRow,
    startRow,
    loadRow,
    highScoresRow,
    exitRow
};

struct RebindCase
{
    const char* name;
    const char* settings;    ///< the settings file the player left
    int row;                 ///< the menu row whose key moved
    const char* rowShows;    ///< what its key column shows now
    int laidOutX;            ///< where the row's own key was laid out
    const char* laidOutText; ///< and what it said
    SDL_Keycode newKey;
    SDL_Keycode oldKey; ///< the key the row named before, now bound to nothing; 0 when it went elsewhere
    const char* opens;  ///< the screen the new key opens; empty when it ends the game
};

void PrintTo(const RebindCase& c, std::ostream* out)
{
    *out << c.name;
}

class MenuKeysTest : public GameTest, public ::testing::WithParamInterface<RebindCase>
{
protected:
    const GlowingTextObject& rowKey(int row) const
    {
        return *dynamic_cast<GlowingTextObject*>(engine->getObjectAt(row));
    }
    std::string screen() const
    {
        const EngineState* now = engine->currentState();
        if (now == static_cast<EngineState*>(engine->instructionsState())) {
            return "instructions";
        }
        if (now == static_cast<EngineState*>(engine->highScoresState())) {
            return "high scores";
        }
        if (now == static_cast<EngineState*>(engine->startupState())) {
            return "menu";
        }
        return "another screen";
    }
};

TEST_P(MenuKeysTest, TheRowShowsTheKeyThatWorksNow)
{
    const RebindCase& rebind = GetParam();
    writeFile("settings.txt", rebind.settings);
    startGame();
    ASSERT_EQ(engine->getObjectCount(), 7);

    const GlowingTextObject& key = rowKey(rebind.row);
    EXPECT_EQ(key.getText(), rebind.rowShows);
    // The key name ends where the menu's own key ended, next to its label.
    EXPECT_EQ(key.getTextX() + TextLayout::textWidth(engine.get(), key.getText()),
              rebind.laidOutX + TextLayout::textWidth(engine.get(), rebind.laidOutText));

    if (rebind.oldKey != 0) {
        pressKey(rebind.oldKey);
        EXPECT_EQ(screen(), "menu") << "the key the row no longer names still works";
        EXPECT_EQ(engine->getExitCode(), -1);
    }
    pressKey(rebind.newKey);
    if (rebind.opens[0] == '\0') {
        EXPECT_EQ(engine->getExitCode(), 0) << "the key the row names does not end the game";
    } else {
        EXPECT_EQ(screen(), rebind.opens);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rebound, MenuKeysTest,
    ::testing::Values(RebindCase{"InstructionsOnJ", "key_instructions = J\n", instructionsRow, "J", 430, "I", SDLK_j,
                                 SDLK_i, "instructions"},
                      RebindCase{"HighScoresOnF5OrK", "key_high_scores = F5, K\n", highScoresRow, "F5 or K", 415, "H",
                                 SDLK_k, SDLK_h, "high scores"},
                      // Enter and Esc swap: the start row names Esc and the exit row Enter, which now quits.
                      RebindCase{"QuitOnEnter", "key_enter = Esc\nkey_quit = Enter\n", exitRow, "ENTER", 365, "ESC",
                                 SDLK_RETURN, 0, ""}),
    [](const ::testing::TestParamInfo<RebindCase>& info) { return std::string(info.param.name); });

TEST_F(MenuKeysTest, WithEnterAndEscSwappedTheStartRowNamesEsc)
{
    writeFile("settings.txt", "key_enter = Esc\nkey_quit = Enter\n");
    startGame();
    ASSERT_EQ(engine->getObjectCount(), 7);
    EXPECT_EQ(rowKey(startRow).getText(), "ESC");
    EXPECT_EQ(rowKey(exitRow).getText(), "ENTER");
}

} // namespace
