#include "game/screens/StartupState.h"

#include <cmath>
#include <iterator>

#include "display/GlowingTextObject.h"
#include "display/ImageManager.h"
#include "engine/PixelSurface.h"
#include "game/ParvoxEngine.h"
#include "game/text/TextLayout.h"
#include "game/text/Translation.h"
#include "gameplay/RunningState.h"

namespace {

constexpr double fullTurn = 6.283185307179586;
constexpr double msPerLogoTurn = 4000.0;
constexpr int white = 0xFFFFFF;
constexpr int glowMin = 0xC0C0C0;
constexpr int glowMax = 0xFFFFFF;
// Why a saved game was not loaded: a line below the last menu row, in the colour of a refusal during play.
constexpr int noticeY = 730;
constexpr int noticeColour = 0xff6666;

constexpr int keyEnter = 13;
constexpr int keyEscape = 27;
constexpr int keyI = 'i';
constexpr int keyC = 'c';
constexpr int keyH = 'h';
constexpr int keyL = 'l';
constexpr int keyO = 'o';

struct PlacedText
{
    int x;
    int y;
    const char* text;
};

constexpr PlacedText menuLabels[] = {
    {500, 175, N_("By")},
    {520, 335, N_("Instructions")},
    {520, 395, N_("Controls")},
    {520, 455, N_("Start New Game")},
    {520, 515, N_("Load Saved Game")},
    {520, 575, N_("High Scores")},
    {520, 635, N_("Exit")},
    {520, 695, N_("Options")},
};

constexpr PlacedText author = {330, 240, "QUENTO VALDRIS"};

/// A menu row's key: where the game's own key for it was laid out, and the action whose keys it names now.
struct MenuKey
{
    PlacedText laidOut;
    GameAction action;
};

// The glowing keys are the menu's original six; the options key is drawn steady.
constexpr MenuKey glowingKeys[] = {
    {{430, 335, "I"}, GameAction::instructions},  {{415, 395, "C"}, GameAction::controls},
    {{310, 455, N_("ENTER")}, GameAction::enter}, {{415, 515, "L"}, GameAction::load},
    {{415, 575, "H"}, GameAction::highScores},    {{365, 635, N_("ESC")}, GameAction::exit},
};
constexpr MenuKey optionsKey = {{415, 695, "O"}, GameAction::options};

// A menu row answers taps from a little above its text down to the next row: the rows lie 60 pixels apart.
constexpr int rowReachAbove = 10;
constexpr int rowSpacing = 60;

// The key column's texts keep their right edge; none starts closer to the window's left edge than this.
constexpr int keyColumnMargin = 10;

/// Where a key name goes: one wider or narrower than the one the menu was laid out for (a translation, another key
/// bound) keeps its right edge, next to its label.
int keyX(const ParvoxEngine& engine, const PlacedText& laidOut, const std::string& shown)
{
    return TextLayout::placeLike(&engine, laidOut.x, laidOut.text, shown, TextLayout::Keep::right);
}

/// The keys bound to a menu row's action, as the screens name keys; only the first when both would reach past
/// the window's left edge.
std::string keyText(const ParvoxEngine& engine, const MenuKey& key)
{
    const ActionBindings& bindings = engine.settings().bindings;
    const std::string both = bindings.screenKeys(key.action);
    if (keyX(engine, key.laidOut, both) >= keyColumnMargin) {
        return both;
    }
    return ActionBindings::screenKeyName(bindings.keys(key.action)[0]);
}

struct LogoPlace
{
    int x;
    int y;
};

constexpr LogoPlace logoPlaces[] = {{143, 34}, {324, 35}};

bool isOutsidePicture(double x, double y, double w, double h)
{
    return x < 0 || y < 0 || x >= w - 0.5 || y >= h - 0.5;
}

} // namespace

StartupState::StartupState(ParvoxEngine* engine)
    : EngineState(engine), rotator(fullTurn), lastUpdateTime(engine->getCurrentTick())
{
    logoImage = ImageManager::loadImagebyURL("images/cv1.png", true);
    startupSound.load(engine->soundMixer(), "resources/startup.wav");
}

int StartupState::populateScreen()
{
    startupSound.play();
    loadNotice.clear();
    engine->clearObjectSlots(true);
    engine->resizeObjectSlots(static_cast<int>(std::size(glowingKeys)) + 1);
    // With reduced flashing the keys stay at their brightest instead of glowing.
    const int dimmest = engine->settings().reduceFlashing ? glowMax : glowMin;
    int slot = 0;
    engine->putObjectAt(slot++, new GlowingTextObject(engine, author.x, author.y, author.text, dimmest, glowMax));
    for (const MenuKey& key : glowingKeys) {
        const std::string shown = keyText(*engine, key);
        const int x = keyX(*engine, key.laidOut, shown);
        engine->putObjectAt(slot++, new GlowingTextObject(engine, x, key.laidOut.y, shown, dimmest, glowMax));
    }
    engine->setNotifyObjectsOfKeys(false);
    return 0;
}

void StartupState::paintStateBackground()
{
    engine->fillBackgroundSurface(0);
    bannerImage = ImageManager::loadImagebyURL("images/CVBanner.png", true);
    PixelSurface* background = engine->backgroundSurface();
    bannerImage.drawImageArea(background, 0, 0, 0, 0, bannerImage.getWidth(), bannerImage.getHeight());
    for (const PlacedText& label : menuLabels) {
        const std::string shown = tr(label.text);
        background->drawTextString(label.x, label.y, shown.c_str(), white);
    }
    const std::string options = keyText(*engine, optionsKey);
    background->drawTextString(keyX(*engine, optionsKey.laidOut, options), optionsKey.laidOut.y, options.c_str(),
                               white);
    // The logos as they stand now: a repaint between two turns shows them where the last turn left them.
    stampLogos();
}

void StartupState::closeMenu()
{
    startupSound.stop();
    engine->clearObjectSlots(true);
    engine->emptyObjectSlots();
}

void StartupState::keyDown(int keyCode)
{
    switch (keyCode) {
    case keyEnter:
        closeMenu();
        engine->goToZoomInFirst();
        break;
    case keyI:
        closeMenu();
        engine->goToInstructions();
        break;
    case keyC:
        closeMenu();
        engine->goToControls();
        break;
    case keyH:
        closeMenu();
        engine->goToHighScores();
        break;
    case keyO:
        closeMenu();
        engine->goToOptions();
        break;
    case keyEscape:
        closeMenu();
        engine->stopWithExitCode(0);
        break;
    case keyL:
        startupSound.stop();
        if (!engine->loadSavedGame()) {
            startupSound.play();
            showLoadRefusal();
        }
        break;
    default:
        break;
    }
}

void StartupState::tap(int /*x*/, int y)
{
    const auto taps = [y](const MenuKey& key) {
        return y >= key.laidOut.y - rowReachAbove && y < key.laidOut.y - rowReachAbove + rowSpacing;
    };
    for (const MenuKey& key : glowingKeys) {
        if (taps(key)) {
            keyDown(ActionBindings::standardKey(key.action));
            return;
        }
    }
    if (taps(optionsKey)) {
        keyDown(ActionBindings::standardKey(optionsKey.action));
    }
}

void StartupState::update(int currentTime)
{
    rotator.rotation -= (currentTime - lastUpdateTime) / msPerLogoTurn * fullTurn;
    if (rotator.rotation < 0) {
        rotator.rotation = fullTurn;
    }
    drawLogos();
    lastUpdateTime = currentTime;
}

void StartupState::showLoadRefusal()
{
    const std::string& refusal = engine->runningState()->getLoadRefusal();
    if (refusal.empty()) {
        loadNotice.clear(); // no saved game at all: nothing to explain
    } else {
        loadNotice.showUntilCleared(fillIn(tr("Saved game not loaded: {why}"), {{"why", refusal}}), noticeColour);
    }
    engine->requestFullRedraw();
}

void StartupState::drawOverlayText()
{
    loadNotice.draw(engine, noticeY, engine->gameClock());
}

void StartupState::drawLogos()
{
    // The turned logo stays inside its picture's square, so only the squares are shown anew. They are asked for
    // before the stamping: a pending area redraw clips all drawing to its area, the background's too.
    for (const LogoPlace& place : logoPlaces) {
        engine->requestAreaRedraw(place.x, place.y, logoImage.getWidth(), logoImage.getHeight());
    }
    PixelSurface* background = engine->backgroundSurface();
    background->beginDrawing();
    stampLogos();
    background->endDrawing();
}

// The turned picture does not reach its square's corners, so the banner under each square is put back first:
// otherwise a corner would keep what an earlier turn drew there.
void StartupState::stampLogos()
{
    PixelSurface* background = engine->backgroundSurface();
    const int w = logoImage.getWidth();
    const int h = logoImage.getHeight();
    for (const LogoPlace& place : logoPlaces) {
        bannerImage.drawImageArea(background, place.x, place.y, place.x, place.y, w, h);
        logoImage.drawImageMapped(engine, background, place.x, place.y, w, h, this);
    }
}

bool StartupState::describeTurn(MappingTurn& turn, const ImageRef& image)
{
    const double a = rotator.rotation;
    turn.cosine = std::cos(a);
    turn.sine = std::sin(a);
    turn.centreX = image.getWidth() * 0.5;
    turn.centreY = image.getHeight() * 0.5;
    turn.skipsColour = false;
    return true;
}

bool StartupState::mapTargetPoint(double& x, double& y, const ImageRef& image)
{
    const double w = image.getWidth();
    const double h = image.getHeight();
    if (isOutsidePicture(x, y, w, h)) {
        return false;
    }
    const double dx = x - w * 0.5;
    const double dy = y - h * 0.5;
    const double a = rotator.rotation;
    x = std::cos(a) * dx - std::sin(a) * dy + w * 0.5;
    y = std::cos(a) * dy + std::sin(a) * dx + h * 0.5;
    return !isOutsidePicture(x, y, w, h);
}
