// The game puts into the environment what SDL reads there before it starts a thread of its own.
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>

#include "game/ParvoxEngine.h"
#include "support/EnvironmentGuard.h"

namespace {
constexpr const char* windowClassVariables[] = {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"};

// Builds one game engine in this process and exits 0 when its environment was complete before its first thread
// started, 1 when a variable changed while more threads ran, 2 when the premise does not hold.
[[noreturn]] void buildOneEngineAndReport()
{
    // The process inherits its parent's environment, to which an earlier engine may already have added the class.
    for (const char* variable : windowClassVariables)
        unsetenv(variable);
    if (EnvironmentGuard::runningThreads() != 1) {
        std::fprintf(stderr, "the process had %d threads before the engine\n", EnvironmentGuard::runningThreads());
        std::_Exit(2);
    }
    EnvironmentGuard::forgetChanges();
    int threadsWithEngine = 0;
    {
        ParvoxEngine engine;
        threadsWithEngine = EnvironmentGuard::runningThreads();
        for (const char* variable : windowClassVariables) {
            if (std::getenv(variable) == nullptr) {
                std::fprintf(stderr, "%s is not set\n", variable);
                std::_Exit(2);
            }
        }
    }
    if (threadsWithEngine < 2) {
        std::fprintf(stderr, "the engine started no audio thread\n");
        std::_Exit(2);
    }
    const auto changes = EnvironmentGuard::changesWhileThreadsRan();
    std::fputs(EnvironmentGuard::describe(changes).c_str(), stderr);
    std::_Exit(changes.empty() ? 0 : 1);
}

TEST(ParvoxEngineStart, SetsTheEnvironmentBeforeItsAudioThreadStarts)
{
    // A fresh process, in which the engine is the first to start threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(buildOneEngineAndReport(), testing::ExitedWithCode(0), "");
}
} // namespace
