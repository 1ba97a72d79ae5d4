#pragma once

#include <string>

class BaseEngine;
class FontEntry;

/// Placing texts whose translation may be wider or narrower than the English the screens were laid out for.
namespace TextLayout {

/// Width in pixels of UTF-8 text in the engine's default font; 0 without a font.
int textWidth(const BaseEngine* engine, const std::string& text);

enum class Keep
{
    left,  ///< the same left edge
    right, ///< the same right edge (a key name before its label)
    centre ///< the same middle
};

/// Where shown goes so that it keeps the English text's edge or middle: englishX itself when shown is the English
/// text, so the English screens stay exactly as laid out.
int placeLike(const BaseEngine* engine, int englishX, const std::string& english, const std::string& shown, Keep keep);

/// Width in pixels of UTF-8 text in a font; 0 without one.
int textWidth(const FontEntry* font, const std::string& text);

/// The engine's default font at the largest size, from largestSize down to smallestSize two points a step, in which
/// text is at most width pixels wide: a long key name in a narrow column is drawn smaller instead of running into the
/// next one. smallestSize when even that is too wide; null without a default font.
FontEntry* fittingFont(BaseEngine* engine, const std::string& text, int width, int largestSize, int smallestSize);

/// The x that centres text in the window (0 when it is wider).
int centred(const BaseEngine* engine, const std::string& text);

} // namespace TextLayout
