#pragma once

class GameImageObject;

/// Something a virus can strike: the ship, a mine or a missile.
class CollidableInterface
{
public:
    virtual ~CollidableInterface() = default;

    /// Asked by a virus during its advance: whether this object touches it where both stand now.
    virtual bool collidesWith(GameImageObject& virus) = 0;
    /// Runs right after collidesWith answered true; reports the hit through the object's callbacks.
    virtual void onCollision() = 0;
    /// The object's integer position and drawn size.
    virtual int collisionX() = 0;
    virtual int collisionY() = 0;
    virtual int collisionWidth() = 0;
    virtual int collisionHeight() = 0;
};
