#include "display/GameImageObject.h"

#include <cmath>

#include "display/ImageRef.h"

GameImageObject::GameImageObject(BaseEngine* engine, const std::string& url, int x, int y,
                                 bool transparencyOn, int transparentColour, bool isDraggable,
                                 bool useTopLeft, bool visible)
    : MappableImageObject(nullptr, x, y, engine, url, useTopLeft, visible),
      transparencyOn(transparencyOn),
      transparentColour(transparentColour),
      isDraggable(isDraggable),
      exactX(x),
      exactY(y)
{
    // The mapping side is only complete now, so the object names itself as its mapping here.
    objectMapping = this;
}

void GameImageObject::handleButtonPress(int, int x, int y)
{
    if (isDraggable)
        beginDrag(x, y);
}

bool GameImageObject::mapTargetPoint(double& x, double& y, const ImageRef& image)
{
    const int width = image.getWidth();
    const int height = image.getHeight();
    if (!isInsideImage(x, y, width, height))
        return false;
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    const double dx = x - halfWidth;
    const double dy = y - halfHeight;
    updateCachedTurn();
    x = cachedCos * dx - cachedSin * dy + halfWidth;
    y = cachedCos * dy + cachedSin * dx + halfHeight;
    return isInsideImage(x, y, width, height);
}

void GameImageObject::updateCachedTurn()
{
    if (rotator.rotation != cachedAngle) {
        cachedAngle = rotator.rotation;
        cachedCos = std::cos(cachedAngle);
        cachedSin = std::sin(cachedAngle);
    }
}

bool GameImageObject::describeTurn(MappingTurn& turn, const ImageRef& image)
{
    updateCachedTurn();
    turn.cosine = cachedCos;
    turn.sine = cachedSin;
    turn.centreX = image.getWidth() / 2;
    turn.centreY = image.getHeight() / 2;
    turn.skipsColour = transparencyOn;
    turn.skippedColour = transparentColour;
    return true;
}

bool GameImageObject::adjustPixelColour(int, int, int& colour, PixelSurface*)
{
    return !(transparencyOn && colour == transparentColour);
}
