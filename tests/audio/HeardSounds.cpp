#include "HeardSounds.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace heard {

namespace {

constexpr double templateMs = 200.0; ///< the part of a sound file looked for in the recording
constexpr double bandSplitHz = 1000.0;
constexpr double pi = 3.14159265358979323846;
/// How much later than the others the walk's first sound may come: the recording's place on the walk's clock comes
/// from it at first, and on a busy machine any sound can come late by a tenth of a second or more.
constexpr double firstSoundLateMs = 400.0;
constexpr double searchAfterMs = 400.0; ///< at least this long after the game started it, even if stopped sooner
/// A place whose correlation is this close to the best in the window is as good: the earliest of them is taken.
constexpr double asGoodAsTheBest = 0.01;
/// A placement of the recording that explains it this nearly as well as the best (see fit) is as good.
constexpr double asWellAsTheBest = 0.01;

struct Match
{
    double time = 0.0; ///< the walk's time of the sound's first sample in the recording
    double correlation = 0.0;
};

/// Pearson correlation of the recording's loudness from frame lag on with the sound's first frames.
double correlationAt(const std::vector<double>& heard, long lag, const std::vector<double>& sound, std::size_t frames,
                     double soundMean)
{
    const std::size_t length = bands * frames;
    const double* window = heard.data() + bands * static_cast<std::size_t>(lag);
    double heardMean = 0.0;
    for (std::size_t i = 0; i < length; ++i) {
        heardMean += window[i] / static_cast<double>(length);
    }
    double product = 0.0;
    double heardVariance = 0.0;
    double soundVariance = 0.0;
    for (std::size_t i = 0; i < length; ++i) {
        const double x = window[i] - heardMean;
        const double y = sound[i] - soundMean;
        product += x * y;
        heardVariance += x * x;
        soundVariance += y * y;
    }
    if (heardVariance <= 0.0 || soundVariance <= 0.0) {
        return 0.0;
    }
    return product / std::sqrt(heardVariance * soundVariance);
}

/// How well the recording's loudness follows the start of a sound's at each millisecond of the walk's clock.
struct Curve
{
    double from = 0.0; ///< the walk's time of the first correlation
    std::vector<double> correlations;
};

Curve correlationCurve(const std::vector<double>& heard, double recordingStart, const std::vector<double>& sound,
                       double from, double to)
{
    Curve curve;
    const std::size_t frames = std::min(sound.size() / bands, static_cast<std::size_t>(templateMs));
    const auto toFrame = [&](double t) { return static_cast<long>(std::floor(t - recordingStart)); };
    const long first = std::max(0L, toFrame(from));
    const long last = std::min(static_cast<long>(heard.size() / bands) - static_cast<long>(frames), toFrame(to));
    curve.from = recordingStart + static_cast<double>(first);
    if (frames == 0 || first >= last) {
        return curve;
    }
    double soundMean = 0.0;
    for (std::size_t i = 0; i < bands * frames; ++i) {
        soundMean += sound[i] / static_cast<double>(bands * frames);
    }
    curve.correlations.resize(static_cast<std::size_t>(last - first));
    for (long lag = first; lag < last; ++lag) {
        curve.correlations[static_cast<std::size_t>(lag - first)] = correlationAt(heard, lag, sound, frames, soundMean);
    }
    return curve;
}

/// Where in [from, to) the sound is heard: of the places about as good as the best, the earliest. A sound that
/// repeats, or resembles a later one, must not be taken for that later one, and a place that only half matches must
/// not be taken for the sound.
Match placeIn(const Curve& curve, double from, double to)
{
    const auto index = [&](double t) {
        return std::clamp(static_cast<long>(std::ceil(t - curve.from)), 0L,
                          static_cast<long>(curve.correlations.size()));
    };
    const auto begin = curve.correlations.begin() + index(from);
    const auto end = curve.correlations.begin() + index(to);
    if (begin >= end) {
        return {};
    }
    const double best = *std::max_element(begin, end);
    const double good = std::max(heardCorrelation, best - asGoodAsTheBest);
    auto place = std::find_if(begin, end, [&](double c) { return c >= good; });
    if (best < heardCorrelation) {
        place = std::max_element(begin, end);
    } else {
        // The top of that place's peak: its rising side already matches well when the sound starts softly.
        const auto peakEnd = std::find_if(place, end, [&](double c) { return c < good; });
        place = std::max_element(place, peakEnd);
    }
    Match match;
    match.correlation = *place;
    match.time = curve.from + static_cast<double>(place - curve.correlations.begin());
    return match;
}

Match findSound(const std::vector<double>& heard, double recordingStart, const std::vector<double>& sound, double from,
                double to)
{
    return placeIn(correlationCurve(heard, recordingStart, sound, from, to), from, to);
}

/// An expected sound, with how well the recording follows it around the moment the game started it.
struct Expected
{
    const Event* event;
    double until; ///< the latest start that leaves the part looked for played before the game stopped it
    Curve curve;
};

/// Each expected sound where it is heard, the recording placed earlier by shift than the first sound placed it:
/// from the moment the game started it (a sound is never early) until the game stopped it.
std::vector<std::pair<HeardSound, double>> lookFor(const std::vector<Expected>& expected, double shift)
{
    std::vector<std::pair<HeardSound, double>> found;
    for (const Expected& e : expected) {
        const Match match = placeIn(e.curve, e.event->time - shift, e.until - shift);
        HeardSound sound;
        sound.event = e.event;
        sound.correlation = match.correlation;
        sound.heard = match.correlation >= heardCorrelation;
        found.emplace_back(sound, match.time + shift);
    }
    return found;
}

/// How well a placement explains the recording: the heard sounds' correlations, each beyond what counts as heard.
double fit(const std::vector<std::pair<HeardSound, double>>& found)
{
    double total = 0.0;
    for (const auto& [sound, time] : found) {
        total += sound.heard ? sound.correlation - heardCorrelation : 0.0;
    }
    return total;
}

} // namespace

std::vector<Event> readTimeline(const char* path)
{
    std::vector<Event> events;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Event event;
        fields >> event.kind >> event.time;
        if (event.kind == "frame") {
            fields >> event.what >> event.drawMs >> event.refresh;
        } else if (event.kind == "change") {
            fields >> event.what >> event.refresh >> event.period;
        } else if (event.kind == "paint") {
            fields >> event.drawMs;
        } else {
            std::getline(fields >> std::ws, event.what);
        }
        events.push_back(event);
    }
    return events;
}

std::vector<double> envelope(const std::vector<double>& samples, double rate)
{
    // Each frame starts at its own millisecond (a rate of 44100 has no whole number of samples a millisecond, and a
    // hop rounded down would drift from the clock by a few milliseconds a second).
    const auto window = static_cast<std::size_t>(std::lround(rate / 100.0));
    if (window == 0 || samples.size() < window) {
        return {};
    }
    std::vector<double> low(samples.size());
    const double smoothing = 1.0 - std::exp(-2.0 * pi * bandSplitHz / rate);
    double lowPassed = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        lowPassed += smoothing * (samples[i] - lowPassed);
        low[i] = lowPassed;
    }
    const auto count = static_cast<std::size_t>(static_cast<double>(samples.size() - window) * 1000.0 / rate);
    std::vector<double> levels(bands * count);
    for (std::size_t k = 0; k < count; ++k) {
        const auto first = static_cast<std::size_t>(std::lround(static_cast<double>(k) * rate / 1000.0));
        double lowSum = 0.0;
        double highSum = 0.0;
        for (std::size_t i = first; i < first + window && i < samples.size(); ++i) {
            lowSum += low[i] * low[i];
            highSum += (samples[i] - low[i]) * (samples[i] - low[i]);
        }
        levels[bands * k] = std::sqrt(lowSum / static_cast<double>(window));
        levels[bands * k + 1] = std::sqrt(highSum / static_cast<double>(window));
    }
    return levels;
}

double stoppedAt(const std::vector<Event>& events, std::size_t start)
{
    for (std::size_t i = start + 1; i < events.size(); ++i) {
        const Event& e = events[i];
        if ((e.kind == "silence" && e.what == events[start].what) || e.kind == "closing") {
            return e.time;
        }
    }
    return events.empty() ? 0.0 : events.back().time;
}

Hearing hearSounds(const std::vector<Event>& events, const std::vector<double>& recordingLevels,
                   const SoundLevels& levelsOf)
{
    Hearing hearing;
    const auto first = std::find_if(events.begin(), events.end(), [](const Event& e) { return e.kind == "sound"; });
    if (first == events.end()) {
        return hearing;
    }
    // Roughly, by the first sound where it first plays: the recording may hold any length of silence before it.
    const Match anchor = findSound(recordingLevels, 0.0, levelsOf(first->what), 0.0,
                                   static_cast<double>(recordingLevels.size() / bands));
    if (anchor.correlation < heardCorrelation) {
        return hearing;
    }
    const double start = first->time - anchor.time;
    std::vector<Expected> expected;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Event& e = events[i];
        if (e.kind == "sound") {
            // The part looked for must have played before the game stopped the sound.
            const double until = std::max(e.time + searchAfterMs, stoppedAt(events, i)) - templateMs;
            expected.push_back(
                {&e, until,
                 correlationCurve(recordingLevels, start, levelsOf(e.what), e.time - firstSoundLateMs, until)});
        }
    }
    // The first sound may itself have come late: then the recording belongs earlier on the walk's clock, and each
    // sound is looked for no earlier than the game started it. Of the placements that explain the recording about
    // as well as the best one, the latest: the quickest sound then sits at the moment the game started it, and a
    // lookalike of a sound that never played is not reached for.
    std::vector<std::vector<std::pair<HeardSound, double>>> placements;
    double bestFit = 0.0;
    for (double shift = 0.0; shift <= firstSoundLateMs; shift += 1.0) {
        placements.push_back(lookFor(expected, shift));
        bestFit = std::max(bestFit, fit(placements.back()));
    }
    std::size_t latest = 0;
    while (fit(placements[latest]) < bestFit - asWellAsTheBest) {
        ++latest;
    }
    const double shift = static_cast<double>(latest);
    const auto& found = placements[latest];
    double quickest = 0.0;
    bool any = false;
    for (const auto& [sound, time] : found) {
        if (sound.heard && (!any || time - sound.event->time < quickest)) {
            quickest = time - sound.event->time;
            any = true;
        }
    }
    hearing.placed = true;
    hearing.recordingStart = start + shift - quickest;
    double lastHeard = 0.0;
    for (auto [sound, time] : found) {
        if (sound.heard) {
            sound.delayMs = time - sound.event->time - quickest;
            sound.outOfOrder = time < lastHeard;
            lastHeard = time;
        }
        hearing.sounds.push_back(sound);
    }
    return hearing;
}

} // namespace heard
