#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FileFailure;
class FileReplacer;

/// One input of a recorded game, at the play step it belongs to: the events a player caused between two steps (a
/// key, a dragged mine, a loaded game) come before that step's held actions; a checksum follows the step it
/// describes.
struct ReplayEvent
{
    enum class Kind
    {
        held,  ///< the play actions held from this step on: a mask of ReplayEvent::heldBits
        key,   ///< a key that changes the game (m, n, q, s) pressed before this step; a save's `text` is the game kept
        mine,  ///< mine number `index` dragged to (x, y) before this step
        load,  ///< a saved game loaded before this step: `value` the new seed, `text` the game as loaded
        check, ///< the game's checksum (`value`) once this step was made
    };
    /// The held actions' bits: turn left, turn right, thrust, fire.
    enum HeldBit : unsigned
    {
        left = 1,
        right = 2,
        thrust = 4,
        fire = 8,
    };

    std::uint32_t step = 0;
    Kind kind = Kind::held;
    int index = 0;
    int x = 0;
    int y = 0;
    std::uint32_t value = 0;
    std::string text;

    bool operator==(const ReplayEvent& other) const;
};

/// A recorded game as kept in a ".replay" file: who made it with which game, what it claims (score, level, lives,
/// steps, how it ended) and the inputs of every step where they changed. A file is outside input: parse refuses
/// anything cut, damaged or beyond what a game can hold, with a reason in a few words.
class Replay
{
public:
    /// The rules of play this game keeps; a replay made under other rules does not play. 2: the same sine and
    /// cosine on every machine (GameTrig.h), where 1 took the C library's.
    static constexpr int rulesNumber = 2;
    static constexpr int formatNumber = 1;
    /// An hour of play at ten inputs a second is far below this; anything larger is refused before it is read.
    static constexpr long maxFileBytes = 8 * 1024 * 1024;
    /// A day of play.
    static constexpr std::uint32_t maxSteps = 8640000;
    static constexpr int maxMineIndex = 64;
    /// Steps between two checksums.
    static constexpr std::uint32_t checkInterval = 100;

    std::string gameVersion;
    int rules = rulesNumber;
    std::uint32_t seed = 0;
    /// The game began from a saved game that came without its replay: its start cannot be proved.
    bool fromSavedGame = false;
    std::string initials; ///< empty until the player typed them for a high score
    std::string date;     ///< the day the game ended, YYYY-MM-DD
    std::uint32_t score = 0;
    int level = 1; ///< 1 to 4
    int lives = 0;
    std::uint32_t steps = 0;
    std::string ending; ///< "won", "lost", "gave up", "quit", or "saved" for the part kept beside a save
    std::vector<ReplayEvent> events;

    /// The file's text.
    std::string format() const;
    /// Reads a file's whole text. On false, why says what is wrong and this replay is unchanged.
    bool parse(const std::string& text, std::string& why);
    /// Reads and checks a replay file through the game's bounded reader. False with failure.reason set when
    /// it is missing, unreadable or damaged.
    bool readFile(const std::string& fileName, FileFailure& failure);
    /// Replaces the file whole through the replacer, making its folder first when it has none.
    bool writeFile(const std::string& fileName, const FileReplacer& replacer, FileFailure& failure) const;
    /// Whether the game under the current rules can play it.
    bool playsUnderTheseRules() const { return rules == rulesNumber; }
};
