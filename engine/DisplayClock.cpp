#include "engine/DisplayClock.h"

#include <cmath>

void DisplayClock::notePresented(double)
{
}

bool DisplayClock::drawsBetweenSteps() const
{
    return true;
}

PacedDisplayClock::PacedDisplayClock(double refreshRate, double phase)
    : refreshPeriod(1000.0 / (refreshRate > 0.0 ? refreshRate : unknownRefreshRate)), refreshPhase(phase)
{
}

double PacedDisplayClock::refreshAfter(double moment) const
{
    return refreshAt(lastIndexBy(moment) + 1.0);
}

double PacedDisplayClock::lastRefreshBy(double moment) const
{
    return refreshAt(lastIndexBy(moment));
}

double PacedDisplayClock::refreshAt(double index) const
{
    return refreshPhase + index * refreshPeriod;
}

// Each refresh is always worked out from its own number, so the same refresh has the same moment whichever
// question found it; the division only guesses the number, which the checks then settle.
double PacedDisplayClock::lastIndexBy(double moment) const
{
    double index = std::floor((moment - refreshPhase) / refreshPeriod);
    while (refreshAt(index) > moment)
        index -= 1.0;
    while (refreshAt(index + 1.0) <= moment)
        index += 1.0;
    return index;
}

VsyncDisplayClock::VsyncDisplayClock(double refreshRate) : PacedDisplayClock(refreshRate)
{
}

void VsyncDisplayClock::notePresented(double tick)
{
    refreshPhase = tick;
}

double UnpacedDisplayClock::refreshAfter(double moment) const
{
    return moment;
}

double UnpacedDisplayClock::lastRefreshBy(double moment) const
{
    return moment;
}

bool UnpacedDisplayClock::drawsBetweenSteps() const
{
    return false;
}

bool AnimationFrameClock::drawsBetweenSteps() const
{
    return true;
}
