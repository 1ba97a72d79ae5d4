#pragma once

class CollidableInterface;

/// What the ship, missiles and mines report to level play; each call names the reporting object.
class CollisionCallbacks
{
public:
    virtual ~CollisionCallbacks() = default;

    /// A virus struck a mine: the mine leaves play.
    virtual void mineHit(CollidableInterface* collidable) = 0;
    /// A missile struck a virus: the missile leaves play.
    virtual void missileHit(CollidableInterface* collidable) = 0;
    /// A virus struck the ship: a life is lost.
    virtual void shipHit(CollidableInterface* collidable) = 0;
    /// A missile left the window: it leaves play without points.
    virtual void missileGone(CollidableInterface* collidable) = 0;
    /// A mouse button was released over the field while a mine heard it.
    virtual void mineReleased(CollidableInterface* collidable) = 0;
};
