/*
 * Generates and processes mono samples at soundRate. tone(), bell() and noise() build a Sound
 * sample by sample and shape it with an Envelope; mix(), echo(), the filters, the edge fade and
 * normalise() then change a Sound in place without altering its length. Frequencies that glide do
 * so by a constant ratio over time, so start and end must both be above zero.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

#include "Random.h"

namespace {

constexpr double twoPi = 6.283185307179586;
constexpr int triangleHarmonics = 9;

/// Correction that rounds off a waveform's jump so it does not alias (polynomial band-limited step).
double polyBlep(double t, double dt)
{
    // Covers one sample either side of the wrap: the correction runs from -1 to 0 just after it
    // and from 0 to 1 just before it, and is zero elsewhere.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

/// One sample of the waveform at phase t in [0, 1), advancing by dt a sample.
double waveSample(Wave wave, double t, double dt)
{
    switch (wave) {
    case Wave::Sine:
        return std::sin(twoPi * t);
    case Wave::Saw:
        return 0.6 * ((2.0 * t - 1.0) - polyBlep(t, dt));
    case Wave::Square: {
        double s = t < 0.5 ? 1.0 : -1.0;
        s += polyBlep(t, dt);
        // The square falls half a cycle after it rises, so the same correction is applied there
        // with the opposite sign.
        s -= polyBlep(std::fmod(t + 0.5, 1.0), dt);
        return 0.5 * s;
    }
    case Wave::Triangle: {
        double sum = 0.0;
        // Adds odd harmonics 1, 3, 5 and so on, stopping before 0.45 of the sample rate, since
        // those above half of it would fold back as false tones.
        for (int k = 1, n = 0; n < triangleHarmonics && k * dt < 0.45; k += 2, ++n)
            sum += ((n % 2 == 0) ? 1.0 : -1.0) * std::sin(twoPi * k * t) / (k * k);
        return 0.8 * sum;
    }
    }
    return 0.0;
}

double onePoleCoefficient(double cutoffHz)
{
    return 1.0 - std::exp(-twoPi * cutoffHz / soundRate);
}

} // namespace

double Envelope::level(double t, double length) const
{
    // A zero attack skips the division, but decay must not be zero.
    double v = t < attack ? t / attack : sustain + (1.0 - sustain) * std::exp(-(t - attack) / decay);
    // The release multiplies whatever level is reached, so the sound ends at zero even if it is
    // still decaying.
    if (t > length - release)
        v *= std::max(0.0, (length - t) / release);
    return v;
}

Sound::Sound(double seconds) : data(static_cast<size_t>(std::max(0.0, seconds) * soundRate), 0.0f) {}

void Sound::mix(const Sound& part, double start, double gain)
{
    // A negative start counts as zero, and whatever runs past the end is dropped.
    const auto offset = static_cast<size_t>(std::max(0.0, start) * soundRate);
    for (size_t i = 0; i < part.data.size() && offset + i < data.size(); ++i)
        data[offset + i] += static_cast<float>(part.data[i] * gain);
}

void Sound::echo(double delay, double feedback)
{
    const auto step = static_cast<size_t>(delay * soundRate);
    // Reads samples that already hold earlier echoes, so the repeats die away by themselves:
    // feedback 0.3 gives 0.3, 0.09, 0.027.
    for (size_t i = step; i < data.size(); ++i)
        data[i] += static_cast<float>(data[i - step] * feedback);
}

void Sound::lowPass(double cutoffHz)
{
    const double k = onePoleCoefficient(cutoffHz);
    double state = 0.0;
    for (float& s : data) {
        state += (s - state) * k;
        s = static_cast<float>(state);
    }
}

void Sound::highPass(double cutoffHz)
{
    const double k = onePoleCoefficient(cutoffHz);
    double low = 0.0;
    for (float& s : data) {
        low += (s - low) * k;
        s = static_cast<float>(s - low);
    }
}

void Sound::fadeEdges(double seconds)
{
    // Half the length at most, so the two fades cannot overlap in a very short sound.
    const auto n = std::min(data.size() / 2, static_cast<size_t>(seconds * soundRate));
    for (size_t i = 0; i < n; ++i) {
        const auto k = static_cast<float>(static_cast<double>(i) / n);
        data[i] *= k;
        data[data.size() - 1 - i] *= k;
    }
}

void Sound::normalise(double peak)
{
    float loudest = 0.0f;
    for (const float s : data)
        loudest = std::max(loudest, std::fabs(s));
    // Silence stays as it is, since scaling it would divide by zero.
    if (loudest <= 0.0f)
        return;
    const auto k = static_cast<float>(peak / loudest);
    for (float& s : data)
        s *= k;
}

Sound Sound::tone(Wave wave, double startHz, double endHz, double seconds, const Envelope& envelope, double vibratoHz,
                  double vibratoDepth)
{
    Sound sound(seconds);
    double phase = 0.0;
    const double ratio = endHz / startHz;
    for (size_t i = 0; i < sound.data.size(); ++i) {
        const double t = static_cast<double>(i) / soundRate;
        double hz = startHz * std::pow(ratio, t / seconds);
        hz *= 1.0 + vibratoDepth * std::sin(twoPi * vibratoHz * t);
        const double dt = hz / soundRate;
        // Summing the phase step by step keeps the wave continuous while the pitch changes; the
        // wrap keeps it in the range waveSample() expects.
        phase += dt;
        phase -= std::floor(phase);
        sound.data[i] = static_cast<float>(waveSample(wave, phase, dt) * envelope.level(t, seconds));
    }
    return sound;
}

Sound Sound::bell(double hz, double seconds, double ratio, double index, double decay)
{
    Sound sound(seconds);
    const Envelope envelope{0.002, decay, 0.0, std::min(0.05, seconds * 0.5)};
    for (size_t i = 0; i < sound.data.size(); ++i) {
        const double t = static_cast<double>(i) / soundRate;
        // The modulation fades faster than the loudness, so the strike is bright and the tail
        // close to a pure sine.
        const double modulation = index * std::exp(-t / (decay * 0.6)) * std::sin(twoPi * hz * ratio * t);
        sound.data[i] = static_cast<float>(std::sin(twoPi * hz * t + modulation) * envelope.level(t, seconds));
    }
    return sound;
}

Sound Sound::noise(Random& random, double seconds, const Envelope& envelope, double startHz, double endHz)
{
    Sound sound(seconds);
    double state = 0.0;
    const double ratio = endHz / startHz;
    for (size_t i = 0; i < sound.data.size(); ++i) {
        const double t = static_cast<double>(i) / soundRate;
        // Recomputed for each sample because the cutoff glides; the envelope is applied after the
        // filter and leaves its state alone.
        const double k = onePoleCoefficient(startHz * std::pow(ratio, t / seconds));
        state += (random.range(-1.0, 1.0) - state) * k;
        sound.data[i] = static_cast<float>(state * envelope.level(t, seconds));
    }
    return sound;
}

double noteHz(int midiNote)
{
    // Twelve semitones double the frequency: note 69 is 440 Hz and note 81 is 880 Hz.
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}
