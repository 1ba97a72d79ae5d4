#pragma once

#include "gameplay/CollidableGameImageObject.h"

class CollisionCallbacks;

/// One of the two sprites of the player's ship (plain and thrusting); the running state flies it.
class Ship : public CollidableGameImageObject
{
public:
    Ship(CollisionCallbacks* callbacks, BaseEngine* engine, const std::string& url, int x, int y, bool transparencyOn,
         int transparentColour, bool isDraggable, bool useTopLeft, bool visible);

    /// True when the virus's circle meets the ship's.
    bool collidesWith(GameImageObject& virus) override;
    /// Reports the strike as a lost life.
    void onCollision() override;

    /// Puts the ship at an exact position; the drawn position follows, truncated towards zero.
    void moveTo(double x, double y);

protected:
    MotionPose currentPose() const override;
    SDL_Point drawnCorner(const MotionPose& pose) const override;

private:
    CollisionCallbacks* callbacks;
};
