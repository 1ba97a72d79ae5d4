/*
 * Synthesises effects, level cues and tunes in memory and writes them out as WAV files. Each maker
 * in the table takes a generator and returns a finished Sound, layered from tones, noise, bells or
 * instrument notes; makeSounds() then fades its ends, sets its peak and saves it. Effects are
 * timed in seconds, while the musical pieces place their notes in beats of a local length. Mixing
 * and echoing do not lengthen a Sound, so the length at the top of a maker has to leave room for
 * the last note and its echoes.
 */
#include "Sounds.h"

#include <vector>

#include "Instruments.h"
#include "Random.h"
#include "Synth.h"
#include "WavFile.h"

namespace {

constexpr double peakLevel = 0.7;  // about -3 dBFS
constexpr double edgeFade = 0.004; // seconds faded in and out at the ends of every sound
constexpr std::uint64_t soundSeed = 0x5041525658u;

// ---- Effects -------------------------------------------------------------------------------------

Sound missile(Random& random)
{
    Sound sound(0.3);
    sound.mix(Sound::tone(Wave::Square, 1500.0, 320.0, 0.22, Envelope{0.002, 0.07, 0.0, 0.03}), 0.0, 0.6);
    sound.mix(Sound::tone(Wave::Sine, 2400.0, 700.0, 0.16, Envelope{0.001, 0.05, 0.0, 0.02}), 0.0, 0.4);
    Sound hiss = Sound::noise(random, 0.08, Envelope{0.001, 0.02, 0.0, 0.01}, 9000.0, 3000.0);
    // The noise's own filter falls from 9000 to 3000 Hz and this one cuts below 1500 Hz, which
    // leaves a thin band that stays clear of the body of the tones.
    hiss.highPass(1500.0);
    sound.mix(hiss, 0.0, 0.8);
    // Comes last so that all three layers repeat; anything mixed in after it would stay dry.
    sound.echo(0.06, 0.25);
    return sound;
}

Sound pop(Random& random)
{
    // The layers start slightly apart, and the latest to end stops at 0.03 + 0.16 = 0.19 s, inside
    // the 0.22 s.
    Sound sound(0.22);
    sound.mix(Sound::tone(Wave::Sine, 260.0, 1300.0, 0.07, Envelope{0.001, 0.03, 0.0, 0.02}), 0.0, 1.0);
    sound.mix(Sound::tone(Wave::Triangle, 900.0, 180.0, 0.16, Envelope{0.002, 0.05, 0.0, 0.04}), 0.03, 0.5);
    sound.mix(Sound::noise(random, 0.12, Envelope{0.001, 0.03, 0.0, 0.03}, 5000.0, 900.0), 0.02, 1.2);
    return sound;
}

Sound mineDrop(Random& random)
{
    Sound sound(0.42);
    sound.mix(Sound::tone(Wave::Sine, 170.0, 55.0, 0.2, Envelope{0.002, 0.07, 0.0, 0.03}), 0.0, 1.0);
    sound.mix(Sound::noise(random, 0.05, Envelope{0.001, 0.015, 0.0, 0.01}, 2500.0, 600.0), 0.0, 1.0);
    sound.mix(Sound::bell(1760.0, 0.16, 2.76, 2.0, 0.05), 0.02, 0.35);
    // Two short beeps: the mine arming itself.
    const Envelope beep{0.003, 0.5, 1.0, 0.01};
    // With a sustain of 1.0 the decay has no effect, so a beep holds full level between its 3 ms
    // rise and 10 ms release. The second one ends at 0.365 s of the 0.42 s.
    sound.mix(Sound::tone(Wave::Square, 1320.0, 1320.0, 0.045, beep), 0.22, 0.22);
    sound.mix(Sound::tone(Wave::Square, 1760.0, 1760.0, 0.045, beep), 0.32, 0.22);
    return sound;
}

Sound explosionShip(Random& random)
{
    Sound sound(1.1);
    sound.mix(Sound::noise(random, 1.1, Envelope{0.004, 0.28, 0.0, 0.3}, 5000.0, 150.0), 0.0, 1.0);
    sound.mix(Sound::tone(Wave::Triangle, 95.0, 28.0, 0.9, Envelope{0.003, 0.3, 0.0, 0.3}), 0.0, 0.7);
    for (int i = 0; i < 9; ++i) {
        // Crackle over the rumble, quieter the later it falls: the gain is 0.48 at 0.04 s and 0.2
        // at 0.6 s. The times come from the same generator as the noise, so changing the length of
        // the long noise above also moves the crackles.
        const double at = random.range(0.04, 0.6);
        sound.mix(Sound::noise(random, 0.05, Envelope{0.001, 0.012, 0.0, 0.01}, 7000.0, 2000.0), at, 0.5 * (1.0 - at));
    }
    sound.lowPass(6000.0);
    return sound;
}

Sound zoom(Random& random, bool inwards)
{
    constexpr double length = 1.0;
    // Zooming in swells towards the end; zooming out bursts and falls away.
    const Envelope envelope = inwards ? Envelope{0.75, 1.0, 1.0, 0.24} : Envelope{0.06, 0.45, 0.0, 0.3};
    // Both directions share these limits and swap start and end. Inwards the cutoff climbs from
    // 250 to 6500 Hz while the saw rises three octaves, 110 to 880 Hz; outwards both fall.
    const double low = 250.0;
    const double high = 6500.0;
    Sound sound(length);
    Sound air = Sound::noise(random, length, envelope, inwards ? low : high, inwards ? high : low);
    air.highPass(150.0);
    sound.mix(air, 0.0, 1.0);
    Sound sweep = Sound::tone(Wave::Saw, inwards ? 110.0 : 880.0, inwards ? 880.0 : 110.0, length, envelope);
    sweep.lowPass(1800.0);
    sound.mix(sweep, 0.0, 0.25);
    return sound;
}

// ---- Level cues ----------------------------------------------------------------------------------

Sound levelColon(Random&)
{
    // The chord and the last bell note end at beat 16, or 1.92 s, which leaves 0.38 s for the
    // echo. The echo delay of 0.24 s is two beats, so repeats fall on the beat. The generator
    // parameter is unused and is there to fit the make pointer of SoundFile.
    constexpr double beat = 0.12;
    Sound sound(2.3);
    playChord(sound, {60, 64, 67}, 0, 16, beat, warmPad, 0.35);
    playNotes(sound, {{0, 4, 72}, {1, 4, 76}, {2, 4, 79}, {3, 4, 84}, {4, 4, 88}, {5, 6, 91}, {8, 8, 84}}, beat,
              glassBell, 0.35);
    playNotes(sound, {{0, 3, 48}, {4, 3, 48}, {8, 8, 36}}, beat, pulseBass, 0.5);
    sound.echo(0.24, 0.3);
    return sound;
}

Sound levelVeins(Random&)
{
    constexpr double beat = 0.11;
    Sound sound(2.3);
    const std::vector<Note> flow = {{0, 1, 64},  {1, 1, 67},  {2, 1, 71}, {3, 1, 76}, {4, 1, 71},
                                    {5, 1, 67},  {6, 1, 64},  {7, 1, 67}, {8, 1, 71}, {9, 1, 76},
                                    {10, 1, 79}, {11, 1, 83}, {12, 6, 88}};
    playNotes(sound, flow, beat, pluck, 0.4);
    playChord(sound, {52, 59, 64, 67}, 0, 18, beat, warmPad, 0.3);
    playNotes(sound, {{0, 2, 40}, {2, 2, 40}, {4, 2, 40}, {6, 2, 40}, {8, 2, 40}, {10, 2, 40}, {12, 6, 40}}, beat,
              pulseBass, 0.5);
    // One and a half beats of 0.11 s, so the repeats land halfway between the plucked notes, which
    // come one a beat.
    sound.echo(0.165, 0.35);
    return sound;
}

Sound levelHeart(Random&)
{
    Sound sound(2.3);
    // Two heartbeats, lub-dub, then a dark chord.
    for (const double at : {0.0, 0.85}) {
        sound.mix(kickDrum(0.0, 0.22), at, 1.0);
        sound.mix(kickDrum(0.0, 0.2), at + 0.24, 0.75);
    }
    constexpr double beat = 0.1;
    // Beat 16 is 1.6 s, after the last thump, which starts at 0.85 + 0.24 = 1.09 s and is asked to
    // last 0.2 s.
    playChord(sound, {50, 57, 62, 65}, 16, 6, beat, warmPad, 0.35);
    playNotes(sound, {{16, 6, 74}, {18, 4, 69}}, beat, glassBell, 0.3);
    playNotes(sound, {{0, 20, 38}}, beat, pulseBass, 0.25);
    return sound;
}

Sound levelLungs(Random& random)
{
    constexpr double beat = 0.14;
    Sound sound(2.4);
    // One breath: it swells for 0.8 s, holds until 1.2 s, where the release begins, and fades out
    // by 2.2 s.
    Sound breath = Sound::noise(random, 2.2, Envelope{0.8, 1.0, 1.0, 1.0}, 1200.0, 2500.0);
    breath.highPass(300.0);
    sound.mix(breath, 0.0, 0.8);
    // Notes start two beats apart but last six or more, so up to three overlap and build the chord
    // up gradually.
    playNotes(sound, {{0, 6, 65}, {2, 6, 69}, {4, 6, 72}, {6, 6, 76}, {8, 8, 81}}, beat, glassBell, 0.35);
    playChord(sound, {53, 60, 64, 69}, 2, 14, beat, warmPad, 0.3);
    sound.echo(0.28, 0.3);
    return sound;
}

// ---- Tunes ---------------------------------------------------------------------------------------

/// Bell arpeggio over one chord: the chord's notes up and down, one a beat.
void arpeggio(Sound& out, const std::vector<int>& chord, double fromBeat, int beats, double beatSeconds,
              Instrument instrument, double gain)
{
    // The way down leaves out both end notes, so none is struck twice when the cycle restarts:
    // three notes a b c become a b c b, and four become a b c d c b. The chord must not be empty,
    // as its size minus one is the starting index.
    std::vector<int> cycle(chord);
    for (size_t i = chord.size() - 1; i-- > 1;)
        cycle.push_back(chord[i]);
    std::vector<Note> notes;
    // Notes last two beats but start one beat apart, so neighbours ring into each other.
    for (int i = 0; i < beats; ++i)
        notes.push_back({fromBeat + i, 2.0, cycle[static_cast<size_t>(i) % cycle.size()]});
    playNotes(out, notes, beatSeconds, instrument, gain);
}

// The end beat is excluded: from 8 to 32 every 4 gives six kicks, at 8, 12, 16, 20, 24 and 28. The
// step must be above zero or the loop would not end.
void drums(Sound& out, double fromBeat, double toBeat, double every, double beatSeconds, double gain)
{
    for (double b = fromBeat; b < toBeat; b += every)
        out.mix(kickDrum(0.0, 0.2), b * beatSeconds, gain);
}

Sound startup(Random&)
{
    // Four chords of eight beats fill 8 s, and the closing chord runs from beat 32 to 38, or 9.5
    // s. Changing the beat means changing the 9.8 s below as well.
    constexpr double beat = 0.25;
    Sound sound(9.8);
    const std::vector<std::vector<int>> chords = {{57, 60, 64}, {57, 60, 65}, {55, 60, 64}, {55, 59, 62}};
    const int roots[] = {45, 41, 48, 43};
    for (size_t i = 0; i < chords.size(); ++i) {
        const double at = 8.0 * i;
        playChord(sound, chords[i], at, 8, beat, warmPad, 0.22);
        std::vector<int> high;
        for (const int n : chords[i])
            high.push_back(n + 12);
        // A fourth note on top makes the arpeggio cycle six steps long. The first chord gives 69,
        // 72, 76, 81, 76, 72, then 69 and 72 again to fill its eight beats.
        high.push_back(chords[i][0] + 24);
        arpeggio(sound, high, at, 8, beat, glassBell, 0.16);
        std::vector<Note> bass;
        for (int b = 0; b < 8; b += 2)
            bass.push_back({at + b, 1.5, roots[i]});
        playNotes(sound, bass, beat, pulseBass, 0.35);
    }
    playChord(sound, {57, 60, 64, 69}, 32, 6, beat, warmPad, 0.25);
    playNotes(sound, {{32, 6, 33 + 12}}, beat, pulseBass, 0.35);
    playNotes(sound, {{32, 4, 81}, {33, 4, 76}, {34, 6, 72}}, beat, glassBell, 0.16);
    // The melody waits until beat 16, the third chord, while the drums enter at beat 8, so the
    // tune thickens in steps.
    const std::vector<Note> lead = {{16, 2, 76}, {18, 1, 74}, {19, 1, 72}, {20, 2, 74}, {22, 2, 76},
                                    {24, 3, 79}, {27, 1, 76}, {28, 2, 74}, {30, 2, 71}, {32, 5, 69}};
    playNotes(sound, lead, beat, softLead, 0.22);
    drums(sound, 8, 32, 4, beat, 0.45);
    sound.echo(0.375, 0.28);
    return sound;
}

Sound instructions(Random&)
{
    constexpr double beat = 0.3;
    Sound sound(10.2);
    const std::vector<std::vector<int>> chords = {{62, 65, 69}, {62, 65, 70}, {62, 67, 70}, {61, 64, 69}};
    const int roots[] = {50, 46, 43, 45};
    for (size_t i = 0; i < chords.size(); ++i) {
        // Seven beats to a chord. The three-note arpeggio cycles in four steps, so it plays a b c
        // b a b c and ends on its top note just before the next chord. The closing chord starts at
        // 4 * 7 = 28, the beat written out below.
        const double at = 7.0 * i;
        playChord(sound, chords[i], at, 7, beat, warmPad, 0.25);
        std::vector<int> high;
        for (const int n : chords[i])
            high.push_back(n + 12);
        arpeggio(sound, high, at, 7, beat, glassBell, 0.14);
        playNotes(sound, {{at, 7, roots[i]}}, beat, pulseBass, 0.3);
    }
    playChord(sound, {62, 65, 69, 74}, 28, 5, beat, warmPad, 0.27);
    playNotes(sound, {{28, 5, 38 + 12}}, beat, pulseBass, 0.3);
    playNotes(sound, {{28, 5, 86}, {29, 4, 81}}, beat, glassBell, 0.14);
    sound.echo(0.45, 0.33);
    return sound;
}

Sound highScore(Random&)
{
    constexpr double beat = 0.2;
    Sound sound(7.0);
    const std::vector<std::vector<int>> chords = {{60, 64, 67}, {59, 62, 67}, {60, 64, 69}, {60, 65, 69},
                                                  {60, 64, 67}, {59, 62, 67}, {60, 64, 67}};
    const int roots[] = {48, 43, 45, 41, 48, 43, 36};
    for (size_t i = 0; i < chords.size(); ++i) {
        const double at = 4.0 * i;
        // The last chord is held for seven beats in place of four, so the piece runs to beat 24 +
        // 7 = 31, or 6.2 s. The bass loop follows the same length and plays four notes under it
        // instead of two.
        const double beats = i + 1 == chords.size() ? 7.0 : 4.0;
        playChord(sound, chords[i], at, beats, beat, warmPad, 0.2);
        std::vector<Note> bass;
        for (double b = 0; b < beats; b += 2)
            bass.push_back({at + b, 1.5, roots[i]});
        playNotes(sound, bass, beat, pulseBass, 0.32);
    }
    const std::vector<Note> fanfare = {{0, 1, 67},  {1, 1, 72},  {2, 2, 76},  {4, 1, 74},  {5, 1, 71},
                                       {6, 2, 67},  {8, 1, 72},  {9, 1, 76},  {10, 2, 81}, {12, 2, 77},
                                       {14, 1, 76}, {15, 1, 74}, {16, 1, 76}, {17, 1, 79}, {18, 2, 84},
                                       {20, 1, 83}, {21, 1, 81}, {22, 2, 79}, {24, 7, 84}};
    playNotes(sound, fanfare, beat, softLead, 0.22);
    playNotes(sound, {{24, 6, 88}, {25, 6, 91}, {26, 6, 96}}, beat, glassBell, 0.14);
    drums(sound, 0, 24, 2, beat, 0.4);
    sound.echo(0.3, 0.25);
    return sound;
}

Sound winGame(Random&)
{
    constexpr double beat = 0.25;
    Sound sound(11.0);
    const std::vector<std::vector<int>> chords = {{62, 66, 69}, {61, 64, 69}, {62, 66, 71}, {62, 67, 71}};
    const int roots[] = {38, 45, 47, 43};
    for (size_t i = 0; i < chords.size(); ++i) {
        const double at = 8.0 * i;
        playChord(sound, chords[i], at, 8, beat, warmPad, 0.2);
        std::vector<int> high;
        for (const int n : chords[i])
            high.push_back(n + 12);
        // The extra top note is the chord's middle note two octaves up, not its lowest as in
        // startup(): the first chord gives 74, 78, 81, 90.
        high.push_back(chords[i][1] + 24);
        arpeggio(sound, high, at, 8, beat, glassBell, 0.13);
        std::vector<Note> bass;
        // A bass note on each beat, cut to 0.8 of it so that repeated notes stay separate. The
        // roots are stored an octave lower than they are played here.
        for (int b = 0; b < 8; ++b)
            bass.push_back({at + b, 0.8, roots[i] + 12});
        playNotes(sound, bass, beat, pulseBass, 0.28);
    }
    playChord(sound, {62, 66, 69, 74}, 32, 8, beat, warmPad, 0.24);
    playNotes(sound, {{32, 8, 50}}, beat, pulseBass, 0.3);
    playNotes(sound, {{32, 6, 86}, {33, 6, 90}, {34, 6, 93}, {35, 6, 98}}, beat, glassBell, 0.12);
    const std::vector<Note> anthem = {{0, 2, 74},  {2, 2, 76},  {4, 4, 78},  {8, 2, 76},  {10, 2, 73},
                                      {12, 4, 69}, {16, 2, 74}, {18, 2, 78}, {20, 4, 81}, {24, 2, 79},
                                      {26, 2, 78}, {28, 4, 76}, {32, 8, 78}};
    playNotes(sound, anthem, beat, softLead, 0.22);
    drums(sound, 0, 32, 2, beat, 0.4);
    sound.echo(0.375, 0.25);
    return sound;
}

Sound loseGame(Random&)
{
    constexpr double beat = 0.4;
    Sound sound(8.4);
    const std::vector<std::vector<int>> chords = {{60, 63, 67}, {60, 63, 68}, {60, 65, 68}, {59, 62, 67}};
    const int roots[] = {48, 44, 41, 43};
    for (size_t i = 0; i < chords.size(); ++i) {
        // Four chords of four beats end at beat 16, where the closing chord, bass, bells and last
        // melody note start together. All of them stop at beat 20, which is 8 s of the 8.4 s.
        playChord(sound, chords[i], 4.0 * i, 4, beat, warmPad, 0.25);
        playNotes(sound, {{4.0 * i, 4, roots[i]}}, beat, pulseBass, 0.3);
    }
    playChord(sound, {48, 55, 60, 63}, 16, 4, beat, warmPad, 0.28);
    playNotes(sound, {{16, 4, 36}}, beat, pulseBass, 0.35);
    const std::vector<Note> lament = {{0, 2, 75}, {2, 1, 74},  {3, 1, 72},  {4, 2, 72},  {6, 1, 70},  {7, 1, 68},
                                      {8, 2, 68}, {10, 1, 67}, {11, 1, 65}, {12, 2, 67}, {14, 2, 62}, {16, 4, 60}};
    playNotes(sound, lament, beat, softLead, 0.2);
    playNotes(sound, {{16, 4, 72}, {17, 3, 67}}, beat, glassBell, 0.12);
    sound.echo(0.5, 0.33);
    return sound;
}

// One row of the table: a path relative to the output folder and the function that makes the
// sound.
struct SoundFile
{
    const char* name;
    Sound (*make)(Random&);
};

// The two zoom wrappers fix the direction, since the table holds plain functions that take just a
// generator.
Sound zoomIn(Random& random)
{
    return zoom(random, true);
}
Sound zoomOut(Random& random)
{
    return zoom(random, false);
}

// The position of a row decides its seed in makeSounds(). Add new sounds at the end, because
// inserting or reordering rows reseeds the ones that move.
constexpr SoundFile soundFiles[] = {
    {"resources/missile.wav", missile},     {"resources/pop.wav", pop},
    {"resources/MineDrop.wav", mineDrop},   {"resources/ExplosionShip.wav", explosionShip},
    {"resources/ZoomIn.wav", zoomIn},       {"resources/ZoomOut.wav", zoomOut},
    {"resources/Level1.wav", levelColon},   {"resources/Level2.wav", levelVeins},
    {"resources/Level3.wav", levelHeart},   {"resources/Level4.wav", levelLungs},
    {"resources/startup.wav", startup},     {"resources/Instructions.wav", instructions},
    {"resources/HighScore.wav", highScore}, {"resources/WinGame.wav", winGame},
    {"resources/LoseGame.wav", loseGame},
};

} // namespace

bool makeSounds(const std::string& folder)
{
    bool ok = true;
    std::uint64_t index = 0;
    for (const SoundFile& file : soundFiles) {
        // Each sound has its own seed, so changing one sound leaves the others as they were.
        Random random(soundSeed + 7919 * ++index);
        Sound sound = file.make(random);
        // Fading goes before normalising, so the peak is measured on the samples that are actually
        // saved.
        sound.fadeEdges(edgeFade);
        sound.normalise(peakLevel);
        // The save stands left of &&, so a failed file does not stop the later ones from being
        // written.
        ok = saveWav(sound.samples(), soundRate, folder + "/" + file.name) && ok;
    }
    return ok;
}
