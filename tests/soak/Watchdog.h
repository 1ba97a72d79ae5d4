#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

/// Aborts the process when the main loop stops making progress: the loop calls beat() every iteration, and a
/// watching thread that sees no beat for the allowed time prints what the loop was doing and aborts.
class Watchdog
{
public:
    Watchdog(int allowedSeconds, unsigned int seed);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    /// Records progress; where names what the loop is busy with (kept for the message).
    void beat(const char* where)
    {
        lastWhere.store(where, std::memory_order_relaxed);
        beats.fetch_add(1, std::memory_order_relaxed);
    }

private:
    void watch();

    const int allowedSeconds;
    const unsigned int seed;
    std::atomic<std::uint64_t> beats{0};
    std::atomic<const char*> lastWhere{"start-up"};
    std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    std::thread watcher;
};
