// Lays a recording of the sound server's output beside the walk's timeline (see WalkEngine) and checks what a
// player heard:
//   - every expected sound is heard, in order, before the game stops it (or the walk ends);
//   - no sample reaches full scale (nothing clipped);
//   - no click: no sound cut off mid-wave (short dropouts of a starved server are counted apart).
// It also prints what a player feels as time, for the benchmark rather than as a check (a busy machine stretches
// it), as ratios to the 10 ms update step: for every screen change the longest gap between frames around it, the
// time from the change to the first refresh that shows the new screen, and the key-to-first-frame time; and each
// sound's delay. The longest gap counts from the old screen's last frame, and a screen of text draws only when a
// line climbs, so it can hold time in which there was nothing new to show; the change-to-frame time is only the
// time a new picture waited for its refresh, which is what a missed refresh lengthens.
//
//   parvox_audio_check TIMELINE RECORDING SOUNDS_DIR
//
// RECORDING is raw 16-bit little-endian stereo at 44100 Hz from the server's monitor, placed on the walk's clock by
// the sounds themselves (see HeardSounds): every delay is what a sound took beyond the quickest of the walk. Returns
// 0 when every check holds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <SDL.h>

#include "HeardSounds.h"

namespace {

using heard::Event;

constexpr double recordingRate = 44100.0;
constexpr double updateStepMs = 10.0;
constexpr int fullScale = 32767;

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

/// The recording folded to mono.
std::vector<double> mono(const Recording& recording)
{
    std::vector<double> folded(recording.left.size());
    for (std::size_t i = 0; i < folded.size(); ++i) {
        folded[i] = 0.5 * (recording.left[i] + recording.right[i]);
    }
    return folded;
}

/// A sound file's samples (16-bit mono) and its rate.
struct Sound
{
    std::vector<double> samples;
    double rate = 0.0;
};

Sound readSound(const std::string& path)
{
    SDL_AudioSpec format;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    Sound sound;
    if (SDL_LoadWAV(path.c_str(), &format, &buffer, &length) == nullptr) {
        std::fprintf(stderr, "cannot read %s: %s\n", path.c_str(), SDL_GetError());
        return sound;
    }
    const auto* data = reinterpret_cast<const std::int16_t*>(buffer);
    sound.samples.assign(data, data + length / 2);
    sound.rate = format.freq;
    SDL_FreeWAV(buffer);
    return sound;
}

/// Where a sound stops mid-wave: a sample still well above silence followed at once by 2 ms of silence. A fade
/// comes down to silence in small steps, and the game's sounds end quietly on their own.
struct Cut
{
    double time;
    double silentMs; ///< how long the silence after it lasts
    bool resumes;    ///< the server ran dry: sound comes back within 50 ms, or comes back mid-wave (loud at its
                     ///< first sample) however long the silence; a stopped sound's cut leaves a longer silence, and
                     ///< every sound of the game starts from silence in small steps
};

std::vector<Cut> findCuts(const std::vector<double>& samples, double recordingStart)
{
    constexpr double cutLevel = 300.0;
    constexpr double silence = 30.0;
    constexpr double shortSilenceMs = 50.0;
    const auto silentRun = static_cast<std::size_t>(0.002 * recordingRate);
    std::vector<Cut> found;
    std::size_t quiet = 0; // silent samples in a row from i on
    for (std::size_t i = samples.size(); i-- > 1;) {
        quiet = std::fabs(samples[i]) < silence ? quiet + 1 : 0;
        if (quiet >= silentRun && std::fabs(samples[i - 1]) >= cutLevel) {
            Cut cut;
            cut.time = recordingStart + 1000.0 * static_cast<double>(i) / recordingRate;
            cut.silentMs = 1000.0 * static_cast<double>(quiet) / recordingRate;
            // A starved stream picks up where it stopped, mid-wave; a sound the game starts rises from silence.
            const bool comesBack = i + quiet < samples.size();
            const bool midWave = comesBack && std::fabs(samples[i + quiet]) >= cutLevel;
            cut.resumes = comesBack && (cut.silentMs < shortSilenceMs || midWave);
            found.push_back(cut);
        }
    }
    std::reverse(found.begin(), found.end());
    return found;
}

struct Change
{
    std::string from;
    std::string to;
    double trigger = 0.0; ///< the key that caused it, or the last frame of the old screen
    bool byKey = false;
    double changedAt = -1.0; ///< when the game first had the new screen to show (none when the process ended)
    double firstNewFrame = 0.0;
    double drawing = 0.0; ///< painting the new screen's background and drawing its first frame, which any change needs
    double longestGap = 0.0;
    int missedRefreshes = -1; ///< refreshes between the first the new screen could have had and the one it got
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
                change.changedAt = e.time;
                change.trigger = change.byKey ? lastKey : lastOldFrame;
                if (change.byKey) {
                    change.from += " (" + lastKeyName + ")";
                }
                for (std::size_t j = i + 1; j < events.size(); ++j) {
                    if (events[j].kind == "frame" && events[j].what == e.what) {
                        change.firstNewFrame = events[j].time;
                        if (e.refresh >= 0.0 && e.period > 0.0 && events[j].refresh >= 0.0) {
                            change.missedRefreshes =
                                static_cast<int>(std::lround((events[j].refresh - e.refresh) / e.period));
                        }
                        change.drawing += events[j].drawMs;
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
        for (const Event& e : events) {
            if (e.kind == "paint" && e.time >= change.trigger && e.time < change.firstNewFrame) {
                change.drawing += e.drawMs;
            }
        }
        // Every gap between two presented frames from the last one before the trigger to the new screen's first.
        for (std::size_t k = 1; k < frames.size(); ++k) {
            if (frames[k] > change.trigger && frames[k - 1] < change.firstNewFrame) {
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
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s TIMELINE RECORDING SOUNDS_DIR\n", argv[0]);
        return 2;
    }
    const std::vector<Event> events = heard::readTimeline(argv[1]);
    Recording recording = readRecording(argv[2], 0.0);
    const std::string soundsDir = argv[3];
    bool ok = true;

    std::printf("Screen changes (ratios to the %.0f ms update step):\n", updateStepMs);
    std::printf("  %-28s %-14s %16s %19s %22s %10s %7s\n", "change", "to", "longest gap", "change to frame",
                "key to first frame", "drawing", "missed");
    for (const Change& change : screenChanges(events)) {
        const double toFrame = change.firstNewFrame - change.trigger;
        const double waited = change.changedAt < 0.0 ? -1.0 : change.firstNewFrame - change.changedAt;
        std::printf("  %-28s %-14s %8.1f ms %5.1f x", change.from.c_str(), change.to.c_str(), change.longestGap,
                    change.longestGap / updateStepMs);
        if (waited >= 0.0) {
            std::printf(" %11.1f ms %5.1f x", waited, waited / updateStepMs);
        } else {
            std::printf(" %19s", "-");
        }
        if (change.byKey) {
            std::printf(" %12.1f ms %5.1f x", toFrame, toFrame / updateStepMs);
        } else {
            std::printf(" %22s", "-");
        }
        std::printf(" %7.1f ms", change.drawing);
        if (change.missedRefreshes >= 0) {
            std::printf(" %7d\n", change.missedRefreshes);
        } else {
            std::printf(" %7s\n", "-");
        }
        std::string key = change.from + "->" + change.to;
        std::replace(key.begin(), key.end(), ' ', '_');
        std::printf("#change %s %.1f %.1f %.1f %d\n", key.c_str(), change.longestGap, change.byKey ? toFrame : -1.0,
                    waited, change.missedRefreshes);
    }

    const std::vector<double> folded = mono(recording);
    const std::vector<double> loudness = heard::envelope(folded, recordingRate);
    std::map<std::string, std::vector<double>> soundLevels;
    const auto levelsOf = [&](const std::string& file) -> const std::vector<double>& {
        std::vector<double>& levels = soundLevels[file];
        if (levels.empty()) {
            const Sound sound = readSound(soundsDir + "/" + file);
            levels = heard::envelope(sound.samples, sound.rate);
        }
        return levels;
    };
    const heard::Hearing hearing = heard::hearSounds(events, loudness, levelsOf);
    if (!hearing.placed) {
        std::printf("FAIL: the game's first sound is not in the recording\n");
        return 1;
    }
    recording.start = hearing.recordingStart;

    std::printf("Sounds heard (delay from the moment the game started each, beyond the quickest):\n");
    for (const heard::HeardSound& sound : hearing.sounds) {
        const char* file = sound.event->what.c_str();
        std::printf("  %-18s correlation %.2f  delay %7.1f ms\n", file, sound.correlation, sound.delayMs);
        std::printf("#sound %s %.1f\n", file, sound.heard ? sound.delayMs : -1.0);
        if (!sound.heard) {
            std::printf("    FAIL: %s is not heard\n", file);
            ok = false;
        } else if (sound.outOfOrder) {
            std::printf("    FAIL: %s is heard before the sound that came before it\n", file);
            ok = false;
        }
    }

    // From SPACE to the first launch is the game's own timing (the update step and the launch interval).
    double space = -1.0;
    for (const Event& e : events) {
        if (e.kind == "key" && e.what == "SPACE") {
            space = e.time;
        } else if (e.kind == "launch" && space >= 0.0) {
            std::printf("SPACE to the first launch: %.1f ms\n#launch %.1f\n", e.time - space, e.time - space);
            break;
        }
    }

    std::size_t clipped = 0;
    double peak = 0.0;
    for (std::size_t i = 0; i < recording.left.size(); ++i) {
        const double top = std::max(std::fabs(recording.left[i]), std::fabs(recording.right[i]));
        peak = std::max(peak, top);
        clipped += top >= fullScale ? 1 : 0;
    }
    std::printf("Peak %.0f (%.1f dBFS), %zu samples at full scale\n", peak,
                20.0 * std::log10(std::max(peak, 1.0) / 32768.0), clipped);
    if (clipped > 0) {
        std::printf("    FAIL: clipped\n");
        ok = false;
    }

    // A sound cut at its stop clicks; a short silence inside a sound that then carries on is the server running
    // dry (a loaded machine starving the audio thread), reported but not the game's doing.
    int clicks = 0;
    int dropouts = 0;
    for (const Cut& cut : findCuts(folded, recording.start)) {
        const Event* nearest = nullptr;
        for (const Event& e : events) {
            if (e.kind != "frame" &&
                (nearest == nullptr || std::fabs(e.time - cut.time) < std::fabs(nearest->time - cut.time))) {
                nearest = &e;
            }
        }
        std::printf("    %s at %.1f ms, silent for %.1f ms, %.1f ms from \"%s %s\"\n",
                    cut.resumes ? "dropout" : "FAIL: a sound cut off", cut.time - recording.start, cut.silentMs,
                    cut.time - nearest->time, nearest->kind.c_str(), nearest->what.c_str());
        ++(cut.resumes ? dropouts : clicks);
    }
    std::printf("Clicks: %d; dropouts: %d\n", clicks, dropouts);
    std::printf("#dropouts %d\n", dropouts);
    if (clicks > 0) {
        ok = false;
    }
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
