#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/SdlHandles.h"

/// One requested (file name, point size) pair and its font, which stays null if it could not be opened.
class FontEntry
{
public:
    FontEntry(const char* fileName, int pointSize);
    FontEntry(const FontEntry&) = delete;
    FontEntry& operator=(const FontEntry&) = delete;

    /// Tries once to open the font; returns true when a handle is now held.
    bool open();

    TTF_Font* getTTFFont() const { return font.get(); }
    /// The text rendered in this font as a mask whose non-zero pixels are the letters, made on the first call and
    /// kept for later ones (a screen draws the same texts every frame); null when the font is not open or the text
    /// renders to nothing.
    SDL_Surface* textMask(const std::string& text);
    const char* getFileName() const { return fileName.c_str(); }
    int getPointSize() const { return pointSize; }

private:
    friend class FontCache;

    // More different texts than any screen shows; past that the kept masks are dropped and made again.
    static constexpr size_t maskLimit = 256;

    FontHandle font;
    std::string fileName;
    int pointSize;
    std::unordered_map<std::string, SurfaceHandle> masks;
};

/// The fonts opened so far, kept open for the engine's whole life and found by file name and point size.
class FontCache
{
public:
    static constexpr int initialCapacity = 20;
    static constexpr int capacityStep = 10;

    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    /// Turns loading on and opens every entry that has no font yet.
    void openPendingFonts();

    /// Returns the entry for this pair, creating it on first request; never null, but its font may be.
    FontEntry* fontFor(const char* fileName, int pointSize);

    int getCount() const { return count; }
    int getCapacity() const { return capacity; }
    bool isLoadingEnabled() const { return loadingEnabled; }
    /// The entry at index (in order of first request), or null outside 0 to count - 1.
    FontEntry* getEntry(int index) const;

private:
    int count = 0;
    int capacity = initialCapacity;
    std::vector<std::unique_ptr<FontEntry>> entries;
    bool loadingEnabled = false;
};
