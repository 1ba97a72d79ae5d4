/*
 * Checks the window against a full repaint of the same moment. An iteration pumps SDL's queue,
 * then steps and refreshes at the caller's tick; when the refresh has presented a new picture,
 * both engine surfaces are saved, repainted from nothing, compared with the window and put back.
 * That order must hold, as the repaint overwrites the surfaces the game goes on drawing into. Only
 * the first fault is kept, and its non-empty description is what tells a walk to stop.
 */
#include "walks/PictureOracle.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include <SDL.h>

#include "engine/DisplayClock.h"
#include "engine/PixelSurface.h"
#include "game/screens/ControlsState.h"
#include "game/screens/EngineState.h"
#include "game/screens/HighScoresState.h"
#include "game/screens/InstructionsState.h"
#include "game/screens/LoseGameState.h"
#include "game/screens/OptionsState.h"
#include "game/screens/PausedState.h"
#include "game/screens/StartupState.h"
#include "game/screens/WinGameState.h"
#include "gameplay/LevelInstructionsState.h"
#include "gameplay/RunningState.h"
#include "transitions/ZoomInFirstState.h"
#include "transitions/ZoomInState.h"
#include "transitions/ZoomOutState.h"

namespace {

// Leaves out the top byte, so alpha or unused bits never count as a difference.
constexpr std::uint32_t colourBits = 0xFFFFFF;

} // namespace

std::string PictureFault::describe() const
{
    std::ostringstream text;
    // std::hex stays in force until changed, so std::dec must come back before each coordinate or
    // count; otherwise x 255 would read as ff.
    text << where << ": the window shows 0x" << std::hex << shownColour << " at (" << std::dec << firstX << ", "
         << firstY << ") where a whole redraw gives 0x" << std::hex << wholeColour << std::dec << "; " << differing
         << " pixels differ, within x " << left << "-" << right << ", y " << top << "-" << bottom;
    return text.str();
}

std::string screenName(const ParvoxEngine& engine)
{
    const EngineState* current = engine.currentState();
    // Watching a replay shows level play with the replay's line over it.
    if (engine.isWatching()) {
        return "replay";
    }
    // The current screen is found by address, not by type. GameWalk picks its moves by these
    // names, so a name changed here must change there too.
    const std::pair<const EngineState*, const char*> names[] = {
        {engine.startupState(), "menu"},       {engine.instructionsState(), "instructions"},
        {engine.controlsState(), "controls"},  {engine.levelInstructionsState(), "level introduction"},
        {engine.runningState(), "level play"}, {engine.zoomInFirstState(), "first zoom"},
        {engine.zoomInState(), "zoom in"},     {engine.zoomOutState(), "zoom out"},
        {engine.pausedState(), "pause"},       {engine.highScoresState(), "high scores"},
        {engine.winGameState(), "win"},        {engine.loseGameState(), "lose"},
        {engine.optionsState(), "options"},
    };
    for (const auto& [state, name] : names) {
        if (state == current) {
            return name;
        }
    }
    return "no screen";
}

OracleEngine::OracleEngine(double refreshRate) : rate(refreshRate)
{
    keepDisplayRate();
}

void OracleEngine::keepDisplayRate()
{
    // The cast gives null for a clock of any other kind, which is then replaced.
    const auto* paced = dynamic_cast<const PacedDisplayClock*>(getDisplayClock());
    // A VsyncDisplayClock can pass for a paced one, so it is ruled out by name. The period is in
    // milliseconds, about 16.67 at 60 Hz, and compared exactly. A clock that already fits is kept,
    // so the same object serves from one iteration to the next.
    const bool ours = paced != nullptr && dynamic_cast<const VsyncDisplayClock*>(paced) == nullptr &&
                      paced->period() == 1000.0 / rate;
    if (!ours) {
        setDisplayClock(std::make_unique<PacedDisplayClock>(rate));
    }
}

bool OracleEngine::iterateAt(int tick)
{
    currentTick = tick;
    atIterationStart();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Ends the iteration at once: later events stay in the queue and no step or refresh
        // follows.
        if (!handleEvent(event)) {
            return false;
        }
    }
    afterEventPump();
    // Comes after the events, which may have changed the pacing, and before the refresh that
    // depends on it.
    keepDisplayRate();
    // Set again so that the step runs at the asked tick, whatever the calls above did to it.
    currentTick = tick;
    stepAndRefresh();
    return getExitCode() == -1;
}

void OracleEngine::refreshScreen()
{
    const unsigned long before = presentedPictures();
    ParvoxEngine::refreshScreen();
    // An unchanged count means that the window still shows an earlier picture, which a redraw of
    // this moment need not match.
    if (checking && presentedPictures() != before) {
        checkShownPicture();
    }
}

bool OracleEngine::checkShownPicture()
{
    ++checks;
    // The window's own pixels are left alone by the redraw below, which goes into the surfaces only.
    const SDL_Surface* window = SDL_GetWindowSurface(getWindow());
    const SDL_Surface* front = foregroundSurface()->getSDLSurface();
    // The comparison walks both pictures with the foreground's width and height, so a smaller
    // window would be read past its end. Nothing has been saved or redrawn yet, so returning here
    // leaves the surfaces as they were.
    if (window == nullptr || window->w != front->w || window->h != front->h) {
        PictureFault unreadable;
        unreadable.where = (describeMoment ? describeMoment() : screenName(*this)) +
                           ": the window's picture cannot be read at the game's size";
        // No pixels were compared, and -1 keeps this apart from a real count.
        unreadable.differing = -1;
        noteFault(unreadable);
        return false;
    }
    savePixels();
    redrawFromScratch();
    // Must come before the restore, while the foreground still holds the whole redraw.
    const bool same = compareWithWindow(*window);
    restorePixels();
    return same;
}

void OracleEngine::noteFault(PictureFault fault)
{
    // A fault counts as seen by its where text, so each one noted needs a non-empty where.
    if (!faultSeen()) {
        firstFault = std::move(fault);
    }
}

namespace {

void copyInto(std::vector<std::uint8_t>& copy, const SDL_Surface* surface)
{
    const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
    // Copies whole rows with their padding, as pitch may exceed the visible width. assign reuses
    // the vector's memory once it is large enough.
    copy.assign(pixels, pixels + static_cast<std::size_t>(surface->pitch) * surface->h);
}

} // namespace

void OracleEngine::savePixels()
{
    copyInto(savedForeground, foregroundSurface()->getSDLSurface());
    copyInto(savedBackground, backgroundSurface()->getSDLSurface());
}

void OracleEngine::restorePixels()
{
    // The sizes are those of the saved copies, so neither surface may change size between saving
    // and restoring.
    std::memcpy(foregroundSurface()->getSDLSurface()->pixels, savedForeground.data(), savedForeground.size());
    std::memcpy(backgroundSurface()->getSDLSurface()->pixels, savedBackground.data(), savedBackground.size());
}

// The redraw a screen would get if it had just been entered: nothing of earlier pictures survives in either
// surface, and the clip filter lets every pixel through. The refresh has just ended, so nothing is pending.
void OracleEngine::redrawFromScratch()
{
    fullRedrawPending = true;
    redrawPending = true;
    backgroundSurface()->beginDrawing();
    // Laid down first, so that a pixel the screen's painting misses keeps this colour and differs
    // from the window.
    fillBackgroundSurface(unpaintedColour);
    paintBackgroundSurface();
    backgroundSurface()->endDrawing();
    drawFrame(nullptr);
    // Left raised, the flags would carry this redraw's request into the game's next refresh, which
    // could then hide an area it failed to redraw.
    fullRedrawPending = false;
    redrawPending = false;
    resetRedrawAreas();
}

namespace {

/// The colour of a window pixel, 0xRRGGBB.
std::uint32_t windowColour(const SDL_Surface& window, int x, int y)
{
    const auto* row = static_cast<const std::uint8_t*>(window.pixels) + static_cast<std::size_t>(y) * window.pitch;
    std::uint32_t pixel = 0;
    // Copies just the pixel's own bytes into a zeroed value, which works for narrower formats on a
    // little-endian machine and needs no alignment.
    std::memcpy(&pixel, row + static_cast<std::size_t>(x) * window.format->BytesPerPixel, window.format->BytesPerPixel);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, window.format, &r, &g, &b);
    return static_cast<std::uint32_t>((r << 16) | (g << 8) | b);
}

/// Whether a row of the window, in the usual 32-bit layout with red, green and blue in the low three bytes,
/// holds the same colours as a row of the foreground; the loop has no branch, so it runs a row at memory speed.
bool sameRow(const std::uint32_t* shown, const std::uint32_t* drawn, int width)
{
    std::uint32_t differences = 0;
    for (int x = 0; x < width; ++x) {
        // Equal colours give zero and any differing bit sticks: 0xFF102030 against 0x00102030
        // leaves only the top byte, which the mask removes.
        differences |= (shown[x] ^ drawn[x]) & colourBits;
    }
    return differences == 0;
}

} // namespace

bool OracleEngine::compareWithWindow(const SDL_Surface& window)
{
    const SDL_Surface* front = foregroundSurface()->getSDLSurface();
    const SDL_PixelFormat* format = window.format;
    const bool plain =
        format->BytesPerPixel == 4 && format->Rmask == 0xFF0000 && format->Gmask == 0xFF00 && format->Bmask == 0xFF;
    PictureFault fault;
    for (int y = 0; y < front->h; ++y) {
        const auto* drawn = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(front->pixels) +
                                                                   static_cast<std::size_t>(y) * front->pitch);
        const auto* shownRow = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(window.pixels) +
                                                                      static_cast<std::size_t>(y) * window.pitch);
        // Equal rows are skipped in one go; an unequal row, or any row in another layout, is
        // compared pixel by pixel.
        if (plain && sameRow(shownRow, drawn, front->w)) {
            continue;
        }
        for (int x = 0; x < front->w; ++x) {
            const std::uint32_t whole = drawn[x] & colourBits;
            const std::uint32_t seen = windowColour(window, x, y);
            if (whole == seen) {
                continue;
            }
            // Rows run downwards, so the first difference fixes top for good and bottom is simply
            // the latest row. Differences at (5, 2) and then (3, 4) give x 3-5 and y 2-4.
            if (fault.differing == 0) {
                fault.firstX = fault.left = fault.right = x;
                fault.firstY = fault.top = fault.bottom = y;
                fault.shownColour = static_cast<int>(seen);
                fault.wholeColour = static_cast<int>(whole);
            }
            ++fault.differing;
            fault.left = std::min(fault.left, x);
            fault.right = std::max(fault.right, x);
            fault.bottom = y;
        }
    }
    if (fault.differing == 0) {
        return true;
    }
    // The text is built only for a fault, and an empty std::function would throw if called.
    fault.where = describeMoment ? describeMoment() : screenName(*this);
    noteFault(fault);
    return false;
}
