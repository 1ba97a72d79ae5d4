// The main loop: the iterations of the engine's own loop and the frames of a host's loop, the update steps and
// their pacing, the refreshes the display clock times, the sleep between them, and the game clock.
#include "engine/BaseEngine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/DisplayableObject.h"

namespace
{
// In the last millisecond before a step the loop naps in slices this short, so the step starts on the tick it
// is due, as a loop that never sleeps would start it.
constexpr std::chrono::microseconds lastMillisecondSlice(200);
} // namespace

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
    const int earliest = currentTick == 0 ? now : std::max(currentTick + 1, now - (maxCatchUpSteps - 1) * tickInterval);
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

void BaseEngine::advanceAllObjects(int time)
{
    walkObjects([](DisplayableObject* object, int now) { object->advance(now); }, time);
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

// Without a window system all events come from the program itself, and the waker hears of each one; a joystick
// or controller, though, is only read when SDL looks, so with one plugged in SDL's own waiting does the looking.
bool BaseEngine::sleepsOnItsOwn() const
{
    return eventWaker.isListening() && SDL_NumJoysticks() == 0;
}

// Sleeps until an event arrives, the next update step is due or a refresh has something to show, unless the loop
// is ending. A subclass whose steps are not timed by nextUpdateTick finds no time to wait and keeps the loop
// spinning.
void BaseEngine::waitForStepOrEvent()
{
    if (!waitWhenIdle || exitCode != -1)
        return;
    for (;;)
    {
        const int untilWake = nextWakeTick() - static_cast<int>(SDL_GetTicks());
        if (untilWake <= 0)
            return;
        if (untilWake > 1)
        {
            const bool eventCame = sleepsOnItsOwn() ? eventWaker.waitFor(untilWake - 1)
                                                    : SDL_WaitEventTimeout(nullptr, untilWake - 1) != 0;
            if (eventCame)
                return;
        }
        else
        {
            if (SDL_PollEvent(nullptr))
                return;
            std::this_thread::sleep_for(lastMillisecondSlice);
        }
    }
}

// The next step, or the drawing of the next refresh when one is owed; without a display clock a pending redraw
// is drawn at once.
int BaseEngine::nextWakeTick() const
{
    if (!displayClock)
        return redrawPending ? currentTick : nextUpdateTick;
    if (!refreshOwed())
        return nextUpdateTick;
    if (nextRefresh < 0.0)
        return currentTick;
    return std::min(nextUpdateTick, static_cast<int>(std::ceil(nextRefresh - drawLead)));
}

void BaseEngine::setDisplayClock(std::unique_ptr<DisplayClock> clock)
{
    displayClock = std::move(clock);
    nextRefresh = -1.0;
}

// The software renderer may say it waits for the screen, but it only copies into the window's memory when asked;
// there, as wherever the renderer does not wait, the loop paces its presents by the display's refresh rate.
void BaseEngine::chooseDisplayClock()
{
    SDL_DisplayMode mode{};
    double rate = SDL_GetWindowDisplayMode(window.get(), &mode) == 0 ? mode.refresh_rate : 0.0;
    if (rate <= 0.0 && SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window.get())), &mode) == 0)
        rate = mode.refresh_rate;
    SDL_RendererInfo info{};
    const bool waitsForScreen = SDL_GetRendererInfo(renderer.get(), &info) == 0 &&
                                (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 &&
                                (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    if (waitsForScreen)
        displayClock = std::make_unique<VsyncDisplayClock>(rate);
    else
        displayClock = std::make_unique<PacedDisplayClock>(rate);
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

int BaseEngine::gameClock()
{
    return (pauseStartTick >= 0 ? pauseStartTick : currentTick) - pausedTotal;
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
