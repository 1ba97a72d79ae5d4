/*
 * Connects a Windows run to its surroundings: the starting console, the display language, the help
 * text and the folders. The functions keep no state of their own, but two change the whole
 * process: its standard streams and its current directory. Text meant for the console has to be
 * printed after the streams are reopened, and relative paths resolve against the game's folder
 * once the folders are set.
 */
#include "game/settings/WindowsLaunch.h"

#ifdef _WIN32

#include <cstdio>

#include <SDL.h>
#include <windows.h>

#include "game/files/WindowsFiles.h"

namespace WindowsLaunch {

namespace {

// The help text spells this name out, so a change here has to be made there too.
constexpr const char* playerFolderName = "Parvox";

/// Whether a standard stream already goes somewhere: a file, a pipe or a console.
bool isConnected(DWORD stream)
{
    const HANDLE handle = ::GetStdHandle(stream);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

} // namespace

void useStartingConsole()
{
    // One connected stream is enough to leave both alone: with output sent to a file and errors
    // nowhere, reopening would take the output away from the file.
    if (isConnected(STD_OUTPUT_HANDLE) || isConnected(STD_ERROR_HANDLE)) {
        return;
    }
    // Fails when the parent has no console, and the streams then stay as they are. Attaching alone
    // does not redirect the C streams, hence the reopening.
    if (::AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
}

std::string displayLanguage()
{
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    const LCID language = MAKELCID(::GetUserDefaultUILanguage(), SORT_DEFAULT);
    if (::LCIDToLocaleName(language, name, LOCALE_NAME_MAX_LENGTH, 0) == 0) {
        return std::string();
    }
    // "fr-FR" as Windows writes it, "fr_FR" as the catalogues' folders are named.
    std::string locale = WindowsFiles::utf8Path(name);
    for (char& c : locale) {
        // Every hyphen changes: "sr-Latn-RS" becomes "sr_Latn_RS".
        c = c == '-' ? '_' : c;
    }
    return locale;
}

std::string usage(const std::string& version)
{
    return "Usage: Parvox [--fullscreen | --windowed] [--settings FILE]\n"
           "       Parvox --help | --version\n"
           "\n"
           "Parvox " +
           version +
           ": fly a tiny ship through the human body and shoot the viruses.\n"
           "\n"
           "Options\n"
           "  --fullscreen     start in full screen for this run\n"
           "  --windowed       start in a window for this run\n"
           "  --settings FILE  read and write the settings in FILE\n"
           "  (the options screen, O on the menu or when paused, sets what a run starts with)\n"
           "\n"
           "Language\n"
           "  Windows' display language: English, French, German or Spanish;\n"
           "  the options screen can choose one instead, from the next start\n"
           "\n"
           "Files\n"
           "  %APPDATA%\\Parvox\\settings.txt   the settings\n"
           "  %APPDATA%\\Parvox\\HighScores.txt the five best scores\n"
           "  %APPDATA%\\Parvox\\SavedGame.txt  the saved game\n"
           "  the game's own folder           the pictures, sounds, font and texts\n";
}

// options is written only once both folders are had, but a failure at the second leaves the
// current directory already changed.
bool useFolders(LaunchOptions& options, bool settingsNamed, std::string& error)
{
    char* const gameFolder = SDL_GetBasePath();
    if (gameFolder == nullptr) {
        error = std::string("cannot find the game's own folder: ") + SDL_GetError();
        return false;
    }
    const bool inGameFolder = ::SetCurrentDirectoryW(WindowsFiles::widePath(gameFolder).c_str()) != 0;
    SDL_free(gameFolder);
    if (!inGameFolder) {
        error = "cannot work in the game's own folder";
        return false;
    }
    // No organisation's folder above it: the game's folder is %APPDATA%\Parvox\ itself.
    char* const playerFolder = SDL_GetPrefPath("", playerFolderName);
    if (playerFolder == nullptr) {
        error = std::string("cannot make the player's folder: ") + SDL_GetError();
        return false;
    }
    options.playerFolder = playerFolder;
    SDL_free(playerFolder);
    if (!settingsNamed) {
        // SDL ends the folder's path with a separator, so the file name follows directly.
        options.settingsFile = options.playerFolder + "settings.txt";
    }
    return true;
}

} // namespace WindowsLaunch

#endif
