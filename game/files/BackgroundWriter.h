#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include "game/files/FileReplacer.h"

/// Writes one of the game's files on a thread of its own, so that a slow disk (a flush that takes seconds, a lock
/// another copy of the game holds) never keeps the main loop from repainting. One write at a time; the main loop
/// asks once an iteration whether it has finished and then reports it.
class BackgroundWriter
{
public:
    /// The whole write: true when the file was written, else failure says why. Runs on the writer's thread.
    using Write = std::function<bool(FileFailure& failure)>;

    BackgroundWriter() = default;
    /// Waits for a write under way: the game never ends half-way through one of its files.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    /// Starts write; false, and nothing started, while another write is under way.
    bool start(Write write);
    /// Whether a write was started and its outcome not yet taken.
    bool isBusy() const { return started; }
    /// True once, when the write under way has finished: written and failure say how it went.
    bool takeOutcome(bool& written, FileFailure& failure);

private:
    void finish();

    std::thread worker;
    std::atomic<bool> finished{false};
    bool started = false;
    bool outcome = false;    ///< written by the worker before finished is set, read after
    FileFailure failureSeen; ///< the same
};
