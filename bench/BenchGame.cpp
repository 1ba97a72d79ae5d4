#include "bench/BenchGame.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#ifdef _WIN32
#include <io.h>
#endif

#include "display/DragableImageObject.h"
#include "gameplay/RunningState.h"

namespace
{
namespace fs = std::filesystem;

constexpr int frameWidth = 1024;
constexpr int frameHeight = 768;

} // namespace

BaseEngine& plainBenchEngine()
{
    static std::unique_ptr<BaseEngine> engine = [] {
        auto made = std::make_unique<BaseEngine>();
        made->initialise("plain engine bench", frameWidth, frameHeight, nullptr, 0);
        return made;
    }();
    return *engine;
}

namespace
{

// Level 4 (index 3), five lives, the ship mid-window at rest; 15 viruses in three rows, turning in
// place (each stands at its crossing's end), 4 missiles heading up near the bottom and 5 mines in a
// row.
std::string busyLevelFourSave()
{
    std::string text = "3 5 0 470 340 0 0 0 15 4 5 ";
    for (int y : {130, 330, 530}) {
        for (int x : {60, 250, 650, 800, 950}) {
            const std::string point = std::to_string(x) + " " + std::to_string(y) + " ";
            text += point + point + "60000 0.5 0.02 ";
        }
    }
    for (int x : {150, 400, 600, 850}) {
        text += std::to_string(x) + " 680 0 ";
    }
    for (int x : {150, 350, 550, 750, 900}) {
        text += std::to_string(x) + " 430 ";
    }
    return text + "\n";
}
} // namespace

BenchRunFolder::BenchRunFolder()
{
    std::string pattern = (fs::temp_directory_path() / "parvox-bench-XXXXXX").string();
#ifdef _WIN32
    // Windows has no mkdtemp: a name made unique by _mktemp_s, then the folder.
    std::error_code notMade;
    if (_mktemp_s(pattern.data(), pattern.size() + 1) != 0 || !fs::create_directory(pattern, notMade)) {
#else
    if (mkdtemp(pattern.data()) == nullptr) {
#endif
        std::perror(pattern.c_str());
        return;
    }
    std::error_code failed;
    fs::current_path(pattern, failed);
    if (failed) {
        std::fprintf(stderr, "%s: %s\n", pattern.c_str(), failed.message().c_str());
        fs::remove(pattern, failed);
        return;
    }
    folder = pattern;
}

BenchRunFolder::~BenchRunFolder()
{
    if (!folder.empty()) {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
}

BenchParvoxEngine* benchGame()
{
    static std::unique_ptr<BenchParvoxEngine> game = []() -> std::unique_ptr<BenchParvoxEngine> {
        const fs::path runDir = PARVOX_RUN_DIR;
        if (!fs::exists(runDir / "images" / "level4background.png")) {
            return nullptr;
        }
        std::error_code ignored;
        for (const char* name : {"images", "resources", "Cornerstone Regular.ttf"}) {
            fs::create_symlink(runDir / name, name, ignored);
        }
        auto made = std::make_unique<BenchParvoxEngine>();
        made->setTick(benchFieldTick);
        made->initialise("frame bench", frameWidth, frameHeight, "Cornerstone Regular.ttf", 36);
        return made;
    }();
    return game.get();
}

void leaveCurrentScreen(BenchParvoxEngine& game)
{
    if (game.currentState() == static_cast<EngineState*>(game.runningState())) {
        game.runningState()->clearObjects();
        return;
    }
    game.clearObjectSlots(true);
    game.emptyObjectSlots();
}

bool loadBusyLevelFour(BenchParvoxEngine& game)
{
    leaveCurrentScreen(game);
    std::ofstream("SavedGame.txt") << busyLevelFourSave();
    game.setTick(benchFieldTick);
    return game.loadSavedGame() && game.runningState()->getLiveViruses().size() == 15;
}

bool everyPictureLoaded(const BenchParvoxEngine& game)
{
    int pictures = 0;
    for (int i = 0; i < game.getObjectCount(); ++i) {
        const auto* picture = dynamic_cast<const DragableImageObject*>(game.getObjectAt(i));
        if (picture == nullptr) {
            continue;
        }
        if (!picture->getImage().hasImage()) {
            return false;
        }
        ++pictures;
    }
    return pictures > 0;
}
