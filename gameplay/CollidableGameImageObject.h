#pragma once

#include "display/GameImageObject.h"
#include "gameplay/CollidableInterface.h"

/// A sprite that viruses can strike (the ship and the mines); subclasses say what a hit means.
class CollidableGameImageObject : public GameImageObject, public CollidableInterface
{
public:
    CollidableGameImageObject(BaseEngine* engine, const std::string& url, int x, int y, bool transparencyOn,
                              int transparentColour, bool isDraggable, bool useTopLeft, bool visible);

    int collisionX() override { return posX; }
    int collisionY() override { return posY; }
    int collisionWidth() override { return drawWidth; }
    int collisionHeight() override { return drawHeight; }

protected:
    /// Whether the circle about this sprite's box (radius half its width) meets the one about the
    /// virus's exact box; touching counts.
    bool circlesMeet(const GameImageObject& virus) const;
};
