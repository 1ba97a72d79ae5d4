#pragma once

#include <vector>

#include "display/GameImageObject.h"

class CollidableInterface;
class GameRandom;
class VirusCallbacks;

/// An enemy: crosses the window in a straight line from just outside one edge to just outside the
/// opposite one, spinning, then starts a new crossing; destroyed by the first collidable it touches.
class Virus : public GameImageObject
{
public:
    static constexpr const char* imageFileName = "images/cv1.png";
    static constexpr int randomSide = 0;
    static constexpr int leftSide = 1;
    static constexpr int topSide = 2;
    static constexpr int rightSide = 3;
    static constexpr int bottomSide = 4;
    static constexpr int minCrossingTime = 5000;
    static constexpr int crossingTimeSpread = 5000;

    /// A new virus at (0, 0) with no crossing yet; choosePath starts one.
    Virus(int entrySide, VirusCallbacks* callbacks, BaseEngine* engine, const std::string& url, bool transparencyOn,
          int transparentColour, bool isDraggable, bool useTopLeft, bool visible);
    /// A virus rebuilt from a saved game: at (x, y), bound for (endX, endY) in remainingTime ms from now.
    Virus(int entrySide, VirusCallbacks* callbacks, BaseEngine* engine, const std::string& url, int x, int y, int endX,
          int endY, double spinRate, int remainingTime, bool transparencyOn, int transparentColour, bool isDraggable,
          bool useTopLeft, bool visible);

    /// Where the crossings' chances come from: the game's own generator. A virus without one crosses the same way
    /// every time.
    void useRandom(GameRandom* source) { random = source; }
    /// Starts a new crossing from now (the engine's game clock).
    void choosePath();
    /// Starts a new crossing from the given game time: side, spin, end points and duration drawn in that order.
    void choosePath(int now);
    /// Runs every update tick: moves along the crossing, spins, then tests its collidables in order.
    void advance(int currentTime) override;

    void addCollidable(CollidableInterface* collidable);
    /// Takes the first entry of collidable out of the list, if it is there.
    void removeCollidable(CollidableInterface* collidable);
    void clearCollidables();
    const std::vector<CollidableInterface*>& getCollidables() const { return collidables; }

    int getEntrySide() const { return entrySide; }
    int getPathStartTime() const { return pathStartTime; }
    int getPathEndTime() const { return pathEndTime; }
    int getStartX() const { return startX; }
    int getStartY() const { return startY; }
    int getEndX() const { return endX; }
    int getEndY() const { return endY; }
    int getCurrentX() const { return currentX; }
    int getCurrentY() const { return currentY; }
    double getSpinRate() const { return spinRate; }
    int getRemainingTime() const { return remainingTime; }

protected:
    /// The exact point of the crossing, before it is cut to whole pixels, and the angle.
    MotionPose currentPose() const override;
    /// Cut to whole pixels as the crossing's own points are: the way travelled, towards the start.
    SDL_Point drawnCorner(const MotionPose& pose) const override;

private:
    void placeAt(int x, int y);
    /// The exact point of the crossing at game time t, between its start and end.
    double exactAlong(int from, int to, int t) const;
    void spin();
    int interpolate(int from, int to, int currentTime) const;
    void setEnds(int side, int r1, int r2);
    int draw();

    VirusCallbacks* callbacks;
    GameRandom* random = nullptr;
    int pathStartTime = 0;
    int pathEndTime = 0;
    int startX = 0;
    int startY = 0;
    int endX = 0;
    int endY = 0;
    int currentX = 0;
    int currentY = 0;
    std::vector<CollidableInterface*> collidables;
    double spinRate = 0.0;
    int remainingTime = 0;
    int entrySide;
    double pathX = 0.0;
    double pathY = 0.0;
    bool newCrossing = false; ///< a crossing has been chosen and the virus has not been placed on it yet
};
