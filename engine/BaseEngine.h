#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/DisplayClock.h"
#include "engine/DisplayableObjectContainer.h"
#include "engine/EventWaker.h"
#include "engine/FilterPoints.h"
#include "engine/FontCache.h"
#include "engine/GameControllers.h"
#include "engine/PageInput.h"
#include "engine/PixelSurface.h"
#include "engine/SdlHandles.h"

class FontEntry;

/// Exit handler registered by initialise: prints the closing diagnostic line.
void mydebug();

/// A rectangle of pending redraw; empty while min is larger than max.
struct RedrawArea
{
    int minX;
    int minY;
    int maxX;
    int maxY;
};

/// The engine base: owns the window, the paced main loop, the game clock, the two pixel surfaces, the fonts and the
/// object list. As a filter it is the engine clip filter, the last link of every surface's chain.
///
/// Fields that share a name with an accessor carry an m_ prefix (m_windowWidth, m_windowHeight, m_mouseX, m_mouseY,
/// m_defaultFont); every other field keeps its plain name.
class BaseEngine : public DisplayableObjectContainer, public FilterPoints
{
public:
    static constexpr int defaultTickInterval = 10;
    static constexpr int minimumTickInterval = 8;
    static constexpr int fontCacheCapacity = 20;
    static constexpr int minimumWindowWidth = 320;
    static constexpr int minimumWindowHeight = 240;
    /// Separate rectangles an area redraw keeps before it falls back to the one rectangle around them all.
    static constexpr size_t maxRedrawPieces = 32;
    /// How long before a refresh its picture is drawn and presented, in ms.
    static constexpr double drawLead = 1.0;
    /// The most update steps one browser animation frame makes up for; older ones are given up.
    static constexpr int maxCatchUpSteps = 10;

    /// How the window, renderer and texture are made; a test may swap one for a maker that fails.
    struct DisplayMakers
    {
        SDL_Window* (*window)(const char*, int, int, int, int, Uint32) = SDL_CreateWindow;
        SDL_Renderer* (*renderer)(SDL_Window*, int, Uint32) = SDL_CreateRenderer;
        SDL_Texture* (*texture)(SDL_Renderer*, Uint32, int, int, int) = SDL_CreateTexture;
    };

    BaseEngine();
    ~BaseEngine() override;
    BaseEngine(const BaseEngine&) = delete;
    BaseEngine& operator=(const BaseEngine&) = delete;

    /// Starts SDL video, the exit handlers, the fonts, the window and surfaces, then builds the first scene.
    /// Returns 0, or 1 when SDL video cannot start or the window, renderer or texture cannot be made.
    int initialise(const char* caption, int width, int height, const char* fontFileName, int fontPointSize);
    /// Pumps events, advances the objects every tickInterval ms and refreshes the screen at the display's refreshes
    /// until exitCode is set or a quit event arrives. Between steps it sleeps until an event comes, the next step is
    /// due or a refresh has something to show, before it takes in the events. Returns 0.
    int runMainLoop();
    /// One iteration of the main loop: the wait, the events, a due update step and a due refresh. False once a quit
    /// event has ended the loop.
    bool runLoopIteration();
    /// The rest of an iteration once currentTick has been read: the update step when due, beforeScreenRefresh,
    /// and the refresh when the display has one due.
    void stepAndRefresh();
    /// One frame of a loop that the host calls once before each refresh (a browser's animation frames) instead of
    /// the engine's own loop: the events, every update step due by `now` in its own tick (at most
    /// maxCatchUpSteps), then the picture. False once a quit event or an exit code has ended the game.
    bool runAnimationFrame(int now);
    /// Dispatches one SDL event to the handlers; false only for a quit event.
    bool handleEvent(const SDL_Event& event);
    /// Whether the key is held on the keyboard, by a game controller or by the page; a game that lets the player move
    /// its keys may answer for the keys bound in their place.
    virtual bool isKeyDown(int keyCode) const;
    /// Whether the key itself is held on the keyboard.
    bool isKeyboardKeyDown(int keyCode) const;
    /// A key press from any device: the engine's handleKeyPress, then the objects' when they are told of keys.
    void dispatchKeyPress(int keyCode);
    /// A key release from any device: the engine's handleKeyRelease, then the objects' when they are told of keys.
    void dispatchKeyRelease(int keyCode);
    /// Ends the main loop after the current iteration.
    void stopWithExitCode(int code) { exitCode = code; }
    void requestFullRedraw();
    /// Grows the pending redraw area by this virtual rectangle plus one virtual pixel on every side, and keeps
    /// the rectangle as one of the pieces that an area redraw copies from the background and presents.
    void requestAreaRedraw(int x, int y, int w, int h);
    /// Repaints the background surface through paintBackgroundSurface() and asks for a full redraw.
    void repaintBackground();
    /// Switches the window between desktop fullscreen and a window; the game itself is not told.
    void toggleFullscreen();
    bool isFullscreen() const;
    void freezeGameClock();
    void thawGameClock();
    bool isGameClockFrozen() const { return pauseStartTick >= 0; }

    PixelSurface* foregroundSurface() const { return foregroundPtr; }
    PixelSurface* backgroundSurface() const { return backgroundPtr; }
    int windowWidth() const { return m_windowWidth; }
    int windowHeight() const { return m_windowHeight; }
    int mouseX() const { return m_mouseX; }
    int mouseY() const { return m_mouseY; }
    FontEntry* defaultFont() const { return m_defaultFont; }
    SDL_Window* getWindow() const { return window.get(); }
    FontCache& getFontCache() { return fontCache; }
    const GameControllers& gameControllers() const { return controllers; }

    void setNotifyObjectsOfKeys(bool on) { notifyObjectsOfKeys = on; }
    void setNotifyObjectsOfMouse(bool on) { notifyObjectsOfMouse = on; }
    void setOfferPressTopFirst(bool on) { offerPressTopFirst = on; }
    void setOfferPressBottomFirst(bool on) { offerPressBottomFirst = on; }
    void setTickInterval(int interval) { tickInterval = interval; }
    void setWaitForEvents(bool on) { waitForEvents = on; }
    /// Whether the main loop sleeps between steps when there is nothing to do (on by default).
    void setWaitWhenIdle(bool on) { waitWhenIdle = on; }
    void setDisplayMakers(const DisplayMakers& makers) { displayMakers = makers; }
    /// Whether each picture waits for the screen's refresh where the renderer can (on by default); off, the loop
    /// paces its pictures by the display's refresh rate itself. Before initialise it chooses how the renderer is
    /// made; afterwards it changes the renderer and the loop's clock at once.
    void setWaitForScreen(bool on);
    bool waitsForScreen() const { return waitForScreen; }
    /// Replaces the clock that says when the window shows a picture; initialise picks one for the renderer.
    void setDisplayClock(std::unique_ptr<DisplayClock> clock);
    const DisplayClock* getDisplayClock() const { return displayClock.get(); }

    int getCurrentTick() const { return currentTick; }
    int getTickInterval() const { return tickInterval; }
    int getExitCode() const { return exitCode; }
    /// Counts the update steps made; moving things tell their steps apart by it.
    unsigned stepNumber() const { return stepCount; }
    /// How far from the step before the newest to the newest one the picture being drawn stands (0 to 1); 1,
    /// the newest step, outside the loop's refreshes.
    double drawnBlend() const { return blend; }
    /// How many pictures have been presented.
    unsigned long presentedPictures() const { return presentCount; }
    bool isRedrawPending() const { return redrawPending; }
    bool isFullRedrawPending() const { return fullRedrawPending; }
    const RedrawArea& getVirtualRedrawArea() const { return virtualRedrawArea; }
    const RedrawArea& getScreenRedrawArea() const { return screenRedrawArea; }
    /// The window rectangles an area redraw copies and presents: the pieces asked for, or the one rectangle
    /// around them all when more were asked for than are kept.
    std::vector<SDL_Rect> redrawPieces() const;
    /// Whether the window still shows the last presented picture, so an area redraw may present just its pieces.
    bool windowKeepsPicture() const;
    int getPressX() const { return pressX; }
    int getPressY() const { return pressY; }
    int getReleaseX() const { return releaseX; }
    int getReleaseY() const { return releaseY; }

    /// Engine clip filter: keeps points inside the window and, while only a partial redraw is pending, inside its area.
    bool filterPixel(PixelSurface* surface, int& x, int& y, int& colour) final;
    /// Ends a route with the clip filter's rectangle: the window, or the pending redraw area within it.
    bool describeRoute(PixelRoute& route) final;

    /// Empties every slot, deleting owned objects when deleteOwned; returns the slot count.
    unsigned int clearObjectSlots(bool deleteOwned) override;
    /// Runs on key release, after the key state is cleared and before objects hear of it.
    virtual void handleKeyRelease(int keyCode);
    /// Runs on the first press of a key, after the key state is set and before objects hear of it.
    virtual void handleKeyPress(int keyCode);
    /// Runs on every automatic repeat of a held key instead of handleKeyPress; objects do not hear of repeats.
    virtual void handleKeyRepeat(int keyCode);
    /// Runs when the window loses the keyboard focus.
    virtual void handleFocusLost();
    /// Runs on mouse motion with the virtual position, before objects hear of it.
    virtual void handleMouseMotion(int x, int y);
    /// Runs on a button press with the virtual position, before objects hear of it or are offered it.
    virtual void handleButtonPress(int button, int x, int y);
    /// Runs on a button release with the virtual position, before objects hear of it.
    virtual void handleButtonRelease(int button, int x, int y);
    /// Runs first on a button press, with the window position before any filter conversion.
    virtual void handleRawButtonPress(int button, int screenX, int screenY);
    /// Runs first on a button release, with the window position before any filter conversion.
    virtual void handleRawButtonRelease(int button, int screenX, int screenY);
    /// Which key a game controller button (SDL_GameControllerButton other than the d-pad) stands for on the current
    /// screen, read when the button goes down; 0 for none. The default: A and Start are Enter, Back is Esc.
    virtual int keyForControllerButton(int button) const;
    /// Runs when a game controller has been unplugged, after the keys it held were released.
    virtual void handleControllerRemoved();
    /// Runs first when any controller button goes down, the d-pad's too, whatever it stands for; true takes the
    /// press for the game itself, so nothing else hears of it. The default takes none.
    virtual bool takeAnyControllerButton();
    /// Runs when a controller button (other than the d-pad) goes down, before it stands for any key; true takes
    /// the press for the game itself, so it stands for no key. The default takes none.
    virtual bool claimControllerButton(int button);
    /// What a keyboard key press, repeat or release means to the game, before it is dispatched: the key the game
    /// handles, or 0 to drop it. The key state still records the key itself. The default keeps every key.
    virtual int translateKeyboardKey(int keyCode) const;
    /// Runs when SDL says an audio device was removed (its number, and whether it records), before the next event.
    virtual void handleAudioDeviceRemoved(unsigned int device, bool capture);
    /// Runs on a mouse wheel event.
    virtual void handleWheel(int dx, int dy, unsigned int mouseId, unsigned int timestamp);
    /// Runs on a finger down, up or motion event with SDL's values.
    virtual void handleFinger(unsigned int eventType, unsigned int timestamp, std::int64_t touchId,
                              std::int64_t fingerId, float x, float y, float dx, float dy, float pressure);
    /// Last step of initialise: paints the background and builds the object list; result ignored.
    virtual int buildInitialScene();
    /// Creates the resizable window, renderer and streaming texture during initialise; the picture keeps its size
    /// and is scaled to the window with bars. Prints why when one cannot be made.
    virtual void createDisplayWindow(const char* caption);
    /// Creates the SDL surfaces of the foreground and background during initialise.
    virtual void createPixelSurfaces();
    /// Hook for a subclass to drop resources early; nothing calls it and the default does nothing.
    virtual void releaseResources();
    /// Runs when a button press was offered to the objects and none claimed it.
    virtual void handleUnclaimedPress(int button, int screenX, int screenY, int x, int y);
    /// Paints the background surface (already open for drawing); the default fills it yellow.
    virtual void paintBackgroundSurface();
    /// Runs during a refresh after the background copy, before the objects are painted; may draw on the foreground.
    virtual void beforeObjectsPainted();
    /// Runs during a refresh after the objects are painted; may draw on the foreground.
    virtual void afterObjectsPainted();
    /// Runs at the start of every main-loop iteration, before the events.
    virtual void atIterationStart();
    /// Runs after the events of an iteration have been handled.
    virtual void afterEventPump();
    /// Runs on a due update step, before the objects advance.
    virtual void beforeObjectAdvance();
    /// Runs on a due update step, after the objects advanced.
    virtual void afterObjectAdvance();
    /// Runs every iteration just before the refresh; may request redraws or change screens.
    virtual void beforeScreenRefresh();
    /// Whether the update step is due at currentTick; schedules the next one when it is.
    virtual bool isTickDue();
    /// Rebuilds and presents the picture when a redraw was requested, after the objects have asked for the areas
    /// their motion since the last picture touched.
    virtual void refreshScreen();
    /// Runs during a refresh just after the background copy, before beforeObjectsPainted.
    virtual void frameDrawStart();
    /// Runs during a refresh after afterObjectsPainted, before the surfaces are closed.
    virtual void frameDrawEnd();
    /// Fills the whole background surface, bypassing the filters.
    virtual void fillBackgroundSurface(unsigned int colour);
    /// Copies the whole background surface to the foreground.
    virtual void copyWholeBackground();
    /// Copies one rectangle (window coordinates) of the background to the foreground; refreshScreen calls it once
    /// for every piece of an area redraw.
    virtual void copyBackgroundArea(int x, int y, int w, int h);
    /// Milliseconds of game time: ticks minus the time spent frozen.
    virtual int gameClock();
    /// Marks the list changed and clears it with deletion; returns 0.
    virtual int rebuildObjects();
    /// Calls paint() once on every object, restarting the walk whenever the list changes.
    virtual void paintAllObjects();
    /// Calls advance(time) once on every object, restarting the walk whenever the list changes.
    virtual void advanceAllObjects(int time);
    /// Calls requestMotionRedraw() once on every object.
    void requestMotionRedraws();

protected:
    static constexpr int initialAreaLimit = 1073741823;
    static constexpr int resetAreaLimit = 16777215;

    void resetRedrawAreas();
    /// A window position in virtual coordinates, through the foreground's filters (the zooms).
    int toVirtualX(int screenX) const;
    int toVirtualY(int screenY) const;
    /// Draws the picture into the foreground without presenting it: the background copied whole (no pieces) or
    /// only the given pieces, then the hooks and the objects.
    void drawFrame(const std::vector<SDL_Rect>* renewedPieces);

    bool notifyObjectsOfKeys = false;
    bool notifyObjectsOfMouse = false;
    bool offerPressTopFirst = false;
    bool offerPressBottomFirst = false;
    bool fullRedrawPending = true;
    RedrawArea virtualRedrawArea{initialAreaLimit, initialAreaLimit, -initialAreaLimit, -initialAreaLimit};
    RedrawArea screenRedrawArea{initialAreaLimit, initialAreaLimit, -initialAreaLimit, -initialAreaLimit};
    int currentTick = 0;
    int pausedTotal = 0;
    int nextUpdateTick = 0;
    int pauseStartTick = -1;
    int tickInterval = defaultTickInterval;
    int exitCode = -1;
    std::unique_ptr<unsigned char[]> keyStates;
    int m_windowWidth = 0;
    int m_windowHeight = 0;
    bool redrawPending = true;
    int pressX = 0;
    int pressY = 0;
    int releaseX = 0;
    int releaseY = 0;
    int m_mouseX = 0;
    int m_mouseY = 0;
    FontCache fontCache;
    FontEntry* m_defaultFont = nullptr;
    bool waitForEvents = false;
    bool waitWhenIdle = true;
    DisplayMakers displayMakers;

private:
    // Balances initialise's SDL video start; declared before the window so it is released after it.
    struct VideoSession
    {
        bool started = false;
        ~VideoSession();
    };

    void walkObjects(void (*visit)(DisplayableObject*, int), int time);
    void fitWindowInsideFrame(const SDL_Rect& usable);
    void avoidProcessorOpenGl();
    /// SDL's software renderer, said on standard output with why; any renderer at all when it cannot be made.
    void useSoftwareRenderer(const std::string& why);
    void addRedrawPiece(const SDL_Rect& piece);
    /// Shows the frame in the window: the whole of it, or only the given pieces of it.
    void presentFrame(SDL_Surface* frame, const std::vector<SDL_Rect>* onlyPieces);
    void copyWholeTextureToWindow(int outputWidth, int outputHeight);
    void setDesktopFullscreen(Uint32 flags);
    void coverDisplay();
    void waitForStepOrEvent();
    int nextWakeTick() const;
    bool refreshOwed() const;
    void refreshWhenDue();
    void stepWhenDue();
    void chooseDisplayClock();
    Uint32 screenWaitFlag() const;
    double blendAt(double moment) const;
    void handleWindowEvent(const SDL_WindowEvent& windowEvent);
    static bool isFullscreenKey(const SDL_KeyboardEvent& key);
    void dispatchButtonPress(const SDL_MouseButtonEvent& button);
    void dispatchButtonRelease(const SDL_MouseButtonEvent& button);

    VideoSession videoSession;
    bool sleepsOnItsOwn() const;

    EventWaker eventWaker;         ///< wakes the sleeping loop where the video driver has no window system
    bool coveringDisplay = false;  ///< fullscreen made by hand, where no window manager could be asked
    SDL_Rect windowedPlace{};      ///< where the window was before it went fullscreen
    std::vector<SDL_Rect> pieces;  ///< rectangles of the pending area redraw, in window coordinates
    bool tooManyPieces = false;    ///< the area redraw has fallen back to the rectangle around them all
    bool softwareRenderer = false; ///< the renderer draws into the window's own memory, which keeps each picture
    SDL_Point presentedSize{0, 0}; ///< the renderer's output size at the last present; 0 before the first
    std::unique_ptr<DisplayClock> displayClock;
    bool waitForScreen = true; ///< the renderer is asked to wait for the screen's refresh
    double nextRefresh = -1.0; ///< the refresh the next picture is for; below 0 until the loop first looks
    double shownMoment = -1.0; ///< the moment the last refresh showed, one step before that refresh
    unsigned stepCount = 0;
    int newestStepTick = 0;   ///< the tick of the newest update step
    int previousStepTick = 0; ///< the tick of the step before it
    double blend = 1.0;
    unsigned long presentCount = 0;

protected:
    WindowHandle window;
    RendererHandle renderer;
    TextureHandle texture;
    PixelSurface foreground;
    PixelSurface background;
    PixelSurface* foregroundPtr;
    PixelSurface* backgroundPtr;
    GameControllers controllers{*this};
    PageInput pageInput{*this}; ///< the keys the page around the game sends (a browser's touch controls)
};
