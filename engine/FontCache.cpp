/*
 * Hands out one shared entry per file name and point size, and keeps rendered text masks inside
 * each entry. Until openPendingFonts runs, fontFor only records requests; afterwards it opens new
 * fonts at once.
 */
#include "engine/FontCache.h"

#include <cstdio>
#include <cstring>

FontEntry::FontEntry(const char* fileName, int pointSize) : fileName(fileName), pointSize(pointSize)
{
}

bool FontEntry::open()
{
    // A failed open leaves font null, so a later call tries again.
    if (!font)
        font.reset(TTF_OpenFont(fileName.c_str(), pointSize));
    return font != nullptr;
}

SDL_Surface* FontEntry::textMask(const std::string& text)
{
    if (!font || text.empty())
        return nullptr;
    const auto kept = masks.find(text);
    if (kept != masks.end())
        return kept->second.get();
    // Dropping the masks ends the life of surfaces returned earlier, so callers should not hold a
    // mask across later calls.
    if (masks.size() >= maskLimit)
        masks.clear();
    // The letters' colour does not matter: only which pixels are set is read.
    const SDL_Color anyColour{255, 255, 255, 0};
    SurfaceHandle rendered(TTF_RenderUTF8_Solid(font.get(), text.c_str(), anyColour));
    SDL_Surface* mask = rendered.get();
    // A null from a failed render is kept as well, so that text is not rendered again until the
    // masks are dropped.
    masks.emplace(text, std::move(rendered));
    return mask;
}

FontCache::FontCache()
{
    entries.reserve(initialCapacity);
}

FontCache::~FontCache()
{
    for (const auto& entry : entries)
    {
        if (entry->font)
        {
            std::printf("Free font: %d point %s\n", entry->pointSize, entry->fileName.c_str());
            entry->font.reset();
        }
    }
}

void FontCache::openPendingFonts()
{
    loadingEnabled = true;
    for (const auto& entry : entries)
        entry->open();
}

FontEntry* FontCache::fontFor(const char* fileName, int pointSize)
{
    for (const auto& entry : entries)
    {
        if (entry->pointSize == pointSize && entry->fileName == fileName)
            return entry.get();
    }
    // capacity is counted separately from the vector's own: the 21st entry raises it from 20 to
    // 30.
    if (count + 1 > capacity)
    {
        capacity += capacityStep;
        entries.reserve(static_cast<size_t>(capacity));
    }
    std::printf("Loading font: %d point %s\n", pointSize, fileName);
    entries.push_back(std::make_unique<FontEntry>(fileName, pointSize));
    ++count;
    FontEntry* entry = entries.back().get();
    if (loadingEnabled)
        entry->open();
    if (!entry->getTTFFont())
        std::printf("Font loading failed.\n");
    // Entries are allocated one by one, so this pointer stays valid when the vector grows.
    return entry;
}

FontEntry* FontCache::getEntry(int index) const
{
    if (index < 0 || index >= count)
        return nullptr;
    return entries[static_cast<size_t>(index)].get();
}
