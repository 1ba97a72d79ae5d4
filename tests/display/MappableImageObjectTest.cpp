/*
 * Checks that MappableImageObject paints its picture through the mapping it was given, and
 * unchanged when that mapping is null. A mirroring mapping makes the difference visible, since
 * both the source position and the skipped column show in the window.
 */
#include "display/MappableImageObject.h"

#include <gtest/gtest.h>

#include "DisplayTestSupport.h"
#include "display/CoordinateMapping.h"

namespace
{
int pictureColour(int x, int y)
{
    return static_cast<int>(distinctColour(x, y) & 0xFFFFFF);
}

/// Mirrors the picture left to right and drops one colour column, to show the object's mapping
/// is the one used.
class MirrorMapping : public CoordinateMapping
{
public:
    bool mapTargetPoint(double& x, double&, const ImageRef& image) override
    {
        // For the six-pixel-wide picture, column 0 reads from column 5 and column 5 from column 0.
        x = image.getWidth() - 1 - x;
        return true;
    }
    // Returning false leaves the target pixel undrawn.
    bool adjustPixelColour(int x, int, int&, PixelSurface*) override { return x != skippedX; }

    int skippedX = -1;
};

class MappableImageObjectTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(writePng("picture.png", 6, 4, distinctColour));
    }
};

TEST_F(MappableImageObjectTest, PaintsThroughItsOwnMapping)
{
    MirrorMapping mirror;
    mirror.skippedX = 102;
    // Here the position is the picture's centre: 103 - 6 / 2 is 100 and 52 - 4 / 2 is 50.
    MappableImageObject object(&mirror, 103, 52, engine.get(), "picture.png", false, true);
    ASSERT_EQ(object.getDrawLeft(), 100);
    ASSERT_EQ(object.getDrawTop(), 50);

    object.paint();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            // skippedX is a window column, not a picture column, so 102 drops x = 2.
            const int expected = 100 + x == mirror.skippedX ? static_cast<int>(untouched) : pictureColour(5 - x, y);
            EXPECT_EQ(pixel(100 + x, 50 + y), expected) << "at " << x << "," << y;
        }
}

TEST_F(MappableImageObjectTest, NullMappingPaintsThePictureAsItIs)
{
    MappableImageObject object(nullptr, 100, 50, engine.get(), "picture.png", true, true);
    object.paint();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(pixel(100 + x, 50 + y), pictureColour(x, y)) << "at " << x << "," << y;
}
} // namespace
