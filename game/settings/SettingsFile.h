#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/settings/GameSettings.h"

class FileReplacer;

/// The player's settings file: one "name = value" a line, comments after '#', blank lines allowed. A missing file
/// means the defaults. A line the game cannot use (an unknown name, a bad value, a name given twice, a key that
/// another line already gave to another action) keeps the default for that setting and prints one line on
/// standard error; the file is left as it is until the player changes a setting, and even then every line the
/// player wrote that the game did not use is kept, as a comment.
class SettingsFile
{
public:
    /// Larger files are not the game's: they are not read, and never written over.
    static constexpr std::size_t largestFile = 64 * 1024;

    explicit SettingsFile(std::string path) : filePath(std::move(path)) {}

    /// Reads the file: the settings it holds, the defaults for everything it does not hold well. Each problem is
    /// printed on standard error unless quiet (a look at the file before the game speaks the player's language).
    GameSettings read(bool quiet = false);
    /// Replaces the file whole with settings, through replacer. False, after one line on standard error, when it
    /// cannot be written, or when the file is one this run could not read whole (kept as the player left it).
    bool write(const GameSettings& settings, const FileReplacer& replacer);

    /// The text a file holding settings has: the lines of the file last read, with their values brought up to
    /// date, then the settings they lack.
    std::string text(const GameSettings& settings) const;
    /// One message for every line or file problem met by the last read, as printed.
    const std::vector<std::string>& problems() const { return foundProblems; }
    const std::string& path() const { return filePath; }

private:
    enum class LineKind
    {
        unused,  ///< blank, a comment, or a line the game could not use
        setting, ///< the value of a setting, in use
        failed   ///< a known name with a value the game could not use
    };
    struct Line
    {
        std::string text;
        LineKind kind = LineKind::unused;
        std::string name;
        std::string value;
    };

    void readLines();
    void applyLines(GameSettings& settings);
    void applyBindings(GameSettings& settings);
    void report(const Line& line, std::size_t number, const std::string& why);

    std::string filePath;
    std::vector<Line> lines;
    std::vector<std::string> foundProblems;
    bool writable = true; ///< missing, or read whole: a rewrite loses nothing the player wrote
    bool quietRead = false;
};
