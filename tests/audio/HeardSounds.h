#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

/// Where in a recording of the sound server's output each sound a walk expected was heard.
///
/// The recording is compared as loudness (see envelope): the shape of a sound survives the mixer's and the server's
/// resampling, its phase does not. A server hands its monitor nothing while no client plays, so the recording is
/// placed on the walk's clock by the sounds themselves, and the delay of each is what it took beyond the quickest
/// of them: the output's own latency is the server's figure, printed apart. On a busy machine any sound can come a
/// tenth of a second or more late, the first one too.
namespace heard {

/// One line of a walk's timeline (see WalkEngine).
struct Event
{
    std::string kind;
    double time = 0.0;
    std::string what;
    double drawMs = 0.0;   ///< frames: how long drawing and presenting took
    double refresh = -1.0; ///< frames: the refresh drawn for; changes: the first one the new screen could have
    double period = 0.0;   ///< changes: the display's refresh period (0 when it is not paced)
};

std::vector<Event> readTimeline(const char* path);

/// Bands of a loudness frame: below and above about 1 kHz.
constexpr std::size_t bands = 2;

/// Loudness of a signal, one frame a millisecond: the root mean square over the next 10 ms (long enough to hold a
/// few periods of the game's lowest notes) in each band, side by side. Two sounds whose loudness rises and falls
/// alike, a missile's and a mine's, still differ in their balance of low and high.
std::vector<double> envelope(const std::vector<double>& samples, double rate);

/// Correlation of loudness with a sound file's that counts as heard.
constexpr double heardCorrelation = 0.9;

/// A sound the walk expected, and where it was heard.
struct HeardSound
{
    const Event* event = nullptr;
    double correlation = 0.0;
    bool heard = false;
    double delayMs = 0.0;    ///< beyond the quickest sound of the walk (heard sounds only)
    bool outOfOrder = false; ///< heard before the sound the walk started before it
};

/// The loudness (see envelope) of a sound file by its name.
using SoundLevels = std::function<const std::vector<double>&(const std::string& file)>;

/// Every sound a walk expected, as heard in one recording.
struct Hearing
{
    bool placed = false;         ///< the walk's first sound is in the recording
    double recordingStart = 0.0; ///< the walk's time of the recording's first sample
    std::vector<HeardSound> sounds;
};

/// Finds every sound the events expected in the recording's loudness (see envelope, from its first sample): each
/// from the moment the game started it (a sound is never early) until the game stopped it, where it follows the
/// sound file best, or first of several places as good (a missile repeats at each launch). The recording is placed
/// by the walk's first sound, then as much earlier as explains the recording best, for that sound may have come late
/// itself. Nothing is placed when the walk's first sound is not in the recording.
Hearing hearSounds(const std::vector<Event>& events, const std::vector<double>& recordingLevels,
                   const SoundLevels& levelsOf);

/// When the game stops the sound that events[start] started: its next silence, else the end of the walk.
double stoppedAt(const std::vector<Event>& events, std::size_t start);

} // namespace heard
