/*
 * Repeatable random field over the plane. The constructor fills the tables from the seed,
 * lattice() turns a grid corner into a stored value, value() blends the four corners around a
 * point, and fractal() adds up octaves of value().
 */
#include "Noise.h"

#include <cmath>
#include <utility>

#include "Random.h"

Noise::Noise(std::uint64_t seed)
{
    Random random(seed);
    for (int i = 0; i < tableSize; ++i) {
        permutation[i] = static_cast<std::uint8_t>(i);
        values[i] = random.unit();
    }
    for (int i = tableSize - 1; i > 0; --i) {
        const int j = static_cast<int>(random.next() % static_cast<std::uint64_t>(i + 1));
        std::swap(permutation[i], permutation[j]);
    }
    // The second copy lets lattice() index with permutation[ix] + iy, at most 255 + 255 = 510,
    // without wrapping the sum.
    for (int i = 0; i < tableSize; ++i)
        permutation[tableSize + i] = permutation[i];
}

double Noise::lattice(int x, int y) const
{
    // Masking wraps negative coordinates too: -1 & 255 is 255.
    const int ix = x & (tableSize - 1);
    const int iy = y & (tableSize - 1);
    return values[permutation[permutation[ix] + iy]];
}

double Noise::value(double x, double y) const
{
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const double tx = x - fx;
    const double ty = y - fy;
    const double sx = tx * tx * (3.0 - 2.0 * tx);
    const double sy = ty * ty * (3.0 - 2.0 * ty);
    const double top = lattice(ix, iy) + (lattice(ix + 1, iy) - lattice(ix, iy)) * sx;
    const double bottom = lattice(ix, iy + 1) + (lattice(ix + 1, iy + 1) - lattice(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

double Noise::fractal(double x, double y, int octaves) const
{
    double sum = 0.0;
    double weight = 1.0;
    double total = 0.0;
    for (int i = 0; i < octaves; ++i) {
        sum += value(x, y) * weight;
        total += weight;
        weight *= 0.5;
        x = x * 2.0 + 17.3;
        y = y * 2.0 + 5.9;
    }
    // Needs octaves of at least 1; three octaves give a total of 1.75.
    return sum / total;
}
