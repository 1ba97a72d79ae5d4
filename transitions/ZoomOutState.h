#pragma once

#include "transitions/ZoomState.h"

/// Into the next level: its picture shrinks from 21 times to full size.
class ZoomOutState : public ZoomState
{
public:
    explicit ZoomOutState(ParvoxEngine* engine);

    /// Chooses the level to lead into and resets the zoom's clock and step count.
    void setLevel(int level);
    int level() const { return zoomLevel; }

    /// Starts the sound and shows the level's picture magnified 21 times.
    int populateScreen() override;
    /// Reduces one step per 50 ms; after a second hands over to the level's introduction.
    void update(int currentTime) override;

private:
    int zoomLevel = 0;
};
