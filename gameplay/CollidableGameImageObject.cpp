/*
 * Builds the sprites that viruses strike and tests each against a virus as two circles, both
 * centred on their drawn boxes.
 */
#include "gameplay/CollidableGameImageObject.h"

#include <cmath>

CollidableGameImageObject::CollidableGameImageObject(BaseEngine* engine, const std::string& url, int x, int y,
                                                     bool transparencyOn, int transparentColour, bool isDraggable,
                                                     bool useTopLeft, bool visible)
    : GameImageObject(engine, url, x, y, transparencyOn, transparentColour, isDraggable, useTopLeft, visible)
{
    // The running state owns its ships and mines: the engine's list only draws them and never deletes them.
    containerOwns = false;
}

bool CollidableGameImageObject::circlesMeet(const GameImageObject& virus) const
{
    const double virusWidth = virus.getDrawWidth();
    const double virusHeight = virus.getDrawHeight();
    const double dx = (posX + drawWidth * 0.5) - (virus.getExactX() + virusWidth * 0.5);
    const double dy = (posY + drawHeight * 0.5) - (virus.getExactY() + virusHeight * 0.5);
    // Heights only place the centres; the radii are half the widths. Widths of 60 and 40 give 30 +
    // 20, so centres exactly 50 apart still count.
    return virusWidth * 0.5 + drawWidth * 0.5 >= std::sqrt(dx * dx + dy * dy);
}
