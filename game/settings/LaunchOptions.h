#pragma once

#include <string>

/// What the command line asks of one run of the game.
struct LaunchOptions
{
    enum class Display
    {
        asSettings, ///< fullscreen or a window as the settings say
        fullscreen, ///< --fullscreen
        windowed    ///< --windowed
    };

    std::string settingsFile = "settings.txt"; ///< --settings FILE; the working folder's "settings.txt" otherwise
    Display display = Display::asSettings;
    /// --locale-dir FOLDER: where the translations are ("<language>/LC_MESSAGES/parvox.mo"); the working
    /// folder's "locale" otherwise, as a build's run folder has it.
    std::string catalogueFolder = "locale";
    /// The folder the player's own files (the saved game, the high scores) go to, ending in a separator; empty for
    /// the working folder. Not an option: the Windows game sets it to the player's folder of the system.
    std::string playerFolder;
    /// --replay FILE: watch that replay, then end.
    std::string replayFile;
    /// --verify-replay FILE: play that replay without a window, sound or pacing and say whether it proves its score.
    std::string verifyReplayFile;
    /// --make-demo FILE: the build makes the demo that ships with the game this way.
    std::string demoFile;

    /// Reads the options after the program's name. False, with why in error, for an option it does not know or
    /// one that lacks its value.
    bool parse(int argc, const char* const* argv, std::string& error);
};
