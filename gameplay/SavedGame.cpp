/*
 * Turns a game in progress into one line of numbers and back. Reading splits the text at white
 * space and walks the tokens through a reader that keeps its first failure and answers zero from
 * then on, so parse checks for trouble at a few points instead of after each number. The numbers
 * carry no names: format and parse must list them in the same order. Bringing values into range is
 * a separate step, which readFile leaves to its caller.
 */
#include "gameplay/SavedGame.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "game/files/FileReplacer.h"
#include "game/files/GameFileReader.h"
#include "game/text/Translation.h"
#include "gameplay/RunningState.h"

namespace {

// Numbers per record. Each must equal what format writes and parse reads for one record: parse
// works out from them how many tokens its loops will use, so a new field means a new count here.
constexpr std::size_t virusNumbers = 7;
constexpr std::size_t missileNumbers = 3;
constexpr std::size_t mineNumbers = 2;
// More digits than any count that could fit in a file of the largest size accepted.
constexpr std::size_t maxCountDigits = 9;

/// Walks the numbers of a saved game in order, stopping at the first one that cannot be read.
class NumberReader
{
public:
    explicit NumberReader(std::vector<std::string> tokens) : tokens(std::move(tokens)) {}

    bool failed() const { return !why.empty(); }
    const std::string& failure() const { return why; }
    std::size_t remaining() const { return tokens.size() - next; }

    /// Any whole number an int holds.
    int readInt(const char* what) { return readInt(what, INT_MIN, INT_MAX); }

    /// A whole number from low to high; one outside is damage, not something to bring into range.
    int readInt(const char* what, long low, long high)
    {
        const std::string* token = take(what);
        if (token == nullptr) {
            return 0;
        }
        // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
        // condemn a good number.
        errno = 0;
        char* end = nullptr;
        const long value = std::strtol(token->c_str(), &end, 10);
        // Refuses a token with no digits, one with a tail such as "12a", and one beyond int. The
        // INT_MIN and INT_MAX tests matter where long has 64 bits: there 3000000000 converts
        // without ERANGE, and the cast below would change it.
        if (end == token->c_str() || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
            fail(what, *token, N_("{field} \"{value}\" is not a whole number"));
            return 0;
        }
        if (value < low || value > high) {
            fail(what, *token, N_("{field} \"{value}\" is out of range"));
            return 0;
        }
        return static_cast<int>(value);
    }

    /// An unsigned decimal count; whether it matches the records is checked once all counts are read.
    std::size_t readCount(const char* what)
    {
        const std::string* token = take(what);
        if (token == nullptr) {
            return 0;
        }
        // One plus sign is let through. A minus sign fails the digit test below, which matters
        // because std::stoul would accept "-1" and wrap it to a huge value.
        const std::size_t digitsFrom = !token->empty() && token->front() == '+' ? 1 : 0;
        const std::string digits = token->substr(digitsFrom);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
            fail(what, *token, N_("{field} \"{value}\" is not a count"));
            return 0;
        }
        const std::size_t significant = digits.find_first_not_of('0');
        // Leading zeros do not count: "0000000012" has two significant digits and reads as 12.
        // Nine digits give at most 999999999, which fits an unsigned long of 32 bits, so
        // std::stoul cannot throw.
        if (significant != std::string::npos && digits.size() - significant > maxCountDigits) {
            fail(what, *token, N_("{field} \"{value}\" is more than any file holds"));
            return 0;
        }
        return significant == std::string::npos ? 0 : std::stoul(digits.substr(significant));
    }

    /// Any finite number.
    double readDouble(const char* what)
    {
        const std::string* token = take(what);
        if (token == nullptr) {
            return 0.0;
        }
        char* end = nullptr;
        const double value = std::strtod(token->c_str(), &end);
        if (*end != '\0' || end == token->c_str()) {
            fail(what, *token, N_("{field} \"{value}\" is not a number"));
            return 0.0;
        }
        // strtod accepts "inf" and "nan", and turns "1e999" into infinity; each would otherwise
        // pass as a number and spread through later arithmetic.
        if (!std::isfinite(value)) {
            fail(what, *token, N_("{field} \"{value}\" is not finite"));
            return 0.0;
        }
        return value;
    }

private:
    const std::string* take(const char* what)
    {
        if (failed()) {
            return nullptr;
        }
        if (next >= tokens.size()) {
            why = fillIn(tr("it ends before {field}"), {{"field", tr(what)}});
            return nullptr;
        }
        const std::string* token = &tokens[next++];
        // The C library's conversions stop at a NUL byte, which would let "5", a NUL and anything after it read
        // as 5.
        if (holdsControlCharacter(*token)) {
            fail(what, *token, N_("{field} \"{value}\" holds a control character"));
            return nullptr;
        }
        return token;
    }

    /// problem names the number as {field} and quotes it as {value}.
    void fail(const char* what, const std::string& token, const char* problem)
    {
        why = fillIn(tr(problem), {{"field", tr(what)}, {"value", quoteForMessage(token)}});
    }

    std::vector<std::string> tokens;
    std::size_t next = 0;
    std::string why;
};

template <typename Number>
Number limitTo(Number value, Number limit)
{
    return std::clamp(value, -limit, limit);
}

/// A mine's position on one axis: where it is while any of it shows, else at the nearest edge, wholly inside.
int shownOnAxis(int position, int size, int windowSize)
{
    if (position + size > 0 && position < windowSize) {
        return position;
    }
    // With a mine 32 wide in a window of 640, a position of 640 becomes 608 and one of -32 becomes
    // 0, while -31 still shows a column and is kept above. std::max keeps the bounds in order for
    // a mine larger than the window.
    return std::clamp(position, 0, std::max(0, windowSize - size));
}

std::vector<std::string> splitNumbers(const std::string& text)
{
    std::vector<std::string> tokens;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        tokens.push_back(token);
    }
    return tokens;
}

void appendInt(std::string& out, long value)
{
    out += std::to_string(value);
    out += ' ';
}

// %g keeps six significant digits: 1.2345678 is written as 1.23457, so a game read back can differ
// slightly from the one saved.
void appendDouble(std::string& out, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    out += text;
    out += ' ';
}

} // namespace

// The eleven header numbers come first and end with the three counts, from which parse learns how
// many numbers follow. One virus, two missiles and no mines make 11 + 7 + 6 = 24 numbers.
std::string SavedGame::format() const
{
    std::string out;
    appendInt(out, levelIndex);
    appendInt(out, lives);
    appendInt(out, score);
    appendInt(out, shipX);
    appendInt(out, shipY);
    appendDouble(out, shipAngle);
    appendDouble(out, velocityX);
    appendDouble(out, velocityY);
    appendInt(out, static_cast<long>(viruses.size()));
    appendInt(out, static_cast<long>(missiles.size()));
    appendInt(out, static_cast<long>(mines.size()));
    for (const VirusRecord& virus : viruses) {
        appendInt(out, virus.x);
        appendInt(out, virus.y);
        appendInt(out, virus.endX);
        appendInt(out, virus.endY);
        appendInt(out, virus.remainingTime);
        appendDouble(out, virus.angle);
        appendDouble(out, virus.spinRate);
    }
    for (const MissileRecord& missile : missiles) {
        appendInt(out, missile.x);
        appendInt(out, missile.y);
        appendDouble(out, missile.heading);
    }
    for (const MineRecord& mine : mines) {
        appendInt(out, mine.x);
        appendInt(out, mine.y);
    }
    out += '\n';
    return out;
}

bool SavedGame::parse(const std::string& text, std::string& why)
{
    std::vector<std::string> tokens = splitNumbers(text);
    if (tokens.empty()) {
        why = tr("it is empty");
        return false;
    }
    NumberReader in(std::move(tokens));
    SavedGame read;
    read.levelIndex = in.readInt(N_("the level"), 0, RunningState::levelCount - 1);
    read.lives = in.readInt(N_("the lives"), 1, maxLives);
    read.score = in.readInt(N_("the score"), 0, INT_MAX);
    read.shipX = in.readInt(N_("the ship x"));
    read.shipY = in.readInt(N_("the ship y"));
    read.shipAngle = in.readDouble(N_("the ship angle"));
    read.velocityX = in.readDouble(N_("the ship velocity x"));
    read.velocityY = in.readDouble(N_("the ship velocity y"));
    const std::size_t virusCount = in.readCount(N_("the virus count"));
    const std::size_t missileCount = in.readCount(N_("the missile count"));
    const std::size_t mineCount = in.readCount(N_("the mine count"));
    // Must come before the sizes are compared: a count that failed reads as 0 and would give a
    // misleading message there.
    if (in.failed()) {
        why = in.failure();
        return false;
    }
    // Two viruses, one missile and three mines need 14 + 3 + 6 = 23 numbers.
    const std::size_t needed = virusCount * virusNumbers + missileCount * missileNumbers + mineCount * mineNumbers;
    // Checked before the loops so that a huge count in a short file is refused here instead of
    // filling memory with zeroed records.
    if (in.remaining() < needed) {
        why = fillIn(tr("it holds {count} numbers after the header where its counts need {needed}"),
                     {{"count", std::to_string(in.remaining())}, {"needed", std::to_string(needed)}});
        return false;
    }
    if (in.remaining() > needed) {
        why = tr("there is more after the last record");
        return false;
    }
    // The tokens cannot run out from here on, but one may still be unreadable. The loops then
    // carry on with zeros until the check after them.
    for (std::size_t i = 0; i < virusCount; ++i) {
        VirusRecord virus;
        virus.x = in.readInt(N_("the virus x"));
        virus.y = in.readInt(N_("the virus y"));
        virus.endX = in.readInt(N_("the virus end x"));
        virus.endY = in.readInt(N_("the virus end y"));
        virus.remainingTime = in.readInt(N_("the virus time"));
        virus.angle = in.readDouble(N_("the virus angle"));
        virus.spinRate = in.readDouble(N_("the virus spin"));
        read.viruses.push_back(virus);
    }
    for (std::size_t i = 0; i < missileCount; ++i) {
        MissileRecord missile;
        missile.x = in.readInt(N_("the missile x"));
        missile.y = in.readInt(N_("the missile y"));
        missile.heading = in.readDouble(N_("the missile heading"));
        read.missiles.push_back(missile);
    }
    for (std::size_t i = 0; i < mineCount; ++i) {
        MineRecord mine;
        mine.x = in.readInt(N_("the mine x"));
        mine.y = in.readInt(N_("the mine y"));
        read.mines.push_back(mine);
    }
    if (in.failed()) {
        why = in.failure();
        return false;
    }
    *this = std::move(read);
    return true;
}

// Works on what parse let through, since it accepts any int for positions and times. Level, lives
// and score were already checked there and are not touched.
void SavedGame::bringIntoRange(const Bounds& bounds)
{
    shipX = limitTo(shipX, farCoordinate);
    shipY = limitTo(shipY, farCoordinate);
    velocityX = limitTo(velocityX, fastestVelocity);
    velocityY = limitTo(velocityY, fastestVelocity);
    for (VirusRecord& virus : viruses) {
        virus.x = limitTo(virus.x, farCoordinate);
        virus.y = limitTo(virus.y, farCoordinate);
        // Virus subtracts one end of a crossing from the other as int; with both within 1000000 of
        // zero the difference is at most 2000000.
        virus.endX = limitTo(virus.endX, farCoordinate);
        virus.endY = limitTo(virus.endY, farCoordinate);
        virus.remainingTime = limitTo(virus.remainingTime, farTime);
    }
    for (MissileRecord& missile : missiles) {
        missile.x = limitTo(missile.x, farCoordinate);
        missile.y = limitTo(missile.y, farCoordinate);
    }
    for (MineRecord& mine : mines) {
        mine.x = shownOnAxis(mine.x, bounds.mineWidth, bounds.windowWidth);
        mine.y = shownOnAxis(mine.y, bounds.mineHeight, bounds.windowHeight);
    }
}

bool SavedGame::readFile(const std::string& fileName, FileFailure& failure)
{
    failure = FileFailure();
    std::string text;
    const GameFileRead outcome = readGameFile(fileName, maxFileBytes, text, failure);
    if (outcome != GameFileRead::read) {
        return false;
    }
    // parse writes its explanation straight into details; the reason is added only when it refuses
    // the text.
    if (!parse(text, failure.details)) {
        failure.reason = tr("damaged file");
        return false;
    }
    return true;
}

bool SavedGame::writeFile(const std::string& fileName, const FileReplacer& replacer, FileFailure& failure) const
{
    return replacer.replace(fileName, format(), failure);
}
