#pragma once

#include "display/CoordinateMapping.h"
#include "display/MappableImageObject.h"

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

    /// Turns the target point back by the sprite's angle about the picture's centre.
    bool mapTargetPoint(double& x, double& y, const ImageRef& image) final;
    /// Skips the transparent colour when transparency is on.
    bool adjustPixelColour(int x, int y, int& colour, PixelSurface* target) final;
    /// The sprite's turn and transparent colour, for drawing without a call per pixel.
    bool describeTurn(MappingTurn& turn, const ImageRef& image) final;

    double getRotation() const { return rotator.rotation; }
    void setRotation(double radians) { rotator.rotation = radians; }
    double getExactX() const { return exactX; }
    double getExactY() const { return exactY; }
    bool getTransparencyOn() const { return transparencyOn; }
    int getTransparentColour() const { return transparentColour; }
    bool getIsDraggable() const { return isDraggable; }

protected:
    bool transparencyOn;
    int transparentColour;
    bool isDraggable;
    CoordinateMappingRotate rotator;
    double exactX;
    double exactY;

private:
    void updateCachedTurn();

    // The sine and cosine of the last angle drawn, so that a frame computes them once, not per pixel.
    double cachedAngle = 0.0;
    double cachedCos = 1.0;
    double cachedSin = 0.0;
};
