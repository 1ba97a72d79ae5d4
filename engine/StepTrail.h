#pragma once

/// Where a moving thing stands and which way it points: an exact position and an angle in radians.
struct MotionPose
{
    double x = 0.0;
    double y = 0.0;
    double angle = 0.0;
};

/// What a moving thing looked like at the end of the update step before the newest one, so that a refresh
/// falling between two steps can draw it part way from the one to the other. A thing that did not move in the
/// newest step, or jumped in it, is drawn where it is.
class StepTrail
{
public:
    /// Runs before each change of the pose during update step `step`: the first change of a step keeps the
    /// pose it started from.
    void leaving(const MotionPose& current, unsigned step);
    /// The pose jumped during update step `step` (a wrap at the window's edge, a new start): nothing is drawn
    /// between the old pose and the new one until the thing moves in a later step.
    void jump(unsigned step);
    /// Whether the thing is drawn part way when `newestStep` is the engine's newest update step.
    bool isPassing(unsigned newestStep) const { return moving && step == newestStep; }
    /// The pose to draw at `blend` of the way from the step before to the newest (0 to 1): `current` itself
    /// unless the thing is passing. An angle turns the short way round.
    MotionPose shown(const MotionPose& current, unsigned newestStep, double blend) const;

private:
    MotionPose previous;
    unsigned step = 0;
    bool moving = false;
};
