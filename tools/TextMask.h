#pragma once

#include <string>
#include <vector>

/// Coverage of a line of text rendered with a TrueType font, used to paint lettering on the canvas.
class TextMask
{
public:
    /// Renders text at pointSize with extra pixels between letters; invalid (with a message) on failure.
    static TextMask render(const std::string& fontFile, int pointSize, const std::string& text, int letterSpacing);

    bool valid() const { return maskWidth > 0 && maskHeight > 0; }
    int width() const { return maskWidth; }
    int height() const { return maskHeight; }

    /// Coverage at a mask position, bilinear between pixels, 0 outside.
    double at(double x, double y) const;

    /// A softened copy (repeated box blur), padded by the blur's reach on every side.
    TextMask blurred(int radius, int passes) const;

    /// Rows of the topmost and bottommost covered pixels (the ink's vertical extent).
    int inkTop() const;
    int inkBottom() const;

private:
    double pixel(int x, int y) const;

    int maskWidth = 0;
    int maskHeight = 0;
    std::vector<float> coverage;
};
