// The classic polynomial kernels for sine and cosine on [-pi/4, pi/4], after the angle is taken back into that
// range by quarter turns (pi/2 split into parts, so the reduction keeps its precision for angles of many turns and
// for angles close to a whole number of quarter turns).
#include "gameplay/GameTrig.h"

#include <cmath>

namespace {

// Adding and taking away 1.5 * 2^52 rounds a double of moderate size to the nearest whole number.
constexpr double roundingShift = 6755399441055744.0;
constexpr double twoOverPi = 6.36619772367581382433e-01;
// pi/2 in parts of 33 significant bits (each with what is left after it), enough for three rounds of reduction.
constexpr double halfPi1 = 1.57079632673412561417e+00;
constexpr double halfPi1Rest = 6.07710050650619224932e-11;
constexpr double halfPi2 = 6.07710050630396597660e-11;
constexpr double halfPi2Rest = 2.02226624879595063154e-21;
constexpr double halfPi3 = 2.02226624871116645580e-21;
constexpr double halfPi3Rest = 8.47842766036889956997e-32;
// Past this the reduction above loses precision; the game's angles stay far below it.
constexpr double largestAngle = 1.0e6;

/// sin(x + y) for |x + y| <= pi/4, y being the small remainder of the reduction.
double sineKernel(double x, double y)
{
    constexpr double s1 = -1.66666666666666324348e-01;
    constexpr double s2 = 8.33333333332248946124e-03;
    constexpr double s3 = -1.98412698298579493134e-04;
    constexpr double s4 = 2.75573137070700676789e-06;
    constexpr double s5 = -2.50507602534068634195e-08;
    constexpr double s6 = 1.58969099521155010221e-10;
    const double z = x * x;
    const double v = z * x;
    const double r = s2 + z * (s3 + z * (s4 + z * (s5 + z * s6)));
    return x - ((z * (0.5 * y - v * r) - y) - v * s1);
}

/// cos(x + y) for |x + y| <= pi/4.
double cosineKernel(double x, double y)
{
    constexpr double c1 = 4.16666666666666019037e-02;
    constexpr double c2 = -1.38888888888741095749e-03;
    constexpr double c3 = 2.48015872894767294178e-05;
    constexpr double c4 = -2.75573143513906633035e-07;
    constexpr double c5 = 2.08757232129817482790e-09;
    constexpr double c6 = -1.13596475577881948265e-11;
    const double z = x * x;
    const double w = z * z;
    const double r = z * (c1 + z * (c2 + z * c3)) + w * w * (c4 + z * (c5 + z * c6));
    const double halfZ = 0.5 * z;
    const double one = 1.0 - halfZ;
    return one + (((1.0 - one) - halfZ) + (z * r - x * y));
}

/// One more round of taking turns quarter turns away from rest, with the next part of pi/2: when the last round
/// cancelled most of the angle's bits (it lay close to a whole number of quarter turns), the next parts count.
void reduceFurther(double turns, double part, double partRest, double& rest, double& correction, double& high)
{
    const double before = rest;
    const double taken = turns * part;
    rest = before - taken;
    correction = turns * partRest - ((before - rest) - taken);
    high = rest - correction;
}

/// The angle as a number of quarter turns (taken modulo 4) and what is left of it, high and low parts.
int quarterTurns(double x, double& high, double& low)
{
    const double turns = (x * twoOverPi + roundingShift) - roundingShift;
    double rest = x - turns * halfPi1;
    double correction = turns * halfPi1Rest;
    high = rest - correction;
    // How many bits the subtraction cancelled (as long long: the exponent of 0 is the lowest int).
    const auto cancelled = [x, &high] { return static_cast<long long>(std::ilogb(x)) - std::ilogb(high); };
    if (cancelled() > 16) {
        reduceFurther(turns, halfPi2, halfPi2Rest, rest, correction, high);
        if (cancelled() > 49) {
            reduceFurther(turns, halfPi3, halfPi3Rest, rest, correction, high);
        }
    }
    low = (rest - high) - correction;
    return static_cast<int>(static_cast<long long>(turns) & 3);
}

/// The sine of an angle given as whole quarter turns and what is left: each quarter turn takes the sine on to the
/// cosine, then to minus the sine, then to minus the cosine.
double sineOfQuarters(int quarters, double high, double low)
{
    switch (quarters & 3) {
    case 0:
        return sineKernel(high, low);
    case 1:
        return cosineKernel(high, low);
    case 2:
        return -sineKernel(high, low);
    default:
        return -cosineKernel(high, low);
    }
}

} // namespace

double gameSin(double x)
{
    if (!(std::fabs(x) <= largestAngle)) {
        return std::sin(x); // not an angle the game ever turns through (or not a number)
    }
    double high = 0.0;
    double low = 0.0;
    const int quarters = quarterTurns(x, high, low);
    return sineOfQuarters(quarters, high, low);
}

double gameCos(double x)
{
    if (!(std::fabs(x) <= largestAngle)) {
        return std::cos(x);
    }
    // The cosine is the sine a quarter turn on.
    double high = 0.0;
    double low = 0.0;
    const int quarters = quarterTurns(x, high, low);
    return sineOfQuarters(quarters + 1, high, low);
}
