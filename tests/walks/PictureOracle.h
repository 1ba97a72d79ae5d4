#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "game/ParvoxEngine.h"

/// How a presented picture differed from a whole redraw of the same moment.
struct PictureFault
{
    std::string where; ///< what the game was doing, as the walk describes it
    int firstX = 0;    ///< the first differing pixel, row by row
    int firstY = 0;
    int shownColour = 0;                          ///< 0xRRGGBB the window showed there
    int wholeColour = 0;                          ///< 0xRRGGBB a whole redraw gives there
    long differing = 0;                           ///< how many pixels differ in all
    int left = 0, top = 0, right = 0, bottom = 0; ///< the rectangle around them, inclusive

    std::string describe() const;
};

/// The game, checked after every picture it presents: the window must show exactly what a redraw from scratch of
/// the same moment gives, with the background painted whole by the current screen (over a colour the game never
/// uses, so that a pixel no painting reaches shows), every object drawn and the overlay drawn. The redraw is made
/// into the engine's own surfaces, compared, then undone, so the game goes on exactly as it would unchecked.
///
/// The engine's clock is set by the caller: each iteration runs at a chosen tick, and the pictures follow a
/// display of a chosen refresh rate.
class OracleEngine : public ParvoxEngine
{
public:
    /// Neither the game nor its pictures ever use it: magenta with a touch of green.
    static constexpr std::uint32_t unpaintedColour = 0xFF01FF;

    explicit OracleEngine(double refreshRate);

    /// One main-loop iteration at tick: the events SDL has queued, a due update step and a due refresh.
    /// False once the game has ended (a quit event or an exit code).
    bool iterateAt(int tick);
    /// The tick the game is made at, before initialise.
    void setTickForStart(int tick) { currentTick = tick; }
    /// Puts the walk's display back after the game changed its pacing (the options' vsync line).
    void keepDisplayRate();

    /// Presents as the game does, then checks the picture presented.
    void refreshScreen() override;

    /// Whether the window shows, now, what a whole redraw gives; notes the first fault it finds.
    bool checkShownPicture();

    /// Describes the moment for a fault's message; set by the walk.
    std::function<std::string()> describeMoment;
    /// The first fault seen; empty where when none.
    PictureFault firstFault;
    bool faultSeen() const { return !firstFault.where.empty(); }
    unsigned long checkedPictures() const { return checks; }
    /// Whether each presented picture is checked (on by default).
    bool checking = true;

private:
    void savePixels();
    void restorePixels();
    void redrawFromScratch();
    /// Compares the foreground with what the window shows; notes a fault where they differ.
    bool compareWithWindow(const SDL_Surface& window);
    void noteFault(PictureFault fault);

    double rate;
    unsigned long checks = 0;
    // Kept from check to check: a picture's worth of memory each, which would otherwise be fetched from the
    // system and given back for every picture.
    std::vector<std::uint8_t> savedForeground;
    std::vector<std::uint8_t> savedBackground;
};

/// The window's name for the current screen, for messages.
std::string screenName(const ParvoxEngine& engine);
