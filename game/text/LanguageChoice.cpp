#include "game/text/LanguageChoice.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <iostream>
#include <memory>

#include <sys/stat.h>

#ifndef PARVOX_OWN_CATALOGUES
#include <libintl.h>
#endif

#include "game/settings/WindowsLaunch.h"
#include "game/text/MessageCatalogue.h"
#include "game/text/Translation.h"

namespace LanguageChoice {

namespace {

constexpr const char* english = "en";

#ifndef _WIN32
std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}
#endif

/// C and POSIX, with or without a codeset, are the untranslated locale.
bool isUntranslatedLocale(const std::string& locale)
{
    return locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0 ||
           locale.rfind("POSIX.", 0) == 0;
}

const Language* shipped(const std::string& code)
{
    for (const Language& language : languages()) {
        if (code == language.code) {
            return &language;
        }
    }
    return nullptr;
}

bool isRegularFile(const std::string& path)
{
    struct stat status = {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

/// A codeset as gettext also looks it up: letters and digits only, in lower case, "iso" before a number.
std::string normalisedCodeset(const std::string& codeset)
{
    std::string normal;
    for (const char c : codeset) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            normal += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    const bool digitsOnly = std::all_of(normal.begin(), normal.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digitsOnly ? "iso" + normal : normal;
}

bool isThere(const std::string& path)
{
    struct stat status = {};
    return stat(path.c_str(), &status) == 0;
}

std::string nameOf(const std::string& code)
{
    const Language* language = shipped(code);
    return language != nullptr ? language->name : code;
}

/// A catalogue that did not pass its check.
struct Refusal
{
    std::string language; ///< as the language list names it
    std::string path;
    std::string why;
};

/// Which catalogues of a language list may be used.
struct CheckedCatalogues
{
    std::string languages;                   ///< the folder names of the catalogues that passed, for gettext's LANGUAGE
    std::unique_ptr<MessageCatalogue> first; ///< the first of them, for a game that reads its catalogue itself
    std::vector<Refusal> refusals;
};

/// Checks the catalogue of each language of the list, in the folders gettext would try, until one passes.
/// untilEnglish ends the list at English, as a player whose browser lists "en-US, fr" expects; gettext itself
/// goes on to the next language.
CheckedCatalogues checkCatalogues(const std::string& wanted, const std::string& folder, bool untilEnglish)
{
    CheckedCatalogues checked;
    std::size_t from = 0;
    while (from <= wanted.size() && !wanted.empty()) {
        const std::size_t colon = std::min(wanted.find(':', from), wanted.size());
        const std::string language = wanted.substr(from, colon - from);
        from = colon + 1;
        if (language.empty()) {
            continue;
        }
        // gettext stops its list at the untranslated locale.
        if (language == "C" || language == "POSIX" || (untilEnglish && primaryLanguage(language) == english)) {
            break;
        }
        for (const std::string& name : catalogueNames(language)) {
            const std::string path = folder + "/" + name + "/LC_MESSAGES/" + textDomain + ".mo";
            const bool refusedAlready = std::any_of(checked.refusals.begin(), checked.refusals.end(),
                                                    [&](const Refusal& refusal) { return refusal.path == path; });
            if (refusedAlready || !isThere(path)) {
                continue;
            }
            auto catalogue = std::make_unique<MessageCatalogue>();
            std::string why;
            if (catalogue->loadFile(path, why)) {
                checked.languages += (checked.languages.empty() ? "" : ":") + name;
                if (!checked.first) {
                    checked.first = std::move(catalogue);
                }
                break;
            }
            checked.refusals.push_back({primaryLanguage(language), path, why});
        }
    }
    return checked;
}

/// Says on stderr, one line each, which catalogues were refused and why, and which shipped language has none.
void reportCatalogues(const CheckedCatalogues& checked, const std::string& wanted, const std::string& folder)
{
    const std::string speaking = current();
    for (const Refusal& refusal : checked.refusals) {
        std::cerr << "No " << nameOf(refusal.language) << " texts from " << refusal.path << ": " << refusal.why
                  << "; the game is in " << nameOf(speaking) << std::endl;
    }
    const std::string asked = primaryLanguage(wanted);
    const Language* expected = shipped(asked);
    if (checked.refusals.empty() && expected != nullptr && asked != english && speaking == english) {
        std::cerr << "No " << expected->name << " texts: " << folder << "/" << asked << "/LC_MESSAGES/" << textDomain
                  << ".mo is missing or damaged, so the game is in English" << std::endl;
    }
}

/// The language named in a catalogue's header ("Language: fr"), English without one.
std::string headerLanguage(const std::string& header)
{
    const std::string field = "Language: ";
    const std::size_t at = header.find(field);
    if (at == std::string::npos) {
        return english;
    }
    const std::size_t start = at + field.size();
    const std::string code = primaryLanguage(header.substr(start, header.find('\n', start) - start));
    return code.empty() ? english : code;
}

} // namespace

const std::vector<Language>& languages()
{
    static const std::vector<Language> all = {
        {"en", "English"}, {"fr", "Français"}, {"de", "Deutsch"}, {"es", "Español"}};
    return all;
}

std::string steppedLanguage(const std::string& code, int by)
{
    const auto& all = languages();
    const int choices = static_cast<int>(all.size()) + 1; // the desktop's first
    int at = 0;
    for (int i = 0; i < static_cast<int>(all.size()); ++i) {
        if (code == all[static_cast<std::size_t>(i)].code) {
            at = i + 1;
        }
    }
    const int next = ((at + by) % choices + choices) % choices;
    return next == 0 ? std::string() : all[static_cast<std::size_t>(next - 1)].code;
}

Environment Environment::fromProcess()
{
#ifdef _WIN32
    // Windows keeps the player's language in its settings, not in these variables: its display language stands
    // as the locale.
    return {"", "", "", WindowsLaunch::displayLanguage()};
#else
    return {variable("LANGUAGE"), variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG")};
#endif
}

std::string wantedLanguages(const std::string& setting, const Environment& environment)
{
    if (!setting.empty()) {
        return setting;
    }
    const std::string& locale = !environment.lcAll.empty()        ? environment.lcAll
                                : !environment.lcMessages.empty() ? environment.lcMessages
                                                                  : environment.lang;
    if (isUntranslatedLocale(locale)) {
        return "";
    }
    return environment.language.empty() ? locale : environment.language;
}

std::string primaryLanguage(const std::string& languages)
{
    const std::string first = languages.substr(0, languages.find(':'));
    return first.substr(0, first.find_first_of("_.@"));
}

std::vector<std::string> catalogueNames(const std::string& language)
{
    // language[_territory][.codeset][@modifier], each part but the language left out in turn, as gettext does.
    const std::size_t at = language.find('@');
    const std::string modifier = at == std::string::npos ? "" : language.substr(at + 1);
    const std::string locale = language.substr(0, at);
    const std::size_t dot = locale.find('.');
    const std::string codeset = dot == std::string::npos ? "" : locale.substr(dot + 1);
    const std::string place = locale.substr(0, dot);
    const std::size_t underscore = place.find('_');
    const std::string territory = underscore == std::string::npos ? "" : place.substr(underscore + 1);
    const std::string base = place.substr(0, underscore);
    const std::string normal = normalisedCodeset(codeset);

    enum Part
    {
        normalCodeset = 1,
        givenCodeset = 2,
        givenTerritory = 4,
        givenModifier = 8
    };
    int present = 0;
    present |= at != std::string::npos ? givenModifier : 0;
    present |= underscore != std::string::npos ? givenTerritory : 0;
    present |= dot != std::string::npos ? givenCodeset : 0;
    present |= dot != std::string::npos && !codeset.empty() && normal != codeset ? normalCodeset : 0;
    std::vector<std::string> names;
    for (int parts = present; parts >= 0; --parts) {
        if ((parts & ~present) != 0 || ((parts & givenCodeset) != 0 && (parts & normalCodeset) != 0)) {
            continue;
        }
        names.push_back(base + ((parts & givenTerritory) != 0 ? "_" + territory : "") +
                        ((parts & givenCodeset) != 0 ? "." + codeset : "") +
                        ((parts & normalCodeset) != 0 ? "." + normal : "") +
                        ((parts & givenModifier) != 0 ? "@" + modifier : ""));
    }
    return names;
}

std::string applyReadingItself(const std::string& setting, const std::string& catalogueFolder)
{
    const std::string wanted = wantedLanguages(setting, Environment::fromProcess());
    CheckedCatalogues checked = checkCatalogues(wanted, catalogueFolder, true);
    useCatalogue(std::move(checked.first));
    reportCatalogues(checked, wanted, catalogueFolder);
    return current();
}

std::string apply(const std::string& setting, const std::string& catalogueFolder)
{
#ifdef PARVOX_OWN_CATALOGUES
    return applyReadingItself(setting, catalogueFolder);
#else
    const std::string wanted = wantedLanguages(setting, Environment::fromProcess());
    // Under the C locale gettext reads no catalogue at all: none is read while they are checked.
    std::setlocale(LC_MESSAGES, "C");
    const CheckedCatalogues checked = checkCatalogues(wanted, catalogueFolder, false);
    // Only the messages follow the locale: numbers in the game's files are always written and read the C way.
    const char* installed = std::setlocale(LC_MESSAGES, "");
    if (!checked.languages.empty()) {
        // gettext ignores its language list under the C locale, which is what a desktop language whose locale
        // is not installed leaves: C.UTF-8 is always there and lets the list count.
        if (installed == nullptr || isUntranslatedLocale(installed)) {
            std::setlocale(LC_MESSAGES, "C.UTF-8");
        }
        // Only the folders of the catalogues that passed: gettext never reaches another one.
        setenv("LANGUAGE", checked.languages.c_str(), 1);
    } else if (!wanted.empty()) {
        // No catalogue passed, and the desktop's locale would lead gettext to one: untranslated it is.
        std::setlocale(LC_MESSAGES, "C");
    }
    bindtextdomain(textDomain, catalogueFolder.c_str());
    bind_textdomain_codeset(textDomain, "UTF-8");
    reportCatalogues(checked, wanted, catalogueFolder);
    return current();
#endif
}

std::string current()
{
    if (const MessageCatalogue* catalogue = catalogueInUse()) {
        return headerLanguage(catalogue->header());
    }
#ifdef PARVOX_OWN_CATALOGUES
    return english;
#else
    // The empty text gives the header of the catalogue in use, or itself when there is none.
    const char* headerKey = "";
    return headerLanguage(dgettext(textDomain, headerKey));
#endif
}

std::string localisedFile(const std::string& englishFile)
{
    const std::string language = current();
    const std::size_t dot = englishFile.rfind('.');
    const std::size_t slash = englishFile.rfind('/');
    if (language == english || dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return englishFile;
    }
    const std::string translated = englishFile.substr(0, dot) + "." + language + englishFile.substr(dot);
    return isRegularFile(translated) ? translated : englishFile;
}

} // namespace LanguageChoice
