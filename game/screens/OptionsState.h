#pragma once

#include <string>

#include "display/ImageRef.h"
#include "game/screens/EngineState.h"
#include "game/settings/GameSettings.h"
#include "game/sound/SoundCue.h"

class FontEntry;

/// The options screen, over the menu or over the paused level: the volumes, mute, reduced flashing, fullscreen at
/// start, and the keys and controller buttons of every action. Driven by the arrows and Enter, the mouse or a
/// controller; Esc or Backspace goes back. Each change is in force at once and kept in the settings file.
class OptionsState : public EngineState
{
public:
    /// The lines before the actions' lines, in order; the actions follow, then the reset line and the back line.
    enum Line
    {
        musicLine,
        effectsLine,
        muteLine,
        flashingLine,
        fullscreenLine,
        vsyncLine,
        languageLine,
        firstActionLine
    };
    static constexpr int resetLine = firstActionLine + gameActionCount;
    static constexpr int backLine = resetLine + 1;
    static constexpr int lineCount = backLine + 1;
    /// Columns of an action's line: its two keys, then its two controller buttons (actions of play only).
    static constexpr int columnCount = 4;
    static constexpr int visibleLines = 14;

    explicit OptionsState(ParvoxEngine* engine);

    /// Starts a visit at the first line, from the menu (the menu's tune plays on) or from the pause screen.
    void open(bool fromPause);
    /// Draws the banner on black (the visit from the menu).
    void paintStateBackground() override;
    /// The arrows choose and change, Enter changes or starts binding, Delete clears a second key or button, Esc
    /// and Backspace go back; while binding, the key pressed is bound (Esc gives up).
    void keyDown(int keyCode) override;
    /// A held arrow keeps moving.
    void keyRepeat(int keyCode) override;
    /// Draws the whole screen over whatever lies beneath.
    void drawOverlayText() override;
    /// Asks for the whole screen whenever something beneath asked for a part of it.
    void postUpdate() override;
    /// A click chooses a line (and column); a click on the chosen one changes it as Enter does.
    void mouseDown(int button, int x, int y) override;
    /// The wheel moves the chosen line.
    void mouseWheel(int dy) override;
    /// While waiting for a button, takes the controller's button and binds it.
    bool claimButton(int button) override;

    bool cameFromPause() const { return fromPause; }
    /// Waiting for the key to bind (keys then stand for themselves, the mute key included).
    bool isWaitingForKey() const { return waiting && chosenColumn < ActionBindings::keysPerAction; }
    bool isWaitingForButton() const { return waiting && chosenColumn >= ActionBindings::keysPerAction; }
    int chosen() const { return chosenLine; }
    int column() const { return chosenColumn; }
    int firstShown() const { return firstVisible; }
    /// The line's label and its values, as shown ("Music volume 70%", "Fire a missile SPACE - a -").
    std::string lineText(int line) const;
    /// The message under the list: what the screen waits for, why a key was refused or why a change was not kept.
    const std::string& message() const { return note; }
    /// Where a line's column is drawn, for the mouse: its left edge and top.
    static int columnX(int column);
    static int lineY(int visibleRow);
    /// How wide a column's text may be before it would reach the next column or the window's edge.
    static int columnRoom(int column);
    /// A value as its column shows it: in brackets where it is chosen.
    std::string shownValue(int line, int column) const;
    /// The font a value is drawn in: the list's own, or smaller where the value would not fit its column.
    FontEntry* valueFont(const std::string& shown, int column) const;

private:
    static GameAction actionOf(int line) { return static_cast<GameAction>(line - firstActionLine); }
    static bool isActionLine(int line) { return line >= firstActionLine && line < resetLine; }
    int columnsOf(int line) const;
    void choose(int line, int column);
    void moveLine(int by);
    void moveColumn(int by);
    void changeValue(int by);
    void activate();
    void bindKey(int key);
    void clearSecondPlace();
    void leave();
    void change(const GameSettings& changed);
    /// Shows, as the message, why a change was not kept in the settings file, when one was not.
    void showSettingsNotice();
    std::string valueText(int line, int column) const;
    /// The line's label in the language in force.
    static std::string labelText(int line);
    void drawLine(int line, int row, FontEntry* font) const;
    /// "Key 1", "Key 2", "Button 1" and "Button 2" over the binding columns.
    void drawHeadings() const;

    ImageRef bannerImage;
    SoundCue tune;      ///< the menu's tune, heard while the volumes change
    SoundCue effectCue; ///< an effect played at each change of the effects volume
    bool fromPause = false;
    int chosenLine = 0;
    int chosenColumn = 0;
    int firstVisible = 0;
    bool waiting = false;
    std::string note;
    bool noteRefuses = false;        ///< the note says why a key or button was not bound, or a change not kept
    std::string shownSettingsNotice; ///< the last notice of settings not kept, taken off once they are kept
};
