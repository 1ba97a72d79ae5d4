/*
 * Gives objects a plain default look and reactions that do nothing, and turns their box into
 * redraw requests. The box starts at the position plus an offset set at construction; painting,
 * hit testing, clamping and requests all work from it. With no engine, painting, clamping and
 * requests do nothing.
 */
#include "engine/DisplayableObject.h"

#include <algorithm>

#include "engine/BaseEngine.h"

// Half an odd size rounds down: width 5 gives offset -2, so x 10 covers 8 to 12.
DisplayableObject::DisplayableObject(int x, int y, BaseEngine* engine, int width, int height, bool topLeftOrigin)
    : engine(engine), posX(x), posY(y), drawOffsetX(topLeftOrigin ? 0 : -(width / 2)),
      drawOffsetY(topLeftOrigin ? 0 : -(height / 2)), drawWidth(width), drawHeight(height)
{
    keepInsideWindow();
}

// Centred at 0, 0 the box would hang off the window, so with an engine the pull back moves it:
// width 40 ends at x 20.
DisplayableObject::DisplayableObject(BaseEngine* engine, int width, int height, bool topLeftOrigin)
    : DisplayableObject(0, 0, engine, width, height, topLeftOrigin)
{
}

DisplayableObject::~DisplayableObject() = default;

void DisplayableObject::paint()
{
    if (!isVisible || !engine)
        return;
    PixelSurface* surface = engine->foregroundSurface();
    const int left = getDrawLeft();
    const int top = getDrawTop();
    for (int x = left; x < left + drawWidth; ++x)
    {
        for (int y = top; y < top + drawHeight; ++y)
            surface->plotPixel(x, y, colour);
    }
}

void DisplayableObject::advance(int)
{
}

void DisplayableObject::requestMotionRedraw()
{
}

int DisplayableObject::handleMessage(int, int, int)
{
    return 0;
}

bool DisplayableObject::ownedByContainer()
{
    return containerOwns;
}

bool DisplayableObject::containsPoint(int x, int y)
{
    const int left = getDrawLeft();
    const int top = getDrawTop();
    return x >= left && x < left + drawWidth && y >= top && y < top + drawHeight;
}

void DisplayableObject::placeTopLeft(int x, int y)
{
    // Undoes the offset the draw getters add; the box isn't pulled back inside the window
    // afterwards.
    posX = x - drawOffsetX;
    posY = y - drawOffsetY;
}

void DisplayableObject::handleKeyRelease(int)
{
}

void DisplayableObject::handleKeyPress(int)
{
}

void DisplayableObject::handleMouseMotion(int, int)
{
}

void DisplayableObject::handleButtonPress(int, int, int)
{
}

void DisplayableObject::handleButtonRelease(int, int, int)
{
}

bool DisplayableObject::claimButtonPress(int, int, int)
{
    return false;
}

namespace
{
// Cuts [start, start + size) down to [0, limit); false when nothing is left.
bool cutToWindow(int& start, int& size, int limit)
{
    // Taken before start moves: start -5, size 20 and limit 100 give end 15, then start 0 and size
    // 15, not 20.
    const int end = std::min(start + size, limit);
    start = std::max(start, 0);
    size = end - start;
    return size > 0;
}

// Pulls one axis of the drawn box onto [0, limit): the far edge first, then the near edge, so a box larger than the
// window always ends with its near edge at 0 wherever it started.
int positionInside(int position, int offset, int size, int limit)
{
    // With size 40, offset -20 and limit 100, position 95 would end at 115, so it becomes 80 and
    // the box covers 60 to 99.
    if (position + offset + size >= limit)
        position = limit - size - offset;
    if (position + offset < 0)
        position = -offset;
    return position;
}
} // namespace

void DisplayableObject::keepInsideWindow()
{
    if (!engine)
        return;
    posX = positionInside(posX, drawOffsetX, drawWidth, engine->windowWidth());
    posY = positionInside(posY, drawOffsetY, drawHeight, engine->windowHeight());
}

void DisplayableObject::requestScreenRedraw()
{
    if (engine)
        engine->requestFullRedraw();
}

void DisplayableObject::requestOwnAreaRedraw()
{
    // Unlike the shown-area request, this asks for a hidden object too and doesn't cut the box to
    // the window.
    if (engine)
        engine->requestAreaRedraw(getDrawLeft(), getDrawTop(), drawWidth, drawHeight);
}

void DisplayableObject::requestShownAreaRedraw()
{
    if (isVisible)
        requestAreaOnWindow(getDrawLeft(), getDrawTop(), drawWidth, drawHeight);
}

void DisplayableObject::requestAreaOnWindow(int left, int top, int width, int height)
{
    // Only the part on the window: an object waiting outside it asks for nothing.
    if (engine && cutToWindow(left, width, engine->windowWidth()) && cutToWindow(top, height, engine->windowHeight()))
        engine->requestAreaRedraw(left, top, width, height);
}
