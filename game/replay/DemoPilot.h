#pragma once

#include <cstdint>

class RunningState;

/// The simple player that makes the demo shipped with the game: it turns the ship towards the nearest virus and
/// fires when it points there, thrusting now and then. It plays through the same recorder as a player, so the
/// demo is made anew with every build of the game and never goes stale.
class DemoPilot
{
public:
    /// The play actions to hold in the coming step (ReplayEvent::heldBits).
    static unsigned choose(const RunningState& level, std::uint32_t step);
};
