#include "gameplay/SavedGame.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "gameplay/RunningState.h"

namespace {

constexpr std::size_t headerNumbers = 11;
constexpr std::size_t virusNumbers = 7;
constexpr std::size_t missileNumbers = 3;
constexpr std::size_t mineNumbers = 2;
// A real save holds a few hundred short numbers; anything far larger is not ours.
constexpr std::streamoff maxFileBytes = 64 * 1024;

/// Walks the numbers of a saved game in order, stopping at the first one that is not acceptable.
class NumberReader
{
public:
    explicit NumberReader(std::vector<std::string> tokens) : tokens(std::move(tokens)) {}

    bool failed() const { return !why.empty(); }
    const std::string& failure() const { return why; }
    std::size_t remaining() const { return tokens.size() - next; }

    int readInt(const char* what, long low, long high)
    {
        const std::string* token = take(what);
        if (token == nullptr) {
            return 0;
        }
        errno = 0;
        char* end = nullptr;
        const long value = std::strtol(token->c_str(), &end, 10);
        if (*end != '\0' || errno == ERANGE) {
            fail(what, *token, "is not a whole number");
            return 0;
        }
        if (value < low || value > high) {
            fail(what, *token, "is out of range");
            return 0;
        }
        return static_cast<int>(value);
    }

    int readCount(const char* what, int high)
    {
        const std::string* token = take(what);
        if (token == nullptr) {
            return 0;
        }
        if (token->empty() || token->find_first_not_of("0123456789") != std::string::npos) {
            fail(what, *token, "is not a count");
            return 0;
        }
        if (token->size() > 9 || std::stol(*token) > high) {
            fail(what, *token, "is more than the game ever has");
            return 0;
        }
        return std::stoi(*token);
    }

    double readDouble(const char* what, double limit)
    {
        const std::string* token = take(what);
        if (token == nullptr) {
            return 0.0;
        }
        char* end = nullptr;
        const double value = std::strtod(token->c_str(), &end);
        if (*end != '\0' || end == token->c_str()) {
            fail(what, *token, "is not a number");
            return 0.0;
        }
        if (!std::isfinite(value)) {
            fail(what, *token, "is not finite");
            return 0.0;
        }
        if (std::fabs(value) > limit) {
            fail(what, *token, "is out of range");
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
            why = std::string("it ends before the ") + what;
            return nullptr;
        }
        return &tokens[next++];
    }

    void fail(const char* what, const std::string& token, const char* problem)
    {
        why = std::string("the ") + what + " \"" + token + "\" " + problem;
    }

    std::vector<std::string> tokens;
    std::size_t next = 0;
    std::string why;
};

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

void appendDouble(std::string& out, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    out += text;
    out += ' ';
}

} // namespace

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
        why = "it is empty";
        return false;
    }
    NumberReader in(std::move(tokens));
    SavedGame read;
    read.levelIndex = in.readInt("level", 0, RunningState::levelCount - 1);
    read.lives = in.readInt("lives", 1, maxLives);
    read.score = in.readInt("score", 0, INT_MAX);
    read.shipX = in.readInt("ship x", -coordinateLimit, coordinateLimit);
    read.shipY = in.readInt("ship y", -coordinateLimit, coordinateLimit);
    read.shipAngle = in.readDouble("ship angle", angleLimit);
    read.velocityX = in.readDouble("ship velocity x", velocityLimit);
    read.velocityY = in.readDouble("ship velocity y", velocityLimit);
    // Viruses never multiply and mines are rationed, so a level never holds more than its table gives.
    const int level = in.failed() ? 0 : read.levelIndex;
    const int virusCount = in.readCount("virus count", RunningState::virusesPerLevel[level]);
    const int missileCount = in.readCount("missile count", maxMissiles);
    const int mineCount = in.readCount("mine count", RunningState::minesPerLevel[level]);
    if (in.failed()) {
        why = in.failure();
        return false;
    }
    const std::size_t needed = virusCount * virusNumbers + missileCount * missileNumbers +
                               mineCount * mineNumbers;
    if (in.remaining() < needed) {
        why = "it holds " + std::to_string(in.remaining()) + " numbers after the header where its counts need " +
              std::to_string(needed);
        return false;
    }
    if (in.remaining() > needed) {
        why = "there is more after the last record";
        return false;
    }
    for (int i = 0; i < virusCount; ++i) {
        VirusRecord virus;
        virus.x = in.readInt("virus x", -coordinateLimit, coordinateLimit);
        virus.y = in.readInt("virus y", -coordinateLimit, coordinateLimit);
        virus.endX = in.readInt("virus end x", -coordinateLimit, coordinateLimit);
        virus.endY = in.readInt("virus end y", -coordinateLimit, coordinateLimit);
        virus.remainingTime = in.readInt("virus time", -remainingTimeLimit, remainingTimeLimit);
        virus.angle = in.readDouble("virus angle", angleLimit);
        virus.spinRate = in.readDouble("virus spin", spinRateLimit);
        read.viruses.push_back(virus);
    }
    for (int i = 0; i < missileCount; ++i) {
        MissileRecord missile;
        missile.x = in.readInt("missile x", -coordinateLimit, coordinateLimit);
        missile.y = in.readInt("missile y", -coordinateLimit, coordinateLimit);
        missile.heading = in.readDouble("missile heading", angleLimit);
        read.missiles.push_back(missile);
    }
    for (int i = 0; i < mineCount; ++i) {
        MineRecord mine;
        mine.x = in.readInt("mine x", -coordinateLimit, coordinateLimit);
        mine.y = in.readInt("mine y", -coordinateLimit, coordinateLimit);
        read.mines.push_back(mine);
    }
    if (in.failed()) {
        why = in.failure();
        return false;
    }
    *this = std::move(read);
    return true;
}

bool SavedGame::readFile(const std::string& fileName, std::string& why)
{
    why.clear();
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size > maxFileBytes) {
        why = "it is far larger than any saved game";
        return false;
    }
    in.seekg(0, std::ios::beg);
    std::string text(static_cast<std::size_t>(size < 0 ? 0 : size), '\0');
    if (!in.read(&text[0], static_cast<std::streamsize>(text.size())) && !text.empty()) {
        why = "it could not be read";
        return false;
    }
    return parse(text, why);
}

bool SavedGame::writeFile(const std::string& fileName, std::string& why) const
{
    const std::string temporary = fileName + ".tmp";
    const std::string text = format();
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            why = std::string("cannot create ") + temporary + ": " + std::strerror(errno);
            return false;
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out) {
            why = std::string("cannot write ") + temporary;
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), fileName.c_str()) != 0) {
        why = std::string("cannot replace ") + fileName + ": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
