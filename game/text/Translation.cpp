/*
 * Looks up translations of English texts and fills values into them. tr asks the catalogue set by
 * useCatalogue; without one it asks gettext, or returns the English text when built with
 * PARVOX_OWN_CATALOGUES.
 */
#include "game/text/Translation.h"

#include <algorithm>

#ifndef PARVOX_OWN_CATALOGUES
#include <libintl.h>
#endif

#include "game/text/LanguageChoice.h"
#include "game/text/MessageCatalogue.h"

namespace {

// A static inside the function is created on first use, whatever the order in which other static
// objects are set up.
std::unique_ptr<const MessageCatalogue>& ownCatalogue()
{
    static std::unique_ptr<const MessageCatalogue> catalogue;
    return catalogue;
}

} // namespace

// Destroys the catalogue used before, and with it the texts tr returned from it. Null goes back to
// working without one.
void useCatalogue(std::unique_ptr<const MessageCatalogue> catalogue)
{
    ownCatalogue() = std::move(catalogue);
}

const MessageCatalogue* catalogueInUse()
{
    return ownCatalogue().get();
}

const char* tr(const char* english)
{
    // An empty text asks for the catalogue's header, never a translation.
    if (english[0] == '\0') {
        return english;
    }
    if (const MessageCatalogue* catalogue = catalogueInUse()) {
        const char* translated = catalogue->translation(english);
        // Once a catalogue is set, gettext is not asked even for texts it lacks.
        return translated != nullptr ? translated : english;
    }
#ifdef PARVOX_OWN_CATALOGUES
    return english;
#else
    return dgettext(LanguageChoice::textDomain, english);
#endif
}

std::string fillIn(const char* text, std::initializer_list<std::pair<const char*, std::string>> values)
{
    // One pass over the text: a value that holds braces itself is never filled in again.
    const std::string written = text;
    std::string filled;
    std::size_t from = 0;
    while (from < written.size()) {
        const std::size_t open = written.find('{', from);
        const std::size_t close = open == std::string::npos ? std::string::npos : written.find('}', open);
        if (close == std::string::npos) {
            break;
        }
        filled.append(written, from, open - from);
        const std::string name = written.substr(open + 1, close - open - 1);
        const auto value = std::find_if(values.begin(), values.end(), [&](const auto& v) { return name == v.first; });
        // An unknown name stays as written, braces included: "{n} of {m}" with only n given as 3
        // becomes "3 of {m}".
        filled += value != values.end() ? value->second : written.substr(open, close - open + 1);
        from = close + 1;
    }
    // Copies what follows the last closed pair, including a brace that is never closed.
    filled.append(written, from, std::string::npos);
    return filled;
}
