#pragma once

/// Tells the main loop when the window shows its next picture, on SDL's tick clock in milliseconds (fractions
/// kept). The loop draws one picture for each refresh that has something new to show, and draws it as things
/// stood one update step before that refresh, so a moving thing is always drawn between two steps it has made.
class DisplayClock
{
public:
    virtual ~DisplayClock() = default;

    /// The first refresh after the moment; a clock where every moment is a refresh gives the moment itself.
    virtual double refreshAfter(double moment) const = 0;
    /// The last refresh at or before the moment.
    virtual double lastRefreshBy(double moment) const = 0;
    /// Runs once a picture has been presented, with the tick at which presenting returned.
    virtual void notePresented(double tick);
    /// Whether pictures are drawn between update steps; false draws every picture at the newest step.
    virtual bool drawsBetweenSteps() const;
};

/// A display that refreshes at a fixed rate, its refreshes falling on phase + k / rate: where the renderer
/// cannot wait for the screen, the loop paces its presents by this, and tests and benchmarks simulate any
/// screen with it.
class PacedDisplayClock : public DisplayClock
{
public:
    static constexpr double unknownRefreshRate = 60.0;

    /// A rate of 0 or less, which SDL gives when it does not know, stands for 60 Hz.
    explicit PacedDisplayClock(double refreshRate, double phase = 0.0);

    double refreshAfter(double moment) const override;
    double lastRefreshBy(double moment) const override;
    double period() const { return refreshPeriod; }

protected:
    double refreshAt(double index) const;
    /// The number of the last refresh at or before the moment.
    double lastIndexBy(double moment) const;

    double refreshPeriod;
    double refreshPhase;
};

/// A renderer that waits for the screen when it presents: the present returns at a refresh, so each return
/// sets the phase of the refreshes to come.
class VsyncDisplayClock : public PacedDisplayClock
{
public:
    explicit VsyncDisplayClock(double refreshRate);

    void notePresented(double tick) override;
};

/// Every moment is a refresh: each picture is presented as soon as it is drawn, showing the newest step, as
/// the game did before it followed the screen. Kept for comparisons.
class UnpacedDisplayClock : public DisplayClock
{
public:
    double refreshAfter(double moment) const override;
    double lastRefreshBy(double moment) const override;
    bool drawsBetweenSteps() const override;
};

/// A browser's animation frames: the page calls the game once before each refresh, so every moment the loop looks
/// at is a refresh; pictures are drawn between steps as on a paced display.
class AnimationFrameClock : public UnpacedDisplayClock
{
public:
    bool drawsBetweenSteps() const override;
};
