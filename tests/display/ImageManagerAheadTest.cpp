// Pictures decoded ahead of need on the cache's worker thread: taken without a decode on request, kept for the run,
// reported at the request when they failed, and never decoded twice.
#include "display/ImageManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DisplayTestSupport.h"

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace
{
// Each colour marks one file or one version of a file, so a single pixel tells which bytes were
// decoded.
constexpr std::uint32_t opaqueRed = 0xFFFF0000;
constexpr std::uint32_t opaqueGreen = 0xFF00FF00;
constexpr std::uint32_t opaqueBlue = 0xFF0000FF;

class ImageManagerAheadTest : public TempFolderTest
{
protected:
    // The tests compare the decode counters with absolute numbers, which holds only if they start
    // from zero in each test.
    ImageManager& cache() { return *ImageManager::getInstance(); }
};

// The test never waits for the worker, so the results must be the same whether a picture is
// finished or still pending when it is asked for.
TEST_F(ImageManagerAheadTest, PicturesDecodedAheadAreTakenWithoutADecodeAndKeptForTheRun)
{
    ASSERT_TRUE(writePlainPng("level.png", opaqueRed));
    ASSERT_TRUE(writePlainPng("mine.png", opaqueGreen));
    cache().decodeAhead({"level.png", "mine.png"});

    // As a sprite asks for it: not kept by the request, yet kept because it was decoded ahead.
    CaptureStdout();
    // Kept only to compare addresses after the handles in the block are gone; it is never
    // dereferenced.
    const RawImageData* first = nullptr;
    {
        const ImageRef mine = cache().getImageRefbyURL("mine.png", true, false);
        EXPECT_EQ(mine.getPixelColour(2, 1), 0x00FF00);
        first = cache().getImagePtrbyURL("mine.png", false, false).get();
    }
    const auto again = cache().getImagePtrbyURL("mine.png", true, false);
    // Three requests give one load line, and none for level.png: the line belongs to a picture's
    // first request, not to its decoding.
    EXPECT_EQ(GetCapturedStdout(), imageLoadLine("mine.png"));
    EXPECT_EQ(again.get(), first);

    // A picture decoded ahead counts as loaded: a lookup that loads nothing finds it.
    CaptureStdout();
    const auto level = cache().getImagePtrbyURL("level.png", false, false);
    EXPECT_EQ(GetCapturedStdout(), imageLoadLine("level.png"));
    ASSERT_TRUE(level);
    EXPECT_EQ(level->getPixel(0, 0), opaqueRed);

    EXPECT_EQ(cache().decodesOnRequest(), 0);
    EXPECT_EQ(cache().decodesAhead(), 2);
}

// The file turns blue after the red version was loaded, so a second decode would show in the pixel
// as well as in the counters.
TEST_F(ImageManagerAheadTest, APictureAlreadyLoadedIsNotDecodedAgainAhead)
{
    ASSERT_TRUE(writePlainPng("banner.png", opaqueRed));
    const ImageRef banner = ImageManager::loadImagebyURL("banner.png", true);
    ASSERT_TRUE(writePlainPng("banner.png", opaqueBlue));

    cache().decodeAhead({"banner.png"});
    CaptureStdout();
    const ImageRef asked = cache().getImageRefbyURL("banner.png", true, true);
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(asked.getPixelColour(0, 0), 0xFF0000);
    EXPECT_EQ(cache().decodesAhead(), 0);
    EXPECT_EQ(cache().decodesOnRequest(), 1);
}

TEST_F(ImageManagerAheadTest, AFailureAheadIsReportedAtTheRequestAndTheNextRequestTriesTheFileAgain)
{
    cache().decodeAhead({"missing.png"});

    CaptureStdout();
    // Asking to keep the picture does not make the failure stick. The failed result is used up
    // here without another decode, and the next request reads the file afresh.
    const ImageRef failed = cache().getImageRefbyURL("missing.png", true, true);
    EXPECT_EQ(GetCapturedStdout(), imageFailureLines("missing.png"));
    EXPECT_FALSE(failed.hasImage());
    EXPECT_EQ(cache().decodesOnRequest(), 0);

    ASSERT_TRUE(writePlainPng("missing.png", opaqueGreen));
    CaptureStdout();
    const ImageRef repaired = cache().getImageRefbyURL("missing.png", true, true);
    EXPECT_EQ(GetCapturedStdout(), imageLoadLine("missing.png"));
    EXPECT_EQ(repaired.getPixelColour(0, 0), 0x00FF00);
    EXPECT_EQ(cache().decodesOnRequest(), 1);
}

TEST_F(ImageManagerAheadTest, AfterStoppingWhatNobodyAskedForIsDecodedOnRequestFromTheFileAsItIsThen)
{
    ASSERT_TRUE(writePlainPng("level.png", opaqueRed));
    cache().decodeAhead({"level.png"});
    cache().stopDecodingAhead();
    // If the worker had already decoded the red version, using it now would show red; green proves
    // that the result was dropped at the stop.
    ASSERT_TRUE(writePlainPng("level.png", opaqueGreen));

    CaptureStdout();
    const ImageRef level = cache().getImageRefbyURL("level.png", true, false);
    EXPECT_EQ(GetCapturedStdout(), imageLoadLine("level.png"));
    EXPECT_EQ(level.getPixelColour(0, 0), 0x00FF00);
    EXPECT_EQ(cache().decodesOnRequest(), 1);
}

// The first list is replaced at once, so one.png must count as a decode on request even if the
// worker had already started on it.
TEST_F(ImageManagerAheadTest, ANewListReplacesTheOldOneAndAPictureOffEveryListIsDecodedOnRequest)
{
    ASSERT_TRUE(writePlainPng("one.png", opaqueRed));
    ASSERT_TRUE(writePlainPng("two.png", opaqueGreen));
    ASSERT_TRUE(writePlainPng("sprite.png", opaqueBlue));
    cache().decodeAhead({"one.png"});
    cache().decodeAhead({"two.png"});

    const struct
    {
        const char* name;
        int colour;
        // A running total after this request, so the order of the entries matters.
        int decodesOnRequest;
    } requests[] = {{"two.png", 0x00FF00, 0}, {"sprite.png", 0x0000FF, 1}, {"one.png", 0xFF0000, 2}};
    for (const auto& request : requests) {
        SCOPED_TRACE(request.name);
        const ImageRef picture = cache().getImageRefbyURL(request.name, true, false);
        EXPECT_EQ(picture.getPixelColour(1, 1), request.colour);
        EXPECT_EQ(cache().decodesOnRequest(), request.decodesOnRequest);
    }
}
} // namespace
