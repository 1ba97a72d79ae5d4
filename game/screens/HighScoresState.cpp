#include "game/screens/HighScoresState.h"

#include <algorithm>
#include <string>

#include <SDL.h>
#include <SDL_ttf.h>

#include "display/ImageManager.h"
#include "engine/FontCache.h"
#include "engine/PixelSurface.h"
#include "game/ParvoxEngine.h"
#include "game/files/HighScoreFile.h"
#include "game/replay/Replay.h"
#include "game/text/TextLayout.h"
#include "game/text/Translation.h"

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
constexpr int outcomeY = 560;
// Names in the file may be longer than the three initials the game writes: on screen they stop short of the
// score column.
constexpr int initialsWidth = scoreX - initialsX - 20;
constexpr const char* cutMark = "...";
constexpr std::size_t maxInitials = 3;
constexpr int alphabetLength = 26;
// The sign that marks the place being edited: after the initials for the next one, under an initial to change it.
constexpr const char* cursorMark = "_";
// The mark beside the row chosen to watch, and the line that says how.
constexpr const char* chosenMark = ">";
constexpr int chosenMarkX = 260;
constexpr int watchHintY = 700;

void drawText(PixelSurface* surface, int x, int y, const std::string& text, int colour)
{
    surface->drawTextString(x, y, text.c_str(), colour);
}

/// text as it fits in width pixels of the engine's font: whole, or cut with a mark at its end.
std::string fittedTo(const BaseEngine* engine, const std::string& text, int width)
{
    if (TextLayout::textWidth(engine, text) <= width) {
        return text;
    }
    std::string cut = text;
    while (!cut.empty() && TextLayout::textWidth(engine, cut + cutMark) > width) {
        // A whole letter at a time: the bytes that continue a UTF-8 letter go with it.
        while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80) {
            cut.pop_back();
        }
        if (!cut.empty()) {
            cut.pop_back();
        }
    }
    return cut + cutMark;
}

} // namespace

HighScoresState::HighScoresState(ParvoxEngine* engine) : EngineState(engine)
{
    highScoreSound.load(engine->soundMixer(), "resources/HighScore.wav");
}

void HighScoresState::enter()
{
    typedInitials.clear();
    cursor = 0;
    pendingScore = engine->score;
    entryRowY = 0;
    outcome.clear();
    // Another copy of the game may have changed the table since the start: the row offered is a row of the
    // table as the file holds it now.
    engine->readHighScores();
}

bool HighScoresState::earnsRow(std::size_t nextEntry) const
{
    const auto& table = engine->highScores;
    if (pendingScore == 0) {
        return false;
    }
    return table.empty() || nextEntry == table.size() ||
           (nextEntry < table.size() && table[nextEntry].score < pendingScore);
}

void HighScoresState::paintStateBackground()
{
    engine->fillBackgroundSurface(0);
    bannerImage = ImageManager::loadImagebyURL("images/CVBanner.png", true);
    PixelSurface* background = engine->backgroundSurface();
    bannerImage.drawImageArea(background, 0, 0, 0, 0, bannerImage.getWidth(), bannerImage.getHeight());
    drawText(background, initialsX, headingY, tr("INITIALS"), white);
    drawText(background, scoreX, headingY, tr("SCORE"), white);

    const auto& table = engine->highScores;
    std::size_t next = 0;
    bool offered = false;
    bool anyWatchable = false;
    for (int row = 0; row < rowCount; ++row) {
        Replay kept;
        watchable[row] = pendingScore == 0 && engine->readKeptReplay(row, kept);
        anyWatchable = anyWatchable || watchable[row];
    }
    if (chosen >= 0 && !watchable[chosen]) {
        chosen = -1;
    }
    for (int rank = 1; rank <= rowCount; ++rank) {
        const int y = firstRowY + rowSpacing * (rank - 1);
        drawText(background, rankX, y, std::to_string(rank), white);
        if (!offered && earnsRow(next)) {
            // The row where the new score will be inserted; the entry it displaces moves one row down.
            highScoreSound.play();
            entryRowY = y;
            drawInitialsField();
            drawText(background, scoreX, y, std::to_string(pendingScore), highlight);
            // While the initials are being written the footer says so, as startSavingInitials drew it.
            drawText(background, footerX, footerY,
                     isSavingScore() ? std::string(tr("Saving score"))
                                     : fillIn(tr("Enter initials then press {keys}"), {{"keys", tr("ENTER")}}),
                     white);
            offered = true;
        } else if (next < table.size()) {
            if (static_cast<int>(next) == chosen) {
                drawText(background, chosenMarkX, y, chosenMark, highlight);
            }
            drawText(background, initialsX, y, fittedTo(engine, table[next].initials, initialsWidth), white);
            drawText(background, scoreX, y, std::to_string(table[next].score), white);
            ++next;
        }
    }
    if (!outcome.empty()) {
        drawText(background, footerX, outcomeY, outcome, highlight);
    }
    if (!offered) {
        const char* backKey = chosen >= 0 ? tr("ESC") : tr("ENTER");
        drawText(background, footerX, footerY, fillIn(tr("Press {keys} to return to Start"), {{"keys", backKey}}),
                 white);
    }
    if (!offered && anyWatchable) {
        drawText(background, footerX, watchHintY,
                 chosen >= 0 ? tr("ENTER watches the game marked") : tr("UP and DOWN choose a game to watch"), white);
    }
}

void HighScoresState::drawInitialsField()
{
    PixelSurface* background = engine->backgroundSurface();
    background->fillRectangleArea(initialsX, entryRowY, fieldRight, entryRowY + fieldHeight, 0);
    std::string shown = typedInitials;
    if (shown.size() < maxInitials) {
        shown += cursorMark;
    }
    drawText(background, initialsX, entryRowY, shown, highlight);
    if (cursor < typedInitials.size()) {
        drawCursorUnderLetter();
    }
}

void HighScoresState::drawCursorUnderLetter()
{
    FontEntry* font = engine->defaultFont();
    if (font == nullptr || font->getTTFFont() == nullptr) {
        return;
    }
    int offset = 0;
    if (cursor > 0 &&
        TTF_SizeUTF8(font->getTTFFont(), typedInitials.substr(0, cursor).c_str(), &offset, nullptr) != 0) {
        return;
    }
    drawText(engine->backgroundSurface(), initialsX + offset, entryRowY, cursorMark, highlight);
}

void HighScoresState::redrawInitialsField()
{
    PixelSurface* background = engine->backgroundSurface();
    background->beginDrawing();
    drawInitialsField();
    background->endDrawing();
    engine->requestFullRedraw();
}

void HighScoresState::keyRepeat(int keyCode)
{
    if (keyCode != keyEnter && !isSavingScore()) {
        typeInitial(keyCode);
    }
}

bool HighScoresState::editWithArrows(int keyCode)
{
    switch (keyCode) {
    case SDLK_UP:
        changeLetterUnderCursor(1);
        return true;
    case SDLK_DOWN:
        changeLetterUnderCursor(-1);
        return true;
    case SDLK_RIGHT:
        moveCursor(1);
        return true;
    case SDLK_LEFT:
        moveCursor(-1);
        return true;
    default:
        return false;
    }
}

// On the free place the first step brings in A (up) or Z (down); on an initial the letters turn round, Z to A.
void HighScoresState::changeLetterUnderCursor(int step)
{
    if (!isEntryOffered()) {
        return;
    }
    if (cursor >= typedInitials.size() && typedInitials.size() < maxInitials) {
        typedInitials.push_back(step > 0 ? 'A' : 'Z');
    } else {
        cursor = std::min(cursor, typedInitials.size() - 1);
        char& letter = typedInitials[cursor];
        letter = static_cast<char>('A' + (letter - 'A' + step + alphabetLength) % alphabetLength);
    }
    redrawInitialsField();
}

// The cursor moves over the initials typed and on to the free place after them, never past it.
void HighScoresState::moveCursor(int step)
{
    if (!isEntryOffered()) {
        return;
    }
    const std::size_t last = std::min(typedInitials.size(), maxInitials - 1);
    if (step < 0 && cursor > last) {
        cursor = last;
    } else if (step < 0 && cursor > 0) {
        --cursor;
    } else if (step > 0 && cursor < typedInitials.size() && cursor < last) {
        ++cursor;
    } else {
        return;
    }
    redrawInitialsField();
}

void HighScoresState::typeInitial(int keyCode)
{
    if (keyCode == keyBackspace || keyCode == keyDelete) {
        if (isEntryOffered() && !typedInitials.empty()) {
            typedInitials.pop_back();
            cursor = std::min(cursor, typedInitials.size());
            redrawInitialsField();
        }
        return;
    }
    if (editWithArrows(keyCode)) {
        return;
    }
    if (isEntryOffered() && keyCode >= 'a' && keyCode <= 'z' && typedInitials.size() < maxInitials) {
        typedInitials.push_back(static_cast<char>(keyCode - 32));
        cursor = typedInitials.size();
        redrawInitialsField();
    }
}

void HighScoresState::keyDown(int keyCode)
{
    if (keyCode == keyEnter) {
        if (isSavingScore()) {
            return;
        }
        if (isEntryOffered()) {
            if (!typedInitials.empty()) {
                startSavingInitials();
            }
            return;
        }
        if (chosen >= 0) {
            watchRow(chosen);
            return;
        }
        leaveToMenu();
        return;
    }
    if (!isEntryOffered() && !isSavingScore() && (keyCode == SDLK_UP || keyCode == SDLK_DOWN)) {
        chooseRow(keyCode == SDLK_UP ? -1 : 1);
        return;
    }
    // With a game chosen to watch, ENTER watches it: ESC (a controller's Back) is the way back to the menu.
    if (!isEntryOffered() && !isSavingScore() && keyCode == SDLK_ESCAPE) {
        leaveToMenu();
        return;
    }
    if (!isSavingScore()) {
        typeInitial(keyCode);
    }
}

void HighScoresState::tap(int /*x*/, int /*y*/)
{
    if (!isEntryOffered()) {
        keyDown(keyEnter);
    }
}

void HighScoresState::chooseRow(int step)
{
    int row = chosen;
    for (int tries = 0; tries < rowCount; ++tries) {
        row = row < 0 ? (step > 0 ? 0 : rowCount - 1) : (row + step + rowCount) % rowCount;
        if (watchable[row]) {
            chosen = row;
            engine->repaintBackground();
            return;
        }
    }
}

void HighScoresState::mouseDown(int /*button*/, int x, int y)
{
    if (isEntryOffered() || isSavingScore() || x < chosenMarkX || y < firstRowY) {
        return;
    }
    const int row = (y - firstRowY) / rowSpacing;
    if (row < rowCount && watchable[row]) {
        chosen = row;
        watchRow(row);
    }
}

void HighScoresState::watchRow(int row)
{
    Replay kept;
    if (!engine->readKeptReplay(row, kept)) {
        return;
    }
    highScoreSound.stop();
    engine->clearObjectSlots(true);
    engine->emptyObjectSlots();
    if (!engine->watchReplay(std::move(kept), ParvoxEngine::WatchFrom::highScores)) {
        // A game of other rules: its score stays in the table, and the screen says what made it.
        showOutcome(engine->replayProblem());
    }
}

void HighScoresState::leaveToMenu()
{
    engine->clearObjectSlots(true);
    engine->emptyObjectSlots();
    highScoreSound.stop();
    engine->goToStartup();
}

void HighScoresState::startSavingInitials()
{
    addition = std::make_shared<HighScoreAddition>();
    scoreWriter.start(engine->highScoreWrite(typedInitials, addition));
    // Usually done by the next frame; a slow disk or another copy holding the table shows this meanwhile.
    PixelSurface* background = engine->backgroundSurface();
    background->beginDrawing();
    background->fillRectangleArea(0, footerY, engine->windowWidth() - 1, footerY + fieldHeight, 0);
    drawText(background, footerX, footerY, tr("Saving score"), white);
    background->endDrawing();
    engine->requestFullRedraw();
}

void HighScoresState::postUpdate()
{
    bool written = false;
    FileFailure failure;
    if (scoreWriter.takeOutcome(written, failure)) {
        finishSavingInitials(written, failure);
    }
}

void HighScoresState::finishSavingInitials(bool written, const FileFailure& failure)
{
    const int row = engine->takeHighScoreOutcome(*addition, written, failure);
    addition.reset();
    if (row != noHighScoreRow && written) {
        leaveToMenu();
        return;
    }
    // The player is told, on the table as it now is, before Enter takes them back to the menu.
    showOutcome(row == noHighScoreRow ? std::string(tr("Your score no longer makes the table"))
                                      : fillIn(tr("Score not saved: {why}"), {{"why", failure.reason}}));
}

void HighScoresState::showOutcome(const std::string& line)
{
    outcome = line;
    pendingScore = 0;
    entryRowY = 0;
    engine->repaintBackground();
}
