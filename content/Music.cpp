#include "content/Music.h"

#include <array>
#include <vector>

#include "content/SoundSynth.h"

namespace content {
namespace {

using synth::Mix;
using synth::NoteHz;
using synth::Voice;

constexpr int kBeatsPerBar = 4;
constexpr int kBars = 8;
constexpr double kMusicPeakDb = -4.0;

struct Chord {
    int bass;                  // MIDI note of the bass
    std::array<int, 4> tones;  // the pad's voicing
};

// A melody note: bar, beat within the bar, length in beats, MIDI note.
struct Note {
    int bar;
    double beat;
    double beats;
    int midi;
};

struct Piece {
    double beatSeconds;
    std::array<Chord, kBars> chords;
    std::vector<Note> melody;

    double barSeconds() const { return beatSeconds * kBeatsPerBar; }
    double totalSeconds() const { return barSeconds() * kBars; }
    double At(int bar, double beat) const { return bar * barSeconds() + beat * beatSeconds; }
};

// --- title ------------------------------------------------------------------

// Beat of 14112 samples (93.75 beats a minute), so bars fall on whole samples.
const Piece& TitlePiece() {
    static const Piece piece{
        14112.0 / synth::kSampleRate,
        {{{48, {55, 60, 64, 71}},    // Cmaj7
          {45, {57, 60, 64, 67}},    // Am7
          {41, {57, 60, 65, 67}},    // Fadd9
          {43, {55, 59, 62, 65}},    // G7
          {48, {55, 60, 64, 67}},    // C
          {40, {55, 59, 64, 67}},    // Em
          {41, {57, 60, 65, 69}},    // F
          {43, {53, 59, 62, 67}}}},  // G7, back to C
        {{0, 0, 1.5, 76}, {0, 1.5, 0.5, 74}, {0, 2, 1, 72},   {0, 3, 1, 79},
         {1, 0, 2, 81},   {1, 2, 1, 79},     {1, 3, 1, 76},
         {2, 0, 1.5, 77}, {2, 1.5, 0.5, 76}, {2, 2, 1, 74},   {2, 3, 1, 72},
         {3, 0, 3, 74},   {3, 3, 0.5, 67},   {3, 3.5, 0.5, 71},
         {4, 0, 1, 76},   {4, 1, 1, 79},     {4, 2, 1.5, 84}, {4, 3.5, 0.5, 83},
         {5, 0, 2, 79},   {5, 2, 1, 76},     {5, 3, 1, 79},
         {6, 0, 1.5, 81}, {6, 1.5, 0.5, 79}, {6, 2, 1, 77},   {6, 3, 1, 76},
         {7, 0, 2, 74},   {7, 3, 0.5, 71},   {7, 3.5, 0.5, 74}},
    };
    return piece;
}

Voice SoftPad(int midi, double seconds) {
    Voice v;
    v.hz = NoteHz(midi);
    v.seconds = seconds;
    v.gain = 0.05;
    v.envelope = {0.35, 1.5, 0.75, 0.9};
    v.partials = {1, 0.18, 0.05, 0};
    v.detuneCents = 7;
    v.detuneLevel = 0.6;
    return v;
}

Voice RoundBass(int midi, double seconds, double gain) {
    Voice v;
    v.hz = NoteHz(midi);
    v.seconds = seconds;
    v.gain = gain;
    v.envelope = {0.015, 0.5, 0.5, 0.25};
    v.partials = {1, 0.35, 0.12, 0};
    return v;
}

// A gentle electric piano: FM at ratio 1 whose brightness fades.
Voice ElectricPiano(int midi, double seconds) {
    Voice v;
    v.hz = NoteHz(midi);
    v.seconds = seconds;
    v.gain = 0.22;
    v.envelope = {0.008, 0.8, 0.35, 0.35};
    v.fmRatio = 1;
    v.fmIndex = 1.2;
    v.fmDecay = 2.5;
    return v;
}

Voice Kalimba(int midi) {
    Voice v;
    v.hz = NoteHz(midi);
    v.seconds = 0.4;
    v.gain = 0.06;
    v.envelope = {0.003, 0.35, 0, 0.1};
    v.partials = {1, 0.1, 0, 0};
    v.fmRatio = 4;
    v.fmIndex = 0.6;
    v.fmDecay = 12;
    return v;
}

// --- ending -----------------------------------------------------------------

// Beat of 15876 samples (83.3 beats a minute).
const Piece& EndingPiece() {
    static const Piece piece{
        15876.0 / synth::kSampleRate,
        {{{41, {53, 57, 60, 64}},    // Fmaj7
          {40, {52, 55, 60, 64}},    // C/E
          {38, {53, 57, 62, 65}},    // Dm
          {46, {53, 58, 62, 65}},    // Bb
          {45, {53, 57, 60, 65}},    // F/A
          {46, {53, 58, 62, 69}},    // Bbmaj7
          {43, {53, 58, 62, 67}},    // Gm7
          {48, {52, 55, 58, 64}}}},  // C7, back to F
        {{0, 0, 1.5, 69}, {0, 1.5, 0.5, 70}, {0, 2, 2, 72},
         {1, 0, 1, 74},   {1, 1, 1, 72},     {1, 2, 2, 67},
         {2, 0, 1, 69},   {2, 1, 1, 74},     {2, 2, 1.5, 77}, {2, 3.5, 0.5, 76},
         {3, 0, 2, 74},   {3, 2, 1, 70},     {3, 3, 1, 72},
         {4, 0, 1.5, 72}, {4, 1.5, 0.5, 69}, {4, 2, 1, 65},   {4, 3, 1, 69},
         {5, 0, 1, 70},   {5, 1, 1, 74},     {5, 2, 2, 77},
         {6, 0, 1, 77},   {6, 1, 1, 74},     {6, 2, 1, 70},   {6, 3, 1, 67},
         {7, 0, 1, 72},   {7, 1, 1, 70},     {7, 2, 2, 67}},
    };
    return piece;
}

// Bowed strings: FM at ratio 1 held steady gives a soft saw-like body.
Voice WarmStrings(int midi, double seconds) {
    Voice v;
    v.hz = NoteHz(midi);
    v.seconds = seconds;
    v.gain = 0.045;
    v.envelope = {0.7, 1.0, 0.85, 1.3};
    v.fmRatio = 1;
    v.fmIndex = 0.9;
    v.detuneCents = 9;
    v.detuneLevel = 0.7;
    v.vibratoHz = 4.5;
    v.vibratoCents = 6;
    return v;
}

Voice Flute(int midi, double seconds) {
    Voice v;
    v.hz = NoteHz(midi);
    v.seconds = seconds;
    v.gain = 0.2;
    v.envelope = {0.07, 0.3, 0.8, 0.3};
    v.partials = {1, 0.12, 0.04, 0};
    v.vibratoHz = 5;
    v.vibratoCents = 12;
    return v;
}

Voice SoftBell(int midi) {
    Voice v;
    v.hz = NoteHz(midi);
    v.seconds = 2.5;
    v.gain = 0.05;
    v.envelope = {0.002, 2.5, 0, 0.3};
    v.fmRatio = 3.5;
    v.fmIndex = 1.5;
    v.fmDecay = 3;
    return v;
}

// --- shared -----------------------------------------------------------------

// The melody, ringing through a dotted-quarter echo.
template <class MakeVoice>
void AddEchoedMelody(Mix& mix, const Piece& piece, double legato, MakeVoice make) {
    synth::Score score;
    for (const Note& note : piece.melody)
        score.Add(piece.At(note.bar, note.beat), make(note.midi, note.beats * piece.beatSeconds * legato));
    Mix melody(mix.size(), true);
    score.RenderInto(melody);
    mix.AddWithEcho(melody, 1.0, 1.5 * piece.beatSeconds, {0.28, 0.1});
}

}  // namespace

std::shared_ptr<const platform::AudioClip> ComposeTitleTheme() {
    const Piece& piece = TitlePiece();
    const int64_t length = synth::SecondsToSamples(piece.totalSeconds());
    Mix mix(length, true);
    synth::Score score;
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = piece.chords[bar];
        for (int tone : chord.tones) score.Add(piece.At(bar, 0), SoftPad(tone, piece.barSeconds()));
        score.Add(piece.At(bar, 0), RoundBass(chord.bass, 1.8 * piece.beatSeconds, 0.16));
        score.Add(piece.At(bar, 2), RoundBass(chord.bass + 7, 1.8 * piece.beatSeconds, 0.12));
        // The second half adds a kalimba arpeggio over the chords.
        if (bar >= kBars / 2) {
            static constexpr int kPattern[8] = {0, 2, 1, 3, 2, 1, 3, 2};
            for (int eighth = 0; eighth < 8; ++eighth)
                score.Add(piece.At(bar, eighth * 0.5), Kalimba(chord.tones[kPattern[eighth]] + 12));
        }
    }
    score.RenderInto(mix);
    AddEchoedMelody(mix, piece, 0.9, ElectricPiano);
    return synth::ToClip("TitleTheme", mix, kMusicPeakDb);
}

std::shared_ptr<const platform::AudioClip> ComposeEndingTheme() {
    const Piece& piece = EndingPiece();
    const int64_t length = synth::SecondsToSamples(piece.totalSeconds());
    Mix mix(length, true);
    synth::Score score;
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = piece.chords[bar];
        for (int tone : chord.tones) score.Add(piece.At(bar, 0), WarmStrings(tone, piece.barSeconds()));
        score.Add(piece.At(bar, 0), RoundBass(chord.bass, 3.6 * piece.beatSeconds, 0.16));
        score.Add(piece.At(bar, 0), SoftBell(chord.tones[3] + 12));
        score.Add(piece.At(bar, 2), SoftBell(chord.tones[1] + 12));
    }
    score.RenderInto(mix);
    AddEchoedMelody(mix, piece, 0.95, Flute);
    return synth::ToClip("EndingTheme", mix, kMusicPeakDb);
}

}  // namespace content
