/*
 * Checks the picture cache: when a decoded picture is shared, kept, dropped or refused. The tests
 * work in a temporary folder and often rewrite a file after loading it, so the colour read later
 * tells whether the cache decoded again. Captured output serves as the second witness, since a
 * decode prints a load line or failure lines and a cache hit prints nothing. The second argument
 * of the lookups allows loading, and the third asks to keep the picture.
 */
#include "display/ImageManager.h"

#include <fstream>
#include <string>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "DisplayTestSupport.h"

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace
{
constexpr std::uint32_t opaqueRed = 0xFFFF0000;
constexpr std::uint32_t opaqueGreen = 0xFF00FF00;

class ImageManagerTest : public TempFolderTest
{
protected:
    ImageManager& cache() { return *ImageManager::getInstance(); }
};

TEST_F(ImageManagerTest, SharesOneDecodedCopyWhileAHandleLives)
{
    ASSERT_TRUE(writePlainPng("sprite.png", opaqueRed));

    CaptureStdout();
    const ImageRef first = cache().getImageRefbyURL("sprite.png", true, false);
    const ImageRef second = cache().getImageRefbyURL("sprite.png", true, false);
    const auto raw = cache().getImagePtrbyURL("sprite.png", false, false);
    EXPECT_EQ(GetCapturedStdout(), imageLoadLine("sprite.png"));

    ASSERT_TRUE(first.hasImage());
    // The three owners are first, second and raw. The cache adds none of its own for a picture it
    // was not asked to keep.
    EXPECT_EQ(raw.use_count(), 3);
    EXPECT_EQ(second.getWidth(), 3);
    EXPECT_EQ(second.getHeight(), 2);
    EXPECT_EQ(first.getPixelColour(2, 1), 0xFF0000);
}

// Both spellings open the same file, but the cache compares the names as text and does not resolve
// paths, so two separate copies exist.
TEST_F(ImageManagerTest, NamesAreKeysAsGivenSoAnotherSpellingDecodesAgain)
{
    ASSERT_TRUE(writePlainPng("sprite.png", opaqueRed));
    const auto plain = cache().getImagePtrbyURL("sprite.png", true, false);

    CaptureStdout();
    const auto dotted = cache().getImagePtrbyURL("./sprite.png", true, false);
    EXPECT_EQ(GetCapturedStdout(), imageLoadLine("./sprite.png"));
    ASSERT_TRUE(dotted);
    EXPECT_NE(plain.get(), dotted.get());
}

TEST_F(ImageManagerTest, PictureNotKeptIsDecodedAfreshOnceItsLastHandleIsGone)
{
    ASSERT_TRUE(writePlainPng("sprite.png", opaqueRed));
    // The returned handle is a temporary and dies at the end of this statement, which frees the
    // picture before the file is rewritten.
    cache().getImageRefbyURL("sprite.png", true, false);
    ASSERT_TRUE(writePlainPng("sprite.png", opaqueGreen));

    CaptureStdout();
    const ImageRef again = cache().getImageRefbyURL("sprite.png", true, false);
    EXPECT_EQ(GetCapturedStdout(), imageLoadLine("sprite.png"));
    EXPECT_EQ(again.getPixelColour(0, 0), 0x00FF00);
}

TEST_F(ImageManagerTest, KeptPictureOutlivesItsHandlesAndIsNotReloaded)
{
    ASSERT_TRUE(writePlainPng("banner.png", opaqueRed));
    ImageManager::loadImagebyURL("banner.png", true);
    ASSERT_TRUE(writePlainPng("banner.png", opaqueGreen));

    CaptureStdout();
    const ImageRef again = ImageManager::loadImagebyURL("banner.png", true);
    // Loading is not allowed here, so this handle can only come from the kept copy.
    const ImageRef asSprite = cache().getImageRefbyURL("banner.png", false, false);
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(again.getPixelColour(0, 0), 0xFF0000);
    EXPECT_EQ(asSprite.getPixelColour(0, 0), 0xFF0000);
}

// The wish to keep a picture counts only in the request that decodes it. The second request finds
// the picture already loaded and changes nothing, so it is gone once both handles leave the block.
TEST_F(ImageManagerTest, AskingToKeepAPictureAlreadyLoadedLeavesItNotKept)
{
    ASSERT_TRUE(writePlainPng("sprite.png", opaqueRed));
    {
        const ImageRef loose = cache().getImageRefbyURL("sprite.png", true, false);
        CaptureStdout();
        const ImageRef kept = cache().getImageRefbyURL("sprite.png", true, true);
        EXPECT_EQ(GetCapturedStdout(), "");
        EXPECT_TRUE(kept.hasImage());
    }

    CaptureStdout();
    cache().getImageRefbyURL("sprite.png", true, true);
    EXPECT_EQ(GetCapturedStdout(), imageLoadLine("sprite.png"));
}

TEST_F(ImageManagerTest, LookupWithoutLoadingFindsNothingAndPrintsNothing)
{
    ASSERT_TRUE(writePlainPng("sprite.png", opaqueRed));

    CaptureStdout();
    // The request to keep has no effect when nothing may be loaded.
    const auto raw = cache().getImagePtrbyURL("sprite.png", false, true);
    const ImageRef handle = cache().getImageRefbyURL("sprite.png", false, true);
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_FALSE(raw);
    EXPECT_FALSE(handle.hasImage());
}

TEST_F(ImageManagerTest, AlphaIsBlendedOntoBlackAndEveryPixelMadeOpaque)
{
    // Transparent red corners, a half-transparent white pixel, opaque green elsewhere.
    ASSERT_TRUE(writePng("sprite.png", 4, 4, [](int x, int y) -> std::uint32_t {
        const bool corner = (x == 0 || x == 3) && (y == 0 || y == 3);
        if (corner)
            return 0x00FF0000;
        if (x == 1 && y == 1)
            return 0x80FFFFFF;
        return opaqueGreen;
    }));

    const auto raw = cache().getImagePtrbyURL("sprite.png", true, false);
    ASSERT_TRUE(raw);
    for (const auto& [x, y] : {std::pair{0, 0}, {3, 0}, {0, 3}, {3, 3}}) {
        SCOPED_TRACE(testing::Message() << "corner " << x << "," << y);
        // The red stored under zero alpha is lost: only the black it is blended onto remains.
        EXPECT_EQ(raw->getPixel(x, y), 0xFF000000u);
    }
    EXPECT_EQ(raw->getPixel(2, 1), opaqueGreen);
    const std::uint32_t half = raw->getPixel(1, 1);
    EXPECT_EQ(half & 0xFF000000u, 0xFF000000u);
    // White at alpha 0x80 over black gives 255 * 128 / 255 = 128. The margin of 2 allows for
    // rounding in the blend.
    EXPECT_NEAR(static_cast<int>(half & 0xFF), 0x80, 2);
    // Blue and red must agree, so the blend stays grey.
    EXPECT_EQ(half & 0xFF, (half >> 16) & 0xFF);
}

// A file that cannot be loaded, either missing or with content that is no picture.
struct FailureCase
{
    const char* label;
    const char* name;
    const char* content; // written as the file's bytes; null leaves the file missing
};

void PrintTo(const FailureCase& failure, std::ostream* out)
{
    *out << failure.label;
}

class ImageManagerFailureTest : public ImageManagerTest, public testing::WithParamInterface<FailureCase>
{
};

TEST_P(ImageManagerFailureTest, ReportsBothLinesRecordsNothingAndRetriesNextTime)
{
    const FailureCase& failure = GetParam();
    // The stream is a temporary, so the file is flushed and closed before the cache opens it.
    if (failure.content)
        std::ofstream(failure.name) << failure.content;

    CaptureStdout();
    const ImageRef handle = cache().getImageRefbyURL(failure.name, true, true);
    EXPECT_EQ(GetCapturedStdout(), imageFailureLines(failure.name));
    EXPECT_FALSE(handle.hasImage());
    EXPECT_EQ(handle.getWidth(), 0);
    EXPECT_EQ(handle.getHeight(), 0);
    EXPECT_EQ(handle.getPixelColour(0, 0), -1);

    // The failure lines must appear again: a remembered failure would make this second request
    // silent.
    CaptureStdout();
    cache().getImageRefbyURL(failure.name, true, true);
    EXPECT_EQ(GetCapturedStdout(), imageFailureLines(failure.name));

    // Once the file is good, the same name loads: nothing of the failure was cached.
    ASSERT_TRUE(writePlainPng(failure.name, opaqueRed));
    CaptureStdout();
    const ImageRef repaired = cache().getImageRefbyURL(failure.name, true, true);
    EXPECT_EQ(GetCapturedStdout(), imageLoadLine(failure.name));
    EXPECT_EQ(repaired.getPixelColour(0, 0), 0xFF0000);
}

INSTANTIATE_TEST_SUITE_P(BadFiles, ImageManagerFailureTest,
                         testing::Values(FailureCase{"MissingFile", "missing.png", nullptr},
                                         FailureCase{"NotAPicture", "notes.png", "these are words, not pixels"}),
                         [](const testing::TestParamInfo<FailureCase>& info) { return info.param.label; });

struct PictureSize
{
    int width;
    int height;
    bool loads;
};

// The limit itself is still allowed and one more is refused, tried on each side in turn. The 20000
// x 1 picture has few pixels, which shows that the side length alone is enough for a refusal.
TEST_F(ImageManagerTest, APictureWithASideOverTheLimitIsRefusedLikeAMissingOne)
{
    const PictureSize sizes[] = {
        {RawImageData::maxSide, 2, true},
        {2, RawImageData::maxSide, true},
        {RawImageData::maxSide + 1, 2, false},
        {2, RawImageData::maxSide + 1, false},
        {20000, 1, false},
    };
    for (const PictureSize& size : sizes) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height) + ".png";
        SCOPED_TRACE(name);
        ASSERT_TRUE(writePng(name, size.width, size.height, [](int, int) { return opaqueRed; }));
        CaptureStdout();
        const ImageRef handle = cache().getImageRefbyURL(name, true, false);
        EXPECT_EQ(GetCapturedStdout(), size.loads ? imageLoadLine(name) : imageFailureLines(name));
        EXPECT_EQ(handle.hasImage(), size.loads);
        EXPECT_EQ(handle.getWidth(), size.loads ? size.width : 0);
    }
}

/// The standard checksum of PNG chunks.
std::uint32_t pngChecksum(const std::string& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // Without the cast a byte such as 0x89 could be extended to 0xFFFFFF89 and disturb the
        // upper bits of the sum.
        crc ^= static_cast<unsigned char>(byte);
        // Subtracting the lowest bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is applied only when that bit is set.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores numbers with the highest byte first: 8192 is 0x2000 and becomes 00 00 20 00. The
// braces build the string from four separate characters, so zero bytes do not cut it short.
std::string bigEndian(std::uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// This is a high-water mark that never falls, so memory taken and freed again between two readings
// still counts. Linux reports it in kilobytes.
long peakMemoryKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST_F(ImageManagerTest, AHugePictureIsRefusedFromItsHeaderBeforeAnythingIsDecoded)
{
    // A true picture header for 8192 x 8192 colour pixels with alpha; the pixels themselves never come.
    const std::string header = "IHDR" + bigEndian(8192) + bigEndian(8192) + std::string("\x08\x06\x00\x00\x00", 5);
    // The length 13 covers the two sizes and five settings bytes but not the letters IHDR, while
    // the checksum covers those too. The file ends inside an empty IDAT chunk.
    std::ofstream("huge.png", std::ios::binary)
        << "\x89PNG\r\n\x1a\n"
        << bigEndian(13) << header << bigEndian(pngChecksum(header)) << bigEndian(0) << "IDAT";
    const long before = peakMemoryKilobytes();
    CaptureStdout();
    const ImageRef handle = cache().getImageRefbyURL("huge.png", true, false);
    EXPECT_EQ(GetCapturedStdout(), imageFailureLines("huge.png"));
    EXPECT_FALSE(handle.hasImage());
    // Decoding would have made room for all 256 MB of its pixels first.
    EXPECT_LT(peakMemoryKilobytes() - before, 64 * 1024);
}

// Handles share ownership of the pixels, so they outlive the cache. The next load works through a
// new cache that knows nothing of the old one, hence the fresh load line.
TEST_F(ImageManagerTest, ReleaseDropsKeptPicturesButHandlesStillHeldStayValid)
{
    ASSERT_TRUE(writePlainPng("banner.png", opaqueRed));
    const ImageRef held = ImageManager::loadImagebyURL("banner.png", true);

    ImageManager::releaseInstance();

    EXPECT_EQ(held.getPixelColour(1, 1), 0xFF0000);
    CaptureStdout();
    ImageManager::loadImagebyURL("banner.png", true);
    EXPECT_EQ(GetCapturedStdout(), imageLoadLine("banner.png"));
}
} // namespace
