#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/settings/GameSettings.h"

class FileReplacer;
struct FileFailure;

/// The player's settings file: one "name = value" a line, comments after '#', blank lines allowed, a UTF-8
/// byte-order mark accepted. A missing file means the defaults. A line the game cannot use (an unknown name, a bad
/// value, a name given twice, a key that another line already gave to another action) keeps the default for that
/// setting and prints one line on standard error. The game never rewrites the file whole: a change reads it again
/// and replaces only the values of the settings the player changed, so every other byte (comments, spacing, lines
/// the game could not use, changes made by hand or by another copy of the game meanwhile) stays as it is.
class SettingsFile
{
public:
    /// Larger files are not the game's: they are not read, never written over, and never made.
    static constexpr std::size_t largestFile = 64 * 1024;

    explicit SettingsFile(std::string path) : filePath(std::move(path)) {}

    /// Reads the file: the settings it holds, the defaults for everything it does not hold well. Each problem is
    /// printed on standard error, in the order of the file, unless quiet (a look at the file before the game speaks
    /// the player's language). What it returns is what the next write compares with.
    GameSettings read(bool quiet = false);
    /// Keeps settings: the file is read again and the values of the settings that differ from the ones last read
    /// or kept are written into what it holds now; a missing file is made with every setting. False, with why in
    /// failure, when the file cannot be read or written, or when the change would take it past largestFile; the
    /// file is then as it was, and the next write tries the same change again.
    bool write(const GameSettings& settings, const FileReplacer& replacer, FileFailure& failure);

    /// What a file holding text holds once the settings that differ between before and after are changed in it:
    /// only their values are replaced (the first line of each name), and the ones it lacks are added at its end.
    static std::string changedText(const std::string& text, const GameSettings& before, const GameSettings& after);
    /// The text of a new file holding settings.
    static std::string newText(const GameSettings& settings);
    /// One message for every line or file problem met by the last read, in the order of the file, as printed.
    const std::vector<std::string>& problems() const { return foundProblems; }
    const std::string& path() const { return filePath; }

private:
    std::string filePath;
    GameSettings kept; ///< what the file held when it was last read, with the changes written since
    std::vector<std::string> foundProblems;
};
