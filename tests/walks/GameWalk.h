#pragma once

#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>

#include "game/input/ActionBindings.h"

class OracleEngine;
class VirtualController;

/// A seeded player who presses, at random moments, the keys, buttons and mouse moves that matter on whatever
/// screen is up, lets random stretches of time pass between them, and so wanders through whole games. The same
/// seed gives the same walk: the game's own random numbers are seeded from it, and a file being written is
/// waited for before the game goes on.
class GameWalk
{
public:
    /// How the player leans.
    enum class Style
    {
        wander, ///< everything on every screen, in no hurry
        finish, ///< on through the levels with N and Enter, to the win screen and the score table
        lose,   ///< plays a little, then gives up with Q
    };

    GameWalk(OracleEngine& engine, unsigned seed, Style style);
    ~GameWalk();
    GameWalk(const GameWalk&) = delete;
    GameWalk& operator=(const GameWalk&) = delete;

    /// Plays until gameMs of the walk's time have passed, the game ends, or the oracle sees a fault.
    void run(int walkMs);

    /// Every move made, one a line, with the tick and the screen it was made on.
    std::string movesMade() const;
    /// The screens that were current at some refresh.
    const std::set<std::string>& screensSeen() const { return seen; }
    /// Where the walk stands now: seed, tick, screen and the last move, for the oracle's messages.
    std::string moment() const;

private:
    struct Release
    {
        int tick;
        SDL_Keycode key;
    };

    void makeMove();
    void movesOnMenu();
    void movesInPlay();
    void movesOnPause();
    void movesOnOptions();
    void movesOnScores();
    void movesWhileWatching();
    void clickAt(int x, int y);
    void movesOnScrollingText();
    bool globalMove();

    void tap(SDL_Keycode key, const std::string& name);
    void tapAction(GameAction action, const std::string& name);
    void hold(SDL_Keycode key, int ms, const std::string& name);
    /// Something happens to the window: exposed, resized, focus lost.
    void windowChange(Uint8 kind, const std::string& name);
    void dragMine();
    void dragAcrossWindow();
    /// A finger's tap, as a touch screen delivers it.
    void fingerTap(int x, int y);
    /// A button of the browser page's touch controls: its key pressed and let go.
    void pageButton(SDL_Keycode key, const std::string& name);
    void pressButton(SDL_GameControllerButton button, const std::string& name);
    void note(const std::string& move);
    SDL_Keycode keyFor(GameAction action) const;

    void passTime(int ms);
    void iterate();
    void waitForWrites();

    int chance(int lowest, int highest);
    bool oneIn(int n);

    OracleEngine& engine;
    unsigned seed;
    Style style;
    std::mt19937 random;
    int tick;
    int endTick = 0;
    bool running = true;
    std::vector<Release> releases;
    std::vector<std::string> moves;
    std::set<std::string> seen;
    std::unique_ptr<VirtualController> controller; ///< plugged in for some walks
};

const char* styleName(GameWalk::Style style);
