// The soak: the real game driven by a random player for a while, engine after engine, then a report of the
// screens it reached. Usage: parvox_soak [SECONDS] [SEED]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "RandomPlayer.h"
#include "SoakEngine.h"
#include "Watchdog.h"
#include "display/ImageManager.h"

namespace fs = std::filesystem;

namespace {

constexpr int defaultSeconds = 60;
// An iteration never takes this long, not even in a sanitizer build with a busy machine.
constexpr int watchdogSeconds = 30;
constexpr const char* fontFile = "Cornerstone Regular.ttf";
constexpr const char* allScreens[] = {"start-up menu",      "instructions", "controls", "high scores", "first zoom-in",
                                      "level introduction", "level play",   "pause",    "zoom-in",     "zoom-out",
                                      "win screen",         "lose screen",  "options"};

/// A temporary working folder with the game's pictures, sounds and font linked from the run folder; the game
/// writes its high scores and saved game here. Removed, and the old working folder restored, at the end.
class SoakFolder
{
public:
    SoakFolder() : previous(fs::current_path())
    {
        const fs::path runDir = PARVOX_RUN_DIR;
        for (const char* needed : {"images", "resources", fontFile}) {
            if (!fs::exists(runDir / needed)) {
                problem = (runDir / needed).string() + " is missing: build the game's data first";
                return;
            }
        }
        std::string pattern = (fs::temp_directory_path() / "parvox-soak-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (mkdtemp(name.data()) == nullptr) {
            problem = "cannot make a temporary folder";
            return;
        }
        folder = name.data();
        for (const char* linked : {"images", "resources", fontFile}) {
            fs::create_symlink(runDir / linked, folder / linked);
        }
        fs::current_path(folder);
    }
    ~SoakFolder()
    {
        fs::current_path(previous);
        if (!folder.empty()) {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    }
    SoakFolder(const SoakFolder&) = delete;
    SoakFolder& operator=(const SoakFolder&) = delete;

    const std::string& failure() const { return problem; }

private:
    fs::path previous;
    fs::path folder;
    std::string problem;
};

bool parseNumber(const char* text, unsigned long& value)
{
    char* end = nullptr;
    value = std::strtoul(text, &end, 10);
    return end != text && *end == '\0';
}

void report(const ScreenTally& tally, int engines, long actions)
{
    std::printf("soak: %d engine(s), %ld random actions\n", engines, actions);
    std::printf("soak: %-20s %10s %12s\n", "screen", "entries", "seconds");
    for (const char* screen : allScreens) {
        const auto found = tally.find(screen);
        if (found == tally.end()) {
            std::printf("soak: %-20s %10s\n", screen, "not reached");
        } else {
            std::printf("soak: %-20s %10ld %12.1f\n", screen, found->second.entries,
                        found->second.milliseconds / 1000.0);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    unsigned long seconds = defaultSeconds;
    unsigned long seedValue = static_cast<unsigned long>(std::time(nullptr)) ^ static_cast<unsigned long>(getpid());
    if (argc > 3 || (argc > 1 && !parseNumber(argv[1], seconds)) || (argc > 2 && !parseNumber(argv[2], seedValue))) {
        std::fprintf(stderr, "usage: %s [SECONDS] [SEED]\n", argv[0]);
        return 2;
    }
    const auto seed = static_cast<unsigned int>(seedValue);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::printf("soak: %lu s from seed %u (repeat with: parvox_soak %lu %u)\n", seconds, seed, seconds, seed);
    std::fflush(stdout);

    SoakFolder folder;
    if (!folder.failure().empty()) {
        std::fprintf(stderr, "soak: %s\n", folder.failure().c_str());
        return 1;
    }

    Watchdog watchdog(watchdogSeconds, seed);
    RandomPlayer player(seed);
    ScreenTally tally;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::string failure;
    int engines = 0;
    while (failure.empty() && std::chrono::steady_clock::now() < deadline) {
        {
            SoakEngine engine(player, watchdog, tally, deadline);
            // The engine seeds the generator with the time; the viruses follow the soak's seed instead.
            std::srand(seed + static_cast<unsigned int>(engines));
            // Each game draws its seed from the sequence seeded here.
            engine.setSeedSource([] { return static_cast<std::uint32_t>(std::rand()); });
            if (engine.initialise("Parvox soak : Size 1024 x 768", 1024, 768, fontFile, 36) != 0) {
                failure = "the engine did not start";
            } else {
                engine.runMainLoop();
                if (!engine.failure().empty()) {
                    failure = std::string(engine.failure()) + " (on the " + currentScreenName(engine) + ")";
                }
            }
        }
        ImageManager::releaseInstance();
        player.reset();
        ++engines;
    }

    report(tally, engines, player.actionsTaken());
    if (!failure.empty()) {
        std::printf("soak: FAILED after %ld actions from seed %u: %s\n", player.actionsTaken(), seed, failure.c_str());
        return 1;
    }
    std::printf("soak: passed, no fault found\n");
    return 0;
}
