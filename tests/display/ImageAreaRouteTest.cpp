// Picture areas copied a row at a time where the filter chain only shifts and clips, against the same copies made
// pixel by pixel through a chain that offers no route: every pixel of the window must match.
#include "display/ImageRef.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "DisplayTestSupport.h"
#include "display/ImageManager.h"
#include "engine/FilterPointsScaling.h"
#include "engine/FilterPointsTranslation.h"
#include "support/PassThroughFilter.h"

namespace
{
constexpr int pictureWidth = 37;
constexpr int pictureHeight = 23;

/// The chain in front of the engine's clip filter: a shift (and a scale) as the zooms install, or nothing.
struct ChainCase
{
    const char* label;
    bool zoom;
    int offsetX, offsetY, stretch, shrink;
    bool partialRedraw;
};

const ChainCase chains[] = {
    {"clip filter alone", false, 0, 0, 1, 1, false},
    {"clip filter, area redraw pending", false, 0, 0, 1, 1, true},
    {"zoom chain at 1:1", true, 0, 0, 1, 1, false},
    {"zoom chain shifted", true, -7, 11, 1, 1, false},
    {"zoom chain shifted, area redraw pending", true, 13, -4, 1, 1, true},
    {"zoom chain halved (no row copies)", true, -5, -3, 1, 2, false},
};

/// One copy: its source and target rectangles and the colour it skips (-2 for an unmasked copy).
struct CopyCase
{
    const char* label;
    int xSource, ySource, xTarget, yTarget, width, height;
    int mask;
};

const CopyCase copies[] = {
    {"whole picture", 0, 0, 300, 200, pictureWidth, pictureHeight, -2},
    {"repeated from an offset", 5, 9, 290, 190, 3 * pictureWidth + 4, 2 * pictureHeight + 1, -2},
    {"across the top left corner", 3, 2, -20, -9, 60, 40, -2},
    {"across the bottom right corner", 0, 0, 1000, 750, 50, 30, -2},
    {"masked with the corner's colour", 0, 0, 310, 205, pictureWidth, pictureHeight, -1},
    {"masked with black, repeated", 7, 1, 280, 180, 100, 60, 0x000000},
};

class ImageAreaRouteTest : public EngineTest
{
protected:
    std::vector<std::uint32_t> window() const
    {
        std::vector<std::uint32_t> pixels;
        pixels.reserve(static_cast<size_t>(windowWidth) * windowHeight);
        for (int y = 0; y < windowHeight; ++y)
            for (int x = 0; x < windowWidth; ++x)
                pixels.push_back(static_cast<std::uint32_t>(pixel(x, y)));
        return pixels;
    }

    /// The window after the copy through the head of the chain given, from an untouched foreground.
    std::vector<std::uint32_t> copiedThrough(FilterPoints* head, const ChainCase& chain, const CopyCase& copy,
                                             const ImageRef& picture)
    {
        foreground()->setFilter(head);
        if (chain.partialRedraw) {
            startPartialRedraw(copy.xTarget + 4, copy.yTarget + 3, 2 * copy.width / 3, copy.height / 2);
        } else {
            fillForeground(untouched);
            engine->requestFullRedraw();
        }
        foreground()->beginDrawing();
        if (copy.mask == -2)
            picture.drawImageArea(foreground(), copy.xSource, copy.ySource, copy.xTarget, copy.yTarget, copy.width,
                                  copy.height);
        else
            picture.drawImageAreaMasked(foreground(), copy.xSource, copy.ySource, copy.xTarget, copy.yTarget,
                                        copy.width, copy.height, copy.mask);
        foreground()->endDrawing();
        return window();
    }
};

TEST_F(ImageAreaRouteTest, RowCopiesStoreWhatThePixelByPixelCopyStores)
{
    ASSERT_TRUE(writePng("picture.png", pictureWidth, pictureHeight, speckled));
    const ImageRef picture = ImageManager::loadImagebyURL("picture.png", false);
    ASSERT_TRUE(picture.hasImage());

    for (const ChainCase& chain : chains) {
        FilterPointsScaling scaling(chain.stretch, chain.stretch, chain.shrink, chain.shrink, engine.get());
        FilterPointsTranslation translation(chain.offsetX, chain.offsetY, &scaling);
        FilterPoints* head = chain.zoom ? static_cast<FilterPoints*>(&translation) : engine.get();
        PassThroughFilter perPixel(head);
        for (const CopyCase& copy : copies) {
            SCOPED_TRACE(testing::Message() << chain.label << ", " << copy.label);
            const std::vector<std::uint32_t> expected = copiedThrough(&perPixel, chain, copy, picture);
            const std::vector<std::uint32_t> actual = copiedThrough(head, chain, copy, picture);
            int drawn = 0;
            int mismatches = 0;
            size_t first = 0;
            for (size_t i = 0; i < actual.size(); ++i) {
                drawn += expected[i] != untouched ? 1 : 0;
                if (actual[i] != expected[i] && mismatches++ == 0)
                    first = i;
            }
            EXPECT_GT(drawn, 0) << "the copy drew nothing to compare";
            EXPECT_EQ(mismatches, 0) << "first at " << first % windowWidth << "," << first / windowWidth << ": "
                                     << std::hex << actual[first] << " instead of " << expected[first];
        }
        // The chain goes out of scope here.
        foreground()->setFilter(engine.get());
    }
}
} // namespace
