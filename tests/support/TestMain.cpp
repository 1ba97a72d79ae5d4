// Test entry point: every test program runs headless on SDL's dummy drivers, and fails when anything changed the
// environment while more than one thread ran (see EnvironmentGuard).
#include <cstdlib>

#include <gtest/gtest.h>

#ifndef _WIN32
#include "support/EnvironmentGuard.h"

namespace {
class NoEnvironmentChangeWhileThreadsRun : public ::testing::Environment
{
public:
    void TearDown() override
    {
        const auto changes = EnvironmentGuard::changesWhileThreadsRan();
        EXPECT_TRUE(changes.empty()) << EnvironmentGuard::describe(changes);
    }
};
} // namespace
#endif

int main(int argc, char** argv)
{
    // Set while this is the only thread, before SDL or a test can start another.
#ifdef _WIN32
    // The Windows tests, run under Wine, have no dynamic linker to watch the environment through.
    _putenv_s("SDL_VIDEODRIVER", "dummy");
    _putenv_s("SDL_AUDIODRIVER", "dummy");
    ::testing::InitGoogleTest(&argc, argv);
#else
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new NoEnvironmentChangeWhileThreadsRun);
#endif
    return RUN_ALL_TESTS();
}
