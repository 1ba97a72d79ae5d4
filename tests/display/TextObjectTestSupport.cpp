/*
 * Starts the engine with a font found on the machine and counts window pixels of an exact colour.
 */
#include "TextObjectTestSupport.h"

void FontEngineTest::SetUp()
{
    // The engine starts below, once the font is known, so this calls TempFolderTest's set-up and
    // not EngineTest's.
    TempFolderTest::SetUp();
    const std::string font = findTestFont();
    if (font.empty())
        GTEST_SKIP() << "no TrueType font on this machine to draw text with";
    startEngine(font);
    ASSERT_NE(engine->defaultFont(), nullptr);
    ASSERT_NE(engine->defaultFont()->getTTFFont(), nullptr);
}

int FontEngineTest::countColour(int x, int y, int width, int height, int colour) const
{
    int count = 0;
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column)
            count += pixel(column, row) == colour;
    return count;
}
