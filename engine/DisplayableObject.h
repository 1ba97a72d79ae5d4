#pragma once

class BaseEngine;

/// Base of everything the engine draws and advances each frame; by default a filled box in one colour.
class DisplayableObject
{
public:
    static constexpr int defaultColour = 0xFF00FF;

    /// Places the object at (x, y), centred on it unless topLeftOrigin, then pulls it back inside the window.
    DisplayableObject(int x, int y, BaseEngine* engine, int width, int height, bool topLeftOrigin);
    DisplayableObject(BaseEngine* engine, int width, int height, bool topLeftOrigin);
    DisplayableObject(const DisplayableObject&) = delete;
    DisplayableObject& operator=(const DisplayableObject&) = delete;
    virtual ~DisplayableObject();

    /// Runs once per screen refresh, between the background copy and the overlay; draws on the foreground surface.
    virtual void paint();
    /// Runs once per update step with the engine's game clock; may move the object and request redraws.
    virtual void advance(int currentTime);
    /// Runs at every refresh before the picture is rebuilt, once the engine knows the moment it shows
    /// (drawnBlend); an object drawn part way between steps asks here for the areas its motion since it was last
    /// painted touched. The default asks for nothing.
    virtual void requestMotionRedraw();
    /// Generic message from game code; returns 0 unless overridden.
    virtual int handleMessage(int code, int a, int b);
    /// Whether the engine's object list deletes this object when cleared with deletion or destroyed.
    virtual bool ownedByContainer();
    /// Whether virtual (x, y) lies in the drawn box (left and top inclusive, right and bottom exclusive).
    virtual bool containsPoint(int x, int y);
    /// Moves the object so that its drawn box starts at (x, y).
    virtual void placeTopLeft(int x, int y);
    /// Runs on key release when the engine passes keys to objects.
    virtual void handleKeyRelease(int keyCode);
    /// Runs on key press (and repeat) when the engine passes keys to objects.
    virtual void handleKeyPress(int keyCode);
    /// Runs on mouse motion (virtual coordinates) when the engine passes the mouse to objects.
    virtual void handleMouseMotion(int x, int y);
    /// Runs on a button press (virtual coordinates) when the engine passes the mouse to objects.
    virtual void handleButtonPress(int button, int x, int y);
    /// Runs on a button release (virtual coordinates) when the engine passes the mouse to objects.
    virtual void handleButtonRelease(int button, int x, int y);
    /// Asked when the engine offers a press to its objects; returning true takes the press.
    virtual bool claimButtonPress(int button, int x, int y);

    /// Pulls the drawn box back inside the window (its left or top edge to 0 when it is too large).
    void keepInsideWindow();
    /// Asks the engine to rebuild the whole screen at the next refresh.
    void requestScreenRedraw();
    /// Asks the engine to redraw just the drawn box.
    void requestOwnAreaRedraw();
    /// Asks the engine to redraw the part of this virtual rectangle that lies on the window, if any.
    void requestAreaOnWindow(int left, int top, int width, int height);
    /// Asks the engine to redraw what this object shows on the window, nothing while it is hidden: call it before
    /// and after every change to what it shows, so that the old place is cleared and the new one painted.
    virtual void requestShownAreaRedraw();

    int getPosX() const { return posX; }
    int getPosY() const { return posY; }
    int getDrawLeft() const { return posX + drawOffsetX; }
    int getDrawTop() const { return posY + drawOffsetY; }
    int getDrawWidth() const { return drawWidth; }
    int getDrawHeight() const { return drawHeight; }
    int getColour() const { return colour; }
    void setColour(int newColour) { colour = newColour; }
    bool getVisible() const { return isVisible; }
    void setVisible(bool visible) { isVisible = visible; }
    void setPosition(int x, int y)
    {
        posX = x;
        posY = y;
    }

protected:
    BaseEngine* engine;
    int posX;
    int posY;
    int drawOffsetX;
    int drawOffsetY;
    int drawWidth;
    int drawHeight;
    int colour = defaultColour;
    bool isVisible = true;
    // Set by the engine's object walks; false for a new object, so one added during a walk is reached in it.
    bool visitedThisPass = false;
    bool containerOwns = true;

private:
    friend class BaseEngine;
};
