#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "engine/BaseEngine.h"
#include "game/files/BackgroundWriter.h"
#include "game/files/FileReplacer.h"
#include "game/files/HighScoreEntry.h"
#include "game/files/HighScoreFile.h"
#include "game/input/FingerTaps.h"
#include "game/input/TouchPanel.h"
#include "game/replay/GameRandom.h"
#include "game/replay/ReplaySession.h"
#include "game/settings/GameSettings.h"
#include "game/settings/LaunchOptions.h"
#include "game/settings/SettingsFile.h"
#include "game/sound/SoundMixer.h"

class EngineState;
class StartupState;
class InstructionsState;
class ControlsState;
class LevelInstructionsState;
class RunningState;
class ZoomInFirstState;
class ZoomInState;
class ZoomOutState;
class PausedState;
class HighScoresState;
class WinGameState;
class LoseGameState;
class OptionsState;

/// The game: owns one state per screen for the whole run, forwards the engine hooks to the current one
/// and switches screens through its transitions.
class ParvoxEngine : public BaseEngine
{
public:
    /// Reads the settings file the options name (the working folder's "settings.txt" by default) and applies it.
    explicit ParvoxEngine(const LaunchOptions& options = LaunchOptions());
    ~ParvoxEngine() override;

    ParvoxEngine(const ParvoxEngine&) = delete;
    ParvoxEngine& operator=(const ParvoxEngine&) = delete;

    // Screen changes. Each makes its target current and runs its entry hook, the background repaint and,
    // for most, populateScreen, before returning. The caller has already stopped its sound and cleared its objects.
    void goToStartup();
    void goToInstructions();
    void goToControls();
    void goToHighScores();
    void goToZoomInFirst();
    void goToLevelInstructions(int level);
    void goToRunning(int level);
    void goToZoomIn(int level);
    void goToZoomOut(int level);
    void goToWinGame();
    void goToLoseGame();
    /// Freezes the game clock and shows the pause screen over the level.
    void pauseGame();
    /// Thaws the game clock and returns to the level.
    void resumeGame();
    /// Shows the options screen over the menu or, with the game clock still frozen, over the pause screen.
    void goToOptions();
    /// Returns from the options screen to the screen it was reached from.
    void leaveOptions();

    /// The settings in force.
    const GameSettings& settings() const { return m_settings; }
    /// Puts changed settings in force at once and keeps them in the settings file. When they cannot be kept, play
    /// goes on with them, and the reason is printed and waits for the Options screen (takeSettingsNotice), once a
    /// cause.
    void changeSettings(const GameSettings& changed);
    /// "Settings not kept: ..." when a change could not be kept since the last call, for the Options screen to show;
    /// empty otherwise.
    std::string takeSettingsNotice();
    /// Whether the last change was kept in the settings file.
    bool settingsKept() const { return settingsFailure.empty(); }
    /// The mute key: silences every sound, or brings back the volumes set; kept like any setting.
    void toggleMute();
    /// The settings file this run reads and writes.
    const SettingsFile& settingsFile() const { return settingsStore; }
    /// Where the player's file of that name is kept: in the player's folder the launch options name.
    std::string playerFile(const char* name) const { return playerFolder + name; }

    /// Loads "SavedGame.txt" from the menu; on success level play becomes current.
    bool loadSavedGame();

    // The text files and the high-score table. The three readers return true when the file was read, as
    // loadSavedGame does when the game was loaded.
    bool readInstructionsText();
    bool readWinGameText();
    bool readLoseGameText();
    void readHighScores();
    /// Adds (initials, score) where it belongs to the table "HighScores.txt" holds now and rewrites the file.
    /// Returns the row it took (from 0), or noHighScoreRow when it no longer makes the table; highScores becomes that
    /// table and lastHighScoreFailure says why the file was not written, if it was not.
    int addHighScore(const std::string& initials);
    const FileFailure& lastHighScoreFailure() const { return highScoreFailure; }
    /// The file part of addHighScore, to run on any thread: it touches nothing of the engine but addition.
    BackgroundWriter::Write highScoreWrite(const std::string& initials,
                                           std::shared_ptr<HighScoreAddition> addition) const;
    /// The rest of addHighScore once that write is done, on the main loop: the table, the failure and its line.
    int takeHighScoreOutcome(const HighScoreAddition& addition, bool written, const FileFailure& failure);
    /// Removes the temporary files that writes of the saved game, the high scores and the settings, stopped
    /// half-way by a crash, left in their folders more than a minute ago.
    void removeStaleTemporaryFiles() const;

    /// What the game replaces its files (the saved game, the high scores) through.
    const FileReplacer& fileReplacer() const;
    /// Replaces the files through another replacer (one with faults put in); null goes back to the plain one.
    void useFileReplacer(const FileReplacer* other) { replacer = other; }

    /// The one audio output every screen's sounds play through.
    SoundMixer& soundMixer() { return sounds; }

    // Replays (ParvoxEngineReplay.cpp). Every game is recorded from the first step of level 1 (or of a loaded
    // game) to its end; the last one is kept in lastReplayFileName, each high score's in keptReplayFileName, both
    // in the player's folder (playerFile).
    static constexpr const char* lastReplayFileName = "replays/last.replay";
    static constexpr const char* savedReplayFileName = "replays/saved.replay";
    /// Play time at the first step of a game, in ms; play time then grows by the update step, 10 ms, a step.
    static constexpr int playTimeAtStart = 1000;
    static constexpr int playStepLength = 10;
    /// The file that keeps the replay of the high-score row (from 0), in the player's folder.
    std::string keptReplayFileName(int row) const;
    /// The game's only source of chance; level play alone draws from it.
    GameRandom& gameRandom() { return playRandom; }
    /// Where a new game's seed comes from: the time of day unless set (tests fix it).
    void setSeedSource(std::function<std::uint32_t()> source) { seedSource = std::move(source); }
    /// Whether a play action (LEFT, RIGHT, UP or SPACE, as their standard keys) is held for the step being made: as
    /// recorded for the step when a game is recorded or played back, the player's keys and buttons otherwise.
    bool isPlayActionHeld(int keyCode) const;
    const ReplaySession& replaySession() const { return replays; }
    /// In play, the play time (steps made since the game began, at 10 ms each, so that nothing in the rules
    /// follows the wall clock or the display); elsewhere the engine's game clock.
    int gameClock() override;
    /// Plays a replay file as fast as it goes, without pictures, and writes the outcome to out: 0 when the game
    /// ends as the file claims, 1 when it goes another way (or its start cannot be proved), 2 when the file
    /// cannot be read or played under these rules.
    int verifyReplay(const std::string& fileName, std::ostream& out);
    /// Makes the demo that ships with the game: the demo pilot plays level 1 through the recorder, without a
    /// window's pacing, for at most a minute of play or until the level or the ship's lives are nearly done. False,
    /// with the reason printed, when the file could not be written.
    bool makeDemo(const std::string& fileName);
    /// Where watching a replay returns to.
    enum class WatchFrom
    {
        commandLine, ///< the program ends
        highScores,  ///< the high-score table
        attract,     ///< the menu
    };
    /// Starts watching a replay file; false, with the reason printed and kept in replayProblem, when it cannot be
    /// played.
    bool watchReplay(const std::string& fileName, WatchFrom from);
    /// Starts watching a replay already read.
    bool watchReplay(Replay replay, WatchFrom from);
    bool isWatching() const { return replays.isPlaying(); }
    int getWatchSpeed() const { return watchSpeed; }
    bool isWatchPaused() const { return watchPaused; }
    /// Why the last replay played stopped short, in the game's words; empty when it did not.
    const std::string& replayProblem() const { return replayTrouble; }
    /// The replay of a high-score row when its file is there, plays and is that row's game.
    bool readKeptReplay(int row, Replay& replay) const;

    // The attract mode (ParvoxEngineAttract.cpp): after attractIdleMs on the menu without input, the best kept
    // game (or the demo that ships with the game) plays, quieter, for at most attractWatchMs, then the high-score
    // table shows for attractTableMs, then the menu again. Any input ends it at once and does nothing else.
    static constexpr const char* demoReplayFileName = "resources/demo.replay";
    static constexpr int attractIdleMs = 30000;
    static constexpr int attractWatchMs = 60000;
    static constexpr int attractTableMs = 8000;
    enum class AttractPhase
    {
        off,
        watching,
        table,
    };
    AttractPhase attractPhase() const { return attract; }
    /// Other timings than the usual ones (tests walk through the attract mode quicker).
    void setAttractTimings(int idleMs, int watchMs, int tableMs);
    /// The mouse moved: far enough, it ends the attract mode; on the menu it counts as input.
    void handleMouseMotion(int x, int y) override;

    EngineState* currentState() const { return m_currentState.get(); }
    StartupState* startupState() const { return m_startupState.get(); }
    InstructionsState* instructionsState() const { return m_instructionsState.get(); }
    ControlsState* controlsState() const { return m_controlsState.get(); }
    LevelInstructionsState* levelInstructionsState() const { return m_levelInstructionsState.get(); }
    RunningState* runningState() const { return m_runningState.get(); }
    ZoomInFirstState* zoomInFirstState() const { return m_zoomInFirstState.get(); }
    ZoomInState* zoomInState() const { return m_zoomInState.get(); }
    ZoomOutState* zoomOutState() const { return m_zoomOutState.get(); }
    PausedState* pausedState() const { return m_pausedState.get(); }
    HighScoresState* highScoresState() const { return m_highScoresState.get(); }
    WinGameState* winGameState() const { return m_winGameState.get(); }
    LoseGameState* loseGameState() const { return m_loseGameState.get(); }
    OptionsState* optionsState() const { return m_optionsState.get(); }

    // Values that cross screens.
    std::vector<std::string> instructionLines; ///< lines of "resources/Instructions.txt"
    std::vector<std::string> winGameLines;     ///< lines of "resources/WinGame.txt"
    std::vector<std::string> loseGameLines;    ///< lines of "resources/LoseGame.txt"
    std::vector<HighScoreEntry> highScores;    ///< best first, at most 5 rows
    std::uint32_t score = 0;                   ///< carried from level to level and into the high-score screen

    /// Creates the screen states, reads the text files and the high scores, then shows the start-up menu.
    int buildInitialScene() override;
    /// Passes the key to the current state.
    void handleKeyPress(int keyCode) override;
    /// Passes a held key's repeat to the current state.
    void handleKeyRepeat(int keyCode) override;
    /// Tells the current state that the player has turned to another window.
    void handleFocusLost() override;
    /// Makes the window as the engine does, with the game's icon and the desktop's name for it.
    void createDisplayWindow(const char* caption) override;
    /// Refreshes as the engine does; once the first frame is shown, starts decoding the pictures of later screens
    /// ahead, off the main loop.
    void refreshScreen() override;
    /// Lets the current state paint the background surface; under the pause screen the level paints it.
    void paintBackgroundSurface() override;
    /// Draws the current state's overlay; while paused, the level's own display goes underneath.
    void afterObjectsPainted() override;
    /// Lets the sounds carry on, then gives the current state its check before the refresh (postUpdate).
    void beforeScreenRefresh() override;
    /// Clears every display object, then lets the current state populate the screen.
    int rebuildObjects() override;
    /// Updates the current state, then advances the display objects. In play, one play step: its inputs are
    /// recorded (or taken from the replay played) before the level moves; the paused field stands still.
    void advanceAllObjects(int time) override;
    /// A replay being watched hands over the inputs a player caused between two steps.
    void afterEventPump() override;
    /// In play (level play and its pause) A fires, B lays a mine, Start pauses and Back gives up, as SPACE, M, P
    /// and Q; elsewhere A and Start are Enter, Back is Esc on the menu and B deletes an initial on the high scores.
    int keyForControllerButton(int button) const override;
    /// A controller unplugged during level play pauses the game as P does.
    void handleControllerRemoved() override;
    /// Tells the sound mixer, which carries on silently when the device was its output's.
    void handleAudioDeviceRemoved(unsigned int device, bool capture) override;
    /// The options screen takes the buttons it is waiting for to bind them.
    /// Any button ends the attract mode (and does nothing else), or counts as input on the menu.
    bool takeAnyControllerButton() override;
    bool claimControllerButton(int button) override;
    /// A key bound to an action stands for that action's standard key, which the screens test for; on the screens
    /// where the player types or binds keys, keys stand for themselves (the mute key still mutes).
    int translateKeyboardKey(int keyCode) const override;
    /// An action's standard key is held while any key or controller button bound to the action is held.
    bool isKeyDown(int keyCode) const override;
    /// Passes the press to the current state.
    void handleButtonPress(int button, int x, int y) override;
    /// Passes the wheel's turn to the current state.
    void handleWheel(int dx, int dy, unsigned int mouseId, unsigned int timestamp) override;
    /// Passes a finger's tap on the picture to the current state, at its virtual position.
    void handleFinger(unsigned int eventType, unsigned int timestamp, std::int64_t touchId, std::int64_t fingerId,
                      float x, float y, float dx, float dy, float pressure) override;
    /// The touch controls the current screen wants: play's in level play, the pause panel while paused, the
    /// letter picker while the high scores offer a row for initials, none elsewhere.
    TouchPanel touchPanel() const;
    /// What the page was last told of the touch controls.
    const TouchPanelNotice& touchPanelNotice() const { return panelNotice; }

private:
    /// Puts into the environment what SDL reads from it when it makes the window: the window class the desktop
    /// entry names, so that launchers and taskbars know the window as the game's. A class the player set is kept.
    struct DesktopEnvironment
    {
        DesktopEnvironment();
    };

    template <typename State>
    void makeCurrent(const std::shared_ptr<State>& state);
    // Replays.
    bool isPlayClockOn() const;
    void playStep();
    void startRecordingNewGame();
    void finishRecording(const char* ending);
    void keepReplayForRow(int row, const std::string& initials);
    /// A key of level play that the replay records: records it and acts on it. False for any other key.
    bool takePlayKey(int keyCode);
    void recordMineMoves();
    void applyReplayInputs();
    void applyReplayInput(const ReplayEvent& event);
    void startPlaying(Replay replay);
    void replayDiverged(std::uint32_t step);
    void finishPlaying();
    void noteOutcome();
    void watchKey(int keyCode);
    void stopWatching();
    void leaveReplayedScreen();
    void drawWatchOverlay();
    /// "REPLAY", the initials and score, how far it has got, and the pause or speed.
    std::string watchOverlayText() const;
    /// Asks for the overlay's line to be redrawn when what it says has changed.
    void requestWatchOverlayChange();
    bool startRecordingLoadedGame();
    void recordLoadedGame(bool fromMenu);
    std::string today() const;
    // The attract mode.
    void noteMenuInput();
    void stepAttractMode();
    bool startAttractMode();
    void showAttractTable();
    /// Ends the attract mode at once, back on the menu; true when it was on (the input that ended it is used up).
    bool endAttractMode();
    bool isInPlay() const;
    bool takesRawKeys() const;
    bool isBindingNow() const;
    int menuKeyForButton(int button) const;
    void applySettings();
    void keepSettings();
    void decodePicturesAhead();

    // Declared before the sound mixer, so it is set while the game still runs on one thread: the mixer starts
    // SDL's audio thread, which reads the environment as it starts, and the C library's setenv may move the
    // variable array (and free the old one) under a reader on another thread.
    DesktopEnvironment desktopEnvironment;
    SoundMixer sounds; ///< opened before the states load their sounds, closed after they are gone
    // Before the states: a save or a score still being written when the game ends goes on through it until its
    // screen has waited for it.
    FileReplacer plainReplacer;
    const FileReplacer* replacer = nullptr; ///< not owned; null for plainReplacer
    std::shared_ptr<StartupState> m_startupState;
    std::shared_ptr<InstructionsState> m_instructionsState;
    std::shared_ptr<ControlsState> m_controlsState;
    std::shared_ptr<LevelInstructionsState> m_levelInstructionsState;
    std::shared_ptr<RunningState> m_runningState;
    std::shared_ptr<ZoomInFirstState> m_zoomInFirstState;
    std::shared_ptr<ZoomInState> m_zoomInState;
    std::shared_ptr<ZoomOutState> m_zoomOutState;
    std::shared_ptr<PausedState> m_pausedState;
    std::shared_ptr<HighScoresState> m_highScoresState;
    std::shared_ptr<WinGameState> m_winGameState;
    std::shared_ptr<LoseGameState> m_loseGameState;
    std::shared_ptr<OptionsState> m_optionsState;
    std::shared_ptr<EngineState> m_currentState; ///< shares ownership with one of the states above
    FileFailure highScoreFailure;                ///< why the last added score was not written; empty when it was
    bool picturesAskedAhead = false; ///< the image cache is decoding, or has decoded, later screens' pictures
    SettingsFile settingsStore;
    std::string playerFolder; ///< as the launch options name it
    GameSettings m_settings;
    std::string settingsFailure;  ///< why the last change was not kept, as told; empty when it was
    std::string settingsNotice;   ///< a failure to keep the settings that the Options screen has not shown yet
    bool startFullscreen = false; ///< as the settings say, unless the command line said otherwise
    bool levelHearsMouse = false; ///< whether the level's objects heard the mouse before the options came up
    FingerTaps fingerTaps;        ///< the fingers on a touch screen, for their taps
    TouchPanelNotice panelNotice; ///< tells the page which touch controls to show
    GameRandom playRandom;
    std::function<std::uint32_t()> seedSource;
    ReplaySession replays;
    unsigned playHeld = 0;                      ///< the play actions held in the step being made, as recorded
    std::vector<std::pair<int, int>> mineSpots; ///< where the mines were when the recording last looked
    std::string lastSaveText;                   ///< the game the replay played last saved
    bool loadUnproved = false;                  ///< the replay played loaded a game that is not its own save
    bool playEnded = false;                     ///< the game of the replay played has ended
    bool loadingIntoPlay = false;               ///< a game is being loaded from the menu: its clock is play time
    std::string replayTrouble;
    WatchFrom watchOrigin = WatchFrom::commandLine;
    int watchSpeed = 1;
    bool watchPaused = false;
    bool verifying = false;
    bool piloting = false; ///< the demo pilot holds the play actions
    // How the game of the replay played stood after its last step, before any change of level.
    int outcomeScore = 0;
    int outcomeLevel = 1;
    int outcomeLives = 0;
    std::string watchOverlayShown;
    AttractPhase attract = AttractPhase::off;
    int menuIdleSince = -1; ///< the tick of the last input on the menu; -1 when the menu is not shown
    int attractPhaseStart = 0;
    int attractMouseX = 0;
    int attractMouseY = 0;
    int idleMs = attractIdleMs;
    int watchMs = attractWatchMs;
    int tableMs = attractTableMs;
};
