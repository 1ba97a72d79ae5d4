#pragma once

#include <string>

#include "display/ImageRef.h"
#include "game/input/ActionBindings.h"
#include "game/screens/EngineState.h"

class FontEntry;

/// The controls screen: the banner and the keys and controller buttons in force for each action, silent and still.
class ControlsState : public EngineState
{
public:
    explicit ControlsState(ParvoxEngine* engine);

    /// Draws the whole screen: banner and key list on black.
    void paintStateBackground() override;
    /// Enter returns to the menu.
    void keyDown(int keyCode) override;
    /// A tap goes on as Enter does.
    void tap(int x, int y) override;

    /// Room in pixels for an action's keys (up to its label) and its buttons (up to the window's edge).
    static constexpr int keysRoom = 390;
    static constexpr int buttonsRoom = 164;
    /// An action's keys and controller buttons as the list names them.
    std::string keysShown(GameAction action) const;
    std::string buttonsShown(GameAction action) const;
    /// The font names are drawn in: the list's own, or smaller where they would not fit their room.
    FontEntry* namesFont(const std::string& names, int room) const;

private:
    ImageRef bannerImage;
};
