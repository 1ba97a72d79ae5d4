/*
 * Holds a compiled gettext catalogue in one string and answers lookups straight from its bytes,
 * copying no text but the header. load runs a chain of checks, each resting on those before it:
 * the header yields counts and offsets, the table check puts the tables inside the file, the
 * string check makes the texts usable as C strings, and only then are order, hash table and plural
 * rule examined. The first failing check leaves its reason in why, and the catalogue is emptied.
 * translation searches the sorted original texts; the hash table is checked here but not used for
 * lookups.
 */
#include "game/text/MessageCatalogue.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "game/files/FileReplacer.h"
#include "game/files/GameFileReader.h"
#include "game/text/PluralRule.h"

namespace {

// The same four bytes in the two byte orders. Which of them littleEndian yields from the start of
// a file decides whether the other words need swapping.
constexpr std::uint32_t mark = 0x950412de;
constexpr std::uint32_t swappedMark = 0xde120495;
// Seven 32-bit words, from the mark at byte 0 to the hash table's offset at byte 24.
constexpr std::uint64_t headerBytes = 28;
// A 4-byte length followed by a 4-byte offset, for one text.
constexpr std::uint64_t entryBytes = 8;

// Puts the value together byte by byte, so neither the alignment of at nor the machine's byte
// order matters. The unsigned bytes keep values from 0x80 up from being sign-extended over the
// higher bits.
std::uint32_t littleEndian(const char* at)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(at);
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// For example, 0x12345678 becomes 0x78563412.
std::uint32_t byteSwapped(std::uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0xff00) | ((value << 8) & 0xff0000) | (value << 24);
}

/// The hash of a text as the catalogue's hash table is laid out by (gettext's hash_string).
std::uint32_t hashOf(const char* text)
{
    std::uint32_t hash = 0;
    for (; *text != '\0'; ++text) {
        hash = (hash << 4) + static_cast<unsigned char>(*text);
        // Bits that reach the top four are folded back into bits 4 to 7 and then cleared, so the
        // hash stays below 2^28 and the next shift loses nothing.
        const std::uint32_t high = hash & 0xf0000000u;
        if (high != 0) {
            hash ^= high >> 24;
            hash ^= high;
        }
    }
    return hash;
}

bool isPrime(std::uint32_t value)
{
    if (value < 2) {
        return false;
    }
    // Comparing with the quotient stops at the square root without computing divisor * divisor,
    // which could overflow 32 bits. For 7, only 2 is tried, as 3 is more than 7 / 3 = 2.
    for (std::uint32_t divisor = 2; divisor <= value / divisor; ++divisor) {
        if (value % divisor == 0) {
            return false;
        }
    }
    return true;
}

std::string bytesAt(std::uint64_t offset)
{
    return "byte " + std::to_string(offset);
}

} // namespace

bool MessageCatalogue::loadFile(const std::string& path, std::string& why)
{
    std::string bytes;
    FileFailure failure;
    switch (readGameFile(path, largestFile, bytes, failure)) {
    case GameFileRead::missing:
        why = "no such file";
        return false;
    case GameFileRead::refused:
        why = failure.reason;
        return false;
    case GameFileRead::read:
        break;
    }
    return load(std::move(bytes), why);
}

bool MessageCatalogue::load(std::string bytes, std::string& why)
{
    // The checks read through data, so the new bytes replace the old ones first; a failed load
    // therefore also drops a catalogue loaded earlier.
    data = std::move(bytes);
    if (checkHeader(why) && checkTables(why) && checkStrings(originalsAt, "original text", why) &&
        checkStrings(translationsAt, "translation", why) && checkOrder(why) && checkHashTable(why) &&
        checkPluralRule(why)) {
        return true;
    }
    // With a count of 0, translation finds nothing and header is empty, so the offsets left over
    // from the failed load are not followed.
    data.clear();
    count = 0;
    hashSize = 0;
    return false;
}

// The caller must make sure that offset + 4 lies within data, as nothing is checked here.
std::uint32_t MessageCatalogue::word(std::uint64_t offset) const
{
    const std::uint32_t value = littleEndian(data.data() + offset);
    return swapped ? byteSwapped(value) : value;
}

bool MessageCatalogue::checkHeader(std::string& why)
{
    if (data.size() < headerBytes) {
        why = "cut short: " + std::to_string(data.size()) + " bytes, too few for a catalogue's header";
        return false;
    }
    const std::uint32_t first = littleEndian(data.data());
    if (first != mark && first != swappedMark) {
        why = "not a message catalogue (it does not start with a catalogue's mark)";
        return false;
    }
    // Must be set before the first call of word, which depends on it.
    swapped = first == swappedMark;
    const std::uint32_t revision = word(4);
    if (revision != 0) {
        // The upper half is the major number and the lower half the minor: 0x00010002 is shown as
        // 1.2.
        why = "revision " + std::to_string(revision >> 16) + "." + std::to_string(revision & 0xffff) +
              " of the catalogue format, which the game does not read";
        return false;
    }
    count = word(8);
    originalsAt = word(12);
    translationsAt = word(16);
    hashSize = word(20);
    hashAt = word(24);
    return true;
}

bool MessageCatalogue::checkTables(std::string& why) const
{
    const std::uint64_t size = data.size();
    // checkHeader has made sure of 28 bytes, so the subtraction cannot wrap. Each message takes an
    // entry in both tables, 16 bytes together: a file of 60 bytes has room for (60 - 28) / 16 = 2
    // messages.
    if (count > (size - headerBytes) / (2 * entryBytes)) {
        why = "cut short, or a wrong count: it counts " + std::to_string(count) + " messages, more than its " +
              std::to_string(size) + " bytes can hold";
        return false;
    }
    // The header is listed as a table too, so that the overlap check below also refuses a table
    // lying on it.
    std::vector<Table> tables = {{0, headerBytes, "header"},
                                 {originalsAt, entryBytes * count, "table of original texts"},
                                 {translationsAt, entryBytes * count, "table of translations"}};
    if (hashSize > 0) {
        tables.push_back({hashAt, 4ull * hashSize, "hash table"});
    }
    for (const Table& table : tables) {
        if (table.offset % 4 != 0) {
            why = "the " + std::string(table.name) + " starts at " + bytesAt(table.offset) + ", off the 4-byte grid";
            return false;
        }
        // Offsets and sizes come from 32-bit words but are added in 64 bits, so a huge offset
        // cannot wrap round to a small sum.
        if (table.offset + table.bytes > size) {
            why = "the " + std::string(table.name) + " (" + bytesAt(table.offset) + " to " +
                  bytesAt(table.offset + table.bytes) + ") runs past the end of the file, at " + bytesAt(size);
            return false;
        }
    }
    for (std::size_t i = 0; i < tables.size(); ++i) {
        for (std::size_t j = i + 1; j < tables.size(); ++j) {
            const Table& a = tables[i];
            const Table& b = tables[j];
            // Ranges exclude their end, so tables may touch: 28 to 44 and 44 to 60 do not overlap.
            // Empty tables overlap nothing.
            if (a.bytes > 0 && b.bytes > 0 && a.offset < b.offset + b.bytes && b.offset < a.offset + a.bytes) {
                why = "the " + std::string(a.name) + " and the " + b.name + " overlap";
                return false;
            }
        }
    }
    return true;
}

bool MessageCatalogue::checkStrings(std::uint64_t tableAt, const char* what, std::string& why) const
{
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t length = word(tableAt + entryBytes * i);
        const std::uint64_t offset = word(tableAt + entryBytes * i + 4);
        // The length leaves out the terminating zero, which must lie in the file as well, hence >=
        // here: 5 bytes at offset 95 of a 100-byte file are refused. This also keeps the read of
        // the terminator below in bounds.
        if (offset + length >= data.size()) {
            why = "the " + std::string(what) + " of message " + std::to_string(i + 1) + " (" + bytesAt(offset) + ", " +
                  std::to_string(length) + " bytes) runs past the end of the file, at " + bytesAt(data.size());
            return false;
        }
        if (data[offset + length] != '\0') {
            why = "the " + std::string(what) + " of message " + std::to_string(i + 1) + " is not terminated";
            return false;
        }
    }
    return true;
}

bool MessageCatalogue::checkOrder(std::string& why) const
{
    // Without a hash table gettext finds a text by halving the table: out of order, texts are not found.
    for (std::uint32_t i = 1; i < count; ++i) {
        // Equal neighbours are refused too, so each text is there once. strcmp stops at the first
        // zero byte, so of a message with a plural only the singular counts, just as in
        // translation.
        if (std::strcmp(original(i - 1), original(i)) >= 0) {
            why = "the original texts are out of order at message " + std::to_string(i + 1);
            return false;
        }
    }
    return true;
}

bool MessageCatalogue::checkHashTable(std::string& why) const
{
    // gettext uses a hash table of three entries or more, and probes it until it meets an empty entry: only a
    // table of a prime size with an empty entry ends every lookup.
    if (hashSize <= 2) {
        return true;
    }
    if (!isPrime(hashSize)) {
        why = "the hash table's size " + std::to_string(hashSize) + " is not prime, so a lookup may never end";
        return false;
    }
    bool anyEmpty = false;
    for (std::uint32_t slot = 0; slot < hashSize; ++slot) {
        // An entry is a message number counted from 1, with 0 for an empty slot.
        const std::uint32_t entry = word(hashAt + 4ull * slot);
        if (entry > count) {
            why = "the hash table names message " + std::to_string(entry) + " of " + std::to_string(count);
            return false;
        }
        anyEmpty = anyEmpty || entry == 0;
    }
    if (!anyEmpty) {
        why = "the hash table is full, so a lookup of a text it lacks never ends";
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!reachableByHash(i)) {
            why = "message " + std::to_string(i + 1) + " cannot be found through the hash table";
            return false;
        }
    }
    return true;
}

// Follows the probes gettext makes for the text of message i. The step is from 1 to hashSize - 2,
// so with a prime size the probes visit every slot before repeating one. With size 7 and hash 23
// the step is 1 + 23 % 5 = 4, and the slots are 2, 6, 3 and so on.
bool MessageCatalogue::reachableByHash(std::uint32_t i) const
{
    const std::uint32_t hash = hashOf(original(i));
    const std::uint32_t step = 1 + hash % (hashSize - 2);
    std::uint32_t slot = hash % hashSize;
    for (std::uint32_t probes = 0; probes < hashSize; ++probes) {
        const std::uint32_t entry = word(hashAt + 4ull * slot);
        // An empty slot ends the search in gettext, so a message placed beyond it is out of reach.
        if (entry == 0) {
            return false;
        }
        // Another message with the same text would be found first; the order check rules that out.
        if (entry == i + 1) {
            return true;
        }
        // Gives (slot + step) % hashSize without forming the sum, which could overflow 32 bits.
        slot = slot >= hashSize - step ? slot - (hashSize - step) : slot + step;
    }
    return false;
}

bool MessageCatalogue::checkPluralRule(std::string& why) const
{
    // Built only to test the header and then thrown away. A catalogue without a header passes,
    // since PluralRule takes an empty one as the English rule.
    PluralRule rule;
    return rule.readHeader(header(), why);
}

const char* MessageCatalogue::translation(const char* english) const
{
    // The text, if present, is in low to high - 1. This relies on the strict order that checkOrder
    // established.
    std::uint32_t low = 0;
    std::uint32_t high = count;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        const int order = std::strcmp(english, original(middle));
        if (order == 0) {
            return translated(middle);
        }
        if (order < 0) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return nullptr;
}

std::string MessageCatalogue::header() const
{
    // Taken as a C string, so the result ends at the first zero byte.
    const char* text = translation("");
    return text != nullptr ? text : "";
}
