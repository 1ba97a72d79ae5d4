/*
 * Rasterises a line of text letter by letter into a row-major grid of coverage values from 0 to 1,
 * then samples, softens and measures that grid. render builds a mask and blurred derives a larger
 * one from it, leaving the source untouched. Reads through pixel give 0 outside the grid, so at
 * and the horizontal blur pass can run over the edges without checks of their own.
 */
#include "TextMask.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include <SDL.h>
#include <SDL_ttf.h>

namespace {

struct FontCloser
{
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};

struct SurfaceDeleter
{
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

} // namespace

// SDL_ttf must be initialised first. A font that cannot be opened leaves the mask 0 by 0, which
// valid() reports as false.
TextMask TextMask::render(const std::string& fontFile, int pointSize, const std::string& text, int letterSpacing)
{
    TextMask mask;
    std::unique_ptr<TTF_Font, FontCloser> font(TTF_OpenFont(fontFile.c_str(), pointSize));
    if (!font) {
        std::fprintf(stderr, "Cannot open font %s: %s\n", fontFile.c_str(), TTF_GetError());
        return mask;
    }
    int fullWidth = 0;
    int fullHeight = 0;
    TTF_SizeUTF8(font.get(), text.c_str(), &fullWidth, &fullHeight);
    // Only the gaps between letters are widened: 5 letters at spacing 4 add 16 pixels. Empty text
    // is handled apart because its unsigned size() - 1 would wrap.
    const int spacingTotal = letterSpacing * static_cast<int>(text.size() > 0 ? text.size() - 1 : 0);
    mask.maskWidth = fullWidth + spacingTotal;
    mask.maskHeight = fullHeight;
    mask.coverage.assign(static_cast<size_t>(mask.maskWidth) * mask.maskHeight, 0.0f);

    // Letters one at a time, each placed where the whole line would put it plus the extra spacing.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ')
            continue;
        int penX = 0;
        int unused = 0;
        // The width of the text before this letter is its pen position, so skipped spaces still
        // take up room.
        TTF_SizeUTF8(font.get(), text.substr(0, i).c_str(), &penX, &unused);
        penX += letterSpacing * static_cast<int>(i);
        SurfacePtr glyph(TTF_RenderUTF8_Blended(font.get(), text.substr(i, 1).c_str(), SDL_Color{255, 255, 255, 255}));
        if (!glyph)
            continue;
        // This format keeps alpha in the top byte of each pixel, so the shift by 24 below yields
        // the glyph's coverage.
        SurfacePtr rgba(SDL_ConvertSurfaceFormat(glyph.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!rgba)
            continue;
        for (int y = 0; y < rgba->h && y < mask.maskHeight; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(rgba->pixels) +
                                                                     static_cast<size_t>(y) * rgba->pitch);
            for (int x = 0; x < rgba->w; ++x) {
                const int mx = penX + x;
                if (mx < 0 || mx >= mask.maskWidth)
                    continue;
                float& cell = mask.coverage[static_cast<size_t>(y) * mask.maskWidth + mx];
                // The larger value wins, so a letter's transparent margin cannot erase a neighbour
                // it overlaps.
                cell = std::max(cell, static_cast<float>((row[x] >> 24) / 255.0));
            }
        }
    }
    return mask;
}

double TextMask::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= maskWidth || y >= maskHeight)
        return 0.0;
    return coverage[static_cast<size_t>(y) * maskWidth + x];
}

double TextMask::at(double x, double y) const
{
    // Pixel centres lie at half positions: x = 2.75 gives fx = 2 and tx = 0.25, so column 2 weighs
    // 0.75 and column 3 weighs 0.25.
    const double fx = std::floor(x - 0.5);
    const double fy = std::floor(y - 0.5);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const double tx = x - 0.5 - fx;
    const double ty = y - 0.5 - fy;
    const double top = pixel(ix, iy) * (1.0 - tx) + pixel(ix + 1, iy) * tx;
    const double bottom = pixel(ix, iy + 1) * (1.0 - tx) + pixel(ix + 1, iy + 1) * tx;
    return top * (1.0 - ty) + bottom * ty;
}

TextMask TextMask::blurred(int radius, int passes) const
{
    // Each pass spreads ink by radius: radius 3 with 2 passes pads 6, turning 100 by 40 into 112
    // by 52. Source pixel (x, y) lands at (x + pad, y + pad), which callers must allow for when
    // placing the result.
    const int pad = radius * passes;
    TextMask out;
    out.maskWidth = maskWidth + 2 * pad;
    out.maskHeight = maskHeight + 2 * pad;
    out.coverage.assign(static_cast<size_t>(out.maskWidth) * out.maskHeight, 0.0f);
    for (int y = 0; y < maskHeight; ++y)
        for (int x = 0; x < maskWidth; ++x)
            out.coverage[static_cast<size_t>(y + pad) * out.maskWidth + x + pad] =
                coverage[static_cast<size_t>(y) * maskWidth + x];

    std::vector<float> scratch(out.coverage.size());
    const float norm = 1.0f / static_cast<float>(2 * radius + 1);
    for (int pass = 0; pass < passes; ++pass) {
        // Rows are averaged into scratch and columns back from it, since averaging in place would
        // read values already blurred.
        for (int y = 0; y < out.maskHeight; ++y)
            for (int x = 0; x < out.maskWidth; ++x) {
                float sum = 0.0f;
                for (int k = -radius; k <= radius; ++k)
                    sum += static_cast<float>(out.pixel(x + k, y));
                scratch[static_cast<size_t>(y) * out.maskWidth + x] = sum * norm;
            }
        for (int y = 0; y < out.maskHeight; ++y)
            for (int x = 0; x < out.maskWidth; ++x) {
                float sum = 0.0f;
                for (int k = -radius; k <= radius; ++k) {
                    const int yy = y + k;
                    if (yy >= 0 && yy < out.maskHeight)
                        sum += scratch[static_cast<size_t>(yy) * out.maskWidth + x];
                }
                out.coverage[static_cast<size_t>(y) * out.maskWidth + x] = sum * norm;
            }
    }
    return out;
}

int TextMask::inkTop() const
{
    for (int y = 0; y < maskHeight; ++y)
        for (int x = 0; x < maskWidth; ++x)
            if (pixel(x, y) > 0.5)
                return y;
    return 0;
}

int TextMask::inkBottom() const
{
    for (int y = maskHeight - 1; y >= 0; --y)
        for (int x = 0; x < maskWidth; ++x)
            if (pixel(x, y) > 0.5)
                return y;
    // Without a pixel above half coverage, this and inkTop's 0 together span the full height.
    return maskHeight - 1;
}
