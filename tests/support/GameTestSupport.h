#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ParvoxEngine.h"
#include "game/screens/HighScoresState.h"

// Whatever touches ParvoxEngine itself is defined in this header: the test programs link the game library before
// the shared test library, so the game's symbols must be needed by the tests' own objects.

/// A ParvoxEngine whose clock the tests set: one iteration of the main loop is run by hand at a chosen tick.
class ClockedParvoxEngine : public ParvoxEngine
{
public:
    using ParvoxEngine::ParvoxEngine;

    /// Runs one main-loop iteration (without the event pump) with the tick set to tick.
    void iterateAt(int tick)
    {
        advanceAt(tick);
        refreshScreen();
    }
    /// The same iteration up to, not including, the refresh: the redraw it asks for is still pending.
    void advanceAt(int tick)
    {
        currentTick = tick;
        atIterationStart();
        afterEventPump();
        if (isTickDue()) {
            beforeObjectAdvance();
            advanceAllObjects(gameClock());
            afterObjectAdvance();
        }
        beforeScreenRefresh();
    }
    void setTick(int tick) { currentTick = tick; }
};

/// A temporary working folder holding the game's data from the run folder (pictures and sounds linked, the text
/// files copied so that a test may change them); the old working directory comes back when it is destroyed.
class GameDataFolder
{
public:
    GameDataFolder();
    ~GameDataFolder();
    GameDataFolder(const GameDataFolder&) = delete;
    GameDataFolder& operator=(const GameDataFolder&) = delete;

    /// Empty when the run folder has the data; otherwise why the data cannot be used.
    const std::string& missingData() const { return missing; }
    const std::filesystem::path& path() const { return folder; }

private:
    std::string missing;
    std::filesystem::path previous;
    std::filesystem::path folder;
};

/// A new empty folder in the system's folder for temporary files, named prefix and six random letters (mkdtemp,
/// where Windows has none).
std::filesystem::path makeTemporaryFolder(const std::string& prefix);

/// Writes text to a file of the working folder, replacing it (a linked data file is replaced by a real file).
void writeFile(const std::string& name, const std::string& text);
/// The whole content of a file, or an empty string when it cannot be read.
std::string readFile(const std::string& name);

/// Replaces a picture of the working folder with one whose pixels all differ and none is black;
/// pictures of different variants (0 to 9) share no colour.
void writeDistinctPicture(const std::string& name, int width, int height, int variant = 0);
/// Colour of pixel (x, y) of a picture written by writeDistinctPicture, 0xRRGGBB.
int distinctColour(int x, int y, int variant = 0);

/// Fixture: a data folder, and a game engine started in it on the dummy drivers.
class GameTest : public ::testing::Test
{
protected:
    static constexpr int keyEnter = 13;
    static constexpr int keyEscape = 27;
    static constexpr int keyBackspace = 8;
    static constexpr int keyDelete = 127;

    static constexpr int firstTick = 1000;

    void SetUp() override;
    void TearDown() override
    {
        engine.reset();
        releaseImageCache();
        folder.reset();
    }

    /// Creates and initialises the engine (set-up reads the files now in the folder, the settings file among them);
    /// the game starts at tick 1000.
    ClockedParvoxEngine& startGame(const LaunchOptions& options = LaunchOptions())
    {
        engine = std::make_unique<ClockedParvoxEngine>(options);
        engine->setTick(firstTick);
        EXPECT_EQ(engine->initialise("Parvox : Size 1024 x 768", 1024, 768, "Cornerstone Regular.ttf", 36), 0);
        return *engine;
    }
    /// The cache outlives engines; a later test must decode its own pictures again.
    static void releaseImageCache();
    /// Presses and releases a key as SDL delivers it.
    void pressKey(int keyCode, std::uint16_t modifiers = 0);
    /// Goes from the menu, through the silent controls screen, to one of the screens a player meets: "menu",
    /// "instructions", "introduction" (of level 1), "high scores" (with the engine's score as it is), "play",
    /// "pause", "lose" or "win".
    void showScreen(const std::string& screen)
    {
        if (screen == "menu") {
            return;
        }
        pressKey('c');
        if (screen == "instructions") {
            pressKey(keyEnter);
            pressKey('i');
        } else if (screen == "introduction") {
            engine->goToLevelInstructions(0);
        } else if (screen == "high scores") {
            engine->goToHighScores();
        } else if (screen == "play" || screen == "pause") {
            engine->goToRunning(0);
            if (screen == "pause") {
                engine->pauseGame();
            }
        } else if (screen == "lose") {
            engine->goToLoseGame();
        } else if (screen == "win") {
            engine->goToWinGame();
        }
    }
    /// Runs one main-loop iteration at the given tick.
    void iterateAt(int tick) { engine->iterateAt(tick); }
    /// Runs the main loop, the clock standing still, until the high-score screen has written the initials typed
    /// (off the main loop) and dealt with the outcome.
    void finishScoreSave()
    {
        while (engine->highScoresState()->isSavingScore()) {
            SDL_Delay(1);
            iterateAt(engine->getCurrentTick());
        }
    }
    /// Lets the sounds carry on as the main loop does, in real time, until done holds (false after two seconds):
    /// a fade or a queued sound takes a few of the audio output's buffers.
    bool carryOnSoundsUntil(const std::function<bool()>& done)
    {
        const Uint32 start = SDL_GetTicks();
        while (!done()) {
            if (SDL_GetTicks() - start > 2000) {
                return false;
            }
            engine->soundMixer().carryOn();
            SDL_Delay(1);
        }
        return true;
    }
    /// Colour 0xRRGGBB of a foreground or background pixel.
    int foregroundColour(int x, int y) const;
    int backgroundColour(int x, int y) const;
    /// How many pixels of exactly colour lie in the window rectangle [x0, x1) x [y0, y1) of a surface.
    int countColour(bool foreground, int colour, int x0, int y0, int x1, int y1) const;
    /// What the window shows now, row by row as the window stores it; empty when it cannot be read.
    std::vector<std::uint8_t> shownPicture() const;
    /// Where two pictures from shownPicture() differ first, as "x,y"; empty when they are the same.
    std::string firstDifference(const std::vector<std::uint8_t>& one, const std::vector<std::uint8_t>& other) const;

    std::unique_ptr<GameDataFolder> folder;
    std::unique_ptr<ClockedParvoxEngine> engine;
};
