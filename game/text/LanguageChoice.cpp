#include "game/text/LanguageChoice.h"

#include <clocale>
#include <cstdlib>
#include <iostream>

#include <sys/stat.h>

#ifndef __EMSCRIPTEN__
#include <libintl.h>
#endif

namespace LanguageChoice {

namespace {

constexpr const char* english = "en";

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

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
    return {variable("LANGUAGE"), variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG")};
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

std::string apply(const std::string& setting, const std::string& catalogueFolder)
{
#ifdef __EMSCRIPTEN__
    (void)setting;
    (void)catalogueFolder;
    return english;
#else
    const std::string wanted = wantedLanguages(setting, Environment::fromProcess());
    // Only the messages follow the locale: numbers in the game's files are always written and read the C way.
    const char* installed = std::setlocale(LC_MESSAGES, "");
    if (!wanted.empty()) {
        // gettext ignores its language list under the C locale, which is what a desktop language whose locale
        // is not installed leaves: C.UTF-8 is always there and lets the list count.
        if (installed == nullptr || isUntranslatedLocale(installed)) {
            std::setlocale(LC_MESSAGES, "C.UTF-8");
        }
        setenv("LANGUAGE", wanted.c_str(), 1);
    }
    bindtextdomain(textDomain, catalogueFolder.c_str());
    bind_textdomain_codeset(textDomain, "UTF-8");

    const std::string speaking = current();
    const std::string asked = primaryLanguage(wanted);
    const Language* expected = shipped(asked);
    if (expected != nullptr && asked != english && speaking == english) {
        std::cerr << "No " << expected->name << " texts: " << catalogueFolder << "/" << asked << "/LC_MESSAGES/"
                  << textDomain << ".mo is missing or damaged, so the game is in English" << std::endl;
    }
    return speaking;
#endif
}

std::string current()
{
#ifdef __EMSCRIPTEN__
    return english;
#else
    // The empty text gives the header of the catalogue in use, or itself when there is none.
    const char* headerKey = "";
    const std::string header = dgettext(textDomain, headerKey);
    const std::string field = "Language: ";
    const std::size_t at = header.find(field);
    if (at == std::string::npos) {
        return english;
    }
    const std::size_t start = at + field.size();
    const std::string code = primaryLanguage(header.substr(start, header.find('\n', start) - start));
    return code.empty() ? english : code;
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
