#pragma once

#include <string>

class BaseEngine;

/// Placing texts whose translation may be wider or narrower than the English the screens were laid out for.
namespace TextLayout {

/// Width in pixels of UTF-8 text in the engine's default font; 0 without a font.
int textWidth(const BaseEngine* engine, const std::string& text);

enum class Keep
{
    left,   ///< the same left edge
    right,  ///< the same right edge (a key name before its label)
    centre  ///< the same middle
};

/// Where shown goes so that it keeps the English text's edge or middle: englishX itself when shown is the English
/// text, so the English screens stay exactly as laid out.
int placeLike(const BaseEngine* engine, int englishX, const std::string& english, const std::string& shown, Keep keep);

/// The x that centres text in the window (0 when it is wider).
int centred(const BaseEngine* engine, const std::string& text);

} // namespace TextLayout
