#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

/// A worker thread that makes an attempt (opening the audio output again) once every interval until one succeeds
/// or the retry is dropped, so that an attempt that blocks holds up nobody but the worker. The attempt runs on the
/// worker alone; whoever made the retry reads what it changed only once succeeded() is true.
class OutputRetry
{
public:
    using Attempt = std::function<bool()>;

    /// Starts the worker: its first attempt comes one interval from now.
    OutputRetry(Attempt attempt, std::chrono::milliseconds interval);
    /// Drops the retry: waits for an attempt under way to end, and makes no more.
    ~OutputRetry();

    OutputRetry(const OutputRetry&) = delete;
    OutputRetry& operator=(const OutputRetry&) = delete;

    /// An attempt has succeeded and the worker has ended; never blocks.
    bool succeeded();
    /// Attempts made so far, the one under way included.
    int attempts();

private:
    void run(const Attempt& attempt, std::chrono::milliseconds interval);

    std::mutex lock;
    std::condition_variable wake;
    bool dropped = false;
    bool done = false;
    int made = 0;
    std::thread worker; ///< last, so that it starts once the rest is set
};
