/*
 * Runs one write at a time on a worker thread while the owner polls takeOutcome for the result;
 * until that call hands it over, start refuses another write.
 */
#include "game/BackgroundWriter.h"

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
    finish();
    started = true;
    finished.store(false);
    worker = std::thread([this, write = std::move(write)] {
        FileFailure failure;
        const bool written = write(failure);
        outcome = written;
        failureSeen = std::move(failure);
        // Stored last, so that the acquire load in takeOutcome also sees the outcome and the
        // failure set above.
        finished.store(true, std::memory_order_release);
    });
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
