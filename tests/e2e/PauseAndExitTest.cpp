// P pauses play with the game clock standing still; Esc on the menu ends the program normally, and so does the
// window's quit request sent to the real game binary.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Playthrough.h"
#include "display/ImageManager.h"
#include "game/screens/PausedState.h"
#include "game/screens/StartupState.h"
#include "gameplay/Mine.h"
#include "gameplay/RunningState.h"
#include "gameplay/Virus.h"

namespace {

constexpr const char* closingLine = "Ended normally (output from mydebug() function)";

class PauseAndExitTest : public PlaythroughTest
{
protected:
    std::vector<int> virusPositions() const
    {
        std::vector<int> positions;
        for (const Virus* virus : engine->runningState()->getLiveViruses()) {
            positions.push_back(virus->getCurrentX());
            positions.push_back(virus->getCurrentY());
        }
        return positions;
    }

    /// The whole life of the game as main lives it, in this process: start, Esc on the menu, close down, exit
    /// with the loop's result (3 when the loop did not end the way Esc ends it).
    [[noreturn]] void playUntilEscapeThenExit()
    {
        // The closing line goes to standard output; the death test reads standard error.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        startGame();
        engine->then("Esc on the menu", shown(engine->startupState()), [] { tapKey(keyEscape); });
        const int result = engine->runMainLoop();
        const bool endedByEscape = engine->getExitCode() == 0 && engine->scriptDone();
        engine.reset();
        ImageManager::releaseInstance();
        folder.reset();
        std::exit(endedByEscape ? result : 3);
    }
};

TEST_F(PauseAndExitTest, PauseFreezesTheGameClockAndTheFieldUntilPAgain)
{
    struct Frozen
    {
        int clock = 0;
        Uint32 since = 0;
        std::vector<int> viruses;
    };
    auto frozen = std::make_shared<Frozen>();
    constexpr Uint32 pausedFor = 600;
    startGame();
    addNewGameToFirstLevel();
    engine->then("P during play", shown(engine->runningState()), [] { tapKey('p'); });
    engine->then("the pause screen", shown(engine->pausedState()), [this, frozen] {
        EXPECT_TRUE(textShown(350, 350, "*** PAUSED ***", yellow));
        expectHud(5, 1, 1, 0);
        frozen->since = SDL_GetTicks();
        frozen->clock = engine->gameClock();
        // Keys that mean something during play do nothing here.
        for (int key : {int{'q'}, int{'n'}, int{'m'}, int{'s'}, keyEscape, keyEnter}) {
            tapKey(key);
        }
    });
    // The objects still advance while paused, to the time the clock stopped at: from then on nothing moves.
    engine->then(
        "the field at the time the clock stopped", [frozen] { return SDL_GetTicks() - frozen->since >= 50; },
        [this, frozen] { frozen->viruses = virusPositions(); });
    engine->then(
        "a while paused", [frozen] { return SDL_GetTicks() - frozen->since >= pausedFor; },
        [this, frozen] {
            EXPECT_EQ(engine->currentState(), engine->pausedState());
            EXPECT_EQ(engine->gameClock(), frozen->clock);
            EXPECT_EQ(virusPositions(), frozen->viruses);
            EXPECT_TRUE(engine->runningState()->getLiveMines().empty());
            EXPECT_EQ(engine->getExitCode(), -1);
            EXPECT_FALSE(std::filesystem::exists("SavedGame.txt"));
            EXPECT_TRUE(textShown(350, 350, "*** PAUSED ***", yellow));
            tapKey('p');
        });
    engine->then("play again", shown(engine->runningState()), [this, frozen] {
        // The clock goes on from where it stood: the paused time is not game time. (Half the pause leaves room
        // for a slow iteration or two in a sanitizer build.)
        constexpr int slack = static_cast<int>(pausedFor) / 2;
        EXPECT_LT(engine->gameClock() - frozen->clock, slack);
        EXPECT_GE(engine->getCurrentTick() - engine->gameClock(), slack);
    });
    engine->then(
        "the field moves again", [this, frozen] { return engine->gameClock() - frozen->clock >= 200; },
        [this, frozen] { EXPECT_NE(virusPositions(), frozen->viruses); });
    runScript();
}

TEST_F(PauseAndExitTest, EscOnTheMenuEndsTheLoopWithExitCodeZero)
{
    startGame();
    engine->then("Esc on the menu", shown(engine->startupState()), [] { tapKey(keyEscape); });
    runScript();
    EXPECT_EQ(engine->getExitCode(), 0);
    // The menu's objects went with it.
    EXPECT_EQ(engine->getObjectCount(), 0);
}

TEST_F(PauseAndExitTest, EscOnTheMenuEndsTheProgramWithItsClosingLine)
{
    // The child runs this test again from the start in a fresh process, so its exit handlers are its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(playUntilEscapeThenExit(), ::testing::ExitedWithCode(0),
                "Ended normally \\(output from mydebug\\(\\) function\\)\n$");
}

/// The real game binary, started in the working folder with its output in files, ended by a quit request (the
/// signal SDL turns into the window's close event).
TEST_F(PauseAndExitTest, TheGameBinaryEndsNormallyWhenAskedToQuit)
{
    const std::string binary = std::string(PARVOX_RUN_DIR) + "/parvox";
    if (!std::filesystem::exists(binary)) {
        GTEST_SKIP() << binary << " is not built";
    }
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // A test run started in the background may have SIGINT ignored; SDL only catches it when it is not.
        std::signal(SIGINT, SIG_DFL);
        const int out = open("game-output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open("game-errors.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    // SDL catches SIGINT once it has started; before that the signal would just kill the game.
    bool catching = false;
    while (!catching && Clock::now() < deadline) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("SigCgt:", 0) == 0) {
                catching = (std::stoull(line.substr(7), nullptr, 16) & (1ull << (SIGINT - 1))) != 0;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (catching) {
        kill(pid, SIGINT);
    }
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (ended == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "the game did not end within 30 s" << (catching ? "" : " (it never caught SIGINT)");
    }
    ASSERT_TRUE(catching);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string output = readFile("game-output.txt");
    EXPECT_NE(output.find("Free font: 36 point Cornerstone Regular.ttf\n"), std::string::npos) << output;
    const std::string lastLine = std::string(closingLine) + "\n";
    ASSERT_GE(output.size(), lastLine.size()) << output;
    EXPECT_EQ(output.substr(output.size() - lastLine.size()), lastLine) << output;
    EXPECT_EQ(readFile("game-errors.txt"), "");
}

} // namespace
