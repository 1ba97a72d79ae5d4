#include "engine/EventWaker.h"

#include <chrono>
#include <thread>

namespace
{
// SDL tells the waker just before the event joins the queue; the woken loop gives the pushing thread this long to
// finish before it looks.
constexpr auto queueingGrace = std::chrono::microseconds(1000);
constexpr auto queueingCheck = std::chrono::microseconds(20);

bool eventWaiting()
{
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
}
} // namespace

EventWaker::~EventWaker()
{
    if (listening)
        SDL_DelEventWatch(notePushed, this);
}

void EventWaker::start()
{
    if (listening)
        return;
    SDL_AddEventWatch(notePushed, this);
    listening = true;
}

int SDLCALL EventWaker::notePushed(void* waker, SDL_Event*)
{
    auto* self = static_cast<EventWaker*>(waker);
    {
        const std::lock_guard<std::mutex> lock(self->mutex);
        ++self->pushCount;
    }
    self->pushed.notify_one();
    return 0;
}

bool EventWaker::waitFor(int milliseconds)
{
    std::unique_lock<std::mutex> lock(mutex);
    const unsigned long seen = pushCount;
    lock.unlock();
    // An event pushed before the count was read is already in the queue.
    if (eventWaiting())
        return true;
    lock.lock();
    const bool woken =
        pushed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this, seen] { return pushCount != seen; });
    lock.unlock();
    if (!woken)
        return eventWaiting();
    const auto giveUp = std::chrono::steady_clock::now() + queueingGrace;
    while (!eventWaiting() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(queueingCheck);
    return eventWaiting();
}
