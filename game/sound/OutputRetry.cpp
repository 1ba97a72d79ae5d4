#include "game/sound/OutputRetry.h"

#include <utility>

#include <SDL.h>

OutputRetry::OutputRetry(Attempt attempt, std::chrono::milliseconds interval)
    : worker([this, attempt = std::move(attempt), interval] {
          run(attempt, interval);
          // The attempts call SDL, which keeps data for each thread that calls it (the text of its last error);
          // only SDL's own threads free theirs on the way out.
          SDL_TLSCleanup();
      })
{
}

OutputRetry::~OutputRetry()
{
    {
        const std::lock_guard<std::mutex> held(lock);
        dropped = true;
    }
    wake.notify_all();
    worker.join();
}

bool OutputRetry::succeeded()
{
    const std::lock_guard<std::mutex> held(lock);
    return done;
}

int OutputRetry::attempts()
{
    const std::lock_guard<std::mutex> held(lock);
    return made;
}

void OutputRetry::run(const Attempt& attempt, std::chrono::milliseconds interval)
{
    std::unique_lock<std::mutex> held(lock);
    while (!wake.wait_for(held, interval, [this] { return dropped; })) {
        ++made;
        // The attempt may block (a sound server that hangs): the lock is not held meanwhile.
        held.unlock();
        const bool opened = attempt();
        held.lock();
        if (opened) {
            done = true;
            return;
        }
    }
}
