#include "game/screens/ControlsState.h"

#include <iterator>
#include <string>

#include "display/ImageManager.h"
#include "engine/FontCache.h"
#include "engine/PixelSurface.h"
#include "game/ParvoxEngine.h"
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
constexpr int promptX = 100;
constexpr int promptY = 680;

// The actions listed, in order: level play, then the keys that work on the menu or everywhere.
constexpr GameAction listedActions[] = {
    GameAction::turnLeft, GameAction::turnRight, GameAction::thrust, GameAction::fire,
    GameAction::layMine,  GameAction::pause,     GameAction::save,   GameAction::load,
    GameAction::giveUp,   GameAction::nextLevel, GameAction::options, GameAction::mute,
};

std::string buttonsText(const ActionBindings& bindings, GameAction action)
{
    std::string text;
    for (int button : bindings.buttons(action)) {
        if (button != ActionBindings::noButton) {
            text = text.empty() ? ActionBindings::buttonName(button)
                                : fillIn(tr("{first} or {second}"),
                                         {{"first", text}, {"second", ActionBindings::buttonName(button)}});
        }
    }
    return text;
}

} // namespace

ControlsState::ControlsState(ParvoxEngine* engine)
    : EngineState(engine), bannerImage(ImageManager::loadImagebyURL("images/CVBanner.png", true))
{
}

void ControlsState::paintStateBackground()
{
    engine->fillBackgroundSurface(0);
    PixelSurface* background = engine->backgroundSurface();
    bannerImage.drawImageArea(background, 0, 0, 0, 0, bannerImage.getWidth(), bannerImage.getHeight());
    FontEntry* font = engine->defaultFont() != nullptr
                          ? engine->getFontCache().fontFor(engine->defaultFont()->getFileName(), listFontSize)
                          : nullptr;
    const ActionBindings& bindings = engine->settings().bindings;
    background->drawTextString(buttonsX, headingY, tr("Controller"), grey, font);
    int y = firstLineY;
    for (const GameAction action : listedActions) {
        background->drawTextString(keysX, y, bindings.screenKeys(action).c_str(), yellow, font);
        background->drawTextString(labelX, y, ActionBindings::label(action), white, font);
        const std::string buttons = buttonsText(bindings, action);
        if (!buttons.empty()) {
            background->drawTextString(buttonsX, y, buttons.c_str(), grey, font);
        }
        y += lineHeight;
    }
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
