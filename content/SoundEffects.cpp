#include "content/SoundEffects.h"

#include <algorithm>
#include <string>

#include "content/SoundSynth.h"

namespace content {
namespace {

using synth::Mix;
using synth::NoteHz;
using synth::Voice;

constexpr double kEffectPeakDb = -3.0;

Mix OneShot() { return Mix(0, false); }

SoundClip Finish(const char* name, const Mix& mix) { return synth::ToClip(name, mix, kEffectPeakDb); }

Voice Bell(double midi, double seconds, double ratio, double index) {
    Voice v;
    v.hz = NoteHz(midi);
    v.seconds = seconds;
    v.gain = 0.4;
    v.envelope = {0.002, seconds, 0, 0.08};
    v.fmRatio = ratio;
    v.fmIndex = index;
    v.fmDecay = 4.0 / seconds;
    return v;
}

// A sine that glides from one note to another.
Voice Glide(double fromMidi, double toMidi, double seconds, double glideSeconds) {
    Voice v;
    v.hz = NoteHz(fromMidi);
    v.glideToHz = NoteHz(toMidi);
    v.glideSeconds = glideSeconds;
    v.seconds = seconds;
    v.gain = 0.4;
    v.envelope = {0.005, seconds, 0.2, 0.05};
    v.partials = {1, 0.15, 0, 0};
    return v;
}

}  // namespace

SoundClip MakePickUpSound() {
    Mix mix = OneShot();
    Voice v = Glide(76, 83, 0.09, 0.07);  // E5 up to B5
    v.fmRatio = 2;
    v.fmIndex = 0.5;
    v.fmDecay = 20;
    mix.AddVoice(0, v);
    return Finish("PickUp", mix);
}

SoundClip MakeSetDownSound() {
    Mix mix = OneShot();
    // Marimba-like: a high modulator ratio that dies away at once.
    for (auto [start, midi] : {std::pair{0.0, 81.0}, std::pair{0.07, 76.0}}) {
        Voice v = Bell(midi, 0.18, 4, 1.2);
        v.fmDecay = 40;
        mix.AddVoice(start, v);
    }
    return Finish("SetDown", mix);
}

SoundClip MakeCantMoveSound() {
    Mix mix = OneShot();
    for (auto [start, midi] : {std::pair{0.0, 55.0}, std::pair{0.12, 54.0}}) {  // G3, then F#3
        Voice v;
        v.hz = NoteHz(midi);
        v.seconds = 0.08;
        v.gain = 0.4;
        v.envelope = {0.004, 0.08, 0.4, 0.05};
        v.partials = {1, 0, 0.3, 0};  // hollow, square-ish
        v.partials[3] = 0.1;
        mix.AddVoice(start, v);
    }
    return Finish("CantMove", mix);
}

SoundClip MakeColorChangeSound() {
    Mix mix = OneShot();
    const double notes[] = {84, 86, 88, 91};  // C6 D6 E6 G6
    for (int i = 0; i < 4; ++i) {
        Voice v = Bell(notes[i], 0.22, 2, 1.0);
        v.gain = 0.3;
        mix.AddVoice(i * 0.035, v);
    }
    return Finish("ColorChange", mix);
}

SoundClip MakeRayRotationSound() {
    Mix mix = OneShot();
    Voice v = Glide(71, 83, 0.18, 0.16);  // B4 swept up an octave
    v.envelope = {0.03, 0.18, 0.5, 0.06};
    v.vibratoHz = 18;  // a fluttering edge, like light through a slit
    v.vibratoCents = 25;
    mix.AddVoice(0, v);
    mix.AddNoise(0, 0.12, 0.05, 0.85, 7);
    return Finish("RayRotation", mix);
}

SoundClip MakeMultipleRayRotationSound() {
    Mix mix = OneShot();
    for (double offset : {0.0, 7.0, 12.0}) {  // root, fifth, octave
        Voice v = Glide(67 + offset, 79 + offset, 0.24, 0.2);
        v.envelope = {0.03, 0.24, 0.5, 0.08};
        v.gain = 0.25;
        v.detuneCents = 10;
        v.detuneLevel = 0.4;
        mix.AddVoice(offset * 0.004, v);
    }
    return Finish("MultipleRayRotation", mix);
}

SoundClip MakeReflectorRotationSound() {
    Mix mix = OneShot();
    mix.AddVoice(0, Bell(88, 0.32, 1.41, 2.5));  // E6 with an inharmonic, metallic partial
    mix.AddNoise(0, 0.015, 0.15, 0.3, 11);
    return Finish("ReflectorRotation", mix);
}

SoundClip MakeGrowUpSound(int step) {
    static constexpr double kNotes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    const double midi = kNotes[std::clamp(step, 1, 4) - 1];
    Mix mix = OneShot();
    Voice v = Glide(midi - 7, midi, 0.22, 0.06);  // a bloop that sprouts up a fifth
    v.envelope = {0.01, 0.25, 0.3, 0.1};
    v.fmRatio = 1;
    v.fmIndex = 0.4;
    v.fmDecay = 6;
    mix.AddVoice(0, v);
    return Finish(("GrowUp" + std::to_string(std::clamp(step, 1, 4))).c_str(), mix);
}

SoundClip MakeMenuClickSound() {
    Mix mix = OneShot();
    Voice v;
    v.hz = 1760;
    v.seconds = 0.04;
    v.gain = 0.4;
    v.envelope = {0.001, 0.025, 0, 0.015};
    mix.AddVoice(0, v);
    mix.AddNoise(0, 0.004, 0.12, 0.2, 3);
    return Finish("MenuClick", mix);
}

SoundClip MakeClearSound() {
    Mix mix = OneShot();
    const double arpeggio[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        Voice v = Bell(arpeggio[i], i == 3 ? 1.6 : 0.5, 1, 1.5);
        v.gain = 0.3;
        mix.AddVoice(i * 0.11, v);
    }
    // The held chord under the last note, and a sparkle on top.
    for (double midi : {60.0, 64.0, 67.0, 72.0}) {
        Voice v;
        v.hz = NoteHz(midi);
        v.seconds = 1.2;
        v.gain = 0.12;
        v.envelope = {0.08, 0.8, 0.7, 0.6};
        v.partials = {1, 0.2, 0.05, 0};
        v.detuneCents = 6;
        v.detuneLevel = 0.5;
        mix.AddVoice(0.33, v);
    }
    for (int i = 0; i < 2; ++i) {
        Voice v = Bell(i == 0 ? 88 : 91, 0.6, 3.5, 1.2);
        v.gain = 0.12;
        mix.AddVoice(0.5 + i * 0.09, v);
    }
    return Finish("Clear", mix);
}

SoundClip MakeBlockCompleteSound() {
    Mix mix = OneShot();
    mix.AddVoice(0, Bell(79, 0.85, 3.5, 1.8));      // G5
    mix.AddVoice(0.08, Bell(86, 0.8, 3.5, 1.5));    // D6
    return Finish("BlockComplete", mix);
}

}  // namespace content
