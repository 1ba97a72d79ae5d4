#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/BaseEngine.h"

/// Colour 0xAARRGGBB of pixel (x, y) of a picture written by writePng.
using PixelPattern = std::function<std::uint32_t(int x, int y)>;

/// Writes a width x height PNG with an alpha channel; false when SDL could not save it.
bool writePng(const std::string& fileName, int width, int height, const PixelPattern& pattern);

/// A colour per position, distinct for every pixel of a picture up to 255 x 255, never black.
std::uint32_t distinctColour(int x, int y);
/// distinctColour with black specks, so that a copy that skips black (the game's transparent colour) skips
/// pixels in places.
std::uint32_t speckled(int x, int y);
/// Writes a 3 x 2 PNG of one colour.
bool writePlainPng(const std::string& fileName, std::uint32_t colour);

/// The line the image cache prints when it decodes a picture.
std::string imageLoadLine(const std::string& name);
/// The lines it prints when a picture cannot be decoded.
std::string imageFailureLines(const std::string& name);

/// Runs each test in a fresh temporary folder, with an empty image cache before and after.
class TempFolderTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::filesystem::path previousFolder;
    std::filesystem::path folder;
};

/// A temporary folder plus an engine with a real window and surfaces on the dummy video driver.
class EngineTest : public TempFolderTest
{
protected:
    static constexpr int windowWidth = 1024;
    static constexpr int windowHeight = 768;
    /// Fills the foreground before drawing so that untouched pixels can be told apart.
    static constexpr std::uint32_t untouched = 0x123456;

    void SetUp() override;
    void TearDown() override;

    /// Initialises the engine with this font file (an empty name means no font).
    void startEngine(const std::string& fontFile);
    PixelSurface* foreground() const { return engine->foregroundSurface(); }
    /// Colour 0xRRGGBB of a foreground pixel.
    int pixel(int x, int y) const;
    void fillForeground(std::uint32_t colour);
    /// Presents a frame (clearing every pending redraw), then asks for just this virtual area.
    void startPartialRedraw(int x, int y, int width, int height);

    std::unique_ptr<BaseEngine> engine;
};

/// Path of a TrueType font to draw text with, or empty when the machine has none.
std::string findTestFont();
