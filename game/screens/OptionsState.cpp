/*
 * Shows the engine's settings as one scrolling list and edits them in place; a chosen line and
 * column decide what a key, click or controller button acts on. Each edit copies the settings,
 * alters the copy and passes it to change(), which gives it to the engine and picks up word of a
 * failure to keep it. Enter on an action's line sets waiting, and the next key then goes to
 * bindKey() or the next button to claimButton(), while the mouse and wheel are ignored. open()
 * resets this state at the start of a visit, and leave() stops the sounds and hands control back
 * to the engine.
 */
#include "game/screens/OptionsState.h"

#include <algorithm>

#include <SDL.h>

#include "display/ImageManager.h"
#include "engine/FontCache.h"
#include "engine/PixelSurface.h"
#include "game/ParvoxEngine.h"
#include "game/text/LanguageChoice.h"
#include "game/text/TextLayout.h"
#include "game/text/Translation.h"

namespace {

constexpr int white = 0xFFFFFF;
constexpr int yellow = 0xFFF200;
constexpr int grey = 0x909090;
constexpr int refusalColour = 0xff6666;
constexpr int listFontSize = 24;
constexpr int titleX = 420;
constexpr int titleY = 172;
constexpr int headingsY = 225;
constexpr int headingFontSize = 20;
constexpr int lineHeight = 30;
// The list starts a line below the columns' headings.
constexpr int listTop = headingsY + lineHeight;
// A key or button name too wide for its column at the list's size is drawn smaller, down to this size.
constexpr int smallestValueSize = 14;
constexpr int columnGap = 10;
constexpr int laidOutWidth = 1024; ///< the window's width the screen is laid out for
constexpr int labelX = 40;
constexpr int columnXs[OptionsState::columnCount] = {380, 560, 740, 870};
constexpr int valueX = columnXs[0];
constexpr const char* columnHeadings[OptionsState::columnCount] = {N_("Key 1"), N_("Key 2"), N_("Button 1"),
                                                                   N_("Button 2")};
constexpr int messageY = 690;
constexpr int helpY = 725;
constexpr const char* helpText = N_("Arrows choose and change, ENTER changes, ESC or BACKSPACE goes back");
constexpr const char* headingText = N_("Keys: two an action; controller buttons in play (DELETE clears a second)");

// Indexed by Line, so the order must follow the enum; a line added there without a label here
// would leave a null pointer. The texts are only marked here and go through tr() when they are
// shown.
constexpr const char* lineLabels[OptionsState::firstActionLine] = {
    N_("Music volume"),    N_("Effects volume"),      N_("Mute"),
    N_("Reduce flashing"), N_("Start in fullscreen"), N_("Wait for the screen (vsync)"),
    N_("Language")};

std::string switchText(bool on)
{
    return on ? tr("yes") : tr("no");
}

/// A language setting as the Options screen shows it: the language's own name, or the desktop's.
std::string languageText(const std::string& code)
{
    for (const LanguageChoice::Language& language : LanguageChoice::languages()) {
        if (code == language.code) {
            return language.name;
        }
    }
    // A code that matches no listed language ends up here too.
    return tr("as the desktop");
}

} // namespace

OptionsState::OptionsState(ParvoxEngine* engine)
    : EngineState(engine), bannerImage(ImageManager::loadImagebyURL("images/CVBanner.png", true))
{
    tune.load(engine->soundMixer(), "resources/startup.wav", SoundKind::music);
    effectCue.load(engine->soundMixer(), "resources/pop.wav", SoundKind::effect);
}

void OptionsState::open(bool fromPauseScreen)
{
    fromPause = fromPauseScreen;
    chosenLine = 0;
    chosenColumn = 0;
    firstVisible = 0;
    waiting = false;
    note.clear();
    // Must follow the clearing of the note, or a notice the engine already holds would be wiped
    // before it is seen.
    showSettingsNotice();
    engine->setNotifyObjectsOfKeys(false);
    if (!fromPause) {
        tune.play();
    }
}

void OptionsState::paintStateBackground()
{
    engine->fillBackgroundSurface(0);
    bannerImage.drawImageArea(engine->backgroundSurface(), 0, 0, 0, 0, bannerImage.getWidth(), bannerImage.getHeight());
}

// Settings, reset and back lines count as one column, so column 0 is valid on every line. An
// action outside play has its keys only.
int OptionsState::columnsOf(int line) const
{
    if (!isActionLine(line)) {
        return 1;
    }
    return ActionBindings::isPlayAction(actionOf(line)) ? columnCount : ActionBindings::keysPerAction;
}

// Takes any line and column and pulls them into range, so callers can step past the ends without
// checking. The column is limited after the line, because its range depends on the new line: going
// from Button 2 to an action with keys only lands on Key 2.
void OptionsState::choose(int line, int column)
{
    chosenLine = std::clamp(line, 0, lineCount - 1);
    chosenColumn = std::clamp(column, 0, columnsOf(chosenLine) - 1);
    firstVisible = std::clamp(firstVisible, chosenLine - visibleLines + 1, chosenLine);
    engine->requestFullRedraw();
}

void OptionsState::moveLine(int by)
{
    // The message belongs to the line being left.
    note.clear();
    choose(chosenLine + by, chosenColumn);
}

void OptionsState::moveColumn(int by)
{
    choose(chosenLine, chosenColumn + by);
}

void OptionsState::keyDown(int keyCode)
{
    if (waiting) {
        // While a button is awaited, Esc is the one key that counts; while a key is awaited, every
        // key goes to bindKey(), which takes Esc as giving up.
        if (isWaitingForKey() || keyCode == SDLK_ESCAPE) {
            bindKey(keyCode);
        }
        return;
    }
    switch (keyCode) {
    case SDLK_UP:
        moveLine(-1);
        break;
    case SDLK_DOWN:
        moveLine(1);
        break;
    case SDLK_LEFT:
        // Left and right pick a column on an action's line, but alter the value on a setting's
        // line.
        isActionLine(chosenLine) ? moveColumn(-1) : changeValue(-1);
        break;
    case SDLK_RIGHT:
        isActionLine(chosenLine) ? moveColumn(1) : changeValue(1);
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        activate();
        break;
    case SDLK_DELETE:
        clearSecondPlace();
        break;
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
        leave();
        break;
    default:
        break;
    }
}

// Other keys do not repeat, so a held Enter cannot flip a switch over and over. Nothing repeats
// while waiting, so the Enter that began the wait is not bound by being held.
void OptionsState::keyRepeat(int keyCode)
{
    if (!waiting && (keyCode == SDLK_UP || keyCode == SDLK_DOWN)) {
        keyDown(keyCode);
    }
}

// Callers set their own note first: a notice from the engine then replaces it, and otherwise it
// stays.
void OptionsState::change(const GameSettings& changed)
{
    engine->changeSettings(changed);
    engine->requestFullRedraw();
    showSettingsNotice();
}

// A new notice takes over the note. Without one, the note is cleared only if it is still the last
// notice shown and the settings are now kept, so another message, such as the one about the
// language, survives.
void OptionsState::showSettingsNotice()
{
    const std::string notice = engine->takeSettingsNotice();
    if (!notice.empty()) {
        note = notice;
        noteRefuses = true;
    } else if (note == shownSettingsNotice && engine->settingsKept()) {
        note.clear();
    }
    // The old notice is remembered when no new one came, so that a later call can still recognise
    // it in the note.
    shownSettingsNotice = notice.empty() ? shownSettingsNotice : notice;
}

// Steps the chosen setting by -1 or 1 for the arrows; 0 stands for Enter, which steps by 1 and
// asks for a volume to wrap. Switches flip whichever way the step goes. Lines without a value
// return before change() is reached.
void OptionsState::changeValue(int by)
{
    GameSettings changed = engine->settings();
    const bool wrap = by == 0;
    const int step = wrap ? 1 : by;
    switch (chosenLine) {
    case musicLine:
        changed.musicVolume = GameSettings::steppedVolume(changed.musicVolume, step, wrap);
        break;
    case effectsLine:
        changed.effectsVolume = GameSettings::steppedVolume(changed.effectsVolume, step, wrap);
        break;
    case muteLine:
        changed.muted = !changed.muted;
        break;
    case flashingLine:
        changed.reduceFlashing = !changed.reduceFlashing;
        break;
    case fullscreenLine:
        changed.fullscreen = !changed.fullscreen;
        break;
    case vsyncLine:
        changed.vsync = !changed.vsync;
        break;
    case languageLine:
        // The language is chosen as the game starts, before anything else runs.
        changed.language = LanguageChoice::steppedLanguage(changed.language, step);
        note = tr("The language changes from the next start");
        noteRefuses = false;
        break;
    default:
        return;
    }
    change(changed);
    // Played after the change, so that the player hears the new volume.
    if (chosenLine == effectsLine) {
        effectCue.restart();
    }
}

void OptionsState::activate()
{
    note.clear();
    if (chosenLine == backLine) {
        leave();
    } else if (chosenLine == resetLine) {
        // Only the bindings in the copy are reset; volumes, switches and language keep their
        // values.
        GameSettings changed = engine->settings();
        changed.bindings.resetToDefaults();
        note = tr("Keys and buttons are back to their defaults");
        noteRefuses = false;
        change(changed);
    } else if (isActionLine(chosenLine)) {
        // Must be set before the note is made: isWaitingForKey() is false until then, and the
        // prompt would ask for a button even in a key column.
        waiting = true;
        note = fillIn(isWaitingForKey() ? tr("Press the new key for {action} (ESC gives up)")
                                        : tr("Press the controller button for {action} (ESC gives up)"),
                      {{"action", ActionBindings::label(actionOf(chosenLine))}});
        noteRefuses = false;
        engine->requestFullRedraw();
    } else {
        changeValue(0);
    }
}

// Ends the wait whatever the outcome, so after a refusal the player has to press Enter again to
// retry. The binding is tried on a copy, and a refused key never reaches the engine.
void OptionsState::bindKey(int key)
{
    waiting = false;
    note.clear();
    engine->requestFullRedraw();
    if (key == SDLK_ESCAPE) {
        return;
    }
    const GameAction action = actionOf(chosenLine);
    GameSettings changed = engine->settings();
    if (!changed.bindings.bindKey(action, chosenColumn, key)) {
        // bindKey() on the bindings says only that it refused; asking whether the key is bindable
        // at all picks the reason to show.
        note = ActionBindings::isBindableKey(key)
                   ? tr("That key is another action's only key: bind it a second one first")
                   : tr("That key cannot be bound");
        noteRefuses = true;
        return;
    }
    change(changed);
}

// Returns true when the press was used up here, even if it only gave up the wait or was refused,
// and false when no wait was under way.
bool OptionsState::claimButton(int button)
{
    if (!waiting) {
        return false;
    }
    waiting = false;
    note.clear();
    engine->requestFullRedraw();
    if (chosenColumn < ActionBindings::keysPerAction) {
        return true; // a button while waiting for a key gives up
    }
    GameSettings changed = engine->settings();
    // Button columns follow the key columns, so columns 2 and 3 become button places 0 and 1.
    if (!changed.bindings.bindButton(actionOf(chosenLine), chosenColumn - ActionBindings::keysPerAction, button)) {
        note = tr("That button is another action's only button: bind it a second one first");
        noteRefuses = true;
        return true;
    }
    change(changed);
    return true;
}

void OptionsState::clearSecondPlace()
{
    // With two places of each kind, the remainder is 0 for columns 0 and 2, the first key and
    // first button, which cannot be cleared; only columns 1 and 3 go on.
    if (!isActionLine(chosenLine) || chosenColumn % ActionBindings::keysPerAction == 0) {
        return;
    }
    GameSettings changed = engine->settings();
    const GameAction action = actionOf(chosenLine);
    if (chosenColumn < ActionBindings::keysPerAction) {
        // The first key is carried over and 0 marks the second place as empty, which valueText()
        // shows as a dash.
        changed.bindings.setKeys(action, ActionBindings::Keys{changed.bindings.keys(action)[0], 0});
    } else {
        changed.bindings.setButtons(
            action, ActionBindings::Buttons{changed.bindings.buttons(action)[0], ActionBindings::noButton});
    }
    change(changed);
}

void OptionsState::leave()
{
    tune.stop();
    effectCue.stop();
    // Leaving in the middle of a wait must end it, or claimButton() would go on taking buttons.
    waiting = false;
    engine->leaveOptions();
}

void OptionsState::mouseDown(int button, int x, int y)
{
    // The lower limit on y also matters for the division below, which rounds towards zero: a click
    // just above the list would otherwise count as its first row.
    if (button != SDL_BUTTON_LEFT || waiting || y < listTop || y >= listTop + visibleLines * lineHeight) {
        return;
    }
    // With the list starting at 255 and rows 30 high, y = 300 gives 45 / 30 = 1, the second row
    // shown.
    const int line = firstVisible + (y - listTop) / lineHeight;
    if (line >= lineCount) {
        return;
    }
    int column = 0;
    // Keeps the last column that starts at or before x: 600 lies past 380 and 560 but not 740,
    // giving column 1. A click on the label, left of them all, gives column 0.
    for (int c = 0; c < columnsOf(line); ++c) {
        if (x >= columnX(c)) {
            column = c;
        }
    }
    if (line == chosenLine && column == chosenColumn) {
        activate();
    } else {
        note.clear();
        choose(line, column);
    }
}

void OptionsState::mouseWheel(int dy)
{
    if (!waiting && dy != 0) {
        // One line for each wheel event, however large dy is; a positive dy moves up the list.
        moveLine(dy > 0 ? -1 : 1);
    }
}

int OptionsState::columnX(int column)
{
    return columnXs[std::clamp(column, 0, columnCount - 1)];
}

int OptionsState::lineY(int visibleRow)
{
    return listTop + visibleRow * lineHeight;
}

// Gives the bare value without brackets. The result is empty for the reset and back lines and for
// columns the line does not have, and callers rely on that to leave them out.
std::string OptionsState::valueText(int line, int column) const
{
    const GameSettings& settings = engine->settings();
    switch (line) {
    case musicLine:
        return std::to_string(settings.musicVolume) + "%";
    case effectsLine:
        return std::to_string(settings.effectsVolume) + "%";
    case muteLine:
        return switchText(settings.muted);
    case flashingLine:
        return switchText(settings.reduceFlashing);
    case fullscreenLine:
        return switchText(settings.fullscreen);
    case vsyncLine:
        return switchText(settings.vsync);
    case languageLine:
        return languageText(settings.language);
    default:
        break;
    }
    if (!isActionLine(line) || column >= columnsOf(line)) {
        return {};
    }
    // Stands in for the old binding while a new one is awaited; the binding itself stays in the
    // settings until it is replaced.
    if (waiting && line == chosenLine && column == chosenColumn) {
        return "?";
    }
    const GameAction action = actionOf(line);
    if (column < ActionBindings::keysPerAction) {
        const int key = settings.bindings.keys(action)[static_cast<std::size_t>(column)];
        return key != 0 ? ActionBindings::screenKeyName(key) : "-";
    }
    const int button =
        settings.bindings.buttons(action)[static_cast<std::size_t>(column - ActionBindings::keysPerAction)];
    return button != ActionBindings::noButton ? ActionBindings::screenButtonName(button) : "-";
}

std::string OptionsState::labelText(int line)
{
    // The first test has to come first, since it keeps the index within lineLabels.
    return line < firstActionLine ? tr(lineLabels[line])
           : isActionLine(line)   ? ActionBindings::label(actionOf(line))
           : line == resetLine    ? tr("Reset keys and buttons to defaults")
                                  : tr("Back");
}

std::string OptionsState::lineText(int line) const
{
    std::string text;
    text = labelText(line);
    for (int column = 0; column < columnsOf(line); ++column) {
        const std::string value = valueText(line, column);
        if (!value.empty()) {
            text += " " + value;
        }
    }
    return text;
}

// Setting lines share the font passed in, while each binding picks its own size to fit its column.
// On the chosen action's line the label and a single value turn yellow.
void OptionsState::drawLine(int line, int row, FontEntry* font) const
{
    PixelSurface* surface = engine->foregroundSurface();
    const int y = lineY(row);
    const bool chosenHere = line == chosenLine;
    const std::string label = labelText(line);
    surface->drawTextString(labelX, y, label.c_str(), chosenHere ? yellow : white, font);
    if (!isActionLine(line)) {
        const std::string value = valueText(line, 0);
        if (!value.empty()) {
            surface->drawTextString(valueX, y, value.c_str(), chosenHere ? yellow : white, font);
        }
        return;
    }
    for (int column = 0; column < columnsOf(line); ++column) {
        const bool chosenValue = chosenHere && column == chosenColumn;
        const int colour = chosenValue ? yellow : column >= ActionBindings::keysPerAction ? grey : white;
        // The brackets are part of the text measured for the font, so choosing a long name may
        // draw it smaller.
        const std::string shown = shownValue(line, column);
        surface->drawTextString(columnX(column), y, shown.c_str(), colour, valueFont(shown, column));
    }
}

std::string OptionsState::shownValue(int line, int column) const
{
    const std::string value = valueText(line, column);
    return line == chosenLine && column == chosenColumn ? "[" + value + "]" : value;
}

// The first column has 560 - 380 - 10 = 170 pixels; the last has no neighbour and is measured to
// the window's edge, 1024 - 870 - 10 = 144.
int OptionsState::columnRoom(int column)
{
    const int next = column + 1 < columnCount ? columnX(column + 1) : laidOutWidth;
    return next - columnX(column) - columnGap;
}

FontEntry* OptionsState::valueFont(const std::string& shown, int column) const
{
    return TextLayout::fittingFont(engine, shown, columnRoom(column), listFontSize, smallestValueSize);
}

void OptionsState::drawHeadings() const
{
    PixelSurface* surface = engine->foregroundSurface();
    for (int column = 0; column < columnCount; ++column) {
        const std::string heading = tr(columnHeadings[column]);
        surface->drawTextString(
            columnX(column), headingsY, heading.c_str(), grey,
            TextLayout::fittingFont(engine, heading, columnRoom(column), headingFontSize, smallestValueSize));
    }
}

void OptionsState::drawOverlayText()
{
    PixelSurface* surface = engine->foregroundSurface();
    // Comes before all other drawing, as it blacks out the menu or level beneath.
    surface->fillSurfaceRect(nullptr, 0);
    bannerImage.drawImageArea(surface, 0, 0, 0, 0, bannerImage.getWidth(), bannerImage.getHeight());
    const std::string title = tr("OPTIONS");
    // The English title is passed along with the translated one, so that a translation of another
    // width keeps the same centre.
    surface->drawTextString(TextLayout::placeLike(engine, titleX, "OPTIONS", title, TextLayout::Keep::centre), titleY,
                            title.c_str(), yellow);
    // Without a default font there is no file name to look up, so the null is passed on to the
    // drawing calls instead.
    FontEntry* font = engine->defaultFont() != nullptr
                          ? engine->getFontCache().fontFor(engine->defaultFont()->getFileName(), listFontSize)
                          : nullptr;
    drawHeadings();
    for (int row = 0; row < visibleLines && firstVisible + row < lineCount; ++row) {
        drawLine(firstVisible + row, row, font);
    }
    // The heading about keys is shown only when no message needs the line and an action is chosen.
    const std::string shown = note.empty() && isActionLine(chosenLine) ? std::string(tr(headingText)) : note;
    // noteRefuses can stay set after the note is cleared, so the note is tested as well; otherwise
    // the heading would appear in the refusal colour.
    surface->drawTextString(labelX, messageY, shown.c_str(), noteRefuses && !note.empty() ? refusalColour : yellow,
                            font);
    surface->drawTextString(labelX, helpY, tr(helpText), white, font);
}

// A redraw of only part of the screen could let what lies beneath show through, so it is widened
// to the whole. When a full redraw is already pending, nothing more is asked for.
void OptionsState::postUpdate()
{
    if (engine->isRedrawPending() && !engine->isFullRedrawPending()) {
        engine->requestFullRedraw();
    }
}
