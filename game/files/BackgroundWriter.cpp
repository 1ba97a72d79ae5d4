/*
 * Runs one write at a time on a worker thread and hands its result back to the caller. A
 * successful start must be followed by takeOutcome, polled until it returns true, before the next
 * start is accepted. The release store to finished, paired with the acquire load, makes the plain
 * result fields visible to the polling thread.
 */
#include "game/files/BackgroundWriter.h"

#include <utility>

BackgroundWriter::~BackgroundWriter()
{
    if (worker.joinable()) {
        worker.join();
    }
}

bool BackgroundWriter::start(Write write)
{
    if (started) {
        return false;
    }
    // Assigning to a std::thread that is still joinable would end the program.
    finish();
    started = true;
    finished.store(false);
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // The browser build has no threads: the write runs here and now, and its outcome is ready at the next look.
    FileFailure failure;
    outcome = write(failure);
    failureSeen = std::move(failure);
    finished.store(true, std::memory_order_release);
#else
    worker = std::thread([this, write = std::move(write)] {
        FileFailure failure;
        const bool written = write(failure);
        outcome = written;
        failureSeen = std::move(failure);
        finished.store(true, std::memory_order_release);
    });
#endif
    return true;
}

bool BackgroundWriter::takeOutcome(bool& written, FileFailure& failure)
{
    if (!started || !finished.load(std::memory_order_acquire)) {
        return false;
    }
    finish();
    started = false;
    written = outcome;
    failure = failureSeen;
    return true;
}

void BackgroundWriter::finish()
{
    if (worker.joinable()) {
        worker.join();
    }
}
