#pragma once

#include <string>

#include "display/ImageRef.h"
#include "game/screens/EngineState.h"
#include "game/sound/SoundCue.h"

/// The screen before each level: its picture, its flashing title, a few lines of story and its own cue.
class LevelInstructionsState : public EngineState
{
public:
    static constexpr int levelCount = 4;

    explicit LevelInstructionsState(ParvoxEngine* engine);
    ~LevelInstructionsState() override;

    /// Chooses the level to introduce and opens its cue; a level outside 0 to 3 opens nothing.
    void setLevel(int levelIndex);

    /// Runs after the background repaint: plays the cue and puts up the title and the texts.
    int populateScreen() override;
    /// Runs whenever the background is repainted: the level's picture.
    void paintStateBackground() override;
    /// Runs for every key press: ENTER starts the level, every other key does nothing.
    void keyDown(int keyCode) override;
    /// A tap goes on as Enter does.
    void tap(int x, int y) override;

    int getLevelIndex() const { return levelIndex; }
    const SoundCue& getLevelSound(int level) const { return levelSounds[level]; }

private:
    bool hasLevel() const { return levelIndex >= 0 && levelIndex < levelCount; }
    /// The last line, "Press ENTER to Start", naming the key that starts the level now.
    std::string promptText() const;

    int levelIndex = 0;
    ImageRef levelBackground;
    SoundCue levelSounds[levelCount];
};
