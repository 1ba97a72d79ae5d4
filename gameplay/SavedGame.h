#pragma once

#include <string>
#include <vector>

/// A game in progress as it is kept in "SavedGame.txt": one line of numbers, each followed by one
/// space. Reading checks the whole text before anything is taken from it.
class SavedGame
{
public:
    struct VirusRecord
    {
        int x = 0;
        int y = 0;
        int endX = 0;
        int endY = 0;
        int remainingTime = 0;
        double angle = 0.0;
        double spinRate = 0.0;
    };
    struct MissileRecord
    {
        int x = 0;
        int y = 0;
        double heading = 0.0;
    };
    struct MineRecord
    {
        int x = 0;
        int y = 0;
    };

    // Limits a game written by this program always keeps; anything outside is a damaged file.
    static constexpr int maxLives = 5;
    static constexpr int maxMissiles = 64;
    static constexpr int coordinateLimit = 4096;
    static constexpr int remainingTimeLimit = 60000;
    static constexpr double angleLimit = 1000.0;
    static constexpr double spinRateLimit = 1.0;
    static constexpr double velocityLimit = 1.0e7;

    int levelIndex = 0;
    int lives = 0;
    int score = 0;
    int shipX = 0;
    int shipY = 0;
    double shipAngle = 0.0;
    double velocityX = 0.0;
    double velocityY = 0.0;
    std::vector<VirusRecord> viruses;
    std::vector<MissileRecord> missiles;
    std::vector<MineRecord> mines;

    /// The file's text: every number followed by one space, doubles as %g writes them, then a line break.
    std::string format() const;
    /// Reads a whole file's text into this game. On false, why says what is wrong and this game is unchanged.
    bool parse(const std::string& text, std::string& why);

    /// Reads and checks a saved-game file. Returns false when it cannot be opened (missing is false
    /// with an empty why) or when it is refused (why names the fault).
    bool readFile(const std::string& fileName, std::string& why);
    /// Writes the file through a temporary beside it, renamed over the old one, so a failed write
    /// never leaves a half-written save. On false, why says what failed.
    bool writeFile(const std::string& fileName, std::string& why) const;
};
