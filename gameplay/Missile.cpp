/*
 * Flies a straight line from the launching ship and reports to level play when it strikes a virus
 * or leaves the window. advance() moves the exact position by the game time passed, and the ends
 * of the line and the boxes to redraw are worked out from that position. paint() may draw the line
 * between two steps, so it renews the striking point only when the drawing has caught up.
 */
#include "gameplay/Missile.h"

#include <algorithm>
#include <cmath>

#include "display/GameImageObject.h"
#include "engine/BaseEngine.h"
#include "gameplay/CollisionCallbacks.h"
#include "gameplay/GameTrig.h"

// exactX and exactY carry the launcher's corner, not an end of the line. The velocity is worked
// out once because the heading stays the same in flight.
Missile::Missile(double heading, CollisionCallbacks* callbacks, BaseEngine* engine, int x, int y, int launcherWidth,
                 int launcherHeight)
    : DisplayableObject(x, y, engine, boxWidth, boxHeight, true), callbacks(callbacks), heading(heading), exactX(x),
      exactY(y), tipX(0.0), tipY(0.0), velocityX(gameSin(heading) * speed), velocityY(gameCos(heading) * speed),
      launcherWidth(launcherWidth), launcherHeight(launcherHeight)
{
    // The running state owns its missiles: the engine's list only draws and advances them.
    containerOwns = false;
    // Until its first paint a missile would otherwise test from the window's corner.
    takeAim();
    trail.jump(engine->stepNumber());
}

void Missile::takeAim()
{
    const Point front = frontPoint();
    tipX = front.x;
    tipY = front.y;
}

Missile::Point Missile::frontPoint() const
{
    return frontPointAt(exactX, exactY);
}

Missile::Point Missile::frontPointAt(double x, double y) const
{
    const double halfHeight = launcherHeight * 0.5;
    const double centreX = x + launcherWidth * 0.5;
    const double centreY = y + halfHeight;
    // Heading 0 points up the window: for a 60 by 80 launcher at (100, 200) the centre is (130,
    // 240) and the front end is (130, 200).
    return {centreX - halfHeight * gameSin(heading), centreY - halfHeight * gameCos(heading)};
}

Missile::Point Missile::shownFrontPoint() const
{
    const MotionPose pose = trail.shown({exactX, exactY, 0.0}, engine->stepNumber(), engine->drawnBlend());
    return frontPointAt(pose.x, pose.y);
}

Missile::Point Missile::rearPoint(Point front) const
{
    return {front.x + lineLength * gameSin(heading), front.y + lineLength * gameCos(heading)};
}

void Missile::paint()
{
    const Point front = shownFrontPoint();
    const Point rear = rearPoint(front);
    if (!trail.isPassing(engine->stepNumber()) || engine->drawnBlend() >= 1.0) {
        takeAim();
    }
    painted = true;
    paintedFront = front;
    engine->foregroundSurface()->drawWideLine(static_cast<int>(front.x), static_cast<int>(front.y),
                                              static_cast<int>(rear.x), static_cast<int>(rear.y), lineColour,
                                              drawWidth);
}

void Missile::requestShownAreaRedraw()
{
    requestLineArea(frontPoint());
    // Between steps the line was last painted part way behind where the missile is.
    if (painted) {
        requestLineArea(paintedFront);
    }
}

void Missile::requestMotionRedraw()
{
    if (!painted || engine->isGameClockFrozen()) {
        return;
    }
    const Point front = shownFrontPoint();
    const Point rear = rearPoint(front);
    const Point paintedRear = rearPoint(paintedFront);
    // paint() cuts the ends to whole pixels, so a move from 100.2 to 100.9 draws the same line and
    // needs no redraw.
    const auto samePixel = [](Point one, Point other) {
        return static_cast<int>(one.x) == static_cast<int>(other.x) &&
               static_cast<int>(one.y) == static_cast<int>(other.y);
    };
    if (samePixel(front, paintedFront) && samePixel(rear, paintedRear)) {
        return;
    }
    requestLineArea(paintedFront);
    requestLineArea(front);
}

void Missile::requestLineArea(Point front)
{
    const Point rear = rearPoint(front);
    const int frontX = static_cast<int>(front.x);
    const int frontY = static_cast<int>(front.y);
    const int rearX = static_cast<int>(rear.x);
    const int rearY = static_cast<int>(rear.y);
    // The line's corners lie half its width beyond its ends, one pixel more once rounded.
    const int reach = drawWidth / 2 + 1;
    // The extra 1 in the sizes counts the last pixel itself. With a drawWidth of 5 the reach is 3,
    // so a line from (100, 50) to (100, 70) asks for a box at (97, 47), 7 wide and 27 high.
    const int left = std::min(frontX, rearX) - reach;
    const int top = std::min(frontY, rearY) - reach;
    requestAreaOnWindow(left, top, std::max(frontX, rearX) + reach + 1 - left,
                        std::max(frontY, rearY) + reach + 1 - top);
}

void Missile::advance(int currentTime)
{
    // Nothing of the missile is touched after the callback, which takes it out of play.
    if (exactX < 0 || exactY < 0 || exactX > engine->windowWidth() || exactY > engine->windowHeight()) {
        callbacks->missileGone(this);
        return;
    }
    const int last = lastUpdateTime;
    lastUpdateTime = currentTime;
    // A new missile does not move in its first advance; while the game is paused its clock stands still.
    if (last == 0 || currentTime == last) {
        return;
    }
    const double seconds = (currentTime - last) / 1000.0;
    // The trail and the first redraw request need the place being left, so both come before the
    // move.
    trail.leaving({exactX, exactY, 0.0}, engine->stepNumber());
    requestShownAreaRedraw();
    // The velocity is subtracted because y grows downwards: heading 0 has a velocityY of 400, and
    // 20 milliseconds lift the missile by 8 pixels.
    exactX -= velocityX * seconds;
    exactY -= velocityY * seconds;
    posX = static_cast<int>(exactX) - drawOffsetX;
    posY = static_cast<int>(exactY) - drawOffsetY;
    requestShownAreaRedraw();
}

bool Missile::collidesWith(GameImageObject& virus)
{
    // The tip is the one takeAim() last stored; advance() does not move it. A tip exactly on the
    // circle counts as a strike.
    const double radius = virus.getDrawWidth() * 0.5;
    const double dx = tipX - (virus.getExactX() + radius);
    const double dy = tipY - (virus.getExactY() + virus.getDrawHeight() * 0.5);
    return radius >= std::sqrt(dx * dx + dy * dy);
}

void Missile::onCollision()
{
    callbacks->missileHit(this);
}
