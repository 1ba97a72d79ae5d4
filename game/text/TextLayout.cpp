/*
 * Measures texts with SDL_ttf and derives from their widths where, or in what size, to draw them.
 * An unmeasurable text counts as 0 pixels wide, so without a default font placeLike returns the
 * English position.
 */
#include "game/text/TextLayout.h"

#include <SDL_ttf.h>

#include "engine/BaseEngine.h"
#include "engine/FontCache.h"

namespace TextLayout {

int textWidth(const BaseEngine* engine, const std::string& text)
{
    return textWidth(engine->defaultFont(), text);
}

int textWidth(const FontEntry* font, const std::string& text)
{
    int width = 0;
    if (font == nullptr || font->getTTFFont() == nullptr ||
        TTF_SizeUTF8(font->getTTFFont(), text.c_str(), &width, nullptr) != 0) {
        return 0;
    }
    return width;
}

int placeLike(const BaseEngine* engine, int englishX, const std::string& english, const std::string& shown, Keep keep)
{
    if (shown == english || keep == Keep::left) {
        return englishX;
    }
    // Negative when the shown text is wider. English 100 pixels wide at x 50 and a translation of
    // 140 give -40: x is 10 to keep the right edge and 30 to keep the middle.
    const int difference = textWidth(engine, english) - textWidth(engine, shown);
    return englishX + (keep == Keep::right ? difference : difference / 2);
}

FontEntry* fittingFont(BaseEngine* engine, const std::string& text, int width, int largestSize, int smallestSize)
{
    const FontEntry* base = engine->defaultFont();
    if (base == nullptr) {
        return nullptr;
    }
    FontEntry* font = nullptr;
    // Two points a step keep the sizes tried, and so the fonts the cache opens, few.
    for (int size = largestSize; size >= smallestSize; size -= 2) {
        font = engine->getFontCache().fontFor(base->getFileName(), size);
        if (textWidth(font, text) <= width) {
            break;
        }
    }
    // If no size was narrow enough, this is the last one tried; it is null when largestSize is
    // below smallestSize.
    return font;
}

int centred(const BaseEngine* engine, const std::string& text)
{
    const int width = textWidth(engine, text);
    // A text wider than the window starts at the left edge, so its beginning stays visible.
    return width < engine->windowWidth() ? (engine->windowWidth() - width) / 2 : 0;
}

} // namespace TextLayout
