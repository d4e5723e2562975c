#pragma once
// Small synthesiser the sound bank is built with: table sine oscillators,
// ADSR envelopes, two-operator FM with additive partials, pitch glides and
// vibrato, circular echo for loops, and conversion to a normalised clip.
// Everything renders into a mono float mix at kSampleRate; a mix marked as
// a loop wraps every tail that passes its end back onto its start, so the
// loop has no seam.
#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioClip.h"

namespace content::synth {

constexpr int kSampleRate = 22050;

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(double midi);
int64_t SecondsToSamples(double seconds);

struct Envelope {
    double attack = 0.01;   // seconds to full level
    double decay = 0.1;     // seconds to fall most of the way to sustain
    double sustain = 0.7;   // level held while the note is down
    double release = 0.2;   // seconds to silence after the note ends
    friend auto operator<=>(const Envelope&, const Envelope&) = default;
};

struct Voice {
    double hz = 440;
    double seconds = 0.2;  // how long the note is held, before the release
    double gain = 0.5;
    Envelope envelope;
    // Additive partials: harmonic k+1 at relative level partials[k].
    std::array<double, 4> partials{1, 0, 0, 0};
    // FM: a modulator at fmRatio × hz bends the fundamental by fmIndex
    // radians, falling by fmDecay per second (bells, mallets, pianos).
    double fmRatio = 0;
    double fmIndex = 0;
    double fmDecay = 0;
    // Glide to glideToHz over glideSeconds (0: no glide).
    double glideToHz = 0;
    double glideSeconds = 0;
    double vibratoHz = 0;
    double vibratoCents = 0;
    // A second, plain sine a few cents away for a chorused body (0: none).
    double detuneCents = 0;
    double detuneLevel = 0;
    friend auto operator<=>(const Voice&, const Voice&) = default;
};

// One voice, dry, from its first sample until it falls silent.
std::vector<float> RenderVoice(const Voice& voice);

class Mix;

// Notes gathered for one mix and rendered together: a piece plays the same
// notes many times, and each distinct one is rendered only once.
class Score {
public:
    void Add(double startSeconds, const Voice& voice);
    void RenderInto(Mix& mix) const;

private:
    std::map<Voice, std::vector<int64_t>> m_starts;  // start samples of each distinct voice
};

// A mono float buffer under construction. A one-shot grows to hold
// whatever is added; a loop keeps its length and wraps.
class Mix {
public:
    Mix(int64_t samples, bool loop) : m_samples(static_cast<size_t>(samples), 0.0f), m_loop(loop) {}

    int64_t size() const { return static_cast<int64_t>(m_samples.size()); }
    bool loop() const { return m_loop; }
    std::vector<float>& samples() { return m_samples; }
    const std::vector<float>& samples() const { return m_samples; }

    // Renders one note and adds it from `startSeconds` on.
    void AddVoice(double startSeconds, const Voice& voice);
    // Adds `count` rendered samples, scaled by `gain`, from `startSample` on.
    void Add(int64_t startSample, const float* samples, size_t count, double gain = 1.0);
    // A soft noise burst (clicks, breaths), low-passed by `smoothing` 0..1.
    void AddNoise(double startSeconds, double seconds, double gain, double smoothing, uint32_t seed);
    // Adds `other` scaled by `gain`, with delayed copies (echo taps) of it.
    void AddWithEcho(const Mix& other, double gain, double delaySeconds, const std::vector<double>& tapGains);

private:
    // A one-shot grows so that `end` samples fit.
    void MakeRoom(int64_t end);

    std::vector<float> m_samples;
    bool m_loop;
};

// Scales the mix so its peak sits at `peakDb` dBFS, fades the edges of a
// one-shot a little, and converts to a 16-bit clip.
std::shared_ptr<const platform::AudioClip> ToClip(std::string name, const Mix& mix, double peakDb);

}  // namespace content::synth
