#pragma once

#include <map>
#include <string>
#include <vector>

/// A message catalogue (.po or .pot) as the tests read it: each English text with its translation (empty in the
/// template), without the header.
struct Catalogue
{
    std::map<std::string, std::string> messages;
    std::vector<std::string> fuzzy; ///< texts whose translation is marked as a guess

    /// False, with why, when the file cannot be read or is not a catalogue.
    static bool read(const std::string& path, Catalogue& catalogue, std::string& why);
};

/// The names in braces a text fills in ("{keys}", "{why}"), sorted.
std::vector<std::string> placesIn(const std::string& text);

/// The lines of a text file, without line ends.
std::vector<std::string> fileLines(const std::string& path);

/// The bytes of a language's catalogue as the build compiled it into the run folder.
std::string builtCatalogue(const std::string& language);
