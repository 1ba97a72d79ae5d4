/*
 * Finds the source point for a target pixel, either unchanged or turned about the picture's
 * centre, and refuses points off the picture.
 */
#include "display/CoordinateMapping.h"

#include <cmath>

#include "display/ImageRef.h"

namespace
{
constexpr double pi = 3.141592653589793;
// Keeps atan away from a division by zero on the centre column.
constexpr double centreNudge = 0.0001;
} // namespace

bool CoordinateMapping::adjustPixelColour(int, int, int&, PixelSurface*)
{
    return true;
}

bool CoordinateMapping::isInsideImage(double x, double y, const ImageRef& image)
{
    return isInsideImage(x, y, image.getWidth(), image.getHeight());
}

bool CroppedCoordinateMapping::mapTargetPoint(double& x, double& y, const ImageRef& image)
{
    return isInsideImage(x, y, image);
}

bool CoordinateMappingRotate::mapTargetPoint(double& x, double& y, const ImageRef& image)
{
    // Testing before the turn as well keeps the drawing within the unturned picture's box.
    if (!isInsideImage(x, y, image))
        return false;
    const int halfWidth = image.getWidth() / 2;
    const int halfHeight = image.getHeight() / 2;
    const double dx = x - halfWidth;
    const double dy = y - halfHeight;

    double angle = std::atan(dy / (dx + centreNudge));
    // atan covers only the right half-plane; without this half turn, points left of the centre
    // would take their source from the opposite side.
    if (dx < 0)
        angle += pi;
    const double radius = std::sqrt(dy * dy + dx * dx);
    angle += rotation;

    // In a 100 by 100 picture with rotation pi/2, target (50, 20) has radius 30 and angle about
    // -pi/2, so its source is about (80, 50).
    x = std::cos(angle) * radius + halfWidth;
    y = std::sin(angle) * radius + halfHeight;
    return isInsideImage(x, y, image);
}
