// Building the picture: the background surface and its painting, the object list, and the refresh that copies the
// background, paints the objects between the drawing hooks and presents the frame.
#include "engine/BaseEngine.h"

#include "engine/DisplayableObject.h"

namespace
{
constexpr unsigned int defaultBackgroundColour = 0xffff00;
} // namespace

// The full redraw is asked for first: the clip filter lets a drawing through only inside the redraw pending, and
// an area redraw the last screen asked for may still wait for the display's next refresh.
void BaseEngine::repaintBackground()
{
    requestFullRedraw();
    backgroundPtr->beginDrawing();
    paintBackgroundSurface();
    backgroundPtr->endDrawing();
}

void BaseEngine::paintBackgroundSurface()
{
    fillBackgroundSurface(defaultBackgroundColour);
}

void BaseEngine::fillBackgroundSurface(unsigned int colour)
{
    const SDL_Rect whole{0, 0, m_windowWidth, m_windowHeight};
    backgroundPtr->fillSurfaceRect(&whole, colour);
}

int BaseEngine::rebuildObjects()
{
    markObjectsChanged();
    clearObjectSlots(true);
    return 0;
}

unsigned int BaseEngine::clearObjectSlots(bool deleteOwned)
{
    return DisplayableObjectContainer::clearObjectSlots(deleteOwned);
}

void BaseEngine::refreshScreen()
{
    requestMotionRedraws();
    if (!redrawPending)
        return;
    // An area redraw renews only its pieces from the background. The objects are painted once, clipped to the
    // rectangle around the pieces: where that rectangle holds no piece they paint the same pixels over
    // themselves, and only the pieces are presented.
    const std::vector<SDL_Rect> renewed = fullRedrawPending ? std::vector<SDL_Rect>{} : redrawPieces();
    drawFrame(fullRedrawPending ? nullptr : &renewed);
    presentFrame(foregroundPtr->getSDLSurface(), fullRedrawPending ? nullptr : &renewed);
    redrawPending = false;
    fullRedrawPending = false;
    resetRedrawAreas();
}

void BaseEngine::drawFrame(const std::vector<SDL_Rect>* renewedPieces)
{
    foregroundPtr->beginDrawing();
    backgroundPtr->beginDrawing();
    if (!renewedPieces)
        copyWholeBackground();
    else
    {
        for (const SDL_Rect& piece : *renewedPieces)
            copyBackgroundArea(piece.x, piece.y, piece.w, piece.h);
    }
    frameDrawStart();
    beforeObjectsPainted();
    paintAllObjects();
    afterObjectsPainted();
    frameDrawEnd();
    backgroundPtr->endDrawing();
    foregroundPtr->endDrawing();
}

void BaseEngine::copyWholeBackground()
{
    foregroundPtr->copyAllFrom(*backgroundPtr);
}

void BaseEngine::copyBackgroundArea(int x, int y, int w, int h)
{
    foregroundPtr->copyAreaFrom(*backgroundPtr, x, y, w, h, 0, 0);
}

void BaseEngine::frameDrawStart()
{
}

void BaseEngine::beforeObjectsPainted()
{
}

void BaseEngine::paintAllObjects()
{
    walkObjects([](DisplayableObject* object, int) { object->paint(); }, 0);
}

void BaseEngine::afterObjectsPainted()
{
}

void BaseEngine::frameDrawEnd()
{
}
