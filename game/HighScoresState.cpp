/*
 * Shows the high-score table and, when the game's score earns a row, lets the player type up to
 * three initials into it. enter takes the score over and must run before the background is
 * painted, because painting decides which row is offered and notes its position in entryRowY. Key
 * presses then redraw just that field, and ENTER hands the initials to the engine before going
 * back to the menu.
 */
#include "game/HighScoresState.h"

#include <string>

#include "display/ImageManager.h"
#include "engine/PixelSurface.h"
#include "game/ParvoxEngine.h"

namespace {

constexpr int keyBackspace = 8;
constexpr int keyEnter = 13;
constexpr int keyDelete = 127;
constexpr int white = 0xFFFFFF;
constexpr int highlight = 0xFFF200;

constexpr int rankX = 300;
constexpr int initialsX = 350;
constexpr int scoreX = 550;
constexpr int headingY = 200;
constexpr int firstRowY = 250;
constexpr int rowSpacing = 50;
constexpr int rowCount = 5;
constexpr int fieldRight = 500;
constexpr int fieldHeight = 40;
constexpr int footerX = 150;
constexpr int footerY = 650;
constexpr std::size_t maxInitials = 3;

void drawText(PixelSurface* surface, int x, int y, const std::string& text, int colour)
{
    surface->drawTextString(x, y, text.c_str(), colour);
}

} // namespace

HighScoresState::HighScoresState(ParvoxEngine* engine) : EngineState(engine)
{
    highScoreSound.load(engine->soundMixer(), "resources/HighScore.wav");
}

void HighScoresState::enter()
{
    typedInitials.clear();
    pendingScore = engine->score;
    entryRowY = 0;
}

// Follows the order insertHighScore keeps: an equal score stays ahead of the new one, and a free
// row after the last entry is earned by any score but zero.
bool HighScoresState::earnsRow(std::size_t nextEntry) const
{
    const auto& table = engine->highScores;
    if (pendingScore == 0) {
        return false;
    }
    return table.empty() || nextEntry == table.size()
           || (nextEntry < table.size() && table[nextEntry].score < pendingScore);
}

void HighScoresState::paintStateBackground()
{
    engine->fillBackgroundSurface(0);
    bannerImage = ImageManager::loadImagebyURL("images/CVBanner.png", true);
    PixelSurface* background = engine->backgroundSurface();
    bannerImage.drawImageArea(background, 0, 0, 0, 0, bannerImage.getWidth(), bannerImage.getHeight());
    drawText(background, initialsX, headingY, "INITIALS", white);
    drawText(background, scoreX, headingY, "SCORE", white);

    const auto& table = engine->highScores;
    // next moves on only when a stored entry is drawn, so the offered row pushes the rest down.
    // With 900, 500 and 300 in the table and a new 500, ranks 1 and 2 show the stored 900 and 500,
    // rank 3 is offered at y 350, and rank 4 shows 300. In a full table the fifth entry then finds
    // no row and is not drawn.
    std::size_t next = 0;
    bool offered = false;
    for (int rank = 1; rank <= rowCount; ++rank) {
        const int y = firstRowY + rowSpacing * (rank - 1);
        drawText(background, rankX, y, std::to_string(rank), white);
        if (!offered && earnsRow(next)) {
            // The row where the new score will be inserted; the entry it displaces moves one row down.
            highScoreSound.play();
            // Set before the field is drawn, since drawInitialsField takes its position from here.
            entryRowY = y;
            drawInitialsField();
            drawText(background, scoreX, y, std::to_string(pendingScore), highlight);
            drawText(background, footerX, footerY, "Enter initials then press ENTER", white);
            offered = true;
        } else if (next < table.size()) {
            drawText(background, initialsX, y, table[next].initials, white);
            drawText(background, scoreX, y, std::to_string(table[next].score), white);
            ++next;
        }
    }
    if (!offered) {
        drawText(background, footerX, footerY, "Press ENTER to return to Start", white);
    }
}

void HighScoresState::drawInitialsField()
{
    PixelSurface* background = engine->backgroundSurface();
    // Wipes the initials drawn before; the new text would otherwise be drawn over the old, and a
    // deleted letter would stay visible.
    background->fillRectangleArea(initialsX, entryRowY, fieldRight, entryRowY + fieldHeight, 0);
    std::string shown = typedInitials;
    // The underscore marks where the next letter goes and disappears once all three are typed.
    if (shown.size() < maxInitials) {
        shown += "_";
    }
    drawText(background, initialsX, entryRowY, shown, highlight);
}

void HighScoresState::redrawInitialsField()
{
    PixelSurface* background = engine->backgroundSurface();
    background->beginDrawing();
    drawInitialsField();
    background->endDrawing();
    engine->requestFullRedraw();
}

void HighScoresState::keyDown(int keyCode)
{
    if (keyCode == keyBackspace || keyCode == keyDelete) {
        if (isEntryOffered() && !typedInitials.empty()) {
            typedInitials.pop_back();
            redrawInitialsField();
        }
        return;
    }
    if (keyCode == keyEnter) {
        if (isEntryOffered()) {
            // An offered row needs at least one letter. The score file is read as words separated
            // by whitespace, so with empty initials the score would be read back as the name.
            if (typedInitials.empty()) {
                return;
            }
            engine->addHighScore(typedInitials);
        }
        engine->clearObjectSlots(true);
        engine->emptyObjectSlots();
        highScoreSound.stop();
        engine->goToStartup();
        return;
    }
    if (isEntryOffered() && keyCode >= 'a' && keyCode <= 'z' && typedInitials.size() < maxInitials) {
        // Lower-case codes lie 32 above the capitals: 'a' is 97 and is kept as 65, 'A'.
        typedInitials.push_back(static_cast<char>(keyCode - 32));
        redrawInitialsField();
    }
}
