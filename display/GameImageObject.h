#pragma once

#include <SDL.h>

#include "display/CoordinateMapping.h"
#include "display/MappableImageObject.h"
#include "engine/StepTrail.h"

/// Base of the game's sprites: a picture turned about its centre by an angle, with one colour
/// optionally transparent; it is its own coordinate mapping.
class GameImageObject : public MappableImageObject, public CoordinateMapping
{
public:
    /// (x, y) is the top-left when useTopLeft, else the centre; the exact position starts there.
    GameImageObject(BaseEngine* engine, const std::string& url, int x, int y, bool transparencyOn,
                    int transparentColour, bool isDraggable, bool useTopLeft, bool visible);

    /// Starts a drag only when the object is draggable.
    void handleButtonPress(int button, int x, int y) override;
    /// Draws the turned picture; a sprite that moved in the newest update step is drawn part way from where it
    /// was at the step before, as far as the refresh being drawn stands between the two.
    void paint() override;
    /// Asks for the box it was last painted in and the box it is drawn in now, when the two pictures differ.
    void requestMotionRedraw() override;
    /// The sprite has jumped in this update step: it is drawn where it is, not on the way there.
    void settleMotion();
    /// Asks for what it shows now and for the box it was last painted in, which lags behind between steps.
    void requestShownAreaRedraw() override;
    /// Asks for the box it was last painted in, if it has been painted.
    void requestPaintedAreaRedraw();

    /// Turns the target point back by the sprite's angle about the picture's centre.
    bool mapTargetPoint(double& x, double& y, const ImageRef& image) final;
    /// Skips the transparent colour when transparency is on.
    bool adjustPixelColour(int x, int y, int& colour, PixelSurface* target) final;
    /// The sprite's turn and transparent colour, for drawing without a call per pixel.
    bool describeTurn(MappingTurn& turn, const ImageRef& image) final;

    double getRotation() const { return rotator.rotation; }
    /// Turns the sprite; a turn during an update step is drawn turning.
    void setRotation(double radians);
    double getExactX() const { return exactX; }
    double getExactY() const { return exactY; }
    bool getTransparencyOn() const { return transparencyOn; }
    int getTransparentColour() const { return transparentColour; }
    bool getIsDraggable() const { return isDraggable; }

protected:
    /// Runs before every change of the pose during an update step, so the pose the step started from is kept.
    void noteMotion();
    /// The pose that moves and is drawn part way: the drawn position and the angle.
    virtual MotionPose currentPose() const;
    /// The drawn box's top-left corner for a pose part way between two steps.
    virtual SDL_Point drawnCorner(const MotionPose& pose) const;

    bool transparencyOn;
    int transparentColour;
    bool isDraggable;
    CoordinateMappingRotate rotator;
    double exactX;
    double exactY;

private:
    void updateCachedTurn();
    /// Where the sprite is drawn at the refresh being drawn, and at which angle.
    void shownPlace(SDL_Point& corner, double& angle) const;

    StepTrail trail;
    bool painted = false;
    SDL_Point paintedCorner{0, 0};
    double paintedAngle = 0.0;

    // The sine and cosine of the last angle drawn, so that a frame computes them once, not per pixel.
    double cachedAngle = 0.0;
    double cachedCos = 1.0;
    double cachedSin = 0.0;
};
