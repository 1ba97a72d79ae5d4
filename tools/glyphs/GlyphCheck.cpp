// Checks that the game's font draws every letter its translations use, so that no translated screen shows a
// hole where a letter should be.
//
//   parvox_glyph_check FONT FILE...
//
// A FILE ending in ".po" is a message catalogue: the letters of its translations (msgstr) are checked. Any other
// FILE is a translated text, checked whole. Every missing letter is named with its file and line; the exit status
// is 1 when any is missing or a file is not UTF-8, else 0.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <SDL_ttf.h>

namespace {

struct Letter
{
    std::uint32_t code;
    std::string text;
};

/// The letters of a UTF-8 line; false when it is not UTF-8.
bool decode(const std::string& line, std::vector<Letter>& letters)
{
    for (std::size_t i = 0; i < line.size();) {
        const auto byte = static_cast<unsigned char>(line[i]);
        const int length = byte < 0x80           ? 1
                           : (byte >> 5) == 0x6  ? 2
                           : (byte >> 4) == 0xE  ? 3
                           : (byte >> 3) == 0x1E ? 4
                                                 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > line.size()) {
            return false;
        }
        std::uint32_t code = length == 1 ? byte : byte & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(line[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        letters.push_back({code, line.substr(i, static_cast<std::size_t>(length))});
        i += static_cast<std::size_t>(length);
    }
    return true;
}

/// The text between the quotes of a catalogue line that continues a msgstr, or the whole line of a text file.
bool shownText(const std::string& line, bool catalogue, bool& inTranslation, std::string& text)
{
    if (!catalogue) {
        text = line;
        return true;
    }
    if (line.rfind("msgstr", 0) == 0) {
        inTranslation = true;
    } else if (line.rfind("msgid", 0) == 0 || line.rfind("msgctxt", 0) == 0 || line.empty() || line[0] == '#') {
        inTranslation = false;
    }
    const std::size_t open = line.find('"');
    const std::size_t close = line.rfind('"');
    if (!inTranslation || open == std::string::npos || close <= open) {
        return false;
    }
    text = line.substr(open + 1, close - open - 1);
    return true;
}

int checkFile(TTF_Font* font, const std::string& path)
{
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
        return 1;
    }
    const bool catalogue = path.size() > 3 && path.compare(path.size() - 3, 3, ".po") == 0;
    bool inTranslation = false;
    int missing = 0;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        std::string text;
        if (!shownText(line, catalogue, inTranslation, text)) {
            continue;
        }
        std::vector<Letter> letters;
        if (!decode(text, letters)) {
            std::fprintf(stderr, "%s:%d: not UTF-8\n", path.c_str(), number);
            ++missing;
            continue;
        }
        for (const Letter& letter : letters) {
            if (letter.code >= 0x20 && letter.code != 0x7F && TTF_GlyphIsProvided32(font, letter.code) == 0) {
                std::fprintf(stderr, "%s:%d: the game's font has no letter '%s' (U+%04X)\n", path.c_str(), number,
                             letter.text.c_str(), static_cast<unsigned>(letter.code));
                ++missing;
            }
        }
    }
    return missing;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: parvox_glyph_check FONT FILE...\n");
        return 2;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "the font library cannot start: %s\n", TTF_GetError());
        return 2;
    }
    TTF_Font* font = TTF_OpenFont(argv[1], 36);
    if (font == nullptr) {
        std::fprintf(stderr, "%s: %s\n", argv[1], TTF_GetError());
        return 2;
    }
    int missing = 0;
    for (int i = 2; i < argc; ++i) {
        missing += checkFile(font, argv[i]);
    }
    TTF_CloseFont(font);
    TTF_Quit();
    return missing == 0 ? 0 : 1;
}
