/*
 * Shows a cached picture that the mouse can drag. The constructor fits the drawn box to the
 * picture, and the mouse handlers pass their points to the inherited drag operations, which change
 * the position that paint reads.
 */
#include "display/DragableImageObject.h"

#include "display/ImageManager.h"
#include "engine/BaseEngine.h"

namespace
{
// Size of the box an image object has while it is pulled inside the window, before its
// picture's size is known.
constexpr int provisionalSize = 100;
} // namespace

DragableImageObject::DragableImageObject(int x, int y, BaseEngine* engine, const std::string& url, bool useTopLeft,
                                         bool visible)
    : DragableBaseClassObject(x, y, engine, provisionalSize, provisionalSize, useTopLeft),
      objectImage(ImageManager::getInstance()->getImageRefbyURL(url, true, false))
{
    // The base class is built before the picture is loaded, so the real size can only be set here.
    // The offsets below depend on it and must come after.
    drawWidth = objectImage.getWidth();
    drawHeight = objectImage.getHeight();
    // A centred picture 65 wide gets offset -32, as the halving drops the fraction.
    drawOffsetX = useTopLeft ? 0 : -(drawWidth / 2);
    drawOffsetY = useTopLeft ? 0 : -(drawHeight / 2);
    engine->setNotifyObjectsOfMouse(true);
    isVisible = visible;
}

void DragableImageObject::paint()
{
    if (!isVisible)
        return;
    objectImage.drawImageAreaMasked(engine->foregroundSurface(), 0, 0, posX + drawOffsetX, posY + drawOffsetY,
                                    drawWidth, drawHeight, -1);
}

void DragableImageObject::handleMouseMotion(int x, int y)
{
    dragTo(x, y);
}

void DragableImageObject::handleButtonPress(int, int x, int y)
{
    beginDrag(x, y);
}

void DragableImageObject::handleButtonRelease(int, int x, int y)
{
    endDrag(x, y);
}
