#pragma once

#include "engine/DisplayableObject.h"
#include "engine/StepTrail.h"
#include "gameplay/CollidableInterface.h"

class CollisionCallbacks;

/// A missile fired from the ship's nose: flies straight at 400 pixels per second, drawn as a short
/// wide line; destroys the first virus its front point enters, or leaves when it leaves the window.
class Missile : public DisplayableObject, public CollidableInterface
{
public:
    static constexpr int boxWidth = 5;
    static constexpr int boxHeight = 20;
    static constexpr double speed = 400.0;
    static constexpr double lineLength = 20.0;
    static constexpr int lineColour = 0xd2a6ff;

    /// x, y is the launching ship's top-left corner and the launcher's size its picture's.
    Missile(double heading, CollisionCallbacks* callbacks, BaseEngine* engine, int x, int y, int launcherWidth,
            int launcherHeight);

    /// Draws the line from its front point backwards, part way from where the step before left it when the
    /// refresh falls between steps; a line drawn where the missile is gives its front point to strike with.
    void paint() override;
    /// Asks for the boxes of the line as last painted and as drawn now, when the two differ.
    void requestMotionRedraw() override;
    /// Takes the front point where the missile is now as the point it strikes viruses with.
    void takeAim();
    /// Moves along the heading; reports leaving once its position is outside the window.
    void advance(int currentTime) override;
    /// Asks for the box around the line as it is drawn now, with room for its width.
    void requestShownAreaRedraw() override;

    /// True when the front point lies in the virus's circle.
    bool collidesWith(GameImageObject& virus) override;
    /// Reports that the missile struck a virus.
    void onCollision() override;
    int collisionX() override { return posX; }
    int collisionY() override { return posY; }
    int collisionWidth() override { return boxWidth; }
    int collisionHeight() override { return boxHeight; }

    double getHeading() const { return heading; }
    double getExactX() const { return exactX; }
    double getExactY() const { return exactY; }
    double getTipX() const { return tipX; }
    double getTipY() const { return tipY; }

private:
    struct Point
    {
        double x;
        double y;
    };
    /// The line's front end: half the launcher's height ahead of the launcher's centre, carried along.
    Point frontPoint() const;
    /// The front end with the launcher's corner at (x, y).
    Point frontPointAt(double x, double y) const;
    /// The front end at the refresh being drawn.
    Point shownFrontPoint() const;
    /// Asks for the box around the line from this front end, with room for its width.
    void requestLineArea(Point front);
    /// The line's rear end, lineLength behind the front one.
    Point rearPoint(Point front) const;

    CollisionCallbacks* callbacks;
    double heading;
    double exactX;
    double exactY;
    double tipX;
    double tipY;
    double velocityX;
    double velocityY;
    int launcherWidth;
    int launcherHeight;
    int lastUpdateTime = 0;
    StepTrail trail;
    bool painted = false;
    Point paintedFront{0.0, 0.0};
};
