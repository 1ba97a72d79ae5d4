#include "game/text/Translation.h"

#include <algorithm>

#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
#include <libintl.h>
#endif

#include "game/text/LanguageChoice.h"

const char* tr(const char* english)
{
#if defined(__EMSCRIPTEN__) || defined(_WIN32)
    // The browser game is in English: its C library has no message catalogues.
    return english;
#else
    // An empty text asks gettext for the catalogue's header, never a translation.
    return english[0] == '\0' ? english : dgettext(LanguageChoice::textDomain, english);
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
        filled += value != values.end() ? value->second : written.substr(open, close - open + 1);
        from = close + 1;
    }
    filled.append(written, from, std::string::npos);
    return filled;
}
