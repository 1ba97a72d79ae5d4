#pragma once

#include <cstdint>
#include <random>
#include <vector>

class ParvoxEngine;

/// A player who presses the game's keys, moves and clicks the mouse, drags mines and now and then damages the
/// saved game, all at random from a seed; input goes through SDL's event queue like a real player's.
class RandomPlayer
{
public:
    explicit RandomPlayer(unsigned int seed);

    /// Queues whatever the player does at this tick (ms of SDL time): due key and button releases, then at most
    /// one new action.
    void play(const ParvoxEngine& engine, std::uint32_t now);
    /// Forgets held keys and buttons, for a new engine.
    void reset();

    long actionsTaken() const { return actions; }

private:
    struct HeldKey
    {
        int keyCode;
        std::uint32_t releaseAt;
    };

    void releaseDue(std::uint32_t now);
    void act(const ParvoxEngine& engine, std::uint32_t now);
    void tapKey(int keyCode);
    void holdKey(std::uint32_t now);
    void moveMouse(const ParvoxEngine& engine);
    void pressButton(const ParvoxEngine& engine, std::uint32_t now);
    void damageSavedGame();
    void aimAt(const ParvoxEngine& engine, int& x, int& y);
    int randomBetween(int low, int high);

    std::mt19937 random;
    std::vector<HeldKey> heldKeys;
    bool buttonHeld = false;
    std::uint32_t buttonReleaseAt = 0;
    std::uint32_t nextActionAt = 0;
    int mouseX = 512;
    int mouseY = 384;
    long actions = 0;
};
