#pragma once

/// Which of the page's touch controls the current screen wants shown, over or beside the game's picture (in a
/// browser, once the player has touched the screen). The values are what the page is told.
enum class TouchPanel
{
    none = 0,    ///< no controls: taps on the picture go to the screen
    play = 1,    ///< the stick and the fire, mine and pause buttons
    paused = 2,  ///< resume, save and load
    initials = 3 ///< the letter picker for a high score's initials
};

/// Tells the page around the game which touch panel to show, once each time that changes; outside a browser
/// there is no page and nothing is told.
class TouchPanelNotice
{
public:
    /// Tells the page of panel when it differs from the last one told (or none was told yet); true when it told.
    bool show(TouchPanel panel);
    TouchPanel shown() const { return last; }

private:
    TouchPanel last = TouchPanel::none;
    bool told = false;
};
