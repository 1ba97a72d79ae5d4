#pragma once

#include <string>
#include <vector>

struct FileFailure;
class FileReplacer;

/// A game in progress as it is kept in "SavedGame.txt": one line of numbers, each followed by one
/// space. Reading checks the whole text before anything is taken from it and refuses only a damaged
/// file; what the game could not show sensibly is brought back into range instead (bringIntoRange).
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

    /// The sizes the game draws with, which say where its objects can be seen.
    struct Bounds
    {
        int windowWidth = 0;
        int windowHeight = 0;
        int mineWidth = 0;
        int mineHeight = 0;
    };

    static constexpr int maxLives = 5;
    // Far beyond anything a game can reach, yet small enough that the arithmetic of a flight or a crossing
    // cannot overflow: positions and times further out are brought back to these.
    static constexpr int farCoordinate = 1000000;
    static constexpr int farTime = 10000000;
    static constexpr double fastestVelocity = 1.0e7;
    // A real save holds a few hundred short numbers; a file far larger is refused before it is read.
    static constexpr long maxFileBytes = 1024 * 1024;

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

    /// Moves what the game cannot show sensibly back into range: a mine wholly outside the window comes
    /// back at the nearest window edge, and positions, times and velocities far beyond any game are
    /// brought back to the limits above. Angles and spin rates are left as they are.
    void bringIntoRange(const Bounds& bounds);

    /// Reads and checks a saved-game file: only a regular file (or a link to one) of at most maxFileBytes,
    /// never waiting on a pipe or a device. Returns false when there is none (failure left empty) or when it
    /// is refused (failure says why: not a regular file, a folder, too large, damaged).
    bool readFile(const std::string& fileName, FileFailure& failure);
    /// Replaces the file whole through the replacer. On false, failure says what failed.
    bool writeFile(const std::string& fileName, const FileReplacer& replacer, FileFailure& failure) const;
};
