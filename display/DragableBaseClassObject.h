#pragma once

#include "engine/DisplayableObject.h"

/// A displayable object that can be dragged about with the mouse; subclasses wire the mouse
/// handlers to the drag operations.
class DragableBaseClassObject : public DisplayableObject
{
public:
    DragableBaseClassObject(int x, int y, BaseEngine* engine, int width, int height, bool topLeftOrigin);

    bool isDragging() const { return isBeingDragged; }

    /// Runs before and after every change a drag makes; the default asks for a full redraw.
    virtual void redrawForDrag();
    /// Runs on a press at virtual (x, y); starts a drag when the point is in the drawn box.
    virtual void beginDrag(int x, int y);
    /// Runs on mouse motion; while dragging, moves the object by the mouse's travel since the press.
    virtual void dragTo(int x, int y);
    /// Runs on a release; ends a drag wherever the mouse is.
    virtual void endDrag(int x, int y);

protected:
    bool isBeingDragged = false;
    int dragStartX = 0;
    int dragStartY = 0;
    int dragMouseStartX = 0;
    int dragMouseStartY = 0;
};
