#include "game/replay/DemoPilot.h"

#include <cmath>

#include "game/replay/Replay.h"
#include "gameplay/RunningState.h"
#include "gameplay/Ship.h"
#include "gameplay/Virus.h"

namespace {

constexpr double pi = 3.141592653589793;
// Close enough to the virus's bearing to fire.
constexpr double aimedWithin = 0.12;
// Far viruses are chased with a short burst of thrust every so many steps.
constexpr double farAway = 380.0;
constexpr std::uint32_t burstEvery = 60;
constexpr std::uint32_t burstLength = 4;

} // namespace

unsigned DemoPilot::choose(const RunningState& level, std::uint32_t step)
{
    const Ship* ship = level.getShip();
    const double shipX = ship->getExactX() + ship->getDrawWidth() * 0.5;
    const double shipY = ship->getExactY() + ship->getDrawHeight() * 0.5;
    const Virus* nearest = nullptr;
    double nearestDistance = 0.0;
    for (const Virus* virus : level.getLiveViruses()) {
        const double dx = virus->getExactX() + virus->getDrawWidth() * 0.5 - shipX;
        const double dy = virus->getExactY() + virus->getDrawHeight() * 0.5 - shipY;
        const double distance = std::hypot(dx, dy);
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = virus;
            nearestDistance = distance;
        }
    }
    if (nearest == nullptr) {
        return 0;
    }
    const double dx = nearest->getExactX() + nearest->getDrawWidth() * 0.5 - shipX;
    const double dy = nearest->getExactY() + nearest->getDrawHeight() * 0.5 - shipY;
    // The ship points up at angle 0 and turns anticlockwise: it heads along (-sin a, -cos a).
    const double bearing = std::atan2(-dx, -dy);
    double off = bearing - ship->getRotation();
    while (off > pi) {
        off -= 2 * pi;
    }
    while (off < -pi) {
        off += 2 * pi;
    }
    unsigned held = 0;
    if (std::fabs(off) <= aimedWithin) {
        held |= ReplayEvent::fire;
    } else {
        held |= off > 0 ? ReplayEvent::left : ReplayEvent::right;
    }
    if (nearestDistance > farAway && step % burstEvery < burstLength) {
        held |= ReplayEvent::thrust;
    }
    return held;
}
