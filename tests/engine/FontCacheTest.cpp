/*
 * Checks a cache that keeps one font entry for each pair of file name and point size. A request
 * returns an entry even when its font cannot be loaded, and openPendingFonts both turns loading on
 * and opens the entries requested before it. Loading, failing and freeing print messages, so the
 * tests capture standard output to count the attempts.
 */
#include "engine/FontCache.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"

namespace
{
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

constexpr const char* missingFont = "no such font.ttf";

/// Starts the font library for each test; the cases that open a real font skip when no font file is available.
class FontCacheTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0); }
    // Fonts have to be closed before the library shuts down. Each test's cache is a local
    // variable, so it is destroyed before this runs.
    void TearDown() override { TTF_Quit(); }

    static std::string requireFont() { return enginetest::findTestFont(); }

    static int occurrences(const std::string& text, const std::string& part)
    {
        int found = 0;
        // The search resumes one character after each hit, so overlapping matches are counted as
        // well.
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++found;
        return found;
    }
};

TEST_F(FontCacheTest, SecondRequestForTheSamePairReturnsTheSameEntryWithoutLoadingAgain)
{
    const std::string font = requireFont();
    if (font.empty())
        GTEST_SKIP() << "no font file available";
    FontCache cache;
    cache.openPendingFonts();

    CaptureStdout();
    FontEntry* first = cache.fontFor(font.c_str(), 36);
    FontEntry* second = cache.fontFor(font.c_str(), 36);
    const std::string output = GetCapturedStdout();

    EXPECT_EQ(first, second);
    EXPECT_NE(first->getTTFFont(), nullptr);
    // The message stands once for two requests, which shows that the second was answered from the
    // cache.
    EXPECT_EQ(output, "Loading font: 36 point " + font + "\n");
    EXPECT_EQ(cache.getCount(), 1);
}

TEST_F(FontCacheTest, SameFileAtTwoSizesGivesTwoOpenEntries)
{
    const std::string font = requireFont();
    if (font.empty())
        GTEST_SKIP() << "no font file available";
    FontCache cache;
    cache.openPendingFonts();

    FontEntry* large = cache.fontFor(font.c_str(), 36);
    FontEntry* small = cache.fontFor(font.c_str(), 20);

    // The point size is part of the key, because an open font has one fixed size.
    ASSERT_NE(large, small);
    EXPECT_NE(large->getTTFFont(), nullptr);
    EXPECT_NE(small->getTTFFont(), nullptr);
    EXPECT_EQ(large->getPointSize(), 36);
    EXPECT_EQ(small->getPointSize(), 20);
    EXPECT_EQ(cache.getCount(), 2);
}

TEST_F(FontCacheTest, MissingFileLeavesANullEntryThatIsNotRetried)
{
    FontCache cache;
    cache.openPendingFonts();

    CaptureStdout();
    FontEntry* entry = cache.fontFor(missingFont, 36);
    FontEntry* again = cache.fontFor(missingFont, 36);
    const std::string output = GetCapturedStdout();

    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry, again);
    EXPECT_EQ(entry->getTTFFont(), nullptr);
    EXPECT_STREQ(entry->getFileName(), missingFont);
    // One attempt on a missing file prints these two lines; a retry by the second request would
    // print them again.
    EXPECT_EQ(output, std::string("Loading font: 36 point ") + missingFont + "\nFont loading failed.\n");
}

TEST_F(FontCacheTest, EntryRequestedBeforeLoadingIsOpenedByOpenPendingFonts)
{
    const std::string font = requireFont();
    if (font.empty())
        GTEST_SKIP() << "no font file available";
    FontCache cache;
    EXPECT_FALSE(cache.isLoadingEnabled());

    CaptureStdout();
    FontEntry* entry = cache.fontFor(font.c_str(), 24);
    const std::string output = GetCapturedStdout();
    EXPECT_EQ(entry->getTTFFont(), nullptr);
    // While loading is off the request counts as failed, yet the entry stays in the cache with its
    // name and size for openPendingFonts to use.
    EXPECT_EQ(occurrences(output, "Font loading failed.\n"), 1);

    cache.openPendingFonts();
    EXPECT_TRUE(cache.isLoadingEnabled());
    EXPECT_NE(entry->getTTFFont(), nullptr);
    // Opening fills in the existing entry, so a pointer handed out earlier stays good.
    EXPECT_EQ(cache.fontFor(font.c_str(), 24), entry);
}

TEST_F(FontCacheTest, TwentyFirstRequestGrowsTheRoomByTenAndKeepsTheOrder)
{
    FontCache cache;
    EXPECT_EQ(cache.getCapacity(), 20);
    // Callers keep the pointers they were given, so growing the cache must not move or replace the
    // entries behind them.
    std::vector<FontEntry*> firstTwenty;
    CaptureStdout();
    for (int size = 1; size <= 20; ++size)
        firstTwenty.push_back(cache.fontFor(missingFont, size));
    EXPECT_EQ(cache.getCapacity(), 20);
    // Twenty entries fill the first room exactly, and this one raises it from 20 to 30.
    cache.fontFor(missingFont, 21);
    GetCapturedStdout();

    EXPECT_EQ(cache.getCapacity(), 30);
    ASSERT_EQ(cache.getCount(), 21);
    for (int i = 0; i < 20; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(cache.getEntry(i), firstTwenty[static_cast<size_t>(i)]);
        EXPECT_EQ(cache.getEntry(i)->getPointSize(), i + 1);
    }
    // The bound is the count and not the capacity: with 21 entries the last index is 20, although
    // there is room for 30.
    EXPECT_EQ(cache.getEntry(21), nullptr);
    EXPECT_EQ(cache.getEntry(-1), nullptr);
}

TEST_F(FontCacheTest, DestructionReportsOnlyTheFontsThatOpened)
{
    const std::string font = requireFont();
    if (font.empty())
        GTEST_SKIP() << "no font file available";
    CaptureStdout();
    {
        // The inner scope destroys the cache while output is still being captured.
        FontCache cache;
        cache.openPendingFonts();
        cache.fontFor(font.c_str(), 36);
        cache.fontFor(missingFont, 36);
    }
    const std::string output = GetCapturedStdout();

    // The cache holds two entries, but the missing file never gave a font to free.
    EXPECT_EQ(occurrences(output, "Free font: "), 1);
    EXPECT_EQ(occurrences(output, "Free font: 36 point " + font + "\n"), 1);
}
} // namespace
