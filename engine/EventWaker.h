#pragma once

#include <condition_variable>
#include <mutex>

#include <SDL.h>

/// Lets the main loop sleep until some thread adds an event to SDL's queue, for the video drivers that have no
/// window system behind them (dummy, offscreen: tests, benchmarks and machines without a display). There every
/// event is one the program pushes itself, but SDL can only notice it by looking every millisecond, which on a
/// still screen costs more than the game itself. SDL tells the waker of every event pushed, from the pushing
/// thread, just before the event joins the queue.
class EventWaker
{
public:
    EventWaker() = default;
    ~EventWaker();
    EventWaker(const EventWaker&) = delete;
    EventWaker& operator=(const EventWaker&) = delete;

    /// Starts listening to SDL's events; SDL video must be running.
    void start();
    bool isListening() const { return listening; }
    /// Sleeps until an event is pushed or the milliseconds have passed; true when an event is waiting.
    bool waitFor(int milliseconds);

private:
    static int SDLCALL notePushed(void* waker, SDL_Event* event);

    std::mutex mutex;
    std::condition_variable pushed;
    unsigned long pushCount = 0;
    bool listening = false;
};
