#pragma once

#include "display/DragableImageObject.h"

class CoordinateMapping;

/// An image object drawn pixel by pixel through a coordinate mapping (turned, cropped, recoloured).
class MappableImageObject : public DragableImageObject
{
public:
    /// As DragableImageObject; mapping (kept, not owned) chooses the source of every drawn pixel,
    /// null meaning the picture as it is.
    MappableImageObject(CoordinateMapping* mapping, int x, int y, BaseEngine* engine, const std::string& url,
                        bool useTopLeft, bool visible);

    /// Draws the picture through the mapping into the drawn box on the foreground.
    void paint() override;

protected:
    CoordinateMapping* objectMapping;
};
