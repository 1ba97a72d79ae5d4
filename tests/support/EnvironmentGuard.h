#pragma once

#include <string>
#include <vector>

/// Every test program carries its own setenv, unsetenv and putenv, which note each change to the environment made
/// while the process runs more than one thread (a call that changes nothing is not noted), then hand the call to
/// the C library. Such a change can crash the
/// other threads: the C library reads the environment without a lock, and adding a variable may move the array a
/// reader is walking. SDL's audio thread reads the environment as it starts.
namespace EnvironmentGuard {
struct Change
{
    std::string call; ///< "setenv", "unsetenv" or "putenv"
    std::string name;
    int threads; ///< threads of the process at the call
};

/// Threads of this process now.
int runningThreads();
/// Changes noted since the last forgetChanges(), in call order.
std::vector<Change> changesWhileThreadsRan();
void forgetChanges();
/// One line per change, for a failure message.
std::string describe(const std::vector<Change>& changes);
} // namespace EnvironmentGuard
