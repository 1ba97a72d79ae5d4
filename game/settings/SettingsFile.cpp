#include "game/settings/SettingsFile.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <map>
#include <utility>

#include "game/files/FileReplacer.h"
#include "game/files/GameFileReader.h"
#include "game/settings/SettingValues.h"
#include "game/text/Translation.h"

namespace {

constexpr const char* byteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t byteOrderMarkLength = 3;

constexpr const char* fileHeader =
    "# Parvox settings, kept by the game: one \"name = value\" a line; '#' starts a comment.\n"
    "# Volumes are percent in steps of 10; switches are yes or no; up to two keys and two\n"
    "# controller buttons an action, separated by a comma (button lines may say none).\n";

enum class LineKind
{
    unused,  ///< blank, a comment, or a line the game could not use
    setting, ///< the value of a setting, in use
    failed,  ///< a known name with a value the game could not use
    clashing ///< keys or buttons another action holds
};

/// One line of the file's text: where it lies (without its line end), and where its value does.
struct Line
{
    std::size_t number = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
    bool blank = true;      ///< nothing but spaces before any comment
    bool hasEquals = false; ///< a "name = value" line
    std::string name;       ///< before the '=', trimmed
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
    LineKind kind = LineKind::unused;
    BindingLine binding;
};

bool isSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

/// Moves begin and end inwards past the spaces at either end of text's piece [begin, end).
void trim(const std::string& text, std::size_t& begin, std::size_t& end)
{
    while (begin < end && isSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && isSpace(text[end - 1])) {
        --end;
    }
}

Line lineAt(const std::string& text, std::size_t begin, std::size_t end, std::size_t number)
{
    Line line;
    line.number = number;
    line.begin = begin;
    line.end = end;
    const std::size_t contentEnd = std::min(end, text.find('#', begin));
    std::size_t contentBegin = begin;
    std::size_t trimmedEnd = contentEnd;
    trim(text, contentBegin, trimmedEnd);
    line.blank = contentBegin == trimmedEnd;
    const std::size_t equals = text.find('=', begin);
    if (line.blank || equals >= contentEnd) {
        return line;
    }
    line.hasEquals = true;
    std::size_t nameEnd = equals;
    trim(text, contentBegin, nameEnd);
    line.name = text.substr(contentBegin, nameEnd - contentBegin);
    line.valueBegin = equals + 1;
    line.valueEnd = contentEnd;
    trim(text, line.valueBegin, line.valueEnd);
    if (line.valueBegin == line.valueEnd) {
        // An empty value: a new one goes after the spaces that follow the '='.
        line.valueBegin = equals + 1;
        while (line.valueBegin < contentEnd && isSpace(text[line.valueBegin])) {
            ++line.valueBegin;
        }
        line.valueEnd = line.valueBegin;
    }
    return line;
}

/// The lines of text, after its byte-order mark if it has one; a line end is '\n' or "\r\n".
std::vector<Line> splitLines(const std::string& text)
{
    std::vector<Line> lines;
    std::size_t at = text.compare(0, byteOrderMarkLength, byteOrderMark) == 0 ? byteOrderMarkLength : 0;
    while (at < text.size()) {
        const std::size_t newline = text.find('\n', at);
        std::size_t end = newline == std::string::npos ? text.size() : newline;
        if (end > at && text[end - 1] == '\r') {
            --end;
        }
        lines.push_back(lineAt(text, at, end, lines.size() + 1));
        at = newline == std::string::npos ? text.size() : newline + 1;
    }
    return lines;
}

/// The line end text uses: "\r\n" when its first line ends so, else '\n'.
std::string lineEndOf(const std::string& text)
{
    const std::size_t newline = text.find('\n');
    return newline != std::string::npos && newline > 0 && text[newline - 1] == '\r' ? "\r\n" : "\n";
}

/// Reads the lines of one file's text into settings, noting each problem with its line's number.
class LineReader
{
public:
    LineReader(const std::string& fileName, const std::string& text)
        : fileName(fileName), text(text), lines(splitLines(text))
    {
    }

    GameSettings settings()
    {
        GameSettings settings;
        readValues(settings);
        readBindings(settings);
        return settings;
    }
    /// The problems, in the order of the file.
    std::vector<std::string> problems() const
    {
        std::vector<std::string> all;
        for (const auto& [number, message] : found) {
            all.push_back(message);
        }
        return all;
    }

private:
    /// Notes message about line, filled in with the file, the line's number, text and setting, and the others.
    void report(const Line& line, const char* message, const std::string& first = {}, const std::string& value = {},
                const std::string& action = {})
    {
        found.emplace(line.number,
                      fillIn(message, {{"file", fileName},
                                       {"number", std::to_string(line.number)},
                                       {"line", quoteForMessage(text.substr(line.begin, line.end - line.begin))},
                                       {"setting", line.name},
                                       {"first", first},
                                       {"value", value},
                                       {"action", action}}));
    }

    void readValues(GameSettings& settings)
    {
        std::map<std::string, std::size_t> firstLine;
        for (Line& line : lines) {
            if (line.blank) {
                continue;
            }
            if (!line.hasEquals) {
                report(line, tr("{file} line {number}: not a \"name = value\" line (\"{line}\"); it is ignored"));
            } else if (!isSettingName(line.name)) {
                report(line, tr("{file} line {number}: unknown setting (\"{line}\"); it is ignored"));
            } else if (!firstLine.emplace(line.name, line.number).second) {
                report(line,
                       tr("{file} line {number}: {setting} is already set on line {first} (\"{line}\"); this line "
                          "is ignored"),
                       std::to_string(firstLine[line.name]));
            } else {
                readValue(line, settings);
            }
        }
    }

    void readValue(Line& line, GameSettings& settings)
    {
        const std::string value = text.substr(line.valueBegin, line.valueEnd - line.valueBegin);
        const SettingValue result = readSettingValue(line.name, value, settings, line.binding);
        line.kind = result == SettingValue::good ? LineKind::setting : LineKind::failed;
        if (result == SettingValue::bad) {
            report(line, tr("{file} line {number}: bad value for {setting} (\"{line}\"); the default stays"));
        } else if (result == SettingValue::repeated) {
            report(line, tr("{file} line {number}: {setting} names the same key or button twice (\"{line}\"); the "
                            "default stays"));
        }
    }

    bool isBindingInUse(const Line& line) const
    {
        return line.kind == LineKind::setting && line.binding.action != GameAction::count;
    }

    /// The bindings of the binding lines in use, every other action keeping its defaults; the first line whose
    /// keys or buttons another action already holds is marked clashing and false returned.
    bool bindAll(ActionBindings& bindings)
    {
        bindings = ActionBindings();
        for (const Line& line : lines) {
            if (isBindingInUse(line) && line.binding.keys) {
                bindings.clearKeys(line.binding.action);
            } else if (isBindingInUse(line)) {
                bindings.setButtons(line.binding.action, {ActionBindings::noButton, ActionBindings::noButton});
            }
        }
        for (Line& line : lines) {
            if (isBindingInUse(line) && !applyBinding(bindings, line.binding)) {
                line.kind = LineKind::clashing;
                return false;
            }
        }
        return true;
    }

    /// Takes back, in the file's order, the clashing lines that no longer clash; true when one was.
    bool takeBackClashing(ActionBindings& bindings)
    {
        bool taken = false;
        for (Line& line : lines) {
            if (line.kind == LineKind::clashing && applyBinding(bindings, line.binding)) {
                line.kind = LineKind::setting;
                taken = true;
            }
        }
        return taken;
    }

    void readBindings(GameSettings& settings)
    {
        // Lines that swap keys between actions are only valid together, so they are applied together: every
        // action with a line starts empty, and a line whose key another action holds is set aside, its action
        // back to its defaults, until none does. A line set aside because of a later line that was set aside
        // too (every action given Space: the fire's default is Space again) is then taken back, so that the
        // bindings keep as many of the lines as they can.
        ActionBindings bindings;
        while (!bindAll(bindings)) {
        }
        while (takeBackClashing(bindings)) {
        }
        for (const Line& line : lines) {
            if (line.kind != LineKind::clashing) {
                continue;
            }
            const auto [value, holder] = heldElsewhere(bindings, line.binding);
            report(line,
                   tr("{file} line {number}: {value} is already bound to \"{action}\" (\"{line}\"); the "
                      "default stays"),
                   {}, value, holder == GameAction::count ? "?" : ActionBindings::label(holder));
        }
        settings.bindings = bindings;
    }

    const std::string& fileName;
    const std::string& text;
    std::vector<Line> lines;
    std::multimap<std::size_t, std::string> found; ///< by line number
};

} // namespace

GameSettings SettingsFile::read(bool quiet)
{
    foundProblems.clear();
    std::string text;
    FileFailure failure;
    const GameFileRead result = readGameFile(filePath, largestFile, text, failure);
    kept = GameSettings();
    if (result == GameFileRead::refused) {
        foundProblems.push_back(
            fillIn(tr("{file}: {why}; using the default settings"), {{"file", filePath}, {"why", failure.reason}}));
    } else if (result == GameFileRead::read) {
        LineReader reader(filePath, text);
        kept = reader.settings();
        foundProblems = reader.problems();
    }
    if (!quiet) {
        for (const std::string& problem : foundProblems) {
            std::cerr << problem << std::endl;
        }
    }
    return kept;
}

std::string SettingsFile::newText(const GameSettings& settings)
{
    std::string text = fileHeader;
    for (const auto& [name, value] : settingLines(settings)) {
        text += name + " = " + value + "\n";
    }
    return text;
}

std::string SettingsFile::changedText(const std::string& text, const GameSettings& before, const GameSettings& after)
{
    const auto old = settingLines(before);
    const auto now = settingLines(after);
    const std::vector<Line> lines = splitLines(text);
    const std::string lineEnd = lineEndOf(text);
    std::map<std::size_t, std::pair<std::size_t, std::string>> edits; ///< by place: the length replaced and by what
    std::string added;
    for (std::size_t i = 0; i < now.size(); ++i) {
        const auto& [name, value] = now[i];
        if (old[i].second == value) {
            continue;
        }
        const std::string& wanted = name; // a lambda may not take a structured binding before C++20
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const Line& l) { return l.name == wanted; });
        if (line == lines.end()) {
            added += name + " = " + value + lineEnd;
            continue;
        }
        // An empty value gets the spaces around it that a written one has.
        const bool empty = line->valueBegin == line->valueEnd;
        const std::string before = empty && text[line->valueBegin - 1] == '=' ? " " : "";
        const std::string after = empty && line->valueBegin < line->end ? " " : "";
        edits[line->valueBegin] = {line->valueEnd - line->valueBegin, before + value + after};
    }
    std::string changed = text;
    for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
        changed.replace(edit->first, edit->second.first, edit->second.second);
    }
    if (!added.empty() && !changed.empty() && changed.back() != '\n' && changed != byteOrderMark) {
        changed += lineEnd;
    }
    return changed + added;
}

bool SettingsFile::write(const GameSettings& settings, const FileReplacer& replacer, FileFailure& failure)
{
    std::string now;
    const GameFileRead result = readGameFile(filePath, largestFile, now, failure);
    if (result == GameFileRead::refused) {
        return false;
    }
    const std::string text = result == GameFileRead::missing ? newText(settings) : changedText(now, kept, settings);
    if (text.size() > largestFile) {
        // A larger file would not be read at the next start, which would lose every setting.
        failure.reason = tr("the settings file is full");
        failure.details = fillIn(tr("{file} would grow past {most} bytes"),
                                 {{"file", filePath}, {"most", std::to_string(largestFile)}});
        return false;
    }
    if (text != now && !replacer.replace(filePath, text, failure)) {
        return false;
    }
    kept = settings;
    return true;
}
