#include <cstdio>
#include <iostream>
#include <string>

#include <memory>

#include <SDL.h>

#include "display/ImageManager.h"
#include "game/ParvoxEngine.h"
#include "game/settings/LaunchOptions.h"
#include "game/settings/SettingsFile.h"
#include "game/text/LanguageChoice.h"

#ifdef __EMSCRIPTEN__
#include <sys/stat.h>

#include "engine/BrowserLoop.h"
#endif
#ifdef _WIN32
#include <cstring>

#include "game/settings/WindowsLaunch.h"
#endif

namespace {
constexpr int gameWindowWidth = 1024;
constexpr int gameWindowHeight = 768;
constexpr const char* captionText = "Parvox";
constexpr const char* defaultFontFile = "Cornerstone Regular.ttf";
constexpr int defaultFontPointSize = 36;
/// Plays a replay with no window, no sound and no pacing (the exit status says whether it proves its score), or
/// makes the demo that ships with the game the same way.
int runHeadless(const LaunchOptions& options)
{
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    LanguageChoice::apply(SettingsFile(options.settingsFile).read(true).language, options.catalogueFolder);
    int result = 2;
    {
        ParvoxEngine engine(options);
        char caption[] = "Parvox";
        if (engine.initialise(caption, gameWindowWidth, gameWindowHeight, defaultFontFile, defaultFontPointSize) == 0) {
            result = options.demoFile.empty() ? engine.verifyReplay(options.verifyReplayFile, std::cout)
                                              : (engine.makeDemo(options.demoFile) ? 0 : 1);
        }
    }
    ImageManager::releaseInstance();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    LaunchOptions options;
    std::string error;
#ifdef _WIN32
    // A Windows program of its own answers what the launcher script answers on Linux.
    WindowsLaunch::useStartingConsole();
    bool settingsNamed = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(WindowsLaunch::usage(PARVOX_VERSION).c_str(), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-V") == 0) {
            std::printf("Parvox %s\n", PARVOX_VERSION);
            return 0;
        }
        settingsNamed = settingsNamed || std::strcmp(argv[i], "--settings") == 0;
    }
#endif
    if (!options.parse(argc, argv, error)) {
        std::fprintf(stderr,
                     "parvox: %s (options: --fullscreen, --windowed, --settings FILE, --locale-dir FOLDER, "
                     "--replay FILE, --verify-replay FILE)\n",
                     error.c_str());
        return 2;
    }
#ifdef _WIN32
    if (!WindowsLaunch::useFolders(options, settingsNamed, error)) {
        std::fprintf(stderr, "parvox: %s\n", error.c_str());
        return 1;
    }
#endif
    if (!options.verifyReplayFile.empty() || !options.demoFile.empty()) {
        return runHeadless(options);
    }
    // The language is chosen while this is the program's only thread: gettext reads the environment, and the
    // environment must not change once the sound thread runs.
    LanguageChoice::apply(SettingsFile(options.settingsFile).read(true).language, options.catalogueFolder);

    char caption[128];
    std::snprintf(caption, sizeof caption, "%s : Size %d x %d", captionText, gameWindowWidth, gameWindowHeight);

#ifdef __EMSCRIPTEN__
    // The browser's file system starts with every permission masked off, so the files the game replaces would
    // come out unreadable; a desktop's usual mask instead.
    umask(022);
    auto engine = std::make_unique<ParvoxEngine>(options);
    const int started =
        engine->initialise(caption, gameWindowWidth, gameWindowHeight, defaultFontFile, defaultFontPointSize);
    if (started != 0)
        return started;
    runInBrowser(std::move(engine), [] { ImageManager::releaseInstance(); });
    return 0;
#else
    int result = 0;
    {
        ParvoxEngine engine(options);
        result = engine.initialise(caption, gameWindowWidth, gameWindowHeight, defaultFontFile, defaultFontPointSize);
        if (result == 0 && !options.replayFile.empty() &&
            !engine.watchReplay(options.replayFile, ParvoxEngine::WatchFrom::commandLine))
            result = 2;
        if (result == 0)
            result = engine.runMainLoop();
    }
    // Pictures kept for the whole run go last, once nothing can draw them any more.
    ImageManager::releaseInstance();
    return result;
#endif
}
