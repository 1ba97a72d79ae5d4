#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "display/ImageRef.h"
#include "game/files/BackgroundWriter.h"
#include "game/screens/EngineState.h"
#include "game/screens/PlayerNotice.h"
#include "game/sound/SoundCue.h"
#include "game/text/Translation.h"
#include "gameplay/CollisionCallbacks.h"
#include "gameplay/VirusCallbacks.h"

class Mine;
class Missile;
class Ship;
class Virus;
class SavedGame;

/// The screen in which a level is played: the ship, the viruses, missiles and mines, the
/// heads-up display, and the bookkeeping of every collision.
class RunningState : public EngineState, public CollisionCallbacks, public VirusCallbacks
{
public:
    static constexpr int levelCount = 4;
    static constexpr const char* levelNames[levelCount] = {N_("Level 1 - Colon"), N_("Level 2 - Veins"),
                                                           N_("Level 3 - Heart"), N_("Level 4 - Lungs")};
    static constexpr int virusesPerLevel[levelCount] = {3, 7, 10, 15};
    static constexpr int minesPerLevel[levelCount] = {1, 2, 3, 5};
    /// Added to the ship's velocity at every update tick, x then y.
    static constexpr double currentPerLevel[levelCount][2] = {{0.0, 0.0}, {-0.25, 0.0}, {0.0, -1.0}, {0.0, 0.0}};
    /// 0 picks a side at random for every crossing; 1 left, 2 top, 3 right, 4 bottom.
    static constexpr int entrySidePerLevel[levelCount] = {0, 1, 2, 0};
    static constexpr int livesAtStart = 5;
    static constexpr int shipStartX = 470;
    static constexpr int shipStartY = 340;
    static constexpr const char* savedGameFileName = "SavedGame.txt";
    /// The score goes no higher: the most a saved game's score (an int) holds.
    static constexpr int highestScore = 2147483647;

    /// "images/level" + level number 1 to 4 + "background.png".
    static std::string backgroundFileName(int levelIndex);

    explicit RunningState(ParvoxEngine* engine);
    ~RunningState() override;

    /// Not current yet: resets the flight and takes the engine's score for the level about to start.
    void startLevel(int levelIndex);

    /// Runs after the level's background is painted: the viruses, the mines allowed and the ship.
    int populateScreen() override;
    /// Runs whenever the background is repainted: the level's picture.
    void paintStateBackground() override;
    /// Runs for every key press during play: l, m, n, p, q and s.
    void keyDown(int keyCode) override;
    /// Turning to another window pauses the level as P does.
    void focusLost() override;
    /// Runs every update tick before the objects advance: flies the ship and launches missiles.
    void update(int currentTime) override;
    /// Runs every frame after the objects are painted (also under the pause text): the heads-up display.
    void drawOverlayText() override;
    /// Runs once per main-loop iteration: ends the game with no life left, the level with no virus left.
    void postUpdate() override;

    /// Puts the ship back at the start point, at rest, heading up.
    void resetShip();
    /// Empties the field: deletes every virus, missile and mine and empties the engine's object list.
    void clearObjects();
    /// Fades out the four sounds of level play.
    void stopAllSounds();
    /// Makes count viruses for the current level and puts them on the field.
    void spawnViruses(int count);

    /// Reads "SavedGame.txt" and rebuilds the field from it; false (and nothing changed) when the
    /// file is missing or refused. duringPlay is false when called from the start-up menu. A refused
    /// file is reported on the standard error stream and, during play, under the heads-up display.
    bool loadGame(bool duringPlay);
    /// Starts writing the game in progress to "SavedGame.txt", replacing the previous save whole, off the main
    /// loop; once it is written the player is told under the heads-up display whether it was saved. While a save
    /// is under way another S does nothing.
    void saveGame();
    /// Whether a save is being written (or written and not yet reported).
    bool isSaving() const { return saveWriter.isBusy(); }
    /// Why the last load refused the file, in a few words; empty after a load or with no saved game.
    const std::string& getLoadRefusal() const { return loadRefusal; }
    /// The line under the heads-up display that answers S and a refused L.
    const PlayerNotice& getNotice() const { return notice; }

    /// A small sum of what decides the game from here: score, lives, level, the ship's pose and velocity, and
    /// where every virus, missile and mine is. Two games that differ in any of these differ in it almost surely.
    std::uint32_t checksum() const;
    /// The game in progress as a save keeps it, on one line.
    std::string describeForReplay() const;
    /// The game the last successful load brought in, as the field took it, on one line.
    const std::string& getLoadedText() const { return loadedText; }
    /// Empties the field and rebuilds it from a game on one line (as describeForReplay gives it), as a load
    /// during play does; false, with nothing changed, when the text is damaged.
    bool loadFromReplay(const std::string& text);

    void mineHit(CollidableInterface* collidable) override;
    void missileHit(CollidableInterface* collidable) override;
    void shipHit(CollidableInterface* collidable) override;
    void missileGone(CollidableInterface* collidable) override;
    void mineReleased(CollidableInterface* collidable) override;
    void virusDestroyed(Virus* virus) override;

    int getLevelIndex() const { return levelIndex; }
    int getLives() const { return lives; }
    int getScore() const { return score; }
    int getMinesLeft() const { return minesLeft; }
    double getVelocityX() const { return velocityX; }
    double getVelocityY() const { return velocityY; }
    const Ship* getShip() const { return ship.get(); }
    const Ship* getThrustShip() const { return thrustShip.get(); }
    const std::vector<Virus*>& getLiveViruses() const { return liveViruses; }
    const std::vector<Missile*>& getLiveMissiles() const { return liveMissiles; }
    const std::vector<Mine*>& getLiveMines() const { return liveMines; }
    const std::vector<Virus*>& getDeadViruses() const { return deadViruses; }
    const std::vector<Mine*>& getDeadMines() const { return deadMines; }
    const std::vector<Missile*>& getDeadMissiles() const { return deadMissiles; }
    const SoundCue& getMissileSound() const { return missileSound; }
    const SoundCue& getPopSound() const { return popSound; }
    const SoundCue& getExplosionSound() const { return explosionSound; }
    const SoundCue& getMineDropSound() const { return mineDropSound; }

private:
    void flyShip(int currentTime);
    void moveShip(double seconds, double vx, double vy);
    void turnShip();
    void thrustShipForward(int currentTime);
    void launchMissile(int currentTime);
    void layMine();
    void endLevel();
    void endGame();
    void setShipAngle(double angle);
    void placeShips(double x, double y);
    /// Both sprites jumped in this step (a wrap, a new start, a load): they are not drawn on the way.
    void settleShips();
    void addToEveryVirus(CollidableInterface* collidable);
    void removeFromEveryVirus(CollidableInterface* collidable);
    void retireMissile(CollidableInterface* collidable, int points);
    /// Adds points to the score, which stops at highestScore.
    void addPoints(int points);
    void addShipsToEngine();
    void removeShipsFromEngine();
    void deleteDeadObjects();
    void deleteLiveObjects();
    SavedGame describeGame() const;
    void rebuildFrom(const SavedGame& saved);
    void emptyFieldForLoad(bool duringPlay);
    /// Brings a game read into the field and rebuilds the field from it.
    void takeLoadedGame(SavedGame& saved, bool duringPlay);
    /// Tells the player how a save that has finished went, from the moment it finished.
    void reportFinishedSave();
    void drawHudText(int x, int y, const char* text, int colour);
    /// The four values of the heads-up display as text, in the order of their columns.
    std::array<std::string, 4> hudValueTexts() const;
    /// Asks for the heads-up values and the notice line to be redrawn where they differ from the last frame's.
    void requestHudChanges();
    /// Asks for the ships' place to be redrawn, whichever sprite is on show.
    void requestShipsRedraw();

    int levelIndex = 0;
    ImageRef levelBackground;
    double velocityX = 0.0;
    double velocityY = 0.0;
    int lastUpdateTime = 0;
    int thrustShownTime = 0;
    int lastThrustTime = 0;
    int lastFireTime = 0;
    std::unique_ptr<Ship> ship;
    std::unique_ptr<Ship> thrustShip;
    int minesLeft = 0;
    int score = 0;
    int lives = livesAtStart;
    std::vector<Virus*> liveViruses;
    std::vector<Missile*> liveMissiles;
    std::vector<Mine*> liveMines;
    std::vector<Virus*> deadViruses;
    std::vector<Mine*> deadMines;
    std::vector<Missile*> deadMissiles;
    SoundCue missileSound;
    SoundCue popSound;
    SoundCue explosionSound;
    SoundCue mineDropSound;
    PlayerNotice notice;
    std::string loadRefusal;
    std::string loadedText;
    // What the last frame's heads-up display showed: the values and the notice line (empty when none).
    std::array<std::string, 4> hudValuesShown;
    std::string noticeShown;
    int noticeColourShown = 0;
    BackgroundWriter saveWriter; ///< waits, when the state goes, for a save still being written
};
