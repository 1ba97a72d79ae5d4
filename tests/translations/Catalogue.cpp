/*
 * Reads gettext catalogues: the text form is parsed into messages and a list of fuzzy ids, the
 * built form is returned as raw bytes. The parser goes line by line and holds one entry at a time,
 * which is stored when an empty line, the next msgid or the end of the file closes it.
 */
#include "translations/Catalogue.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

/// The C-style string between the first and last quote of a catalogue line, unescaped.
std::string quoted(const std::string& line)
{
    const std::size_t open = line.find('"');
    const std::size_t close = line.rfind('"');
    std::string text;
    for (std::size_t i = open + 1; i < close; ++i) {
        // A backslash right before the closing quote has nothing to escape and is kept as it
        // stands.
        if (line[i] != '\\' || i + 1 >= close) {
            text += line[i];
            continue;
        }
        const char escaped = line[++i];
        text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
    }
    return text;
}

} // namespace

bool Catalogue::read(const std::string& path, Catalogue& catalogue, std::string& why)
{
    std::ifstream file(path);
    if (!file) {
        why = path + " cannot be read";
        return false;
    }
    std::string line;
    std::string id;
    std::string translation;
    std::string* current = nullptr;
    bool guess = false;
    bool any = false;
    // Stores the entry read so far and makes room for the next. An empty id, which marks the
    // catalogue's header, is left out, and a repeated id overwrites the earlier translation.
    const auto keep = [&] {
        if (current != nullptr && !id.empty()) {
            catalogue.messages[id] = translation;
            if (guess) {
                catalogue.fuzzy.push_back(id);
            }
        }
        id.clear();
        translation.clear();
        current = nullptr;
        guess = false;
    };
    while (std::getline(file, line)) {
        if (line.rfind("#,", 0) == 0 && line.find("fuzzy") != std::string::npos) {
            guess = true;
        } else if (line.rfind("msgid ", 0) == 0) {
            // The fuzzy mark stands before its msgid and keep clears it, so it is carried over to
            // the entry that starts here.
            const bool flagged = guess;
            keep();
            guess = flagged;
            any = true;
            id = quoted(line);
            // Continuation lines are added to the string current points at: the id, until msgstr
            // switches it to the translation.
            current = &id;
        } else if (line.rfind("msgstr ", 0) == 0) {
            translation = quoted(line);
            current = &translation;
        } else if (!line.empty() && line[0] == '"' && current != nullptr) {
            *current += quoted(line);
        } else if (line.empty()) {
            keep();
        }
    }
    keep();
    // The header's empty msgid counts too, so a file with a header alone still gives true.
    if (!any) {
        why = path + " holds no messages";
        return false;
    }
    return true;
}

// The parts of a text in braces, sorted so that two texts naming them in different order compare
// equal: "{1} of {0}" gives {0}, {1}. Repeats are kept, and an unclosed brace ends the search.
std::vector<std::string> placesIn(const std::string& text)
{
    std::vector<std::string> places;
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        if (close == std::string::npos) {
            break;
        }
        places.push_back(text.substr(open, close - open + 1));
    }
    std::sort(places.begin(), places.end());
    return places;
}

// A file that does not open gives an empty list, the same as an empty file.
std::vector<std::string> fileLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        lines.push_back(line);
    }
    return lines;
}

std::string builtCatalogue(const std::string& language)
{
    std::ifstream file(std::string(PARVOX_RUN_DIR) + "/locale/" + language + "/LC_MESSAGES/parvox.mo",
                       std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
