#pragma once

#include <cstdint>
#include <optional>
#include <vector>

/// Tells taps apart among the fingers on a touch screen: a finger that comes up without having slid away from
/// where it went down has tapped there. Positions are SDL's, 0 to 1 across the window each way; any number of
/// fingers may be down at once, each followed by its own.
class FingerTaps
{
public:
    /// How far a tapping finger may slide each way, as a share of the window's width or height.
    static constexpr float slide = 0.03f;

    struct Point
    {
        float x;
        float y;
    };

    void down(std::int64_t touch, std::int64_t finger, float x, float y);
    void move(std::int64_t touch, std::int64_t finger, float x, float y);
    /// The finger's lift: where it went down when that was a tap; nothing for a finger that slid away or that was
    /// not seen going down.
    std::optional<Point> up(std::int64_t touch, std::int64_t finger, float x, float y);
    /// How many fingers are down.
    int fingersDown() const { return static_cast<int>(fingers.size()); }

private:
    struct Finger
    {
        std::int64_t touch;
        std::int64_t id;
        Point start;
        bool slid;
    };

    std::vector<Finger>::iterator find(std::int64_t touch, std::int64_t finger);
    static bool isFar(const Point& from, float x, float y);

    std::vector<Finger> fingers;
};
