#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "display/ImageRef.h"
#include "game/files/BackgroundWriter.h"
#include "game/screens/EngineState.h"
#include "game/sound/SoundCue.h"

struct HighScoreAddition;

/// The high-score table; when the score just made earns a place, the player types up to three initials into it.
class HighScoresState : public EngineState
{
public:
    explicit HighScoresState(ParvoxEngine* engine);

    /// Opens the sound device, clears the initials and takes the engine's score as the one to place.
    void enter() override;
    /// Draws the table and decides on the row offered for initials.
    void paintStateBackground() override;
    /// Letters, Backspace and Delete edit the initials, and so do the arrows (up and down change the letter under the
    /// cursor, right and left move it); Enter saves them (when offered) and returns to the menu. With no entry
    /// offered, up and down choose a row whose game was kept, and Enter watches it.
    void keyDown(int keyCode) override;
    /// A tap goes back to the menu as Enter does, unless a row waits for initials: those come from the letters.
    void tap(int x, int y) override;
    /// A click on a row whose game was kept watches it (when no entry is offered).
    void mouseDown(int button, int x, int y) override;
    /// The row chosen to watch (from 0), or -1.
    int chosenRow() const { return chosen; }
    /// A held letter or Backspace types on; a held Enter does nothing more.
    void keyRepeat(int keyCode) override;
    /// Once the initials are written (off the main loop), goes back to the menu, or says why the score did not
    /// get into the file.
    void postUpdate() override;
    /// Whether the initials typed are being written to the file.
    bool isSavingScore() const { return scoreWriter.isBusy(); }

    const std::string& initials() const { return typedInitials; }
    /// Index of the initial under the cursor; equal to the number typed when the cursor is on the next free place.
    std::size_t cursorIndex() const { return cursor; }
    std::uint32_t scoreToPlace() const { return pendingScore; }
    /// y of the row offered for initials, 0 when none is offered.
    int entryRow() const { return entryRowY; }
    const SoundCue& sound() const { return highScoreSound; }
    /// The line under the table that says why the score just typed in did not get into the file.
    const std::string& outcomeLine() const { return outcome; }

private:
    bool isEntryOffered() const { return entryRowY != 0; }
    /// Starts adding the initials to the file, which another copy of the game may hold for a while.
    void startSavingInitials();
    /// Back to the menu when the score got into the file; otherwise the screen says why, offering no more entry.
    void finishSavingInitials(bool written, const FileFailure& failure);
    void showOutcome(const std::string& line);
    void leaveToMenu();
    bool earnsRow(std::size_t nextEntry) const;
    void drawInitialsField();
    void drawCursorUnderLetter();
    void redrawInitialsField();
    /// While entry is offered: a letter adds an initial, Backspace or Delete takes the last one away, the arrows
    /// edit the initial under the cursor.
    void typeInitial(int keyCode);
    bool editWithArrows(int keyCode);
    void changeLetterUnderCursor(int step);
    void moveCursor(int step);
    /// Moves the choice to the next row up or down whose game can be watched.
    void chooseRow(int step);
    /// Watches the kept game of the row; on a replay the game cannot play, the screen says why.
    void watchRow(int row);

    ImageRef bannerImage;
    std::string typedInitials;
    std::size_t cursor = 0;
    std::uint32_t pendingScore = 0;
    int entryRowY = 0;
    std::string outcome; ///< why the score typed in is not in the file; empty otherwise
    int chosen = -1;     ///< the row chosen to watch; -1 for none
    bool watchable[5] = {};
    SoundCue highScoreSound;
    std::shared_ptr<HighScoreAddition> addition; ///< the table the initials are being written into
    BackgroundWriter scoreWriter;                ///< waits, when the screen goes, for a write under way
};
