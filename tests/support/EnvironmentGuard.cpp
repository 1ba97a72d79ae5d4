#include "support/EnvironmentGuard.h"

#include <dirent.h>
#include <dlfcn.h>
#include <stdlib.h>

#include <mutex>

namespace {
std::mutex changesMutex;
std::vector<EnvironmentGuard::Change>& noted()
{
    static std::vector<EnvironmentGuard::Change> changes;
    return changes;
}

// Notes a call that changes the environment; one that leaves it as it is (a variable kept because overwrite is 0,
// one removed that was not there) touches nothing another thread reads.
void note(const char* call, const std::string& variable, bool changes)
{
    if (!changes)
        return;
    const int threads = EnvironmentGuard::runningThreads();
    if (threads <= 1)
        return;
    const std::lock_guard<std::mutex> lock(changesMutex);
    noted().push_back({call, variable, threads});
}

template <typename Function>
Function realFunction(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
} // namespace

int EnvironmentGuard::runningThreads()
{
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return 0;
    int count = 0;
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] != '.')
            ++count;
    }
    closedir(tasks);
    return count;
}

std::vector<EnvironmentGuard::Change> EnvironmentGuard::changesWhileThreadsRan()
{
    const std::lock_guard<std::mutex> lock(changesMutex);
    return noted();
}

void EnvironmentGuard::forgetChanges()
{
    const std::lock_guard<std::mutex> lock(changesMutex);
    noted().clear();
}

std::string EnvironmentGuard::describe(const std::vector<Change>& changes)
{
    std::string lines;
    for (const Change& change : changes)
        lines += change.call + " of " + change.name + " while " + std::to_string(change.threads) + " threads ran\n";
    return lines;
}

// These take the C library's place for the whole test program, SDL's own calls included.
extern "C" int setenv(const char* name, const char* value, int overwrite) noexcept
{
    note("setenv", name, overwrite != 0 || getenv(name) == nullptr);
    static const auto real = realFunction<int (*)(const char*, const char*, int)>("setenv");
    return real(name, value, overwrite);
}

extern "C" int unsetenv(const char* name) noexcept
{
    note("unsetenv", name, getenv(name) != nullptr);
    static const auto real = realFunction<int (*)(const char*)>("unsetenv");
    return real(name);
}

extern "C" int putenv(char* assignment) noexcept
{
    const std::string text = assignment;
    note("putenv", text.substr(0, text.find('=')), true);
    static const auto real = realFunction<int (*)(char*)>("putenv");
    return real(assignment);
}
