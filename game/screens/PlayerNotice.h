#pragma once

#include <string>

class BaseEngine;

/// A short line that tells the player how something they asked for went ("Game saved"), drawn centred
/// across the window for a while, or until it is cleared.
class PlayerNotice
{
public:
    /// How long a timed line stays, in ms of game time.
    static constexpr int shownFor = 2000;

    /// Shows text from game time now for shownFor ms.
    void showFor(const std::string& text, int colour, int now);
    /// Shows text until clear is called.
    void showUntilCleared(const std::string& text, int colour);
    void clear();

    /// Whether the line is up at game time now.
    bool isShown(int now) const;
    const std::string& text() const { return shownText; }
    int colour() const { return textColour; }

    /// Draws the line on the foreground surface, centred across the window with its top at y, while it is up.
    void draw(BaseEngine* engine, int y, int now) const;

private:
    std::string shownText;
    int textColour = 0;
    int shownUntil = 0;
    bool timed = false;
};
