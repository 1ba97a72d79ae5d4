/*
 * Hands a picture and its drawn box, shifted by the draw offset, to ImageRef's per-pixel drawing;
 * the mapping is only borrowed, so it must outlive every paint.
 */
#include "display/MappableImageObject.h"

#include "engine/BaseEngine.h"

MappableImageObject::MappableImageObject(CoordinateMapping* mapping, int x, int y, BaseEngine* engine,
                                         const std::string& url, bool useTopLeft, bool visible)
    : DragableImageObject(x, y, engine, url, useTopLeft, visible), objectMapping(mapping)
{
}

void MappableImageObject::paint()
{
    if (!isVisible)
        return;
    objectImage.drawImageMapped(engine, engine->foregroundSurface(), posX + drawOffsetX, posY + drawOffsetY, drawWidth,
                                drawHeight, objectMapping);
}
