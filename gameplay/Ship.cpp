/*
 * Places the player's ship at exact coordinates, derives the whole-pixel drawing position from
 * them, and passes a strike on to its callbacks.
 */
#include "gameplay/Ship.h"

#include "gameplay/CollisionCallbacks.h"

Ship::Ship(CollisionCallbacks* callbacks, BaseEngine* engine, const std::string& url, int x, int y, bool transparencyOn,
           int transparentColour, bool isDraggable, bool useTopLeft, bool visible)
    : CollidableGameImageObject(engine, url, x, y, transparencyOn, transparentColour, isDraggable, useTopLeft, visible),
      callbacks(callbacks)
{
}

bool Ship::collidesWith(GameImageObject& virus)
{
    return circlesMeet(virus);
}

void Ship::onCollision()
{
    callbacks->shipHit(this);
}

void Ship::moveTo(double x, double y)
{
    noteMotion();
    exactX = x;
    exactY = y;
    // The fraction is kept in exactX and exactY and dropped only here: 12.9 is drawn at 12, and
    // -0.5 at 0, before the offset is taken off.
    posX = static_cast<int>(x) - drawOffsetX;
    posY = static_cast<int>(y) - drawOffsetY;
}

MotionPose Ship::currentPose() const
{
    return {exactX, exactY, rotator.rotation};
}

SDL_Point Ship::drawnCorner(const MotionPose& pose) const
{
    return {static_cast<int>(pose.x), static_cast<int>(pose.y)};
}
