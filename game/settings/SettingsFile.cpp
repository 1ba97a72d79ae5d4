#include "game/settings/SettingsFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>

#include "game/files/FileReplacer.h"
#include "game/text/LanguageChoice.h"
#include "game/text/Translation.h"

namespace {

constexpr const char* musicVolumeName = "music_volume";
constexpr const char* effectsVolumeName = "effects_volume";
constexpr const char* muteName = "mute";
constexpr const char* reduceFlashingName = "reduce_flashing";
constexpr const char* fullscreenName = "fullscreen";
constexpr const char* vsyncName = "vsync";
constexpr const char* languageName = "language";
constexpr const char* desktopLanguage = "desktop";
constexpr const char* keyPrefix = "key_";
constexpr const char* buttonPrefix = "button_";
constexpr const char* noButtonName = "none";
constexpr const char* unusedMark = "# not used: ";

constexpr const char* fileHeader =
    "# Parvox settings, kept by the game: one \"name = value\" a line; '#' starts a comment.\n"
    "# Volumes are percent in steps of 10; switches are yes or no; up to two keys and two\n"
    "# controller buttons an action, separated by a comma (button lines may say none).\n";

std::string trimmed(const std::string& text)
{
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    const auto first = std::find_if(text.begin(), text.end(), notSpace);
    const auto last = std::find_if(text.rbegin(), text.rend(), notSpace).base();
    return first < last ? std::string(first, last) : std::string();
}

bool parseVolume(const std::string& text, int& volume)
{
    std::string digits = text;
    if (!digits.empty() && digits.back() == '%') {
        digits.pop_back();
    }
    if (digits.empty() || digits.size() > 3 ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); })) {
        return false;
    }
    const int value = std::stoi(digits);
    if (value > GameSettings::fullVolume || value % GameSettings::volumeStep != 0) {
        return false;
    }
    volume = value;
    return true;
}

bool parseSwitch(const std::string& text, bool& on)
{
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "yes" || lower == "on" || lower == "true") {
        on = true;
        return true;
    }
    if (lower == "no" || lower == "off" || lower == "false") {
        on = false;
        return true;
    }
    return false;
}

/// "desktop", or a language the game speaks.
bool parseLanguage(const std::string& text, std::string& language)
{
    if (text == desktopLanguage) {
        language.clear();
        return true;
    }
    for (const LanguageChoice::Language& known : LanguageChoice::languages()) {
        if (text == known.code) {
            language = text;
            return true;
        }
    }
    return false;
}

std::vector<std::string> commaSeparated(const std::string& text)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, ',')) {
        parts.push_back(trimmed(part));
    }
    return parts;
}

/// Up to two names turned into values by fromName; empty places get empty.
template <typename Places, typename FromName>
bool parsePlaces(const std::string& text, Places& places, int empty, FromName fromName)
{
    const std::vector<std::string> names = commaSeparated(text);
    if (names.empty() || names.size() > places.size()) {
        return false;
    }
    places.fill(empty);
    for (std::size_t i = 0; i < names.size(); ++i) {
        places[i] = fromName(names[i]);
        if (places[i] == empty) {
            return false;
        }
    }
    return true;
}

bool parseButtons(const std::string& text, ActionBindings::Buttons& buttons)
{
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == noButtonName) {
        buttons.fill(ActionBindings::noButton);
        return true;
    }
    return parsePlaces(text, buttons, ActionBindings::noButton, &ActionBindings::buttonFromName);
}

GameAction actionNamed(const std::string& name, const char* prefix)
{
    const std::string start(prefix);
    if (name.compare(0, start.size(), start) != 0) {
        return GameAction::count;
    }
    for (int i = 0; i < gameActionCount; ++i) {
        const auto action = static_cast<GameAction>(i);
        if (name.substr(start.size()) == ActionBindings::settingName(action)) {
            return action;
        }
    }
    return GameAction::count;
}

bool isKeyLine(const std::string& name)
{
    return actionNamed(name, keyPrefix) != GameAction::count;
}

bool isButtonLine(const std::string& name)
{
    const GameAction action = actionNamed(name, buttonPrefix);
    return action != GameAction::count && ActionBindings::isPlayAction(action);
}

std::string switchText(bool on)
{
    return on ? "yes" : "no";
}

template <typename Places, typename Name>
std::string placesText(const Places& places, int empty, Name name)
{
    std::string text;
    for (int value : places) {
        if (value != empty) {
            text += (text.empty() ? "" : ", ") + name(value);
        }
    }
    return text;
}

/// Every setting's name and its value as the file writes it, in the file's order.
std::vector<std::pair<std::string, std::string>> settingLines(const GameSettings& settings)
{
    std::vector<std::pair<std::string, std::string>> all{
        {musicVolumeName, std::to_string(settings.musicVolume)},
        {effectsVolumeName, std::to_string(settings.effectsVolume)},
        {muteName, switchText(settings.muted)},
        {reduceFlashingName, switchText(settings.reduceFlashing)},
        {fullscreenName, switchText(settings.fullscreen)},
        {vsyncName, switchText(settings.vsync)},
        {languageName, settings.language.empty() ? desktopLanguage : settings.language},
    };
    for (int i = 0; i < gameActionCount; ++i) {
        const auto action = static_cast<GameAction>(i);
        all.emplace_back(std::string(keyPrefix) + ActionBindings::settingName(action),
                         placesText(settings.bindings.keys(action), 0, &ActionBindings::keyName));
    }
    for (int i = 0; i < gameActionCount; ++i) {
        const auto action = static_cast<GameAction>(i);
        if (ActionBindings::isPlayAction(action)) {
            const std::string buttons =
                placesText(settings.bindings.buttons(action), ActionBindings::noButton, &ActionBindings::buttonName);
            all.emplace_back(std::string(buttonPrefix) + ActionBindings::settingName(action),
                             buttons.empty() ? noButtonName : buttons);
        }
    }
    return all;
}

} // namespace

GameSettings SettingsFile::read(bool quiet)
{
    quietRead = quiet;
    lines.clear();
    foundProblems.clear();
    writable = true;
    readLines();
    GameSettings settings;
    applyLines(settings);
    applyBindings(settings);
    return settings;
}

void SettingsFile::readLines()
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(filePath, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return;
    }
    const auto problem = [this](const std::string& why) {
        writable = false;
        foundProblems.push_back(
            fillIn(tr("{file}: {why}; using the default settings"), {{"file", filePath}, {"why", why}}));
        if (!quietRead) {
            std::cerr << foundProblems.back() << std::endl;
        }
    };
    if (status.type() != std::filesystem::file_type::regular) {
        problem(tr("not a file"));
        return;
    }
    const std::uintmax_t size = std::filesystem::file_size(filePath, error);
    if (error || size > largestFile) {
        problem(error ? tr("cannot be read") : tr("too large to be a settings file"));
        return;
    }
    std::ifstream file(filePath, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file && !file.eof()) {
        problem(tr("cannot be read"));
        return;
    }
    std::stringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        // Line ends written elsewhere carry a carriage return.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(Line{line, LineKind::unused, {}, {}});
    }
}

void SettingsFile::report(const Line& line, std::size_t number, const std::string& why)
{
    std::string shown = line.text.size() > 60 ? line.text.substr(0, 60) + "..." : line.text;
    foundProblems.push_back(
        fillIn(tr("{file} line {number}: {why} (\"{line}\"); the default stays"),
               {{"file", filePath}, {"number", std::to_string(number)}, {"why", why}, {"line", shown}}));
    if (!quietRead) {
        std::cerr << foundProblems.back() << std::endl;
    }
}

void SettingsFile::applyLines(GameSettings& settings)
{
    std::set<std::string> seen;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Line& line = lines[i];
        const std::string content = trimmed(line.text.substr(0, line.text.find('#')));
        if (content.empty()) {
            continue;
        }
        const std::size_t equals = content.find('=');
        if (equals == std::string::npos) {
            report(line, i + 1, tr("not a \"name = value\" line"));
            continue;
        }
        const std::string name = trimmed(content.substr(0, equals));
        const std::string value = trimmed(content.substr(equals + 1));
        const bool known = name == musicVolumeName || name == effectsVolumeName || name == muteName ||
                           name == reduceFlashingName || name == fullscreenName || name == vsyncName ||
                           name == languageName || isKeyLine(name) || isButtonLine(name);
        if (!known) {
            report(line, i + 1, tr("unknown setting"));
            continue;
        }
        if (!seen.insert(name).second) {
            report(line, i + 1, tr("given twice, the first one counts"));
            continue;
        }
        line.name = name;
        line.value = value;
        bool good = false;
        if (name == musicVolumeName) {
            good = parseVolume(value, settings.musicVolume);
        } else if (name == effectsVolumeName) {
            good = parseVolume(value, settings.effectsVolume);
        } else if (name == muteName) {
            good = parseSwitch(value, settings.muted);
        } else if (name == reduceFlashingName) {
            good = parseSwitch(value, settings.reduceFlashing);
        } else if (name == fullscreenName) {
            good = parseSwitch(value, settings.fullscreen);
        } else if (name == vsyncName) {
            good = parseSwitch(value, settings.vsync);
        } else if (name == languageName) {
            good = parseLanguage(value, settings.language);
        } else {
            // Keys and buttons are checked against each other once every line is read.
            ActionBindings::Keys keys{};
            ActionBindings::Buttons buttons{};
            good = isKeyLine(name) ? parsePlaces(value, keys, 0, &ActionBindings::keyFromName)
                                   : parseButtons(value, buttons);
        }
        line.kind = good ? LineKind::setting : LineKind::failed;
        if (!good) {
            report(line, i + 1, fillIn(tr("bad value for {setting}"), {{"setting", name}}));
        }
    }
}

void SettingsFile::applyBindings(GameSettings& settings)
{
    // Lines that swap keys between actions are only valid together, so they are applied together: every action
    // with a line starts empty, and a line whose key another action holds fails, back to the defaults, until
    // none does.
    std::vector<std::size_t> failedNow;
    for (;;) {
        ActionBindings bindings;
        for (const Line& line : lines) {
            if (line.kind == LineKind::setting && isKeyLine(line.name)) {
                bindings.clearKeys(actionNamed(line.name, keyPrefix));
            } else if (line.kind == LineKind::setting && isButtonLine(line.name)) {
                bindings.setButtons(actionNamed(line.name, buttonPrefix),
                                    {ActionBindings::noButton, ActionBindings::noButton});
            }
        }
        failedNow.clear();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Line& line = lines[i];
            if (line.kind != LineKind::setting || (!isKeyLine(line.name) && !isButtonLine(line.name))) {
                continue;
            }
            const std::string& value = line.value;
            bool good = false;
            if (isKeyLine(line.name)) {
                ActionBindings::Keys keys{};
                good = parsePlaces(value, keys, 0, &ActionBindings::keyFromName) &&
                       bindings.setKeys(actionNamed(line.name, keyPrefix), keys);
            } else {
                ActionBindings::Buttons buttons{};
                good =
                    parseButtons(value, buttons) && bindings.setButtons(actionNamed(line.name, buttonPrefix), buttons);
            }
            if (!good) {
                failedNow.push_back(i);
                break;
            }
        }
        if (failedNow.empty()) {
            settings.bindings = bindings;
            return;
        }
        Line& failed = lines[failedNow.front()];
        failed.kind = LineKind::failed;
        report(failed, failedNow.front() + 1, tr("a key or button already used by another action"));
    }
}

std::string SettingsFile::text(const GameSettings& settings) const
{
    const auto all = settingLines(settings);
    std::set<std::string> written;
    std::string text = lines.empty() ? fileHeader : "";
    const auto writeSetting = [&](const std::string& name) {
        for (const auto& [settingName, value] : all) {
            if (settingName == name && written.insert(name).second) {
                text += name + " = " + value + "\n";
            }
        }
    };
    for (const Line& line : lines) {
        if (line.kind == LineKind::setting) {
            writeSetting(line.name);
            continue;
        }
        const std::string content = trimmed(line.text);
        const bool comment = content.empty() || content.front() == '#';
        text += comment ? line.text + "\n" : unusedMark + line.text + "\n";
        if (line.kind == LineKind::failed) {
            writeSetting(line.name);
        }
    }
    for (const auto& [name, value] : all) {
        writeSetting(name);
    }
    return text;
}

bool SettingsFile::write(const GameSettings& settings, const FileReplacer& replacer)
{
    if (!writable) {
        std::cerr << fillIn(tr("Settings not kept: {file} is left as it was, as it could not be read"),
                            {{"file", filePath}})
                  << std::endl;
        return false;
    }
    const std::string newText = text(settings);
    FileFailure failure;
    if (!replacer.replace(filePath, newText, failure)) {
        std::cerr << fillIn(tr("Settings not kept: {why}"), {{"why", failure.details}}) << std::endl;
        return false;
    }
    // The file now holds exactly these lines, all of them in use or comments.
    lines.clear();
    std::stringstream stream(newText);
    std::string line;
    while (std::getline(stream, line)) {
        const std::string content = trimmed(line.substr(0, line.find('#')));
        const std::size_t equals = content.find('=');
        lines.push_back(Line{line, content.empty() ? LineKind::unused : LineKind::setting,
                             equals == std::string::npos ? std::string() : trimmed(content.substr(0, equals)),
                             equals == std::string::npos ? std::string() : trimmed(content.substr(equals + 1))});
    }
    return true;
}
