#pragma once

#include <algorithm>

/// Linear-ish RGB colour with channels in [0, 1], used while painting before the picture is quantised.
struct Colour
{
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;

    static constexpr Colour hex(int rgb)
    {
        return Colour{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
    }

    constexpr Colour scaled(double k) const { return Colour{r * k, g * k, b * k}; }
    constexpr Colour mixedWith(const Colour& o, double t) const
    {
        return Colour{r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t};
    }
};

inline double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

/// Smooth ramp from 0 at edge0 to 1 at edge1.
inline double smoothStep(double edge0, double edge1, double x)
{
    const double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}
