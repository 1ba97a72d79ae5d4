/*
 * Turns the command line into LaunchOptions fields, going through the arguments once from left to
 * right and stopping at the first one it cannot use. Fields set before a failure keep their new
 * values.
 */
#include "game/settings/LaunchOptions.h"

bool LaunchOptions::parse(int argc, const char* const* argv, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--fullscreen") {
            display = Display::fullscreen;
        } else if (option == "--windowed") {
            // The later of two display options wins, as each overwrites the same field.
            display = Display::windowed;
        } else if (option == "--settings" && i + 1 < argc) {
            // Advancing i consumes the value, so the loop does not read it as an option.
            settingsFile = argv[++i];
        } else if (option == "--settings") {
            error = "--settings needs the settings file's name";
            return false;
        } else if (option == "--locale-dir" && i + 1 < argc) {
            catalogueFolder = argv[++i];
        } else if (option == "--locale-dir") {
            error = "--locale-dir needs a folder";
            return false;
        } else if (option == "--replay" && i + 1 < argc) {
            replayFile = argv[++i];
        } else if (option == "--verify-replay" && i + 1 < argc) {
            verifyReplayFile = argv[++i];
        } else if (option == "--make-demo" && i + 1 < argc) {
            demoFile = argv[++i];
        } else if (option == "--replay" || option == "--verify-replay" || option == "--make-demo") {
            // Reached only when the option is the last argument, since the branches above need
            // another one after it.
            error = option + " needs a replay file";
            return false;
        } else {
            error = "unknown option '" + option + "'";
            return false;
        }
    }
    return true;
}
