/*
 * Turns notes and chords into sound by rendering each note with an instrument function and mixing
 * it into the output at its start time. Beats become seconds through beatSeconds, while the
 * instruments below layer basic tones or a bell, some softened by a low-pass filter.
 */
#include "Instruments.h"

void playNotes(Sound& out, const std::vector<Note>& notes, double beatSeconds, Instrument instrument, double gain)
{
    // With beatSeconds at 0.5, a two-beat note at beat 4 starts at 2 s and lasts 1 s.
    for (const Note& note : notes)
        out.mix(instrument(noteHz(note.midi), note.beats * beatSeconds), note.beat * beatSeconds, gain);
}

void playChord(Sound& out, const std::vector<int>& midiNotes, double beat, double beats, double beatSeconds,
               Instrument instrument, double gain)
{
    // The gain applies to each note, so fuller chords add up louder.
    for (const int midi : midiNotes)
        out.mix(instrument(noteHz(midi), beats * beatSeconds), beat * beatSeconds, gain);
}

Sound warmPad(double hz, double seconds)
{
    const Envelope envelope{0.35, 1.0, 1.0, 0.45};
    Sound pad(seconds);
    // Three slightly detuned saws beat against each other for a slow, wide shimmer.
    for (const double detune : {0.996, 1.0, 1.004})
        pad.mix(Sound::tone(Wave::Saw, hz * detune, hz * detune, seconds, envelope, 0.3, 0.002), 0.0, 0.33);
    pad.lowPass(1400.0);
    return pad;
}

Sound glassBell(double hz, double seconds)
{
    return Sound::bell(hz, seconds, 3.5, 2.2, 0.35);
}

Sound softLead(double hz, double seconds)
{
    const Envelope envelope{0.02, 0.25, 0.7, 0.08};
    Sound lead = Sound::tone(Wave::Square, hz, hz, seconds, envelope, 5.5, 0.006);
    lead.mix(Sound::tone(Wave::Sine, hz * 2.0, hz * 2.0, seconds, envelope), 0.0, 0.25);
    lead.lowPass(2600.0);
    return lead;
}

Sound pulseBass(double hz, double seconds)
{
    const Envelope envelope{0.005, 0.12, 0.45, 0.04};
    Sound bass = Sound::tone(Wave::Saw, hz, hz, seconds, envelope);
    bass.mix(Sound::tone(Wave::Sine, hz, hz, seconds, envelope), 0.0, 0.8);
    bass.lowPass(700.0);
    return bass;
}

Sound pluck(double hz, double seconds)
{
    const Envelope envelope{0.003, 0.09, 0.0, 0.02};
    Sound sound = Sound::tone(Wave::Triangle, hz, hz, seconds, envelope);
    sound.mix(Sound::tone(Wave::Saw, hz * 2.0, hz * 2.0, seconds, envelope), 0.0, 0.2);
    return sound;
}

// The pitch argument is ignored, so the note given makes no difference.
Sound kickDrum(double, double seconds)
{
    const Envelope envelope{0.002, 0.09, 0.0, 0.02};
    return Sound::tone(Wave::Sine, 150.0, 42.0, seconds, envelope);
}
