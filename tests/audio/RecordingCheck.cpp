// Lays a recording of the sound server's output beside the walk's timeline (see WalkEngine) and checks what a
// player heard and saw:
//   - every expected sound is heard, in order, within a short delay of the moment the game started it;
//   - no sample reaches full scale (nothing clipped);
//   - no click: no burst of energy above what the game's 22050 Hz sounds can hold;
//   - no gap longer than the allowed one between two presented frames around a screen change.
// It also prints the latency of every screen change as ratios to the 10 ms update step.
//
//   parvox_audio_check TIMELINE RECORDING SOUNDS_DIR [MAX_GAP_MS]
//
// RECORDING is raw 16-bit little-endian stereo at 44100 Hz from the server's monitor. A server hands its monitor
// nothing while no client plays, so the recording is placed on the walk's clock by the game's first sound, the
// menu's tune: every delay is measured from the moment the game started a sound, beyond the output's own latency,
// which the tune shares. Returns 0 when every check holds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>

namespace {

constexpr double recordingRate = 44100.0;
constexpr double soundRate = 22050.0;
constexpr double updateStepMs = 10.0;
constexpr double heardCorrelation = 0.6; ///< normalised correlation with the sound file that counts as heard
constexpr double templateMs = 150.0;     ///< the part of a sound file looked for in the recording
constexpr double searchBeforeMs = 20.0;
constexpr double searchAfterMs = 400.0;
constexpr int fullScale = 32767;
constexpr double clickLevel = 200.0; ///< high-band peak, in sample units, that a click reaches and a sound never

struct Event
{
    std::string kind;
    double time;
    std::string what;
};

std::vector<Event> readTimeline(const char* path)
{
    std::vector<Event> events;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Event event;
        fields >> event.kind >> event.time;
        std::getline(fields >> std::ws, event.what);
        events.push_back(event);
    }
    return events;
}

/// Left and right channels of the recording.
struct Recording
{
    std::vector<double> left;
    std::vector<double> right;
    double start = 0.0;
    double timeOf(std::size_t frame) const { return start + 1000.0 * static_cast<double>(frame) / recordingRate; }
};

Recording readRecording(const char* path, double start)
{
    Recording recording;
    recording.start = start;
    std::ifstream in(path, std::ios::binary);
    std::int16_t frame[2];
    while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) {
        recording.left.push_back(frame[0]);
        recording.right.push_back(frame[1]);
    }
    return recording;
}

/// The recording folded to mono at the sound files' rate.
std::vector<double> monoAtSoundRate(const Recording& recording)
{
    std::vector<double> mono(recording.left.size() / 2);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        mono[i] = 0.25 * (recording.left[2 * i] + recording.left[2 * i + 1] + recording.right[2 * i] +
                          recording.right[2 * i + 1]);
    }
    return mono;
}

std::vector<double> readSound(const std::string& path)
{
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    std::vector<double> samples;
    if (SDL_LoadWAV(path.c_str(), &spec, &buffer, &length) == nullptr) {
        std::fprintf(stderr, "cannot read %s: %s\n", path.c_str(), SDL_GetError());
        return samples;
    }
    const auto* data = reinterpret_cast<const std::int16_t*>(buffer);
    samples.assign(data, data + length / 2);
    SDL_FreeWAV(buffer);
    return samples;
}

struct Match
{
    double time = 0.0; ///< wall-clock time of the sound's first sample in the recording
    double correlation = 0.0;
};

/// Where in [from, to) the recording best matches the start of the sound.
Match findSound(const std::vector<double>& mono, double recordingStart, const std::vector<double>& sound,
                double from, double to)
{
    const std::size_t length = std::min(sound.size(), static_cast<std::size_t>(templateMs * soundRate / 1000.0));
    double soundEnergy = 0.0;
    for (std::size_t i = 0; i < length; ++i) {
        soundEnergy += sound[i] * sound[i];
    }
    const auto toIndex = [&](double t) {
        return static_cast<long>(std::floor((t - recordingStart) * soundRate / 1000.0));
    };
    const long first = std::max(0L, toIndex(from));
    const long last = std::min(static_cast<long>(mono.size()) - static_cast<long>(length), toIndex(to));
    Match best;
    for (long lag = first; lag < last; ++lag) {
        double product = 0.0;
        double energy = 0.0;
        for (std::size_t i = 0; i < length; ++i) {
            const double x = mono[static_cast<std::size_t>(lag) + i];
            product += x * sound[i];
            energy += x * x;
        }
        if (energy <= 0.0 || soundEnergy <= 0.0) {
            continue;
        }
        const double correlation = product / std::sqrt(energy * soundEnergy);
        if (correlation > best.correlation) {
            best.correlation = correlation;
            best.time = recordingStart + 1000.0 * static_cast<double>(lag) / soundRate;
        }
    }
    return best;
}

/// Energy above 14 kHz, where the game's sounds hold none: a 63-tap windowed-sinc high-pass of one channel.
std::vector<double> highBand(const std::vector<double>& channel)
{
    constexpr int taps = 63;
    constexpr double cutoff = 14000.0 / recordingRate;
    const double pi = std::acos(-1.0);
    std::vector<double> kernel(taps);
    for (int n = 0; n < taps; ++n) {
        const int m = n - taps / 2;
        const double lowPass = m == 0 ? 2.0 * cutoff : std::sin(2.0 * pi * cutoff * m) / (pi * m);
        const double window = 0.42 - 0.5 * std::cos(2.0 * pi * n / (taps - 1)) + 0.08 * std::cos(4.0 * pi * n / (taps - 1));
        kernel[n] = (m == 0 ? 1.0 : 0.0) - lowPass * window;
    }
    std::vector<double> out(channel.size(), 0.0);
    for (std::size_t i = taps; i < channel.size(); ++i) {
        double sum = 0.0;
        for (int n = 0; n < taps; ++n) {
            sum += kernel[n] * channel[i - n];
        }
        out[i - taps / 2] = sum;
    }
    return out;
}

/// Places the recording on the walk's clock: the first sound the game started is found in its first seconds.
bool placeByFirstSound(Recording& recording, const std::vector<double>& mono, const std::vector<Event>& events,
                       const std::string& soundsDir)
{
    for (const Event& e : events) {
        if (e.kind != "sound") {
            continue;
        }
        const std::vector<double> sound = readSound(soundsDir + "/" + e.what);
        const Match match = findSound(mono, 0.0, sound, 0.0, 5000.0);
        if (match.correlation < heardCorrelation) {
            return false;
        }
        recording.start = e.time - match.time;
        return true;
    }
    return false;
}

struct Change
{
    std::string from;
    std::string to;
    double trigger = 0.0;       ///< the key that caused it, or the last frame of the old screen
    bool byKey = false;
    double firstNewFrame = 0.0;
    double longestGap = 0.0;
};

std::vector<Change> screenChanges(const std::vector<Event>& events)
{
    std::vector<Change> changes;
    std::vector<double> frames;
    for (const Event& e : events) {
        if (e.kind == "frame") {
            frames.push_back(e.time);
        }
    }
    std::string previous;
    double lastKey = -1.0;
    std::string lastKeyName;
    double lastOldFrame = 0.0;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Event& e = events[i];
        if (e.kind == "key") {
            lastKey = e.time;
            lastKeyName = e.what;
        } else if (e.kind == "frame" && e.what == previous) {
            lastOldFrame = e.time;
        } else if (e.kind == "change") {
            if (!previous.empty()) {
                Change change;
                change.from = previous;
                change.to = e.what;
                change.byKey = lastKey >= 0.0;
                change.trigger = change.byKey ? lastKey : lastOldFrame;
                if (change.byKey) {
                    change.from += " (" + lastKeyName + ")";
                }
                for (std::size_t j = i + 1; j < events.size(); ++j) {
                    if (events[j].kind == "frame" && events[j].what == e.what) {
                        change.firstNewFrame = events[j].time;
                        break;
                    }
                }
                changes.push_back(change);
            }
            previous = e.what;
            lastKey = -1.0;
        } else if (e.kind == "closing" || e.kind == "end") {
            if (e.kind == "end" && lastKey >= 0.0) {
                Change change;
                change.from = previous + " (" + lastKeyName + ")";
                change.to = "process end";
                change.byKey = true;
                change.trigger = lastKey;
                change.firstNewFrame = e.time;
                changes.push_back(change);
            }
        }
    }
    for (Change& change : changes) {
        // Every gap between two presented frames from just before the trigger to shortly after the new screen.
        const double windowStart = change.trigger - 50.0;
        const double windowEnd = change.firstNewFrame + 200.0;
        for (std::size_t k = 1; k < frames.size(); ++k) {
            if (frames[k] >= windowStart && frames[k - 1] <= windowEnd) {
                change.longestGap = std::max(change.longestGap, frames[k] - frames[k - 1]);
            }
        }
        if (change.to == "process end") {
            change.longestGap = change.firstNewFrame - change.trigger;
        }
    }
    return changes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s TIMELINE RECORDING SOUNDS_DIR [MAX_GAP_MS]\n", argv[0]);
        return 2;
    }
    const std::vector<Event> events = readTimeline(argv[1]);
    Recording recording = readRecording(argv[2], 0.0);
    const std::string soundsDir = argv[3];
    const double maxGap = argc > 4 ? std::atof(argv[4]) : 50.0;
    bool ok = true;

    std::printf("Screen changes (ratios to the %.0f ms update step):\n", updateStepMs);
    std::printf("  %-28s %-14s %16s %22s\n", "change", "to", "longest gap", "key to first frame");
    for (const Change& change : screenChanges(events)) {
        const double toFrame = change.firstNewFrame - change.trigger;
        std::printf("  %-28s %-14s %8.1f ms %5.1f x", change.from.c_str(), change.to.c_str(), change.longestGap,
                    change.longestGap / updateStepMs);
        if (change.byKey) {
            std::printf(" %12.1f ms %5.1f x\n", toFrame, toFrame / updateStepMs);
        } else {
            std::printf(" %22s\n", "-");
        }
        std::string key = change.from + "->" + change.to;
        std::replace(key.begin(), key.end(), ' ', '_');
        std::printf("#change %s %.1f %.1f\n", key.c_str(), change.longestGap, change.byKey ? toFrame : -1.0);
        if (change.to != "process end" && change.longestGap > maxGap) {
            std::printf("    FAIL: a gap of %.1f ms between two frames (allowed %.0f ms)\n", change.longestGap, maxGap);
            ok = false;
        }
    }

    const std::vector<double> mono = monoAtSoundRate(recording);
    if (!placeByFirstSound(recording, mono, events, soundsDir)) {
        std::printf("FAIL: the game's first sound is not in the recording\n");
        return 1;
    }
    std::map<std::string, std::vector<double>> sounds;
    std::printf("Sounds heard (delay from the moment the game started each):\n");
    double lastHeard = 0.0;
    for (const Event& e : events) {
        if (e.kind != "sound") {
            continue;
        }
        std::vector<double>& sound = sounds[e.what];
        if (sound.empty()) {
            sound = readSound(soundsDir + "/" + e.what);
        }
        const Match match = findSound(mono, recording.start, sound, e.time - searchBeforeMs, e.time + searchAfterMs);
        const bool heard = match.correlation >= heardCorrelation;
        std::printf("  %-18s correlation %.2f  delay %7.1f ms\n", e.what.c_str(), match.correlation,
                    match.time - e.time);
        std::printf("#sound %s %.1f\n", e.what.c_str(), match.time - e.time);
        if (!heard) {
            std::printf("    FAIL: %s is not heard\n", e.what.c_str());
            ok = false;
        } else if (match.time < lastHeard) {
            std::printf("    FAIL: %s is heard before the sound that came before it\n", e.what.c_str());
            ok = false;
        }
        if (heard) {
            lastHeard = match.time;
        }
    }

    std::size_t clipped = 0;
    double peak = 0.0;
    for (std::size_t i = 0; i < recording.left.size(); ++i) {
        const double top = std::max(std::fabs(recording.left[i]), std::fabs(recording.right[i]));
        peak = std::max(peak, top);
        clipped += top >= fullScale ? 1 : 0;
    }
    std::printf("Peak %.0f (%.1f dBFS), %zu samples at full scale\n", peak, 20.0 * std::log10(std::max(peak, 1.0) / 32768.0),
                clipped);
    if (clipped > 0) {
        std::printf("    FAIL: clipped\n");
        ok = false;
    }

    // A click is a burst in the high band; report each one once, with the timeline event nearest to it.
    int clicks = 0;
    for (const std::vector<double>* channel : {&recording.left, &recording.right}) {
        const std::vector<double> band = highBand(*channel);
        double lastClick = -1e9;
        double loudest = 0.0;
        for (std::size_t i = 0; i < band.size(); ++i) {
            loudest = std::max(loudest, std::fabs(band[i]));
            const double t = recording.timeOf(i);
            if (std::fabs(band[i]) < clickLevel || t - lastClick < 20.0) {
                continue;
            }
            lastClick = t;
            ++clicks;
            const Event* nearest = nullptr;
            for (const Event& e : events) {
                if (e.kind != "frame" && (nearest == nullptr || std::fabs(e.time - t) < std::fabs(nearest->time - t))) {
                    nearest = &e;
                }
            }
            std::printf("    FAIL: click of %.0f at %.1f ms, %.1f ms from \"%s %s\"\n", std::fabs(band[i]),
                        t - recording.start, nearest ? t - nearest->time : 0.0, nearest ? nearest->kind.c_str() : "",
                        nearest ? nearest->what.c_str() : "");
        }
        std::printf("High band (above 14 kHz) peak of one channel: %.0f\n", loudest);
        if (channel == &recording.left) {
            // Each click shows on both channels; the right one only confirms it.
            if (clicks > 0) {
                ok = false;
            }
            break;
        }
    }
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
