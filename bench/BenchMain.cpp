// Entry point of the benchmark program: headless on SDL's dummy drivers unless the caller chose others, in a
// folder of its own (BenchRunFolder).
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "bench/BenchGame.h"

int main(int argc, char** argv)
{
    // Set while this is the only thread: the game's audio thread, once started, reads the environment.
#ifdef _WIN32
    for (const char* driver : {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER"}) {
        if (std::getenv(driver) == nullptr)
            _putenv_s(driver, "dummy");
    }
#else
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const BenchRunFolder folder;
    if (!folder.made())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
