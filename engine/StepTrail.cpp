/*
 * Keeps the pose from before a step's first change and blends from it to the current pose for
 * drawing.
 */
#include "engine/StepTrail.h"

namespace
{
constexpr double halfTurn = 3.141592653589793;
constexpr double fullTurn = 6.283185307179586;

double between(double from, double to, double blend)
{
    return from + (to - from) * blend;
}
} // namespace

void StepTrail::leaving(const MotionPose& current, unsigned newStep)
{
    // Also holds after a jump in the same step, so further changes cannot start a blend across it.
    if (step == newStep)
        return;
    previous = current;
    step = newStep;
    moving = true;
}

void StepTrail::jump(unsigned newStep)
{
    step = newStep;
    moving = false;
}

MotionPose StepTrail::shown(const MotionPose& current, unsigned newestStep, double blend) const
{
    if (!isPassing(newestStep) || blend >= 1.0)
        return current;
    // From 6.2 to 0.1 the difference is -6.1, corrected to about 0.18; halfway gives about 6.29,
    // which is not wrapped back.
    double turn = current.angle - previous.angle;
    // An angle that came round past a full turn went the short way.
    if (turn > halfTurn)
        turn -= fullTurn;
    else if (turn < -halfTurn)
        turn += fullTurn;
    return {between(previous.x, current.x, blend), between(previous.y, current.y, blend),
            previous.angle + turn * blend};
}
