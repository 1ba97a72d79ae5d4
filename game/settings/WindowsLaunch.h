#pragma once

#ifdef _WIN32

#include <string>

#include "game/settings/LaunchOptions.h"

/// How the Windows game starts, where the Linux one has its launcher script: the options only a program of its
/// own answers (--help, --version), the console of whoever started it, and the folders.
namespace WindowsLaunch {

/// Sends the standard streams to the console of the program that started the game (a command prompt), when there
/// is one and they go nowhere else: the game has no console window of its own.
void useStartingConsole();

/// Windows' display language for the player, as a locale name ("fr_FR"); empty when Windows does not say.
std::string displayLanguage();

/// The text --help prints.
std::string usage(const std::string& version);

/// Works in the game's own folder, where its pictures, sounds, font and texts are (read-only once installed),
/// and keeps the player's files in the player's folder of the system (%APPDATA%\Parvox\, made on first use):
/// the settings, unless --settings named a file, the saved game and the high scores. False, with why in
/// error, when a folder cannot be had.
bool useFolders(LaunchOptions& options, bool settingsNamed, std::string& error);

} // namespace WindowsLaunch

#endif
