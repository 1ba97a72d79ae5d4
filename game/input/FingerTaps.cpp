/*
 * Follows each finger on the glass from down through move to up, which hands back the start point
 * when the path stayed near it. All three work on one list of fingers, keyed by touch and finger
 * id together, and up takes the finger out again.
 */
#include "game/input/FingerTaps.h"

#include <algorithm>
#include <cmath>

std::vector<FingerTaps::Finger>::iterator FingerTaps::find(std::int64_t touch, std::int64_t finger)
{
    return std::find_if(fingers.begin(), fingers.end(),
                        [touch, finger](const Finger& f) { return f.touch == touch && f.id == finger; });
}

bool FingerTaps::isFar(const Point& from, float x, float y)
{
    return std::fabs(x - from.x) > slide || std::fabs(y - from.y) > slide;
}

void FingerTaps::down(std::int64_t touch, std::int64_t finger, float x, float y)
{
    // A finger whose lift was lost starts again.
    const auto known = find(touch, finger);
    if (known != fingers.end()) {
        *known = Finger{touch, finger, {x, y}, false};
        return;
    }
    fingers.push_back(Finger{touch, finger, {x, y}, false});
}

void FingerTaps::move(std::int64_t touch, std::int64_t finger, float x, float y)
{
    const auto known = find(touch, finger);
    // A slide sticks, so a finger that wanders off and comes back is still no tap.
    if (known != fingers.end() && isFar(known->start, x, y)) {
        known->slid = true;
    }
}

std::optional<FingerTaps::Point> FingerTaps::up(std::int64_t touch, std::int64_t finger, float x, float y)
{
    const auto known = find(touch, finger);
    if (known == fingers.end()) {
        return std::nullopt;
    }
    // Copied first because erasing makes the iterator invalid.
    const Finger lifted = *known;
    fingers.erase(known);
    if (lifted.slid || isFar(lifted.start, x, y)) {
        return std::nullopt;
    }
    return lifted.start;
}
