/*
 * Shows the screen that comes before a level and hands over to that level when Enter or a tap
 * arrives. setLevel() picks the level, and the background, the cue and the texts all follow from
 * levelIndex. populateScreen() takes the story from a translated file if there is one and from the
 * built-in tables otherwise, then places it between the title and the prompt in the engine's
 * object slots. keyDown() stops the cue and empties those slots before it asks the engine to run
 * the same level.
 */
#include "gameplay/LevelInstructionsState.h"

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "display/FlashingTextObject.h"
#include "display/ImageManager.h"
#include "display/SimpleTextObject.h"
#include "game/ParvoxEngine.h"
#include "game/text/LanguageChoice.h"
#include "game/text/TextLayout.h"
#include "game/text/Translation.h"
#include "gameplay/RunningState.h"

namespace {

constexpr int keyEnter = 13;
constexpr int titleX = 350;
constexpr int titleY = 50;
constexpr int titleColour = 0xfff200;
constexpr int titleAlternateColour = 0x000000;
constexpr int titleFlashPeriod = 250;
// With reduced flashing the title changes colour once a second, well under three changes a second.
constexpr int calmTitleFlashPeriod = 1000;
constexpr int storyColour = 0xffffff;
// The last line of every screen, "Press ENTER to Start", stands out in the title's yellow.
constexpr int promptColour = 0xfff200;

constexpr const char* levelSoundFiles[LevelInstructionsState::levelCount] = {
    "resources/Level1.wav", "resources/Level2.wav", "resources/Level3.wav", "resources/Level4.wav"};

// One line of text and its place. The text is only pointed at, so its characters must outlive the
// TextLine.
struct TextLine
{
    int x;
    int y;
    const char* text;
};

// The last entry of each of these tables must be the prompt: populateScreen() takes it off the
// story, and its y is the limit for translated lines.
constexpr TextLine level1Lines[] = {
    {270, 200, "INJECTION COMPLETE"},
    {280, 300, "You've arrive safely."},
    {230, 350, "Not too many viruses here."},
    {180, 400, "Better get used to controlling"},
    {240, 450, "your ship before the real"},
    {380, 500, "battle begins!"},
    {420, 600, "Get ready!"},
    {280, 700, "Press ENTER to Start"},
};

constexpr TextLine level2Lines[] = {
    {260, 200, "Looks like the viruses are"},
    {210, 250, "using the veins to get around!"},
    {230, 300, "There's bound to be more of"},
    {430, 350, "them here."},
    {430, 450, "Watch out!"},
    {280, 600, "Press ENTER to Start"},
};

constexpr TextLine level3Lines[] = {
    {230, 200, "You've reached the heart!"},
    {220, 250, "Currents are strong here"},
    {260, 300, "so it'll be difficult to"},
    {320, 350, "control your ship."},
    {400, 450, "Be careful!"},
    {280, 700, "Press ENTER to Start"},
};

constexpr TextLine level4Lines[] = {
    {230, 150, "You've reached the lungs!"},
    {50, 230, "It's a hotbed of viruses, but your ship"},
    {60, 270, "has been sent an over-the-air update."},
    {180, 350, "You now have Smart Missiles!"},
    {50, 430, "Click the left mouse button to launch a"},
    {50, 470, "Smart Missile, but watch out - it's the"},
    {60, 510, "beta version and there's been no time"},
    {400, 550, "to test it!"},
    {320, 630, "Take a deep breath!"},
    {280, 700, "Press ENTER to Start"},
};

struct LevelScreen
{
    const TextLine* lines;
    int lineCount;
    int lineStep; ///< between the English lines' places: a translation's lines, blank ones too, go this far apart
};

// Takes the array by reference so that N is deduced, and lineCount cannot drift from the table
// when a line is added.
template <std::size_t N>
constexpr LevelScreen screenOf(const TextLine (&lines)[N], int lineStep)
{
    return {lines, static_cast<int>(N), lineStep};
}

constexpr LevelScreen levelScreens[LevelInstructionsState::levelCount] = {
    screenOf(level1Lines, 50), screenOf(level2Lines, 50), screenOf(level3Lines, 50), screenOf(level4Lines, 40)};

/// A level's story in the language in force ("resources/Level1.fr.txt"), one line a place from the first
/// English line's place down, each centred. Lines that would reach the prompt are left out and reported. Empty
/// when the game speaks English or has no such file.
std::vector<TextLine> translatedStory(ParvoxEngine* engine, int level, std::vector<std::string>& texts)
{
    const std::string englishFile = "resources/Level" + std::to_string(level + 1) + ".txt";
    const std::string fileName = LanguageChoice::localisedFile(englishFile);
    std::ifstream file(fileName);
    // An unchanged name means there is no translation to read, and the empty result sends
    // populateScreen() to the built-in lines. A translated file without a single line ends the
    // same way.
    if (fileName == englishFile || !file) {
        return {};
    }
    const LevelScreen& screen = levelScreens[level];
    const int promptY = screen.lines[screen.lineCount - 1].y;
    std::string text;
    while (std::getline(file, text)) {
        // Where getline() leaves the carriage return of a Windows line end, it would otherwise be
        // measured and drawn as part of the text.
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
        texts.push_back(text);
    }
    // Whole steps between the first line and the prompt. Level 1 has (700 - 200) / 50 = 10, the
    // last at y 650; level 4 has (700 - 150) / 40 = 13 after rounding down, the last at y 630.
    const std::size_t room = static_cast<std::size_t>((promptY - screen.lines[0].y) / screen.lineStep);
    if (texts.size() > room) {
        std::cerr << fillIn(tr("{file} has more lines than its screen holds: the lines after line {last} are left out"),
                            {{"file", fileName}, {"last", std::to_string(room)}})
                  << std::endl;
        texts.resize(room);
    }
    std::vector<TextLine> placed;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The pointers refer into texts, which is why it is read and cut to size before this loop.
        // The caller must keep it unchanged for as long as it uses the result.
        placed.push_back({TextLayout::centred(engine, texts[i]),
                          screen.lines[0].y + static_cast<int>(i) * screen.lineStep, texts[i].c_str()});
    }
    return placed;
}

} // namespace

LevelInstructionsState::LevelInstructionsState(ParvoxEngine* engine) : EngineState(engine)
{
    for (int level = 0; level < levelCount; ++level) {
        levelSounds[level].load(engine->soundMixer(), levelSoundFiles[level]);
    }
}

LevelInstructionsState::~LevelInstructionsState()
{
    for (int level = levelCount - 1; level >= 0; --level) {
        levelSounds[level].release();
    }
    levelBackground = ImageRef();
}

// Any value is stored; populateScreen() and keyDown() ask hasLevel() before they use it to pick a
// sound.
void LevelInstructionsState::setLevel(int level)
{
    levelIndex = level;
}

int LevelInstructionsState::populateScreen()
{
    if (hasLevel()) {
        levelSounds[levelIndex].play();
        engine->clearObjectSlots(true);
        const LevelScreen& screen = levelScreens[levelIndex];
        // Declared before story so that it is destroyed after it, since translated lines point
        // into these strings.
        std::vector<std::string> texts;
        std::vector<TextLine> story = translatedStory(engine, levelIndex, texts);
        if (story.empty()) {
            // The prompt is left out because it is placed separately below: level 1 has 8 entries,
            // of which 7 become story, and with the title and the prompt they fill 9 slots.
            story.assign(screen.lines, screen.lines + screen.lineCount - 1);
        }
        // Slot 0 holds the title, the story lines follow in order, then the prompt.
        engine->resizeObjectSlots(static_cast<int>(story.size()) + 2);
        const char* englishTitle = RunningState::levelNames[levelIndex];
        const std::string title = tr(englishTitle);
        engine->putObjectAt(0, new FlashingTextObject(
                                   engine,
                                   TextLayout::placeLike(engine, titleX, englishTitle, title, TextLayout::Keep::centre),
                                   titleY, title, titleColour, titleAlternateColour,
                                   engine->settings().reduceFlashing ? calmTitleFlashPeriod : titleFlashPeriod));
        int slot = 1;
        for (const TextLine& line : story) {
            engine->putObjectAt(slot++, new SimpleTextObject(engine, line.x, line.y, line.text, storyColour));
        }
        // The prompt keeps the English line's y whatever the story's length, and its x is worked
        // out from the English text and the translated one.
        const TextLine& english = screen.lines[screen.lineCount - 1];
        const std::string prompt = promptText();
        engine->putObjectAt(slot, new SimpleTextObject(engine,
                                                       TextLayout::placeLike(engine, english.x, english.text, prompt,
                                                                             TextLayout::Keep::centre),
                                                       english.y, prompt, promptColour));
    }
    engine->setNotifyObjectsOfKeys(false);
    return 0;
}

std::string LevelInstructionsState::promptText() const
{
    // The key the prompt names, as the player has set it.
    return fillIn(tr("Press {keys} to Start"), {{"keys", engine->settings().bindings.screenKeys(GameAction::enter)}});
}

void LevelInstructionsState::paintStateBackground()
{
    levelBackground = ImageManager::loadImagebyURL(RunningState::backgroundFileName(levelIndex), true);
    levelBackground.drawImageArea(engine->backgroundSurface(), 0, 0, 0, 0, levelBackground.getWidth(),
                                  levelBackground.getHeight());
}

void LevelInstructionsState::keyDown(int keyCode)
{
    if (keyCode != keyEnter) {
        return;
    }
    if (hasLevel()) {
        levelSounds[levelIndex].stop();
    }
    // The texts go before the change of state, so that none is left on the engine's list for the
    // level.
    engine->clearObjectSlots(true);
    engine->emptyObjectSlots();
    engine->goToRunning(levelIndex);
}

void LevelInstructionsState::tap(int /*x*/, int /*y*/)
{
    keyDown(keyEnter);
}
