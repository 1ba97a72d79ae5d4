#pragma once

#include "gameplay/CollidableGameImageObject.h"

class CollisionCallbacks;

/// A mine laid by the player: it stays put (unless dragged) and destroys the first virus that touches it.
class Mine : public CollidableGameImageObject
{
public:
    static constexpr const char* imageFileName = "images/mine2.png";

    Mine(CollisionCallbacks* callbacks, BaseEngine* engine, const std::string& url, int x, int y, bool transparencyOn,
         int transparentColour, bool isDraggable, bool useTopLeft, bool visible);

    /// True when the virus's circle meets the mine's where the mine is drawn now.
    bool collidesWith(GameImageObject& virus) override;
    /// Reports that a virus struck the mine.
    void onCollision() override;
    /// Runs on every button release that reaches the mine: ends any drag, then reports the release.
    void endDrag(int x, int y) override;
    /// A drag redraws the mine where it was and where it is.
    void redrawForDrag() override;
    /// Puts the mine where a drag left it, as a replay says.
    void placeByDrag(int x, int y);

private:
    CollisionCallbacks* callbacks;
};
