#include "gameplay/LevelInstructionsState.h"

#include "display/FlashingTextObject.h"
#include "display/ImageManager.h"
#include "display/SimpleTextObject.h"
#include "game/ParvoxEngine.h"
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

struct TextLine
{
    int x;
    int y;
    const char* text;
};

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
};

template <std::size_t N>
constexpr LevelScreen screenOf(const TextLine (&lines)[N])
{
    return {lines, static_cast<int>(N)};
}

constexpr LevelScreen levelScreens[LevelInstructionsState::levelCount] = {
    screenOf(level1Lines), screenOf(level2Lines), screenOf(level3Lines), screenOf(level4Lines)};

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
        // Slot 0 holds the title, the lines follow in order.
        engine->resizeObjectSlots(screen.lineCount + 1);
        engine->putObjectAt(0, new FlashingTextObject(engine, titleX, titleY, RunningState::levelNames[levelIndex],
                                                      titleColour, titleAlternateColour,
                                                      engine->settings().reduceFlashing ? calmTitleFlashPeriod
                                                                                        : titleFlashPeriod));
        for (int i = 0; i < screen.lineCount; ++i) {
            const TextLine& line = screen.lines[i];
            const bool prompt = i == screen.lineCount - 1;
            engine->putObjectAt(i + 1, new SimpleTextObject(engine, line.x, line.y, prompt ? promptText() : line.text,
                                                            prompt ? promptColour : storyColour));
        }
    }
    engine->setNotifyObjectsOfKeys(false);
    return 0;
}

std::string LevelInstructionsState::promptText() const
{
    const ActionBindings& bindings = engine->settings().bindings;
    const TextLine& prompt = levelScreens[levelIndex].lines[levelScreens[levelIndex].lineCount - 1];
    // The key the prompt names, as the player has set it.
    if (bindings.keys(GameAction::enter) == ActionBindings().keys(GameAction::enter)) {
        return prompt.text;
    }
    return "Press " + bindings.screenKeys(GameAction::enter) + " to Start";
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
    engine->clearObjectSlots(true);
    engine->emptyObjectSlots();
    engine->goToRunning(levelIndex);
}
