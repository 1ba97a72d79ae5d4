#pragma once

#include <vector>

#include "Synth.h"

/// One note of a tune, placed in beats.
struct Note
{
    double beat = 0.0;
    double beats = 1.0;
    int midi = 60;
};

/// Makes the sound of one note: frequency in Hz and length in seconds.
using Instrument = Sound (*)(double hz, double seconds);

/// Plays the notes with the instrument into the sound, a beat lasting beatSeconds.
void playNotes(Sound& out, const std::vector<Note>& notes, double beatSeconds, Instrument instrument, double gain);

/// Plays a chord (every note at once) for the given beats from the given beat.
void playChord(Sound& out, const std::vector<int>& midiNotes, double beat, double beats, double beatSeconds,
               Instrument instrument, double gain);

// Instruments of the game's tunes.
Sound warmPad(double hz, double seconds);
Sound glassBell(double hz, double seconds);
Sound softLead(double hz, double seconds);
Sound pulseBass(double hz, double seconds);
Sound pluck(double hz, double seconds);
Sound kickDrum(double hz, double seconds);
