// Start-up to the first frame: the game started as main starts it, ended the moment its first frame has been
// presented, so that a profiler's count stops there as well.
//
//   parvox_first_frame
//
// Runs in the working directory, which must hold the game's data. Prints two lines, then ends at once:
//   first-frame-ns N     the wall clock (CLOCK_REALTIME, nanoseconds) when the first present returned, for a
//                        script that noted the clock before it started the program
//   main-to-first-frame-ms X   the same moment measured from the start of main
// Returns 1 when the game did not start or never presented a frame.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "game/ParvoxEngine.h"

namespace
{

using Clock = std::chrono::steady_clock;

/// The game, ended by its first presented frame.
class FirstFrameEngine : public ParvoxEngine
{
public:
    explicit FirstFrameEngine(Clock::time_point mainStart) : mainStart(mainStart) {}

    void refreshScreen() override
    {
        const bool presenting = isRedrawPending();
        ParvoxEngine::refreshScreen();
        if (!presenting) {
            return;
        }
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        const double sinceMain = std::chrono::duration<double, std::milli>(Clock::now() - mainStart).count();
        std::printf("first-frame-ns %lld%09ld\nmain-to-first-frame-ms %.1f\n", static_cast<long long>(now.tv_sec),
                    now.tv_nsec, sinceMain);
        std::fflush(stdout);
        // Nothing after the first frame belongs to the figure: no closing down.
        std::_Exit(0);
    }

private:
    Clock::time_point mainStart;
};

} // namespace

int main(int, char**)
{
    const Clock::time_point mainStart = Clock::now();
    std::srand(static_cast<unsigned int>(std::time(nullptr)));
    FirstFrameEngine engine(mainStart);
    if (engine.initialise("Parvox : Size 1024 x 768", 1024, 768, "Cornerstone Regular.ttf", 36) != 0) {
        std::fprintf(stderr, "the game did not start\n");
        return 1;
    }
    engine.runMainLoop();
    std::fprintf(stderr, "the game ended without presenting a frame\n");
    return 1;
}
