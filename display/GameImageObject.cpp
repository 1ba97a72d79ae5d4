#include "display/GameImageObject.h"

#include <cmath>

#include "display/ImageRef.h"
#include "engine/BaseEngine.h"

GameImageObject::GameImageObject(BaseEngine* engine, const std::string& url, int x, int y, bool transparencyOn,
                                 int transparentColour, bool isDraggable, bool useTopLeft, bool visible)
    : MappableImageObject(nullptr, x, y, engine, url, useTopLeft, visible), transparencyOn(transparencyOn),
      transparentColour(transparentColour), isDraggable(isDraggable), exactX(x), exactY(y)
{
    // The mapping side is only complete now, so the object names itself as its mapping here.
    objectMapping = this;
    settleMotion();
}

void GameImageObject::setRotation(double radians)
{
    noteMotion();
    rotator.rotation = radians;
}

void GameImageObject::noteMotion()
{
    if (engine)
        trail.leaving(currentPose(), engine->stepNumber());
}

void GameImageObject::settleMotion()
{
    if (engine)
        trail.jump(engine->stepNumber());
}

MotionPose GameImageObject::currentPose() const
{
    return {static_cast<double>(posX), static_cast<double>(posY), rotator.rotation};
}

SDL_Point GameImageObject::drawnCorner(const MotionPose& pose) const
{
    return {static_cast<int>(pose.x) + drawOffsetX, static_cast<int>(pose.y) + drawOffsetY};
}

// A sprite that is not passing between two steps is drawn exactly where it is, so a picture of the newest step
// is the picture the game has always drawn.
void GameImageObject::shownPlace(SDL_Point& corner, double& angle) const
{
    if (!engine || !trail.isPassing(engine->stepNumber()) || engine->drawnBlend() >= 1.0) {
        corner = {getDrawLeft(), getDrawTop()};
        angle = rotator.rotation;
        return;
    }
    const MotionPose pose = trail.shown(currentPose(), engine->stepNumber(), engine->drawnBlend());
    corner = drawnCorner(pose);
    angle = pose.angle;
}

void GameImageObject::paint()
{
    if (!isVisible)
        return;
    SDL_Point corner{};
    double angle = 0.0;
    shownPlace(corner, angle);
    // The picture turns through the sprite's own mapping, which reads the angle from the rotator: it holds the
    // drawn angle just while the picture is drawn.
    const double angleNow = rotator.rotation;
    rotator.rotation = angle;
    objectImage.drawImageMapped(engine, engine->foregroundSurface(), corner.x, corner.y, drawWidth, drawHeight,
                                objectMapping);
    rotator.rotation = angleNow;
    painted = true;
    paintedCorner = corner;
    paintedAngle = angle;
}

// A turned picture stays within its box, so the two boxes hold both pictures. While the game clock stands still
// the field is only ever redrawn whole.
void GameImageObject::requestShownAreaRedraw()
{
    MappableImageObject::requestShownAreaRedraw();
    if (isVisible)
        requestPaintedAreaRedraw();
}

void GameImageObject::requestPaintedAreaRedraw()
{
    if (painted)
        requestAreaOnWindow(paintedCorner.x, paintedCorner.y, drawWidth, drawHeight);
}

// A sprite hidden since its last picture clears the box it was painted in, once.
void GameImageObject::requestMotionRedraw()
{
    if (!painted || !engine || engine->isGameClockFrozen())
        return;
    if (!isVisible) {
        requestPaintedAreaRedraw();
        painted = false;
        return;
    }
    SDL_Point corner{};
    double angle = 0.0;
    shownPlace(corner, angle);
    if (corner.x == paintedCorner.x && corner.y == paintedCorner.y && angle == paintedAngle)
        return;
    requestAreaOnWindow(paintedCorner.x, paintedCorner.y, drawWidth, drawHeight);
    requestAreaOnWindow(corner.x, corner.y, drawWidth, drawHeight);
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
