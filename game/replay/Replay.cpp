/*
 * Turns a recorded game into lines of text and back, and keeps those lines in a file. format
 * writes a fixed run of "name value" header lines, then one line for each input, then "end"; parse
 * expects the same order, so a change to one has to be made in the other. parse takes its lines
 * through a LineReader, which holds the place in the text and the first reason for failure, and
 * fills a separate Replay that replaces this one only on success. readFile and writeFile wrap the
 * two with file access and failure reports.
 */
#include "game/replay/Replay.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "game/files/FilePath.h"
#include "game/files/FileReplacer.h"
#include "game/files/GameFileReader.h"
#include "game/text/Translation.h"

namespace {

constexpr const char* magic = "parvox-replay";
constexpr long long farCoordinate = 1000000;
constexpr std::size_t longestVersion = 32;
constexpr std::size_t longestLoadText = 64 * 1024;
constexpr int highestScore = 2147483647;
constexpr int mostLives = 5;
constexpr int levels = 4;

// The letters are the file's own and must match the cases in parse; a kind without a letter comes
// out as "?", which parse refuses.
const char* kindLetter(ReplayEvent::Kind kind)
{
    switch (kind) {
    case ReplayEvent::Kind::held:
        return "h";
    case ReplayEvent::Kind::key:
        return "k";
    case ReplayEvent::Kind::mine:
        return "d";
    case ReplayEvent::Kind::load:
        return "l";
    case ReplayEvent::Kind::check:
        return "c";
    }
    return "?";
}

bool isRecordedKey(long long key)
{
    return key == 'm' || key == 'n' || key == 'q' || key == 's';
}

/// The lines of a text, each without its line end; false when a line holds a control character.
bool splitLines(const std::string& text, std::vector<std::string>& lines)
{
    std::size_t start = 0;
    // A text that finishes with a line end yields no empty line after it, which parse needs, since
    // nothing may follow "end".
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (holdsControlCharacter(line)) {
            return false;
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return true;
}

/// A reason given for an input, with the number of its line.
std::string onLine(const std::string& why, std::size_t line)
{
    return fillIn(tr("{why} (line {line})"), {{"why", why}, {"line", std::to_string(line)}});
}

/// Reads the lines one after the other; the first fault it meets is kept as the reason, in the player's language.
/// The file's own words (score, level...) are named as the file has them.
class LineReader
{
public:
    explicit LineReader(const std::vector<std::string>& lines) : lines(lines) {}

    /// The value of the next line, which must be "name value".
    bool field(const char* name, std::string& value)
    {
        if (next >= lines.size()) {
            return fail(tr("the file is cut short"));
        }
        const std::string& line = lines[next++];
        const std::string prefix = std::string(name) + " ";
        // A name with nothing after its space fails too, so format has to write "-" for empty
        // initials, date or ending.
        if (line.compare(0, prefix.size(), prefix) != 0 || line.size() == prefix.size()) {
            return fail(
                fillIn(tr("line {line} should give \"{key}\""), {{"line", std::to_string(next)}, {"key", name}}));
        }
        value = line.substr(prefix.size());
        return true;
    }
    bool number(const char* name, long long lowest, long long highest, long long& value)
    {
        std::string text;
        return field(name, text) && (toNumber(text, lowest, highest, value) ||
                                     fail(fillIn(tr("\"{key}\" is out of range or not a number"), {{"key", name}})));
    }
    /// An input's number; false (with no reason) when it is out of range or no number.
    bool toNumber(const std::string& text, long long lowest, long long highest, long long& value)
    {
        // strtoll sets errno on overflow but never clears it, so an old ERANGE would otherwise
        // fail a good number.
        errno = 0;
        char* end = nullptr;
        const long long read = std::strtoll(text.c_str(), &end, 10);
        // The whole text must be the number: "12x" stops at the x and fails, and a leading space,
        // which strtoll would skip, is refused by the last test. On failure value stays as it was.
        if (text.empty() || *end != '\0' || errno == ERANGE || read < lowest || read > highest ||
            std::isspace(static_cast<unsigned char>(text[0]))) {
            return false;
        }
        value = read;
        return true;
    }
    bool atEnd() const { return next >= lines.size(); }
    const std::string& take() { return lines[next++]; }
    std::size_t lineNumber() const { return next; }
    bool fail(const std::string& reason)
    {
        if (why.empty()) {
            why = reason;
        }
        return false;
    }
    std::string why;

private:
    const std::vector<std::string>& lines;
    std::size_t next = 0;
};

bool validInitials(const std::string& text)
{
    if (text.size() > 3) {
        return false;
    }
    for (const char c : text) {
        if (c < 'A' || c > 'Z') {
            return false;
        }
    }
    return true;
}

bool validDate(const std::string& text)
{
    // Looks at the shape alone: ten characters, dashes at places 4 and 7 counted from zero, digits
    // elsewhere. Months and days are not held to their ranges.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i != 4 && i != 7 && !std::isdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    return true;
}

bool validVersion(const std::string& text)
{
    if (text.empty() || text.size() > longestVersion) {
        return false;
    }
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

/// Splits "word word ..." on single spaces.
std::vector<std::string> words(const std::string& line, std::size_t most)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Stops one short of most so that the rest of the line, spaces and all, becomes the last part:
    // "l 40 7 1 2 3" with most 4 gives "l", "40", "7" and "1 2 3". Two spaces in a row before that
    // point give an empty part.
    while (start <= line.size() && parts.size() + 1 < most) {
        const std::size_t space = line.find(' ', start);
        if (space == std::string::npos) {
            break;
        }
        parts.push_back(line.substr(start, space - start));
        start = space + 1;
    }
    parts.push_back(line.substr(start));
    return parts;
}

// Admits digits, signs, points, exponents and the spaces between numbers; whether they make up a
// usable game is not judged here. No line break can pass, so the text always fits on its one line.
bool validLoadText(const std::string& text)
{
    if (text.empty() || text.size() > longestLoadText) {
        return false;
    }
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != ' ' && c != '-' && c != '+' && c != '.' && c != 'e' &&
            c != 'E') {
            return false;
        }
    }
    return true;
}

} // namespace

bool ReplayEvent::operator==(const ReplayEvent& other) const
{
    return step == other.step && kind == other.kind && index == other.index && x == other.x && y == other.y &&
           value == other.value && text == other.text;
}

std::string Replay::format() const
{
    std::ostringstream out;
    out << magic << ' ' << formatNumber << '\n';
    out << "version " << gameVersion << '\n';
    out << "rules " << rules << '\n';
    out << "seed " << seed << '\n';
    out << "start " << (fromSavedGame ? "saved" : "new") << '\n';
    out << "initials " << (initials.empty() ? "-" : initials) << '\n';
    out << "date " << (date.empty() ? "-" : date) << '\n';
    out << "score " << score << '\n';
    out << "level " << level << '\n';
    out << "lives " << lives << '\n';
    out << "steps " << steps << '\n';
    out << "ending " << (ending.empty() ? "-" : ending) << '\n';
    out << "events " << events.size() << '\n';
    for (const ReplayEvent& event : events) {
        out << kindLetter(event.kind) << ' ' << event.step;
        switch (event.kind) {
        case ReplayEvent::Kind::held:
        case ReplayEvent::Kind::check:
            out << ' ' << event.value;
            break;
        case ReplayEvent::Kind::key:
            out << ' ' << event.index;
            // Left out when empty, because a trailing space would give parse a fourth, empty part,
            // which it refuses.
            if (!event.text.empty()) {
                out << ' ' << event.text;
            }
            break;
        case ReplayEvent::Kind::mine:
            out << ' ' << event.index << ' ' << event.x << ' ' << event.y;
            break;
        case ReplayEvent::Kind::load:
            out << ' ' << event.value << ' ' << event.text;
            break;
        }
        out << '\n';
    }
    out << "end\n";
    return out.str();
}

bool Replay::parse(const std::string& text, std::string& why)
{
    std::vector<std::string> lines;
    if (!splitLines(text, lines)) {
        why = tr("the file holds control characters");
        return false;
    }
    LineReader reader(lines);
    Replay read;
    long long number = 0;
    std::string word;
    // Lowest and highest are the same, so only this one format number passes. The reader's own
    // reason is replaced by a plainer one, as a file that fails here may be no replay at all.
    if (!reader.number(magic, formatNumber, formatNumber, number)) {
        why = tr("not a replay this game can read");
        return false;
    }
    // From here on ok carries the first failure along: once it is false, && skips all further
    // reading, and the assignments in between only put leftovers into read, which is then thrown
    // away.
    bool ok = reader.field("version", read.gameVersion) &&
              (validVersion(read.gameVersion) || reader.fail(tr("\"version\" gives no version")));
    ok = ok && reader.number("rules", 0, 1000000, number);
    read.rules = static_cast<int>(number);
    ok = ok && reader.number("seed", 0, 4294967295LL, number);
    read.seed = static_cast<std::uint32_t>(number);
    ok = ok && reader.field("start", word) &&
         (word == "new" || word == "saved" || reader.fail(tr("\"start\" is neither new nor saved")));
    read.fromSavedGame = word == "saved";
    ok = ok && reader.field("initials", word) &&
         (word == "-" || validInitials(word) || reader.fail(tr("\"initials\" are not up to three capital letters")));
    read.initials = word == "-" ? std::string() : word;
    ok = ok && reader.field("date", word) &&
         (word == "-" || validDate(word) || reader.fail(tr("\"date\" is not a date")));
    read.date = word == "-" ? std::string() : word;
    ok = ok && reader.number("score", 0, highestScore, number);
    read.score = static_cast<std::uint32_t>(number);
    ok = ok && reader.number("level", 1, levels, number);
    read.level = static_cast<int>(number);
    ok = ok && reader.number("lives", 0, mostLives, number);
    read.lives = static_cast<int>(number);
    ok = ok && reader.number("steps", 0, maxSteps, number);
    read.steps = static_cast<std::uint32_t>(number);
    ok = ok && reader.field("ending", word) && (word.size() <= 16 || reader.fail(tr("\"ending\" is too long")));
    read.ending = word == "-" ? std::string() : word;
    long long count = 0;
    ok = ok && reader.number("events", 0, maxFileBytes, count);
    if (!ok) {
        why = reader.why;
        return false;
    }
    // On this path the lines after the header are not looked at, not even for "end", and events
    // stays empty. A true result therefore does not mean the game can be played back; rules has to
    // be compared as well.
    if (read.rules != rulesNumber) {
        // Other rules may record other inputs: what is known of the game is kept, its inputs are not read.
        *this = std::move(read);
        return true;
    }
    std::uint32_t lastStep = 0;
    for (long long i = 0; i < count; ++i) {
        if (reader.atEnd()) {
            why = tr("the file is cut short");
            return false;
        }
        const std::size_t lineNumber = reader.lineNumber() + 1;
        const std::string& line = reader.take();
        // A loaded game's numbers are the rest of its line.
        const bool textLast = line.compare(0, 2, "l ") == 0 || line.compare(0, 2, "k ") == 0;
        // Six is one more than the longest fixed form, the five words of a mine line, so a surplus
        // word shows up as an extra part and fails the counts below.
        const std::vector<std::string> parts = words(line, textLast ? 4 : 6);
        ReplayEvent event;
        long long step = 0;
        if (parts.size() < 3 || parts[0].size() != 1 || !reader.toNumber(parts[1], 0, maxSteps, step)) {
            why = onLine(tr("an input is damaged"), lineNumber);
            return false;
        }
        event.step = static_cast<std::uint32_t>(step);
        // Several inputs may share a step, so an equal one is allowed: after step 40 another 40
        // passes and 39 does not. None may lie past the header's number of steps.
        if (event.step < lastStep || event.step > read.steps) {
            why = onLine(tr("an input is out of order"), lineNumber);
            return false;
        }
        lastStep = event.step;
        long long a = 0;
        long long b = 0;
        long long c = 0;
        bool good = false;
        switch (parts[0][0]) {
        case 'h':
            event.kind = ReplayEvent::Kind::held;
            // Held actions are bits in one number; 15 is the lowest four all set.
            good = parts.size() == 3 && reader.toNumber(parts[2], 0, 15, a);
            event.value = static_cast<std::uint32_t>(a);
            break;
        case 'c':
            event.kind = ReplayEvent::Kind::check;
            good = parts.size() == 3 && reader.toNumber(parts[2], 0, 4294967295LL, a);
            event.value = static_cast<std::uint32_t>(a);
            break;
        case 'k':
            event.kind = ReplayEvent::Kind::key;
            good = (parts.size() == 3 || parts.size() == 4) && reader.toNumber(parts[2], 0, 255, a) &&
                   (isRecordedKey(a) || reader.fail(tr("a key the game does not record")));
            // A save carries the game it kept.
            good = good && (parts.size() == 3 || (a == 's' && validLoadText(parts[3])));
            event.index = static_cast<int>(a);
            if (good && parts.size() == 4) {
                event.text = parts[3];
            }
            break;
        case 'd':
            event.kind = ReplayEvent::Kind::mine;
            good = parts.size() == 5 && reader.toNumber(parts[2], 0, maxMineIndex, a) &&
                   reader.toNumber(parts[3], -farCoordinate, farCoordinate, b) &&
                   reader.toNumber(parts[4], -farCoordinate, farCoordinate, c);
            event.index = static_cast<int>(a);
            event.x = static_cast<int>(b);
            event.y = static_cast<int>(c);
            break;
        case 'l':
            event.kind = ReplayEvent::Kind::load;
            good = parts.size() == 4 && reader.toNumber(parts[2], 0, 4294967295LL, a) &&
                   (validLoadText(parts[3]) || reader.fail(tr("a loaded game is damaged")));
            event.value = static_cast<std::uint32_t>(a);
            if (good) {
                event.text = parts[3];
            }
            break;
        default:
            break;
        }
        if (!good) {
            // A header that was read without fault leaves why empty, so what it holds here comes
            // from this input: an exact reason where one was given, otherwise the general one.
            why = onLine(reader.why.empty() ? std::string(tr("an input is damaged")) : reader.why, lineNumber);
            return false;
        }
        read.events.push_back(std::move(event));
    }
    // atEnd comes first because take does not check before it reads. Asking for "end" catches a
    // file cut off after its last input, and the last test catches lines added after it.
    if (reader.atEnd() || reader.take() != "end" || !reader.atEnd()) {
        why = tr("the file does not end where it should");
        return false;
    }
    *this = std::move(read);
    return true;
}

bool Replay::readFile(const std::string& fileName, FileFailure& failure)
{
    std::string text;
    const GameFileRead outcome = readGameFile(fileName, maxFileBytes, text, failure);
    // For a missing file the reason is filled in here; other failures go back as readGameFile left
    // them.
    if (outcome == GameFileRead::missing) {
        failure.reason = tr("no such file");
        failure.details = fileName + ": " + failure.reason;
        return false;
    }
    if (outcome != GameFileRead::read) {
        return false;
    }
    std::string why;
    if (!parse(text, why)) {
        failure.reason = why;
        failure.details = fileName + ": " + why;
        return false;
    }
    return true;
}

bool Replay::writeFile(const std::string& fileName, const FileReplacer& replacer, FileFailure& failure) const
{
    const std::filesystem::path folder = filePath(fileName).parent_path();
    std::error_code ignored;
    // A bare file name has no folder to make. An error in making one is dropped, and the caller
    // learns the outcome from replace below.
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ignored);
    }
    return replacer.replace(fileName, format(), failure);
}
