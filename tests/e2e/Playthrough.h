#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "game/ParvoxEngine.h"
#include "support/GameTestSupport.h"

/// The real game run through its real main loop by a script. Each step waits until its condition holds at the
/// start of an iteration, then acts: it queues SDL events for that iteration's event pump and checks what the
/// last presented frame shows. The loop ends when the script is done, or when a step waits too long.
class ScriptedEngine : public ParvoxEngine
{
public:
    using Condition = std::function<bool()>;
    using Action = std::function<void()>;

    /// Real time a step may wait for its condition; generous, so a slow sanitizer build never trips it.
    static constexpr Uint32 stepTimeLimit = 20000;

    /// Adds a step: when ready holds, action runs and the script moves on.
    void then(
        const std::string& name, Condition ready, Action action = [] {});
    /// Runs before the events of every iteration: the script's next step.
    void atIterationStart() override;
    /// Runs at the end of every frame drawn: remembers which screen the frame showed.
    void frameDrawEnd() override;

    /// Whether the last frame presented was drawn while screen was current and nothing has asked to change since:
    /// pictures follow the display's refreshes, not every step.
    bool lastFrameShowed(const EngineState* screen) const { return lastFrameScreen == screen && !isRedrawPending(); }

    bool scriptDone() const { return nextStep == steps.size(); }
    /// Why the script stopped early; empty when it did not.
    const std::string& scriptFailure() const { return failure; }
    /// Name of the current screen, for messages.
    std::string screenName() const;

private:
    struct Step
    {
        std::string name;
        Condition ready;
        Action action;
    };

    std::vector<Step> steps;
    std::size_t nextStep = 0;
    const EngineState* lastFrameScreen = nullptr;
    Uint32 waitingSince = 0;
    std::string failure;
};

/// Fixture of the playthroughs: the game's real data in a temporary working folder, an engine started in it,
/// and the keys, mouse and screen checks a player's script needs.
class PlaythroughTest : public ::testing::Test
{
protected:
    static constexpr int keyEnter = 13;
    static constexpr int keyEscape = 27;
    static constexpr int yellow = 0xFFF200;
    static constexpr int white = 0xFFFFFF;
    static constexpr int minePoints = 20;

    /// "images/level<n>background.png" for level index 0 to 3.
    static std::string levelPicture(int level);

    void SetUp() override;
    void TearDown() override;

    /// Creates and initialises the game, then seeds the generator so the viruses take the same paths every run.
    ScriptedEngine& startGame(unsigned int seed = 7);
    /// Runs the real main loop until the script ends; the loop must return 0 with every step done.
    void runScript();

    // Input, queued on SDL's event queue as a player's would arrive.
    static void tapKey(int keyCode);
    static void pushKey(bool down, int keyCode);
    static void pushButton(bool down, int x, int y);
    static void pushMotion(int x, int y, bool buttonHeld);

    // Conditions.
    /// The screen is current (it may not have been drawn yet).
    ScriptedEngine::Condition on(const EngineState* screen) const;
    /// The screen is current and the last frame presented shows it.
    ScriptedEngine::Condition shown(const EngineState* screen) const;
    /// The screen has been current for gameMs of game time since this condition first saw it.
    ScriptedEngine::Condition onAfter(const EngineState* screen, int gameMs) const;
    /// The win or lose screen has been on for 1.5 s of game time and its first line has climbed into the window.
    ScriptedEngine::Condition firstLineClimbed(const EngineState* screen) const;

    // Steps shared by the stories.
    /// From the menu: ENTER, the first zoom, ENTER on level 1's introduction, until level 1 is shown.
    void addNewGameToFirstLevel();
    /// During play: M lays a mine, which the mouse drags onto the nearest virus; the points are shown.
    void addMinePoints();
    /// The lose screen is shown with the engine's score still scoreAtLoss; ENTER returns to the menu with 0.
    void addLoseScreenBackToMenu(unsigned int scoreAtLoss);

    /// The heads-up display's four labels and the values under them are presented.
    void expectHud(int lives, int mines, int level, int score);
    /// Whether the presented pixel is the level picture's own pixel there.
    ::testing::AssertionResult pictureShownAt(const std::string& file, int x, int y);

    /// Colour 0xRRGGBB of a presented pixel.
    int shownColour(int x, int y) const;
    /// Colour of a pixel of one of the game's pictures, read from its file.
    int pictureColour(const std::string& file, int x, int y);
    /// How many presented pixels in [x0, x1) x [y0, y1) have exactly this colour.
    int countShown(int colour, int x0, int y0, int x1, int y1) const;
    /// Whether text in the game's font at (x, y) is presented in colour: every pixel of its glyphs has it.
    ::testing::AssertionResult textShown(int x, int y, const std::string& text, int colour) const;

    std::unique_ptr<GameDataFolder> folder;
    std::unique_ptr<ScriptedEngine> engine;

private:
    std::map<std::string, SDL_Surface*> pictures;
};
