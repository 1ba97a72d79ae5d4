// The waker that lets the main loop sleep where the video driver has no window system to wait on.
#include "engine/EventWaker.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace
{
using Clock = std::chrono::steady_clock;

class EventWakerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The video subsystem must be up before the waker starts, and the queue is flushed so that
        // no event left over from start-up ends a wait early.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        waker.start();
    }
    void TearDown() override
    {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Static, so the other thread's lambda can call it without capturing the fixture.
    static void pushUserEvent()
    {
        SDL_Event event{};
        event.type = SDL_USEREVENT;
        SDL_PushEvent(&event);
    }
    static long millisecondsSince(Clock::time_point start)
    {
        return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    }

    EventWaker waker;
};

// The waker is given a minute: ending before it is up can only be the event's doing.
constexpr int minute = 60000;

TEST_F(EventWakerTest, AnEventPushedByAnotherThreadEndsTheSleepAtOnce)
{
    const auto start = Clock::now();
    std::thread other([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        pushUserEvent();
    });
    EXPECT_TRUE(waker.waitFor(minute));
    const long slept = millisecondsSince(start);
    // Joined before the first ASSERT, which may return from the test: destroying a thread that is
    // still joinable ends the whole program.
    other.join();
    // The push comes after 30 ms, so a shorter sleep would mean that something else ended the
    // wait; 5 ms are left as slack.
    EXPECT_GE(slept, 25);
    EXPECT_LT(slept, minute) << "the waker slept on past the event";
    SDL_Event event{};
    ASSERT_EQ(SDL_PollEvent(&event), 1) << "the event must be in the queue when the waker returns";
    EXPECT_EQ(event.type, SDL_USEREVENT);
}

TEST_F(EventWakerTest, AnEventAlreadyQueuedOrNoEventAtAll)
{
    pushUserEvent();
    const auto start = Clock::now();
    EXPECT_TRUE(waker.waitFor(minute));
    EXPECT_LT(millisecondsSince(start), minute) << "the waker slept although an event was waiting";

    // The wait leaves the event in the queue, so it has to be cleared or the next wait would
    // return true at once.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    const auto quiet = Clock::now();
    EXPECT_FALSE(waker.waitFor(40));
    EXPECT_GE(millisecondsSince(quiet), 35) << "with nothing pushed the waker sleeps its whole time";
}
} // namespace
