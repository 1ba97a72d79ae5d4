#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/BaseEngine.h"
#include "gameplay/CollisionCallbacks.h"
#include "gameplay/VirusCallbacks.h"
#include "support/GameTestSupport.h"

class RunningState;

/// Every pixel of a surface, row after row, for comparing two pictures whole.
std::vector<std::uint32_t> pixelsOf(const SDL_Surface* surface);

class SoundCue;

/// Writes a square (or width x height) PNG of one non-black colour; false when SDL could not save it.
bool writeSpritePicture(const std::string& fileName, int width, int height, int colour);

/// Records every report a collidable or a virus makes, in order.
class RecordingCallbacks : public CollisionCallbacks, public VirusCallbacks
{
public:
    struct Report
    {
        std::string what;
        const void* who;
    };

    void mineHit(CollidableInterface* c) override { reports.push_back({"mineHit", c}); }
    void missileHit(CollidableInterface* c) override { reports.push_back({"missileHit", c}); }
    void shipHit(CollidableInterface* c) override { reports.push_back({"shipHit", c}); }
    void missileGone(CollidableInterface* c) override { reports.push_back({"missileGone", c}); }
    void mineReleased(CollidableInterface* c) override { reports.push_back({"mineReleased", c}); }
    void virusDestroyed(Virus* v) override { reports.push_back({"virusDestroyed", v}); }

    /// The names of the reports, in order.
    std::vector<std::string> names() const;

    std::vector<Report> reports;
};

/// Fixture for the sprites on their own: a temporary folder with the sprite pictures at the game's
/// names (ship 41 x 41, virus 49 x 49, mine 25 x 25) and a plain engine on the dummy drivers.
class SpriteTest : public ::testing::Test
{
protected:
    static constexpr int windowWidth = 1024;
    static constexpr int windowHeight = 768;
    static constexpr int shipSize = 41;
    static constexpr int virusSize = 49;
    static constexpr int mineSize = 25;

    void SetUp() override;
    void TearDown() override;

    std::filesystem::path previousFolder;
    std::filesystem::path folder;
    std::unique_ptr<BaseEngine> engine;
    RecordingCallbacks callbacks;
};

/// Fixture for level play in the real game: the data folder, a started game and the running state.
class RunningStateTest : public GameTest
{
protected:
    static constexpr int levelStartTick = 1000;

    void SetUp() override;

    RunningState& running() const;
    /// Starts the level at once, as the level introduction's ENTER does.
    RunningState& playLevel(int levelIndex);
    /// Starts level 1 the way a player does: ENTER on the menu, the zoom, ENTER on the introduction.
    RunningState& playFirstLevelFromMenu();
    /// The game time of the last iteration run.
    int lastTick = levelStartTick;
    /// Key down (held) or up, as SDL delivers it.
    void holdKey(int keyCode);
    void releaseKey(int keyCode);
    /// A mouse button event or motion at a window position.
    void mouseButton(bool down, int x, int y);
    void mouseMotion(int x, int y);
    /// Presses S and runs the main loop, the clock standing still, until the save is written and reported.
    void saveAndWait();
    /// Runs the main loop, the clock standing still, until no save is under way.
    void finishSave();
    /// Writes "SavedGame.txt" in the working folder.
    void writeSave(const std::string& text);
    /// Whether a cue is sounding or about to start (not stopped, not fading out).
    static bool isPlaying(const SoundCue& cue);
    /// Whether a cue has its sound and a mixer channel to play it on.
    static bool hasChannel(const SoundCue& cue);
};
