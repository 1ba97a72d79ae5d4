#pragma once

#include "transitions/ZoomState.h"

/// Starts a new game: the first level's picture grows from 1/21 of its size to full size on black.
class ZoomInFirstState : public ZoomState
{
public:
    explicit ZoomInFirstState(ParvoxEngine* engine);

    /// Resets the zoom's clock and step count.
    void enter() override;
    /// Starts the sound and shows the picture reduced to 1/21.
    int populateScreen() override;
    /// Fills the background black.
    void paintStateBackground() override;
    /// Magnifies one step per 50 ms; after a second hands over to the first level's introduction.
    void update(int currentTime) override;
};
