/*
 * Moves an object with the mouse: beginDrag notes where object and mouse were, dragTo works from
 * those notes, and endDrag stops it. Motion or release without a started drag does nothing.
 */
#include "display/DragableBaseClassObject.h"

DragableBaseClassObject::DragableBaseClassObject(int x, int y, BaseEngine* engine, int width, int height,
                                                 bool topLeftOrigin)
    : DisplayableObject(x, y, engine, width, height, topLeftOrigin)
{
}

void DragableBaseClassObject::redrawForDrag()
{
    requestScreenRedraw();
}

void DragableBaseClassObject::beginDrag(int x, int y)
{
    if (!containsPoint(x, y))
        return;
    dragStartX = posX;
    dragStartY = posY;
    isBeingDragged = true;
    dragMouseStartX = x;
    dragMouseStartY = y;
    redrawForDrag();
}

void DragableBaseClassObject::dragTo(int x, int y)
{
    if (!isBeingDragged)
        return;
    redrawForDrag();
    // Travel counts from the press, not the last motion: pressed at 110 with posX 100, a move to
    // 125 gives 115.
    posX = dragStartX + x - dragMouseStartX;
    posY = dragStartY + y - dragMouseStartY;
    redrawForDrag();
}

void DragableBaseClassObject::endDrag(int, int)
{
    if (!isBeingDragged)
        return;
    isBeingDragged = false;
    redrawForDrag();
}
