#pragma once

#include <string>

#include "engine/DisplayableObject.h"

/// One line of text on the foreground, in the engine's default font; asks for a redraw every
/// update step.
class SimpleTextObject : public DisplayableObject
{
public:
    /// Text with its top-left at virtual (x, y) in colour 0xRRGGBB.
    SimpleTextObject(BaseEngine* engine, int x, int y, const std::string& text, int colour);

    /// Draws the text at (textX, textY); an empty text draws nothing.
    void paint() override;
    /// Runs every update step: asks for a full redraw.
    void advance(int currentTime) override;

    int getTextX() const { return textX; }
    int getTextY() const { return textY; }
    const std::string& getText() const { return textString; }
    void setText(const std::string& text) { textString = text; }
    int getTextColour() const { return textColour; }
    void setTextColour(int colour) { textColour = colour; }

protected:
    /// Draws the text in the given colour; the subclasses' paint picks the colour.
    void drawText(int colour);
    /// Draws the text in the given colour with its top-left at virtual (x, y).
    void drawTextAt(int x, int y, int colour);
    /// Asks for a redraw of just the rectangle the text covers; a full one when the font cannot say its size.
    void requestTextAreaRedraw();

    int textX;
    int textY;
    std::string textString;
    int textColour;
};
