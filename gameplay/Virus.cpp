/*
 * Flies a virus along a straight line in game time. choosePath fixes the end points, the spin and
 * the start and end times; each advance then works out the position afresh from the clock rather
 * than adding steps, so uneven ticks do not alter its pace. After redrawing what changed, advance
 * tests the collidables in turn, and a hit ends it at once. A whole-pixel point and an exact one
 * are kept side by side.
 */
#include "gameplay/Virus.h"

#include <algorithm>

#include "engine/BaseEngine.h"
#include "game/replay/GameRandom.h"
#include "gameplay/CollidableInterface.h"
#include "gameplay/VirusCallbacks.h"

namespace {

constexpr double fullTurn = 6.283185307179586;
// The spin is drawn as (n mod 1000 - 500) / 100000 of a full turn per tick.
constexpr int spinSteps = 1000;
constexpr double spinCentre = 500.0;
constexpr double spinScale = 100000.0;

} // namespace

Virus::Virus(int entrySide, VirusCallbacks* callbacks, BaseEngine* engine, const std::string& url, bool transparencyOn,
             int transparentColour, bool isDraggable, bool useTopLeft, bool visible)
    : GameImageObject(engine, url, 0, 0, transparencyOn, transparentColour, isDraggable, useTopLeft, visible),
      callbacks(callbacks), entrySide(entrySide)
{
    // The running state owns its viruses: the engine's list only draws and advances them.
    containerOwns = false;
}

Virus::Virus(int entrySide, VirusCallbacks* callbacks, BaseEngine* engine, const std::string& url, int x, int y,
             int endX, int endY, double spinRate, int remainingTime, bool transparencyOn, int transparentColour,
             bool isDraggable, bool useTopLeft, bool visible)
    : GameImageObject(engine, url, x, y, transparencyOn, transparentColour, isDraggable, useTopLeft, visible),
      callbacks(callbacks), startX(x), startY(y), endX(endX), endY(endY), spinRate(spinRate),
      remainingTime(remainingTime), entrySide(entrySide)
{
    containerOwns = false;
    pathStartTime = engine->gameClock();
    // The saved position becomes the start of a shorter path, covered in the time that was left.
    // With zero or less left, advance goes from the start point to the end point without dividing
    // by the duration.
    pathEndTime = pathStartTime + remainingTime;
    placeAt(x, y);
}

void Virus::choosePath()
{
    choosePath(engine->gameClock());
}

int Virus::draw()
{
    return random != nullptr ? random->next() : 0;
}

void Virus::choosePath(int now)
{
    int side = entrySide;
    if (side == randomSide) {
        side = draw() % 4 + 1;
    }
    // A draw of 750 gives (750 - 500) / 100000 = 0.0025 of a turn per tick, about 0.0157 radians;
    // a draw below 500 spins the other way.
    spinRate = (draw() % spinSteps - spinCentre) / spinScale * fullTurn;
    // Drawn in separate statements because C++ does not fix the order in which arguments are
    // evaluated: inside the call, r1 and r2 could trade places between compilers.
    const int r1 = draw();
    const int r2 = draw();
    setEnds(side, r1, r2);
    const int duration = draw() % crossingTimeSpread + minCrossingTime;
    pathStartTime = now;
    pathEndTime = now + duration;
    remainingTime = duration;
    currentX = startX;
    currentY = startY;
    newCrossing = true;
}

void Virus::setEnds(int side, int r1, int r2)
{
    const int windowW = engine->windowWidth();
    const int windowH = engine->windowHeight();
    const int w = drawWidth;
    const int h = drawHeight;
    switch (side) {
    case leftSide:
        startX = -w, startY = r1 % windowH, endX = windowW + w, endY = r2 % windowH;
        break;
    case topSide:
        startX = r1 % windowW, startY = -h, endX = r2 % windowW, endY = windowH + h;
        break;
    case rightSide:
        startX = windowW + w, startY = r1 % windowH, endX = -w, endY = r2 % windowH;
        break;
    default:
        startX = r1 % windowW, startY = windowH + h, endX = r2 % windowW, endY = -h;
        break;
    }
}

void Virus::advance(int currentTime)
{
    remainingTime = pathEndTime - currentTime;
    const int oldLeft = getDrawLeft();
    const int oldTop = getDrawTop();
    const double oldAngle = rotator.rotation;
    noteMotion();
    spin();
    // These two tests leave only times strictly between start and end for the last branch, so the
    // duration that interpolate and exactAlong divide by is positive there.
    if (currentTime <= pathStartTime) {
        placeAt(startX, startY);
    } else if (currentTime >= pathEndTime) {
        placeAt(endX, endY);
    } else {
        placeAt(interpolate(startX, endX, currentTime), interpolate(startY, endY, currentTime));
        // Must follow placeAt, which sets pathX and pathY to whole pixels.
        pathX = exactAlong(startX, endX, currentTime);
        pathY = exactAlong(startY, endY, currentTime);
    }
    // From the far side of the window to the start of a new crossing in one step: a jump, not a flight.
    if (newCrossing) {
        settleMotion();
        newCrossing = false;
    }
    // While the game is paused a virus keeps turning in place unseen: resuming redraws the whole field.
    const bool changed = getDrawLeft() != oldLeft || getDrawTop() != oldTop || rotator.rotation != oldAngle;
    if (changed && isVisible && !engine->isGameClockFrozen()) {
        requestAreaOnWindow(oldLeft, oldTop, drawWidth, drawHeight);
        requestShownAreaRedraw();
    }
    for (std::size_t i = 0; i < collidables.size(); ++i) {
        CollidableInterface* collidable = collidables[i];
        if (collidable->collidesWith(*this)) {
            // Both reports change this virus's list and the engine's object list: stop looking at either.
            collidable->onCollision();
            callbacks->virusDestroyed(this);
            return;
        }
        if (currentTime >= pathEndTime) {
            // The new end lies at least 5000 ms ahead, so the remaining collidables in this loop
            // do not choose again.
            choosePath(currentTime);
        }
    }
}

void Virus::spin()
{
    double angle = rotator.rotation + spinRate;
    if (angle >= fullTurn) {
        angle = 0.0;
    } else if (angle <= 0.0) {
        angle = fullTurn;
    }
    rotator.rotation = angle;
}

// Multiplies before dividing, in long long: 720 pixels after 1234 of 5000 ms is 888480 / 5000 =
// 177, so a start at -40 gives 137. exactAlong gives 137.696 for the same moment.
int Virus::interpolate(int from, int to, int currentTime) const
{
    const long long travelled = static_cast<long long>(to - from) * (currentTime - pathStartTime);
    return from + static_cast<int>(travelled / (pathEndTime - pathStartTime));
}

double Virus::exactAlong(int from, int to, int currentTime) const
{
    return from + static_cast<double>(to - from) * (currentTime - pathStartTime) / (pathEndTime - pathStartTime);
}

MotionPose Virus::currentPose() const
{
    return {pathX, pathY, rotator.rotation};
}

SDL_Point Virus::drawnCorner(const MotionPose& pose) const
{
    // The drawn box starts at the point itself.
    return {startX + static_cast<int>(pose.x - startX), startY + static_cast<int>(pose.y - startY)};
}

void Virus::placeAt(int x, int y)
{
    pathX = x;
    pathY = y;
    currentX = x;
    currentY = y;
    exactX = x;
    exactY = y;
    posX = x - drawOffsetX;
    posY = y - drawOffsetY;
}

// The pointers are borrowed and not deleted here, so a collidable has to be taken out before it is
// destroyed.
void Virus::addCollidable(CollidableInterface* collidable)
{
    collidables.push_back(collidable);
}

void Virus::removeCollidable(CollidableInterface* collidable)
{
    const auto found = std::find(collidables.begin(), collidables.end(), collidable);
    if (found != collidables.end()) {
        collidables.erase(found);
    }
}

void Virus::clearCollidables()
{
    collidables.clear();
}
