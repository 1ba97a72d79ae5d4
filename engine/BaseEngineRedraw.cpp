// Redraw requests: the whole window or areas of it, kept as pieces for the next refresh, and the engine clip filter
// and route that keep drawing inside the window and the redraw pending.
#include "engine/BaseEngine.h"

#include <algorithm>

#include "engine/DisplayableObject.h"
#include "engine/PixelRoute.h"

void BaseEngine::requestFullRedraw()
{
    fullRedrawPending = true;
    redrawPending = true;
}

void BaseEngine::requestAreaRedraw(int x, int y, int w, int h)
{
    FilterPoints* f = foregroundPtr->getFilter();
    int marginX = f ? f->virtualToScreenX(1) - f->virtualToScreenX(0) : 1;
    int marginY = f ? f->virtualToScreenY(1) - f->virtualToScreenY(0) : 1;
    if (marginX < 1)
        marginX = 1;
    if (marginY < 1)
        marginY = 1;
    auto toScreenX = [f](int v) { return f ? f->virtualToScreenX(v) : v; };
    auto toScreenY = [f](int v) { return f ? f->virtualToScreenY(v) : v; };

    if (x < virtualRedrawArea.minX)
    {
        virtualRedrawArea.minX = x - marginX;
        screenRedrawArea.minX = toScreenX(virtualRedrawArea.minX);
    }
    if (y < virtualRedrawArea.minY)
    {
        virtualRedrawArea.minY = y - marginY;
        screenRedrawArea.minY = toScreenY(virtualRedrawArea.minY);
    }
    if (x + w > virtualRedrawArea.maxX)
    {
        virtualRedrawArea.maxX = x + w + marginX;
        screenRedrawArea.maxX = toScreenX(virtualRedrawArea.maxX);
    }
    if (y + h > virtualRedrawArea.maxY)
    {
        virtualRedrawArea.maxY = y + h + marginY;
        screenRedrawArea.maxY = toScreenY(virtualRedrawArea.maxY);
    }
    redrawPending = true;

    const int left = toScreenX(x - marginX);
    const int top = toScreenY(y - marginY);
    addRedrawPiece({left, top, toScreenX(x + w + marginX) - left, toScreenY(y + h + marginY) - top});
}

// A piece that meets one already kept is merged into it, so the pieces rarely overlap and no pixel is copied twice
// in the common case of an object asking for its old and its new place.
void BaseEngine::addRedrawPiece(const SDL_Rect& piece)
{
    if (tooManyPieces || piece.w <= 0 || piece.h <= 0)
        return;
    for (SDL_Rect& kept : pieces)
    {
        if (SDL_HasIntersection(&kept, &piece))
        {
            SDL_UnionRect(&kept, &piece, &kept);
            return;
        }
    }
    if (pieces.size() == maxRedrawPieces)
    {
        tooManyPieces = true;
        pieces.clear();
        return;
    }
    pieces.push_back(piece);
}

// Like the area itself, a piece reaches from its minimum up to, not including, its maximum: the mapped pictures stop
// short of the maximum too. The pieces never reach past the rectangle around them, where the objects are painted:
// a request just inside that rectangle's edge may not widen it, though its own margin reaches past the edge.
std::vector<SDL_Rect> BaseEngine::redrawPieces() const
{
    const RedrawArea& area = screenRedrawArea;
    if (area.minX >= area.maxX || area.minY >= area.maxY)
        return {};
    const SDL_Rect around{area.minX, area.minY, area.maxX - area.minX, area.maxY - area.minY};
    if (tooManyPieces || pieces.empty())
        return {around};
    std::vector<SDL_Rect> inside;
    for (const SDL_Rect& piece : pieces)
    {
        SDL_Rect kept{};
        if (SDL_IntersectRect(&piece, &around, &kept))
            inside.push_back(kept);
    }
    return inside;
}

void BaseEngine::requestMotionRedraws()
{
    walkObjects([](DisplayableObject* object, int) { object->requestMotionRedraw(); }, 0);
}

void BaseEngine::resetRedrawAreas()
{
    virtualRedrawArea = {resetAreaLimit, resetAreaLimit, -resetAreaLimit, -resetAreaLimit};
    screenRedrawArea = virtualRedrawArea;
    pieces.clear();
    tooManyPieces = false;
}

bool BaseEngine::filterPixel(PixelSurface*, int& x, int& y, int&)
{
    if (x < 0 || x >= m_windowWidth || y < 0 || y >= m_windowHeight)
        return false;
    if (redrawPending && !fullRedrawPending)
    {
        return x >= screenRedrawArea.minX && x <= screenRedrawArea.maxX && y >= screenRedrawArea.minY &&
               y <= screenRedrawArea.maxY;
    }
    return true;
}

bool BaseEngine::describeRoute(PixelRoute& route)
{
    route.clipLeft = 0;
    route.clipTop = 0;
    route.clipRight = m_windowWidth - 1;
    route.clipBottom = m_windowHeight - 1;
    if (redrawPending && !fullRedrawPending)
    {
        route.clipLeft = std::max(route.clipLeft, screenRedrawArea.minX);
        route.clipTop = std::max(route.clipTop, screenRedrawArea.minY);
        route.clipRight = std::min(route.clipRight, screenRedrawArea.maxX);
        route.clipBottom = std::min(route.clipBottom, screenRedrawArea.maxY);
    }
    return true;
}
