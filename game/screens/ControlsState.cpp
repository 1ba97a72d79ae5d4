/*
 * Paints a list with one row for each action: its keys, its label and its controller buttons. The
 * names are read from the engine's bindings at every paint, so a repaint shows a changed binding.
 * Each name gets its own font size through namesFont to stay within its column, while the labels
 * share one size. Enter or a tap clears the engine's display objects and goes back to the start.
 */
#include "game/screens/ControlsState.h"

#include <iterator>
#include <string>

#include "display/ImageManager.h"
#include "engine/FontCache.h"
#include "engine/PixelSurface.h"
#include "game/ParvoxEngine.h"
#include "game/text/TextLayout.h"
#include "game/text/Translation.h"

namespace {

constexpr int keyEnter = 13;
constexpr int white = 0xFFFFFF;
constexpr int yellow = 0xFFF200;
constexpr int grey = 0x909090;
constexpr int listFontSize = 28;
constexpr int keysX = 80;
constexpr int labelX = 480;
constexpr int buttonsX = 850;
constexpr int headingY = 180;
constexpr int firstLineY = 220;
constexpr int lineHeight = 34;
constexpr int columnGap = 10;
constexpr int laidOutWidth = 1024; ///< the window's width the screen is laid out for
// The header gives both widths as plain numbers, so moving a column without changing them stops
// the build: 480 - 80 - 10 = 390 for the keys, 1024 - 850 - 10 = 164 for the buttons.
static_assert(ControlsState::keysRoom == labelX - keysX - columnGap, "the keys reach up to their labels");
static_assert(ControlsState::buttonsRoom == laidOutWidth - buttonsX - columnGap, "the buttons reach the edge");
// Names too long for their room at the list's size are drawn smaller, down to this size.
constexpr int smallestNameSize = 14;
constexpr int promptX = 100;
// The rows must end above this: twelve actions from 220 at 34 apart put the fullscreen row at 628,
// ending at 662. A thirteenth action would push that row to 662 and into the prompt.
constexpr int promptY = 680;

// The actions listed, in order: level play, then the keys that work on the menu or everywhere.
constexpr GameAction listedActions[] = {
    GameAction::turnLeft, GameAction::turnRight, GameAction::thrust,  GameAction::fire,
    GameAction::layMine,  GameAction::pause,     GameAction::save,    GameAction::load,
    GameAction::giveUp,   GameAction::nextLevel, GameAction::options, GameAction::mute,
};

// Joins the names from left to right, the text so far becoming {first} each time, so a translation
// may reorder the pair. Slots without a button are skipped, and an action with none gives an empty
// text.
std::string buttonsText(const ActionBindings& bindings, GameAction action)
{
    std::string text;
    for (int button : bindings.buttons(action)) {
        if (button != ActionBindings::noButton) {
            text = text.empty() ? ActionBindings::screenButtonName(button)
                                : fillIn(tr("{first} or {second}"),
                                         {{"first", text}, {"second", ActionBindings::screenButtonName(button)}});
        }
    }
    return text;
}

} // namespace

FontEntry* ControlsState::namesFont(const std::string& names, int room) const
{
    return TextLayout::fittingFont(engine, names, room, listFontSize, smallestNameSize);
}

std::string ControlsState::keysShown(GameAction action) const
{
    return engine->settings().bindings.screenKeys(action);
}

std::string ControlsState::buttonsShown(GameAction action) const
{
    return buttonsText(engine->settings().bindings, action);
}

ControlsState::ControlsState(ParvoxEngine* engine)
    : EngineState(engine), bannerImage(ImageManager::loadImagebyURL("images/CVBanner.png", true))
{
}

void ControlsState::paintStateBackground()
{
    engine->fillBackgroundSurface(0);
    PixelSurface* background = engine->backgroundSurface();
    bannerImage.drawImageArea(background, 0, 0, 0, 0, bannerImage.getWidth(), bannerImage.getHeight());
    // The list uses the default font's file at its own size; without a default font there is no
    // file name to ask for, and font stays null.
    FontEntry* font = engine->defaultFont() != nullptr
                          ? engine->getFontCache().fontFor(engine->defaultFont()->getFileName(), listFontSize)
                          : nullptr;
    const ActionBindings& bindings = engine->settings().bindings;
    background->drawTextString(buttonsX, headingY, tr("Controller"), grey, font);
    int y = firstLineY;
    for (const GameAction action : listedActions) {
        const std::string keys = keysShown(action);
        background->drawTextString(keysX, y, keys.c_str(), yellow, namesFont(keys, ControlsState::keysRoom));
        background->drawTextString(labelX, y, ActionBindings::label(action), white, font);
        const std::string buttons = buttonsShown(action);
        if (!buttons.empty()) {
            background->drawTextString(buttonsX, y, buttons.c_str(), grey,
                                       namesFont(buttons, ControlsState::buttonsRoom));
        }
        y += lineHeight;
    }
    // This row is fixed text, not taken from the bindings; y already stands one line below the
    // last action.
    background->drawTextString(keysX, y, tr("F11 or ALT+ENTER"), yellow, font);
    background->drawTextString(labelX, y, tr("Fullscreen or a window"), white, font);
    const std::string prompt =
        fillIn(tr("Press {keys} to return to Start"), {{"keys", bindings.screenKeys(GameAction::enter)}});
    background->drawTextString(promptX, promptY, prompt.c_str(), white);
}

void ControlsState::keyDown(int keyCode)
{
    if (keyCode != keyEnter) {
        return;
    }
    engine->clearObjectSlots(true);
    engine->emptyObjectSlots();
    engine->goToStartup();
}

void ControlsState::tap(int /*x*/, int /*y*/)
{
    keyDown(keyEnter);
}
