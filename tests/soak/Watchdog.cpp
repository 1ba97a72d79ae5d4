/*
 * A background thread looks at the beat counter about four times a second and aborts the process,
 * after printing the last reported activity and the seed, once the counter has stood still for the
 * allowed time. The destructor wakes that thread and joins it.
 */
#include "Watchdog.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

// The thread may run at once, so watcher is declared last: the counter, mutex and condition
// variable it uses are initialised before it.
Watchdog::Watchdog(int allowedSeconds, unsigned int seed)
    : allowedSeconds(allowedSeconds), seed(seed), watcher([this] { watch(); })
{
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    stopped.notify_all();
    watcher.join();
}

void Watchdog::watch()
{
    using Clock = std::chrono::steady_clock;
    std::uint64_t seen = beats.load();
    Clock::time_point lastChange = Clock::now();
    std::unique_lock<std::mutex> lock(mutex);
    while (!stopped.wait_for(lock, std::chrono::milliseconds(250), [this] { return stopping; })) {
        const std::uint64_t now = beats.load();
        if (now != seen) {
            seen = now;
            lastChange = Clock::now();
            continue;
        }
        if (Clock::now() - lastChange >= std::chrono::seconds(allowedSeconds)) {
            std::fprintf(stderr, "soak: the main loop made no progress for %d s (last seen: %s; seed %u)\n",
                         allowedSeconds, lastWhere.load(), seed);
            std::fflush(stderr);
            std::abort();
        }
    }
}
