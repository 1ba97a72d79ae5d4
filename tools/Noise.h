#pragma once

#include <array>
#include <cstdint>

/// Smooth 2-D value noise with octaves, built from a fixed seed so every run paints the same textures.
class Noise
{
public:
    explicit Noise(std::uint64_t seed);

    /// One octave, roughly in [0, 1].
    double value(double x, double y) const;

    /// Sum of octaves, each twice the frequency and half the weight of the last, scaled to [0, 1].
    double fractal(double x, double y, int octaves) const;

private:
    static constexpr int tableSize = 256;
    double lattice(int x, int y) const;

    std::array<std::uint8_t, tableSize * 2> permutation{};
    std::array<double, tableSize> values{};
};
