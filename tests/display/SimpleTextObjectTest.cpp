/*
 * Checks the redraw requests of SimpleTextObject and the drawn pixels of all four text kinds. The
 * redraw test needs no font, while the paint tests use FontEngineTest and are skipped without one.
 * The kinds share one test through factories that return the common base type.
 */
#include "display/SimpleTextObject.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "TextObjectTestSupport.h"
#include "display/FlashingTextObject.h"
#include "display/GlowingTextObject.h"
#include "display/ScrollingTextObject.h"

namespace
{
constexpr int yellow = 0xFFF200;

class SimpleTextObjectTest : public EngineTest
{
};

TEST_F(SimpleTextObjectTest, AsksForAFullRedrawOnEveryUpdate)
{
    SimpleTextObject text(engine.get(), 10, 20, "Press ENTER to Start", yellow);
    // The repeated 1001 shows that a redraw is asked for even when no time has passed.
    for (const int time : {0, 1000, 1001, 1001}) {
        EXPECT_TRUE(asksForRedraw(*engine, [&] { text.advance(time); })) << "at " << time;
        EXPECT_TRUE(engine->isFullRedrawPending());
    }
    EXPECT_EQ(text.getTextX(), 10);
    EXPECT_EQ(text.getTextY(), 20);
}

class SimpleTextPaintTest : public FontEngineTest
{
};

TEST_F(SimpleTextPaintTest, DrawsTheTextInItsColourFromItsTopLeft)
{
    SimpleTextObject text(engine.get(), 100, 200, "WHEE", yellow);
    text.paint();
    // The glyph shapes depend on the font found on the machine, so only a lower bound on the
    // coloured pixels is checked.
    EXPECT_GT(countColour(100, 200, 200, 60, yellow), 20);
    // Nothing lands above or left of the top-left corner.
    EXPECT_EQ(countColour(0, 0, 1024, 200, yellow), 0);
    EXPECT_EQ(countColour(0, 0, 100, 768, yellow), 0);
}

using TextMaker = std::function<std::unique_ptr<SimpleTextObject>(BaseEngine*, const std::string&)>;

struct TextKind
{
    const char* label;
    TextMaker make; // white text at (100, 200)
};

void PrintTo(const TextKind& kind, std::ostream* out)
{
    *out << kind.label;
}

const TextKind textKinds[] = {
    {"Simple",
     [](BaseEngine* e, const std::string& s) { return std::make_unique<SimpleTextObject>(e, 100, 200, s, 0xFFFFFF); }},
    {"Scrolling",
     [](BaseEngine* e, const std::string& s) {
         return std::make_unique<ScrollingTextObject>(e, 100, 200, s, 0xFFFFFF, 35, 1, 0);
     }},
    {"Flashing",
     [](BaseEngine* e, const std::string& s) {
         // Both colours are white, so the pixel count does not depend on which one the text is
         // showing; the glowing text does the same.
         return std::make_unique<FlashingTextObject>(e, 100, 200, s, 0xFFFFFF, 0xFFFFFF, 250);
     }},
    {"Glowing",
     [](BaseEngine* e, const std::string& s) {
         return std::make_unique<GlowingTextObject>(e, 100, 200, s, 0xFFFFFF, 0xFFFFFF);
     }},
};

class TextKindPaintTest : public FontEngineTest, public testing::WithParamInterface<TextKind>
{
};

TEST_P(TextKindPaintTest, EmptyTextDrawsNothingAndOtherTextDraws)
{
    GetParam().make(engine.get(), "")->paint();
    // Every pixel of the window must still be untouched, so this check has to come before the
    // second text is drawn.
    EXPECT_EQ(countColour(0, 0, windowWidth, windowHeight, static_cast<int>(untouched)), windowWidth * windowHeight);

    GetParam().make(engine.get(), "Level 1")->paint();
    EXPECT_GT(countColour(100, 200, 300, 60, 0xFFFFFF), 20);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TextKindPaintTest, testing::ValuesIn(textKinds),
                         [](const testing::TestParamInfo<TextKind>& info) { return info.param.label; });
} // namespace
