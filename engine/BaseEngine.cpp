#include "engine/BaseEngine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL_ttf.h>

#include "engine/DisplayableObject.h"
#include "engine/KeySlots.h"
#include "engine/PixelRoute.h"

namespace
{
constexpr unsigned int defaultBackgroundColour = 0xffff00;
constexpr Uint32 redMask = 0x00FF0000;
constexpr Uint32 greenMask = 0x0000FF00;
constexpr Uint32 blueMask = 0x000000FF;
constexpr Uint32 alphaMask = 0xFF000000;

// The handlers stop the fonts and SDL at process exit; registering them once is enough however many engines a
// process starts.
void registerExitHandlers()
{
    static bool registered = false;
    if (registered)
    {
        TTF_Init();
        return;
    }
    registered = true;
    std::atexit(mydebug);
    std::atexit(SDL_Quit);
    TTF_Init();
    std::atexit(TTF_Quit);
}
} // namespace

void mydebug()
{
    std::printf("Ended normally (output from mydebug() function)\n");
}

BaseEngine::VideoSession::~VideoSession()
{
    if (started)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

BaseEngine::BaseEngine()
    : foreground(this), background(this), foregroundPtr(&foreground), backgroundPtr(&background)
{
}

// The members go in reverse order: surfaces, texture, renderer and window, then SDL video, then the fonts
// (each printing its release line), and last the object list deletes the objects it owns.
BaseEngine::~BaseEngine() = default;

int BaseEngine::initialise(const char* caption, int width, int height, const char* fontFileName, int fontPointSize)
{
    m_windowWidth = width;
    m_windowHeight = height;
    if (SDL_Init(SDL_INIT_VIDEO) < 0)
    {
        std::fprintf(stderr, "Unable to init SDL: %s\n", SDL_GetError());
        return 1;
    }
    videoSession.started = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
        eventWaker.start();
    // A game without a window cannot be played: the reason is printed and the program ends as when video fails.
    createDisplayWindow(caption);
    if (!window || !renderer || !texture)
        return 1;
    if (!displayClock)
        chooseDisplayClock();
    registerExitHandlers();

    fontCache.openPendingFonts();
    if (fontFileName && fontFileName[0] != '\0')
        m_defaultFont = fontCache.fontFor(fontFileName, fontPointSize);

    createPixelSurfaces();

    keyStates = std::make_unique<unsigned char[]>(keyStateSlotCount);
    std::memset(keyStates.get(), 0, keyStateSlotCount);
    controllers.start();

    buildInitialScene();
    return 0;
}

int BaseEngine::runMainLoop()
{
    while (exitCode == -1)
    {
        if (!runLoopIteration())
            return 0;
    }
    return 0;
}

bool BaseEngine::runLoopIteration()
{
    atIterationStart();
    // Sleeping here, after the hook, lets whatever the hook queued wake the loop, and SDL's pump in the wait
    // takes in every event that arrived meanwhile, so the pump below hands all of them over at once.
    waitForStepOrEvent();
    SDL_Event event;
    if (waitForEvents && SDL_WaitEvent(&event) && !handleEvent(event))
        return false;
    while (SDL_PollEvent(&event))
    {
        if (!handleEvent(event))
            return false;
    }
    afterEventPump();
    currentTick = static_cast<int>(SDL_GetTicks());
    stepAndRefresh();
    return true;
}

void BaseEngine::stepAndRefresh()
{
    stepWhenDue();
    beforeScreenRefresh();
    refreshWhenDue();
}

void BaseEngine::stepWhenDue()
{
    if (isTickDue())
    {
        beforeObjectAdvance();
        advanceAllObjects(gameClock());
        afterObjectAdvance();
    }
}

// Each step runs at the tick it fell due, so the steps keep their 10 ms apart however the frames fall; a host
// that stopped calling for a while (a hidden tab) gives up the steps beyond the catch-up limit instead of
// replaying them all in one frame.
bool BaseEngine::runAnimationFrame(int now)
{
    atIterationStart();
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        if (!handleEvent(event))
            return false;
    }
    afterEventPump();
    // A step falls due at the first tick after the last frame at which it was due, as in a loop that looked at
    // every tick; the first frame starts the steps at its own tick, as the engine's own loop does.
    const int earliest =
        currentTick == 0 ? now : std::max(currentTick + 1, now - (maxCatchUpSteps - 1) * tickInterval);
    nextUpdateTick = std::max(nextUpdateTick, earliest);
    while (nextUpdateTick <= now && exitCode == -1)
    {
        currentTick = std::max(currentTick, nextUpdateTick);
        stepWhenDue();
    }
    currentTick = now;
    beforeScreenRefresh();
    refreshWhenDue();
    return exitCode == -1;
}

void BaseEngine::setDisplayClock(std::unique_ptr<DisplayClock> clock)
{
    displayClock = std::move(clock);
    nextRefresh = -1.0;
}

// The picture for a refresh is drawn from the first iteration at most drawLead before it, and shows things as they
// stood one update step before the refresh: by then the step that follows that moment has always been made, so
// nothing is drawn beyond the newest step. A loop that comes late draws for the last refresh that has come and
// leaves out the ones it missed, so no refresh gets two pictures.
void BaseEngine::refreshWhenDue()
{
    if (!displayClock)
    {
        refreshScreen();
        return;
    }
    const double latest = currentTick + drawLead;
    if (nextRefresh < 0.0)
        nextRefresh = displayClock->refreshAfter(currentTick);
    // The iteration that ends the loop shows what it did at once: no later refresh will.
    if (latest < nextRefresh && exitCode == -1)
        return;
    const double refresh = std::max(nextRefresh, displayClock->lastRefreshBy(latest));
    nextRefresh = displayClock->refreshAfter(refresh);
    if (!refreshOwed())
        return;
    shownMoment = displayClock->drawsBetweenSteps() ? refresh - tickInterval : newestStepTick;
    blend = blendAt(shownMoment);
    const unsigned long presentsBefore = presentCount;
    refreshScreen();
    blend = 1.0;
    if (presentCount != presentsBefore)
        displayClock->notePresented(SDL_GetTicks());
}

// Nothing can have changed since the last picture unless a redraw was asked for or a step has been made that the
// last picture did not reach.
bool BaseEngine::refreshOwed() const
{
    return redrawPending || newestStepTick > shownMoment;
}

double BaseEngine::blendAt(double moment) const
{
    if (newestStepTick <= previousStepTick)
        return 1.0;
    const double part = (moment - previousStepTick) / (newestStepTick - previousStepTick);
    return std::min(1.0, std::max(0.0, part));
}

bool BaseEngine::isKeyDown(int keyCode) const
{
    return isKeyboardKeyDown(keyCode) || controllers.holdsKey(keyCode);
}

bool BaseEngine::isKeyboardKeyDown(int keyCode) const
{
    return keyStates && keyStates[keyCodeToSlot(keyCode)] != 0;
}

bool BaseEngine::claimControllerButton(int)
{
    return false;
}

int BaseEngine::translateKeyboardKey(int keyCode) const
{
    return keyCode;
}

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

// The full redraw is asked for first: the clip filter lets a drawing through only inside the redraw pending, and
// an area redraw the last screen asked for may still wait for the display's next refresh.
void BaseEngine::repaintBackground()
{
    requestFullRedraw();
    backgroundPtr->beginDrawing();
    paintBackgroundSurface();
    backgroundPtr->endDrawing();
}

void BaseEngine::freezeGameClock()
{
    pauseStartTick = currentTick;
    requestFullRedraw();
}

void BaseEngine::thawGameClock()
{
    // Thawing a clock that is not frozen would add a bogus pause.
    if (pauseStartTick >= 0)
        pausedTotal += currentTick - pauseStartTick;
    pauseStartTick = -1;
    requestFullRedraw();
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

unsigned int BaseEngine::clearObjectSlots(bool deleteOwned)
{
    return DisplayableObjectContainer::clearObjectSlots(deleteOwned);
}

void BaseEngine::handleKeyRelease(int)
{
}

void BaseEngine::handleKeyPress(int)
{
}

void BaseEngine::handleKeyRepeat(int)
{
}

void BaseEngine::handleFocusLost()
{
}

void BaseEngine::handleMouseMotion(int, int)
{
}

void BaseEngine::handleButtonPress(int, int, int)
{
}

void BaseEngine::handleButtonRelease(int, int, int)
{
}

void BaseEngine::handleRawButtonPress(int, int, int)
{
}

void BaseEngine::handleRawButtonRelease(int, int, int)
{
}

int BaseEngine::keyForControllerButton(int button) const
{
    switch (button)
    {
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_START:
        return SDLK_RETURN;
    case SDL_CONTROLLER_BUTTON_BACK:
        return SDLK_ESCAPE;
    default:
        return 0;
    }
}

void BaseEngine::handleControllerRemoved()
{
}

void BaseEngine::handleWheel(int, int, unsigned int, unsigned int)
{
}

void BaseEngine::handleFinger(unsigned int, unsigned int, std::int64_t, std::int64_t, float, float, float, float, float)
{
}

int BaseEngine::buildInitialScene()
{
    backgroundPtr->beginDrawing();
    paintBackgroundSurface();
    backgroundPtr->endDrawing();
    rebuildObjects();
    return 0;
}

void BaseEngine::createPixelSurfaces()
{
    foreground.setSDLSurface(
        SDL_CreateRGBSurface(0, m_windowWidth, m_windowHeight, 32, redMask, greenMask, blueMask, alphaMask));
    background.setSDLSurface(
        SDL_CreateRGBSurface(0, m_windowWidth, m_windowHeight, 32, redMask, greenMask, blueMask, alphaMask));
}

void BaseEngine::releaseResources()
{
}

void BaseEngine::handleUnclaimedPress(int, int, int, int, int)
{
}

void BaseEngine::paintBackgroundSurface()
{
    fillBackgroundSurface(defaultBackgroundColour);
}

void BaseEngine::beforeObjectsPainted()
{
}

void BaseEngine::afterObjectsPainted()
{
}

void BaseEngine::atIterationStart()
{
}

void BaseEngine::afterEventPump()
{
}

void BaseEngine::beforeObjectAdvance()
{
}

void BaseEngine::afterObjectAdvance()
{
}

void BaseEngine::beforeScreenRefresh()
{
}

bool BaseEngine::isTickDue()
{
    if (tickInterval < minimumTickInterval)
        tickInterval = minimumTickInterval;
    if (currentTick < nextUpdateTick)
        return false;
    nextUpdateTick = currentTick + tickInterval;
    ++stepCount;
    previousStepTick = newestStepTick;
    newestStepTick = currentTick;
    return true;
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

void BaseEngine::resetRedrawAreas()
{
    virtualRedrawArea = {resetAreaLimit, resetAreaLimit, -resetAreaLimit, -resetAreaLimit};
    screenRedrawArea = virtualRedrawArea;
    pieces.clear();
    tooManyPieces = false;
}

void BaseEngine::frameDrawStart()
{
}

void BaseEngine::frameDrawEnd()
{
}

void BaseEngine::fillBackgroundSurface(unsigned int colour)
{
    const SDL_Rect whole{0, 0, m_windowWidth, m_windowHeight};
    backgroundPtr->fillSurfaceRect(&whole, colour);
}

void BaseEngine::copyWholeBackground()
{
    foregroundPtr->copyAllFrom(*backgroundPtr);
}

void BaseEngine::copyBackgroundArea(int x, int y, int w, int h)
{
    foregroundPtr->copyAreaFrom(*backgroundPtr, x, y, w, h, 0, 0);
}

int BaseEngine::gameClock()
{
    return (pauseStartTick >= 0 ? pauseStartTick : currentTick) - pausedTotal;
}

int BaseEngine::rebuildObjects()
{
    markObjectsChanged();
    clearObjectSlots(true);
    return 0;
}

void BaseEngine::paintAllObjects()
{
    walkObjects([](DisplayableObject* object, int) { object->paint(); }, 0);
}

void BaseEngine::advanceAllObjects(int time)
{
    walkObjects([](DisplayableObject* object, int now) { object->advance(now); }, time);
}

void BaseEngine::requestMotionRedraws()
{
    walkObjects([](DisplayableObject* object, int) { object->requestMotionRedraw(); }, 0);
}

// Each object present is called at most once; when a call changes the list the walk starts again from the first
// slot and skips the objects already visited, so no walk touches a slot that has gone.
void BaseEngine::walkObjects(void (*visit)(DisplayableObject*, int), int time)
{
    for (DisplayableObject* object : objects)
    {
        if (object)
            object->visitedThisPass = false;
    }
    objectsChanged = false;
    size_t index = 0;
    while (index < objects.size())
    {
        DisplayableObject* object = objects[index];
        if (object)
        {
            if (!object->visitedThisPass)
            {
                object->visitedThisPass = true;
                visit(object, time);
            }
            if (objectsChanged)
            {
                objectsChanged = false;
                index = 0;
                continue;
            }
        }
        ++index;
    }
}
