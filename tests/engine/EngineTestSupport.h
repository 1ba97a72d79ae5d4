#pragma once

#include <cstdint>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/BaseEngine.h"
#include "engine/FilterPoints.h"
#include "engine/PixelSurface.h"

namespace enginetest
{
constexpr int windowWidth = 200;
constexpr int windowHeight = 150;
constexpr std::uint32_t opaque = 0xFF000000u;

/// An engine whose protected state the tests may read and set.
class OpenEngine : public BaseEngine
{
public:
    using BaseEngine::currentTick;
    using BaseEngine::exitCode;
    using BaseEngine::fullRedrawPending;
    using BaseEngine::keyStates;
    using BaseEngine::nextUpdateTick;
    using BaseEngine::objects;
    using BaseEngine::objectsChanged;
    using BaseEngine::pausedTotal;
    using BaseEngine::pauseStartTick;
    using BaseEngine::redrawPending;
    using BaseEngine::screenRedrawArea;
    using BaseEngine::tickInterval;
    using BaseEngine::virtualRedrawArea;
};

/// A filter that notes every point handed to it and stores nothing.
class RecordingFilter : public FilterPoints
{
public:
    bool filterPixel(PixelSurface*, int& x, int& y, int& colour) override
    {
        points.emplace_back(x, y);
        colours.push_back(colour);
        return false;
    }

    std::vector<std::pair<int, int>> points;
    std::vector<int> colours;
};

/// The font the game ships with if the data tool has copied it, else a common system font; empty if neither exists.
inline std::string findTestFont()
{
    const std::string candidates[] = {
        std::string(PARVOX_RUN_DIR) + "/Cornerstone Regular.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    for (const std::string& path : candidates)
    {
        if (access(path.c_str(), R_OK) == 0)
            return path;
    }
    return {};
}

/// Counts the pixels of a surface region (inclusive corners) that hold exactly this stored value.
inline int countPixels(const PixelSurface& surface, int left, int top, int right, int bottom, std::uint32_t value)
{
    int count = 0;
    for (int x = left; x <= right; ++x)
        for (int y = top; y <= bottom; ++y)
            count += surface.getPixel(x, y) == value ? 1 : 0;
    return count;
}

/// Counts every pixel of a surface that holds this stored value.
inline int countPixels(const PixelSurface& surface, std::uint32_t value)
{
    return countPixels(surface, 0, 0, surface.getSurfaceWidth() - 1, surface.getSurfaceHeight() - 1, value);
}

/// A fresh 32-bit surface of the engine's pixel format, all zero.
inline SDL_Surface* makeSurface(int width, int height)
{
    return SDL_CreateRGBSurface(0, width, height, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
}
} // namespace enginetest
