#pragma once

class ParvoxEngine;

/// One screen of the game: the engine forwards its hooks to whichever state is current.
class EngineState
{
public:
    explicit EngineState(ParvoxEngine* engine) : engine(engine) {}
    /// Runs when the engine is destroyed; releases the screen's sounds and pictures.
    virtual ~EngineState() = default;

    EngineState(const EngineState&) = delete;
    EngineState& operator=(const EngineState&) = delete;

    /// Runs right after a plain transition made this state current; resets what a new visit needs.
    virtual void enter() {}
    /// Runs after the background repaint of most transitions and from the engine's rebuildObjects;
    /// starts the screen's sound and replaces the engine's display objects. Returns 0.
    virtual int populateScreen() { return 0; }
    /// Runs whenever the engine repaints the background surface (already open for drawing); draws the screen's
    /// backdrop.
    virtual void paintStateBackground() {}
    /// Runs for the first press of a key (SDL key code) while current; may switch screens through the engine's
    /// transitions.
    virtual void keyDown(int /*keyCode*/) {}
    /// Runs for every automatic repeat of a held key while current; never switches screens.
    virtual void keyRepeat(int /*keyCode*/) {}
    /// Runs when the game's window loses the keyboard focus while current.
    virtual void focusLost() {}
    /// Runs every update step with the game time in ms, before the display objects advance; may switch screens.
    virtual void update(int /*currentTime*/) {}
    /// Runs every frame after the display objects are painted; draws onto the foreground surface.
    virtual void drawOverlayText() {}
    /// Runs once per main-loop iteration, before the screen refresh; may switch screens. (Named for the update
    /// step it follows, it runs in every iteration, whether or not a step was due.)
    virtual void postUpdate() {}
    /// Runs for a mouse button press at a virtual position while current; may switch screens.
    virtual void mouseDown(int /*button*/, int /*x*/, int /*y*/) {}
    /// Runs for a finger's tap on the picture at a virtual position while current; may switch screens.
    virtual void tap(int /*x*/, int /*y*/) {}
    /// Runs for a turn of the mouse wheel while current (dy above 0 away from the player).
    virtual void mouseWheel(int /*dy*/) {}
    /// Runs when a controller button goes down while current, before it stands for a key; true takes the press.
    virtual bool claimButton(int /*button*/) { return false; }

protected:
    ParvoxEngine* engine; ///< not owned
};
