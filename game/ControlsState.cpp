/*
 * Paints the banner and the list of keys onto the background surface, then waits for ENTER, the
 * one key that leads back to the start-up menu.
 */
#include "game/ControlsState.h"

#include "display/ImageManager.h"
#include "engine/PixelSurface.h"
#include "game/ParvoxEngine.h"

namespace {

constexpr int keyEnter = 13;
constexpr int white = 0xFFFFFF;

struct PlacedText
{
    int x;
    int y;
    const char* text;
};

constexpr PlacedText controlLines[] = {
    {175, 200, "ARROW KEYS - Control Ship"},
    {205, 250, "SPACE BAR - Launch missile"},
    {419, 300, "M - Lay Mine"},
    {425, 350, "P - Pause Game"},
    {425, 400, "S - Save Game"},
    {367, 450, "ESC - End Game"},
    {100, 600, "Press ENTER to return to Start"},
};

} // namespace

// The banner is loaded here, so a repaint only has to draw it.
ControlsState::ControlsState(ParvoxEngine* engine)
    : EngineState(engine), bannerImage(ImageManager::loadImagebyURL("images/CVBanner.png", true))
{
}

void ControlsState::paintStateBackground()
{
    engine->fillBackgroundSurface(0);
    PixelSurface* background = engine->backgroundSurface();
    bannerImage.drawImageArea(background, 0, 0, 0, 0, bannerImage.getWidth(), bannerImage.getHeight());
    for (const PlacedText& line : controlLines) {
        background->drawTextString(line.x, line.y, line.text, white);
    }
}

void ControlsState::keyDown(int keyCode)
{
    if (keyCode != keyEnter) {
        return;
    }
    // The objects go before the switch: goToStartup sets up the menu before it returns, so
    // clearing afterwards could take the menu's own objects.
    engine->clearObjectSlots(true);
    engine->emptyObjectSlots();
    engine->goToStartup();
}
