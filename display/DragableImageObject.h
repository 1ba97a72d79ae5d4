#pragma once

#include <string>

#include "display/DragableBaseClassObject.h"
#include "display/ImageRef.h"

/// A draggable object showing a picture from the image cache, the colour of its bottom-right
/// pixel transparent. A picture that fails to load leaves an empty box that draws nothing.
class DragableImageObject : public DragableBaseClassObject
{
public:
    /// Loads (or shares) url's picture, not kept once the last user lets go; (x, y) is the
    /// picture's top-left when useTopLeft, else its centre. Mouse events reach objects from now on.
    DragableImageObject(int x, int y, BaseEngine* engine, const std::string& url, bool useTopLeft, bool visible);

    /// Draws the picture at the drawn box, skipping the colour of its bottom-right pixel.
    void paint() override;
    /// Follows the mouse while a drag is in progress.
    void handleMouseMotion(int x, int y) override;
    /// Any button starts a drag when pressed inside the picture.
    void handleButtonPress(int button, int x, int y) override;
    /// Any button ends a drag.
    void handleButtonRelease(int button, int x, int y) override;

    const ImageRef& getImage() const { return objectImage; }

protected:
    ImageRef objectImage;
};
