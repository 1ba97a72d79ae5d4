#pragma once

#include <vector>

class Random;

/// Sample rate of every sound the game plays: the rate the game opens its audio output at, so that loading a
/// sound converts nothing but mono to stereo.
constexpr int soundRate = 44100;

/// Shape of a note's loudness: linear attack, exponential decay towards the sustain level, linear release.
struct Envelope
{
    double attack = 0.005; // seconds to full level
    double decay = 0.1;    // time constant of the fall to sustain, seconds
    double sustain = 1.0;  // level held after the decay
    double release = 0.02; // seconds of fade at the end

    double level(double t, double length) const;
};

/// Waveforms, band-limited so that high notes do not alias.
enum class Wave
{
    Sine,
    Triangle,
    Saw,
    Square
};

/// One mono sound being assembled, with the effects applied to whole sounds.
class Sound
{
public:
    explicit Sound(double seconds);

    double seconds() const { return static_cast<double>(data.size()) / soundRate; }
    const std::vector<float>& samples() const { return data; }

    /// Mixes part in at the given time, scaled by gain; parts running past the end are cut.
    void mix(const Sound& part, double start, double gain);
    /// Feedback echo: each repeat delay seconds later and feedback times as loud.
    void echo(double delay, double feedback);
    void lowPass(double cutoffHz);
    void highPass(double cutoffHz);
    /// Short fades at both ends, so playback never starts or stops with a click.
    void fadeEdges(double seconds);
    /// Scales the sound so that its loudest sample sits at peak (a fraction of full scale).
    void normalise(double peak);

    /// Oscillator gliding exponentially from startHz to endHz, with optional vibrato.
    static Sound tone(Wave wave, double startHz, double endHz, double seconds, const Envelope& envelope,
                      double vibratoHz = 0.0, double vibratoDepth = 0.0);
    /// Two-operator FM tone: a bright, bell-like attack that mellows as the modulation fades.
    static Sound bell(double hz, double seconds, double ratio, double index, double decay);
    /// White noise through a low-pass filter whose cutoff glides from startHz to endHz.
    static Sound noise(Random& random, double seconds, const Envelope& envelope, double startHz, double endHz);

private:
    std::vector<float> data;
};

/// Frequency of a MIDI note number (69 = A 440 Hz).
double noteHz(int midiNote);
