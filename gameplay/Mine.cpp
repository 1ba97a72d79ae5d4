/*
 * Passes what happens to a mine on to level play: strikes as mineHit(), button releases as
 * mineReleased().
 */
#include "gameplay/Mine.h"

#include "gameplay/CollisionCallbacks.h"

Mine::Mine(CollisionCallbacks* callbacks, BaseEngine* engine, const std::string& url, int x, int y, bool transparencyOn,
           int transparentColour, bool isDraggable, bool useTopLeft, bool visible)
    : CollidableGameImageObject(engine, url, x, y, transparencyOn, transparentColour, isDraggable, useTopLeft, visible),
      callbacks(callbacks)
{
}

bool Mine::collidesWith(GameImageObject& virus)
{
    return circlesMeet(virus);
}

void Mine::onCollision()
{
    callbacks->mineHit(this);
}

void Mine::endDrag(int x, int y)
{
    // The base class handles the release before level play hears of it.
    CollidableGameImageObject::endDrag(x, y);
    callbacks->mineReleased(this);
}

void Mine::placeByDrag(int x, int y)
{
    // Asks for the old place while posX and posY still hold it.
    redrawForDrag();
    posX = x;
    posY = y;
    redrawForDrag();
}

void Mine::redrawForDrag()
{
    requestShownAreaRedraw();
}
