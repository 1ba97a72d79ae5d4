#pragma once

#include "transitions/ZoomState.h"

/// After a finished level: that level's picture is magnified from full size to 21 times.
class ZoomInState : public ZoomState
{
public:
    explicit ZoomInState(ParvoxEngine* engine);

    /// Chooses the finished level and resets the zoom's clock and step count.
    void setLevel(int level);
    int level() const { return zoomLevel; }

    /// Starts the sound and shows the level's picture at full size.
    int populateScreen() override;
    /// Magnifies one step per 50 ms; after a second hands over to the next level's zoom-out, or after the last
    /// level to the win screen.
    void update(int currentTime) override;

private:
    int zoomLevel = 0;
};
