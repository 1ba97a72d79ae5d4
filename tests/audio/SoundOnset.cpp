// Copies a raw recording from standard input to a file and prints the wall-clock time at which its first sound
// arrived: the first sample well above silence.
//
//   parecord --raw ... | parvox_audio_onset RECORDING
//
// Prints "onset MS" (milliseconds since the epoch, the walk's clock) once, when the sound arrives, and
// "samples N" (stereo frames read) at the end of the input. Returns 0 when a sound arrived.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

/// Well above the noise of a silent recording, well below any of the game's sounds at the cue volume.
constexpr int soundLevel = 200;

double wallMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RECORDING\n", argv[0]);
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 2;
    }
    bool heard = false;
    long frames = 0;
    std::int16_t block[512];
    std::size_t got = 0;
    while ((got = std::fread(block, sizeof block[0], sizeof block / sizeof block[0], stdin)) > 0) {
        for (std::size_t i = 0; i < got && !heard; ++i) {
            if (std::abs(block[i]) >= soundLevel) {
                heard = true;
                std::printf("onset %.3f\n", wallMs());
                std::fflush(stdout);
            }
        }
        frames += static_cast<long>(got / 2);
        std::fwrite(block, sizeof block[0], got, out);
    }
    std::fclose(out);
    std::printf("samples %ld\n", frames);
    return heard ? 0 : 1;
}
