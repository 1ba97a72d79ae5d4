/*
 * Converts settings between texts and GameSettings. readSettingValue writes a plain setting
 * straight into the GameSettings it is given, but for a key or button line it only fills a
 * BindingLine. That is put into the bindings separately by applyBinding, and heldElsewhere tells
 * whether another action has one of its keys or buttons. settingLines goes the other way and
 * builds its names from the same constants, so a name changed here changes for reading and writing
 * alike.
 */
#include "game/settings/SettingValues.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "game/text/LanguageChoice.h"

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

std::string trimmed(const std::string& text)
{
    // The parameter is unsigned char because std::isspace is undefined for negative values, which
    // a plain char outside ASCII can have.
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    const auto first = std::find_if(text.begin(), text.end(), notSpace);
    // base() points just past the last character that is not a space. For text of spaces only,
    // first is the end and last the beginning, so the test below gives an empty string instead of
    // building one from a reversed range.
    const auto last = std::find_if(text.rbegin(), text.rend(), notSpace).base();
    return first < last ? std::string(first, last) : std::string();
}

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

SettingValue verdict(bool good)
{
    return good ? SettingValue::good : SettingValue::bad;
}

bool parseVolume(const std::string& text, int& volume)
{
    std::string digits = text;
    if (!digits.empty() && digits.back() == '%') {
        digits.pop_back();
    }
    // Digits only, and three at most, so stoi can neither throw nor overflow. A sign or a decimal
    // point is refused here.
    if (digits.empty() || digits.size() > 3 ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); })) {
        return false;
    }
    const int value = std::stoi(digits);
    // 70 passes, 75 fails as no multiple of 10, and 110 fails as above 100. volume is written only
    // after this, so a bad text leaves the old value in place.
    if (value > GameSettings::fullVolume || value % GameSettings::volumeStep != 0) {
        return false;
    }
    volume = value;
    return true;
}

bool parseSwitch(const std::string& text, bool& on)
{
    const std::string lower = lowered(text);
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

/// "desktop", or a language the game speaks, by its code ("fr") or its own name ("Deutsch"), in any case.
bool parseLanguage(const std::string& text, std::string& language)
{
    const std::string lower = lowered(text);
    if (lower == desktopLanguage) {
        language.clear();
        return true;
    }
    for (const LanguageChoice::Language& known : LanguageChoice::languages()) {
        if (lower == known.code || lower == lowered(known.name)) {
            // The code is stored even when the text gave the language's own name.
            language = known.code;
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
    // An empty text gives no parts and a trailing comma adds none, but "a,,b" gives three, the
    // middle one empty.
    while (std::getline(stream, part, ',')) {
        parts.push_back(trimmed(part));
    }
    return parts;
}

/// Up to two names turned into values by fromName, each one bindable; empty places get empty.
template <typename FromName, typename Bindable>
SettingValue parsePlaces(const std::string& text, ActionBindings::Keys& places, int empty, FromName fromName,
                         Bindable bindable)
{
    const std::vector<std::string> names = commaSeparated(text);
    if (names.empty() || names.size() > places.size()) {
        return SettingValue::bad;
    }
    // Both places are emptied first, so a single name leaves the second one empty.
    places.fill(empty);
    for (std::size_t i = 0; i < names.size(); ++i) {
        places[i] = fromName(names[i]);
        if (places[i] == empty || !bindable(places[i])) {
            // places may be partly filled by now, so it is of use only when the result is not bad.
            return SettingValue::bad;
        }
    }
    // The loop has put a real value in places[0], so equal places mean the same key or button
    // named twice, not two empty places.
    return places[0] == places[1] ? SettingValue::repeated : SettingValue::good;
}

SettingValue parseBinding(const std::string& value, BindingLine& binding)
{
    if (binding.keys) {
        return parsePlaces(value, binding.places, 0, &ActionBindings::keyFromName, &ActionBindings::isBindableKey);
    }
    // parsePlaces reports good only with at least one button bound, so the word for no button is
    // handled before it. Keys have no such word here.
    if (lowered(value) == noButtonName) {
        binding.places.fill(ActionBindings::noButton);
        return SettingValue::good;
    }
    return parsePlaces(value, binding.places, ActionBindings::noButton, &ActionBindings::buttonFromName,
                       &ActionBindings::isBindableButton);
}

GameAction actionNamed(const std::string& name, const char* prefix)
{
    const std::string start(prefix);
    // A name shorter than the prefix compares unequal, so the substr below cannot start past the
    // name's end.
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
            // The separator depends on the text so far, not on the position, so an empty first
            // place leaves no leading comma.
            text += (text.empty() ? "" : ", ") + name(value);
        }
    }
    return text;
}

} // namespace

// Tries the name as a key line first, then as a button line; keys is cleared only on the second
// path. An action of GameAction::count means the name is neither.
BindingLine bindingNamed(const std::string& name)
{
    BindingLine binding;
    binding.action = actionNamed(name, keyPrefix);
    if (binding.action == GameAction::count) {
        binding.keys = false;
        binding.action = actionNamed(name, buttonPrefix);
        // Only play actions have buttons, so a button name for another action counts as unknown.
        if (binding.action != GameAction::count && !ActionBindings::isPlayAction(binding.action)) {
            binding.action = GameAction::count;
        }
    }
    return binding;
}

bool isSettingName(const std::string& name)
{
    for (const char* known :
         {musicVolumeName, effectsVolumeName, muteName, reduceFlashingName, fullscreenName, vsyncName, languageName}) {
        if (name == known) {
            return true;
        }
    }
    return bindingNamed(name).action != GameAction::count;
}

SettingValue readSettingValue(const std::string& name, const std::string& value, GameSettings& settings,
                              BindingLine& binding)
{
    if (name == musicVolumeName) {
        return verdict(parseVolume(value, settings.musicVolume));
    }
    if (name == effectsVolumeName) {
        return verdict(parseVolume(value, settings.effectsVolume));
    }
    if (name == muteName) {
        return verdict(parseSwitch(value, settings.muted));
    }
    if (name == reduceFlashingName) {
        return verdict(parseSwitch(value, settings.reduceFlashing));
    }
    if (name == fullscreenName) {
        return verdict(parseSwitch(value, settings.fullscreen));
    }
    if (name == vsyncName) {
        return verdict(parseSwitch(value, settings.vsync));
    }
    if (name == languageName) {
        return verdict(parseLanguage(value, settings.language));
    }
    // Set before the value is parsed, so even after a bad or repeated value the caller can see
    // which action the line was for.
    binding = bindingNamed(name);
    return binding.action == GameAction::count ? SettingValue::bad : parseBinding(value, binding);
}

bool applyBinding(ActionBindings& bindings, const BindingLine& binding)
{
    return binding.keys ? bindings.setKeys(binding.action, binding.places)
                        : bindings.setButtons(binding.action, binding.places);
}

// Gives the name and holder of the first key or button in the line that belongs to a different
// action, or an empty name and GameAction::count when there is none. One the same action already
// holds is no clash.
std::pair<std::string, GameAction> heldElsewhere(const ActionBindings& bindings, const BindingLine& binding)
{
    for (const int value : binding.places) {
        // An empty place names no key or button, so there is nothing to look up.
        if (value == (binding.keys ? 0 : ActionBindings::noButton)) {
            continue;
        }
        const GameAction holder = binding.keys ? bindings.actionForKey(value) : bindings.actionForButton(value);
        if (holder != GameAction::count && holder != binding.action) {
            return {binding.keys ? ActionBindings::keyName(value) : ActionBindings::buttonName(value), holder};
        }
    }
    return {std::string(), GameAction::count};
}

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
        // The same limit as in bindingNamed, which would not accept a button line for another
        // action.
        if (ActionBindings::isPlayAction(action)) {
            const std::string buttons =
                placesText(settings.bindings.buttons(action), ActionBindings::noButton, &ActionBindings::buttonName);
            // An action without buttons is written with the word that parseBinding reads as no
            // button, since an empty value would be refused there.
            all.emplace_back(std::string(buttonPrefix) + ActionBindings::settingName(action),
                             buttons.empty() ? noButtonName : buttons);
        }
    }
    return all;
}
