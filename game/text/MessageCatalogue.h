#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/// A compiled message catalogue (parvox.mo), read whole and checked before anything uses it: its mark in either
/// byte order, its sizes, every table, offset and length inside the file, every text terminated, the texts in
/// the order a lookup needs, a hash table every lookup gets through, a sane plural rule. gettext trusts a
/// catalogue entirely, so a damaged one shows blank texts or crashes the game: only one that passes is used.
class MessageCatalogue
{
public:
    /// A catalogue file is never larger than this; a larger one is not a catalogue of the game.
    static constexpr std::size_t largestFile = 16 * 1024 * 1024;

    /// Takes bytes as the catalogue when they pass every check; otherwise false with why, in a few words.
    bool load(std::string bytes, std::string& why);
    /// Reads the file (a regular file of at most largestFile bytes) and loads it; false with why.
    bool loadFile(const std::string& path, std::string& why);

    std::uint32_t messageCount() const { return count; }
    /// The English text of message i (0 to messageCount() - 1), in the catalogue's order.
    const char* original(std::uint32_t i) const { return data.data() + word(originalsAt + 8ull * i + 4); }
    /// The translation of english (singular form), or nullptr when the catalogue has none. It lives as long as
    /// the catalogue and is not changed.
    const char* translation(const char* english) const;
    /// The catalogue's header (the translation of the empty text), empty when it has none.
    std::string header() const;

private:
    struct Table
    {
        std::uint64_t offset;
        std::uint64_t bytes;
        const char* name;
    };

    std::uint32_t word(std::uint64_t offset) const;
    const char* translated(std::uint32_t i) const { return data.data() + word(translationsAt + 8ull * i + 4); }

    bool checkHeader(std::string& why);
    bool checkTables(std::string& why) const;
    bool checkStrings(std::uint64_t tableAt, const char* what, std::string& why) const;
    bool checkOrder(std::string& why) const;
    bool checkHashTable(std::string& why) const;
    bool reachableByHash(std::uint32_t i) const;
    bool checkPluralRule(std::string& why) const;

    std::string data;
    bool swapped = false;
    std::uint32_t count = 0;
    std::uint32_t originalsAt = 0;
    std::uint32_t translationsAt = 0;
    std::uint32_t hashSize = 0;
    std::uint32_t hashAt = 0;
};
