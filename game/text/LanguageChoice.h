#pragma once

#include <string>
#include <vector>

/// Which language the game speaks. It is chosen once, at start-up and before any thread runs: gettext reads the
/// environment, and the environment may only change while the program has a single thread (another thread
/// reading it while it changes can crash). A language picked on the Options screen is kept in the settings and
/// shows from the next start.
namespace LanguageChoice {

/// The name of the game's message catalogues: "<folder>/<language>/LC_MESSAGES/parvox.mo".
constexpr const char* textDomain = "parvox";

struct Language
{
    const char* code; ///< as gettext names it, and as the settings file keeps it
    const char* name; ///< in the language itself, as players look for it in a list
};

/// The languages the game speaks, English first.
const std::vector<Language>& languages();

/// The language setting after code, by steps up or down the list: the desktop's (the empty code), then each
/// language the game speaks, and round again. A code the game does not speak counts as the desktop's.
std::string steppedLanguage(const std::string& code, int by);

/// The variables gettext chooses a language by.
struct Environment
{
    std::string language;   ///< LANGUAGE: a list such as "fr:de"
    std::string lcAll;      ///< LC_ALL
    std::string lcMessages; ///< LC_MESSAGES
    std::string lang;       ///< LANG

    static Environment fromProcess();
};

/// The language list gettext is to use, as for its LANGUAGE variable: the setting's language when the player
/// chose one; else the desktop's, as gettext reads it (the first of LC_ALL, LC_MESSAGES and LANG names the
/// locale; C or POSIX there means untranslated, whatever LANGUAGE says; else LANGUAGE when set, else the
/// locale). Empty for untranslated English.
std::string wantedLanguages(const std::string& setting, const Environment& environment);

/// The first language of a list or a locale name, without territory, codeset or modifier: "fr_FR.UTF-8:de"
/// gives "fr".
std::string primaryLanguage(const std::string& languages);

/// The catalogue folders gettext tries for one entry of a language list, the most particular first:
/// "fr_FR.UTF-8" gives fr_FR.UTF-8, fr_FR.utf8, fr_FR, fr.UTF-8, fr.utf8 and fr.
std::vector<std::string> catalogueNames(const std::string& language);

/// Sets gettext up for the setting (a language code, or empty for the desktop's language) with the catalogues
/// in catalogueFolder, and gives the language the game now speaks. Every catalogue is checked whole first and
/// gettext only ever sees those that pass: a damaged one is reported on stderr in one line naming the file and
/// what is wrong, and the game speaks the next language of the list that has a sound catalogue, else English.
/// A language the game ships whose catalogue is missing is reported too. Call before any thread.
std::string apply(const std::string& setting, const std::string& catalogueFolder);

/// As apply, for a game that reads its catalogue itself (a C library without gettext, such as the browser's,
/// where apply calls this): the first checked catalogue of the list is the one tr() reads, and the list ends at
/// English, so a browser listing "en-US, fr" gets English. Call before any thread.
std::string applyReadingItself(const std::string& setting, const std::string& catalogueFolder);

/// The language in force: the catalogue's own "Language:", "en" when no catalogue is in use.
std::string current();

/// The file of a long text in the language in force: "resources/Instructions.txt" gives
/// "resources/Instructions.fr.txt" when that is a regular file, else the English file itself.
std::string localisedFile(const std::string& englishFile);

} // namespace LanguageChoice
