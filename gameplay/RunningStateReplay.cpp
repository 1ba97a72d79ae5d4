// Level play seen by a replay: the checksum that tells two games apart.
#include "gameplay/RunningState.h"

#include <cstring>

#include "gameplay/Mine.h"
#include "gameplay/Missile.h"
#include "gameplay/Ship.h"
#include "gameplay/Virus.h"

namespace {

/// Folds values into a 32-bit FNV-1a sum.
class Checksum
{
public:
    // Takes the eight bytes lowest first by shifting, so the machine's byte order has no effect:
    // 258 goes in as 2, 1 and six zeros.
    void add(long long value)
    {
        for (int i = 0; i < 8; ++i) {
            sum = (sum ^ static_cast<std::uint32_t>((value >> (8 * i)) & 0xff)) * prime;
        }
    }
    // Folds the bit pattern rather than the number, so the smallest difference counts, even 0.0
    // against -0.0.
    void add(double value)
    {
        long long bits = 0;
        static_assert(sizeof bits == sizeof value, "a double is 64 bits");
        std::memcpy(&bits, &value, sizeof bits);
        add(bits);
    }
    std::uint32_t value() const { return sum; }

private:
    static constexpr std::uint32_t prime = 16777619u;
    std::uint32_t sum = 2166136261u;
};

} // namespace

// The sum depends on order: the same objects listed in another order in a live vector give another
// result.
std::uint32_t RunningState::checksum() const
{
    Checksum sum;
    // The cast picks an overload; a plain int would be ambiguous between long long and double.
    sum.add(static_cast<long long>(score));
    sum.add(static_cast<long long>(lives));
    sum.add(static_cast<long long>(levelIndex));
    sum.add(static_cast<long long>(minesLeft));
    // Exact positions keep the fraction moveShip carries between pixels: 470.2 and 470.7 both
    // truncate to 470 but sum differently.
    sum.add(ship->getExactX());
    sum.add(ship->getExactY());
    sum.add(ship->getRotation());
    sum.add(velocityX);
    sum.add(velocityY);
    for (const Virus* virus : liveViruses) {
        sum.add(static_cast<long long>(virus->getCurrentX()));
        sum.add(static_cast<long long>(virus->getCurrentY()));
        sum.add(static_cast<long long>(virus->getEndX()));
        sum.add(static_cast<long long>(virus->getEndY()));
    }
    for (const Missile* missile : liveMissiles) {
        sum.add(missile->getExactX());
        sum.add(missile->getExactY());
    }
    for (const Mine* mine : liveMines) {
        sum.add(static_cast<long long>(mine->getPosX()));
        sum.add(static_cast<long long>(mine->getPosY()));
    }
    return sum.value();
}
