#include "gameplay/Ship.h"

#include "gameplay/CollisionCallbacks.h"

Ship::Ship(CollisionCallbacks* callbacks, BaseEngine* engine, const std::string& url, int x, int y,
           bool transparencyOn, int transparentColour, bool isDraggable, bool useTopLeft, bool visible)
    : CollidableGameImageObject(engine, url, x, y, transparencyOn, transparentColour, isDraggable, useTopLeft,
                                visible),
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
    exactX = x;
    exactY = y;
    const int newX = static_cast<int>(x) - drawOffsetX;
    const int newY = static_cast<int>(y) - drawOffsetY;
    if (newX == posX && newY == posY) {
        return;
    }
    requestShownAreaRedraw();
    posX = newX;
    posY = newY;
    requestShownAreaRedraw();
}
