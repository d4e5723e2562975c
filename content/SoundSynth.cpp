#include "content/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace content::synth {
namespace {

constexpr double kTwoPi = 6.283185307179586;
// Phases are 32-bit fixed-point fractions of a cycle: they wrap for free,
// and a harmonic's phase is a plain multiple.
constexpr double kPhaseUnit = 4294967296.0;
// Pitch, vibrato, glide and the envelope change at this control rate, far
// finer than the ear follows, which keeps the per-sample loops lean.
constexpr size_t kControlBlock = 32;

// Cycles (any sign, any size) as a phase; the conversion wraps modulo one cycle.
inline uint32_t ToPhase(double cycles) { return static_cast<uint32_t>(static_cast<int64_t>(cycles * kPhaseUnit)); }

// One cycle of a wave in 2^Bits points and a guard point, read with linear
// interpolation.
template <int Bits>
class Wave {
public:
    static constexpr int kSize = 1 << Bits;

    float& operator[](int i) { return m_points[static_cast<size_t>(i)]; }
    void Close() { m_points[kSize] = m_points[0]; }

    float At(uint32_t phase) const {
        const uint32_t index = phase >> kFractionBits;
        const float fraction = float(phase & kFractionMask) * kFractionScale;
        return m_points[index] + (m_points[index + 1] - m_points[index]) * fraction;
    }

private:
    static constexpr int kFractionBits = 32 - Bits;
    static constexpr uint32_t kFractionMask = (1u << kFractionBits) - 1;
    static constexpr float kFractionScale = 1.0f / float(1u << kFractionBits);
    std::array<float, kSize + 1> m_points{};
};

using SineWave = Wave<12>;
using BakedWave = Wave<10>;  // a voice's fixed timbre

const SineWave& Sine() {
    static const SineWave sine = [] {
        SineWave w;
        for (int i = 0; i < SineWave::kSize; ++i) w[i] = static_cast<float>(std::sin(kTwoPi * i / SineWave::kSize));
        w.Close();
        return w;
    }();
    return sine;
}

// A voice whose partials and FM depth never change has one fixed wave shape.
bool HasFixedTimbre(const Voice& v) {
    const bool fm = v.fmIndex != 0 && v.fmRatio > 0;
    return !fm || (v.fmDecay == 0 && v.fmRatio == std::round(v.fmRatio));
}

// Deeper than ±3 radians adds only noise (and would overflow the phase offset).
double FmIndexCycles(const Voice& v) { return std::clamp(v.fmIndex, -3.0, 3.0) / kTwoPi; }

BakedWave Bake(const Voice& v) {
    const SineWave& sine = Sine();
    const bool fm = v.fmIndex != 0 && v.fmRatio > 0;
    const double index = FmIndexCycles(v);
    BakedWave wave;
    for (int i = 0; i < BakedWave::kSize; ++i) {
        const double cycle = double(i) / BakedWave::kSize;
        const double argument = fm ? cycle + index * sine.At(ToPhase(cycle * v.fmRatio)) : cycle;
        double value = 0;
        for (size_t k = 0; k < v.partials.size(); ++k)
            if (v.partials[k] != 0) value += v.partials[k] * sine.At(ToPhase(argument * double(k + 1)));
        wave[i] = static_cast<float>(value);
    }
    wave.Close();
    return wave;
}

// The oscillators of one voice between control blocks.
struct OscillatorState {
    uint32_t phase = 0;
    uint32_t modulatorPhase = 0;
    uint32_t detunePhase = 0;
    float fmIndex = 0;  // in phase units
    float fmFall = 1;
    float partials[4] = {1, 0, 0, 0};
    float detuneLevel = 0;
};

struct BlockSteps {
    uint32_t carrier;
    uint32_t modulator;
    uint32_t detune;
};

// One control block of raw oscillator output, specialised on the features
// a voice uses so the per-sample loop carries no tests. `Carrier` is the
// sine (FM voices) or the voice's baked wave (fixed timbres).
template <class Carrier, bool Fm, int Overtones, bool Detune>
void RenderBlock(const Carrier& carrier, OscillatorState& s, const BlockSteps& step, float* out, size_t count) {
    const SineWave& sine = Sine();
    uint32_t phase = s.phase, modulatorPhase = s.modulatorPhase, detunePhase = s.detunePhase;
    float fmIndex = s.fmIndex;
    for (size_t n = 0; n < count; ++n) {
        uint32_t argument = phase;
        if constexpr (Fm) {
            argument += static_cast<uint32_t>(static_cast<int32_t>(fmIndex * sine.At(modulatorPhase)));
            modulatorPhase += step.modulator;
            fmIndex *= s.fmFall;
        }
        float value = s.partials[0] * carrier.At(argument);
        if constexpr (Overtones >= 1) value += s.partials[1] * carrier.At(argument * 2);
        if constexpr (Overtones >= 2) value += s.partials[2] * carrier.At(argument * 3);
        if constexpr (Overtones >= 3) value += s.partials[3] * carrier.At(argument * 4);
        if constexpr (Detune) {
            value += s.detuneLevel * carrier.At(detunePhase);
            detunePhase += step.detune;
        }
        out[n] = value;
        phase += step.carrier;
    }
    s.phase = phase;
    s.modulatorPhase = modulatorPhase;
    s.detunePhase = detunePhase;
    s.fmIndex = fmIndex;
}

using FmRenderer = void (*)(const SineWave&, OscillatorState&, const BlockSteps&, float*, size_t);

template <size_t... I>
constexpr std::array<FmRenderer, sizeof...(I)> MakeFmRenderers(std::index_sequence<I...>) {
    return {&RenderBlock<SineWave, true, int(I >> 1), (I & 1) != 0>...};
}

FmRenderer ChooseFmRenderer(int overtones, bool detune) {
    static constexpr auto renderers = MakeFmRenderers(std::make_index_sequence<8>{});
    return renderers[static_cast<size_t>(std::clamp(overtones, 0, 3) * 2 + (detune ? 1 : 0))];
}

// Runs a voice's oscillators block by block, moving pitch at the control rate.
template <class Carrier, class Render>
void RunOscillators(const Voice& v, const Carrier& carrier, OscillatorState& state, Render render, float* out,
                    size_t length) {
    double increment = v.hz / kSampleRate;  // cycles per sample
    const int64_t glideSamples = v.glideToHz > 0 ? std::max<int64_t>(1, SecondsToSamples(v.glideSeconds)) : 0;
    const double glideStep =
        glideSamples ? std::pow(v.glideToHz / v.hz, double(kControlBlock) / double(glideSamples)) : 1.0;
    const bool vibrato = v.vibratoCents != 0 && v.vibratoHz > 0;
    const double vibratoIncrement = v.vibratoHz * kControlBlock / kSampleRate;  // cycles per block
    const double vibratoDepth = v.vibratoCents * std::log(2.0) / 1200.0;
    const double perOnsetSample = 1.0 / std::max(1.0, double(SecondsToSamples(0.3)));  // vibrato fades in
    const double detuneRatio = std::exp2(v.detuneCents / 1200.0);
    double vibratoPhase = 0;
    for (size_t start = 0; start < length; start += kControlBlock) {
        double step = increment;
        if (vibrato) {
            const double onset = std::min(1.0, double(start) * perOnsetSample);
            step *= 1 + vibratoDepth * onset * std::sin(kTwoPi * vibratoPhase);
            vibratoPhase += vibratoIncrement;
        }
        const BlockSteps steps{ToPhase(step), ToPhase(step * v.fmRatio), ToPhase(step * detuneRatio)};
        render(carrier, state, steps, out + start, std::min(kControlBlock, length - start));
        if (static_cast<int64_t>(start) < glideSamples) increment *= glideStep;
    }
}

// The envelope in closed form, so it can be sampled anywhere.
class EnvelopeCurve {
public:
    EnvelopeCurve(const Envelope& e, int64_t heldSamples)
        : m_held(heldSamples),
          m_attack(std::max<int64_t>(1, SecondsToSamples(e.attack))),
          m_release(std::max<int64_t>(1, SecondsToSamples(e.release))),
          m_sustain(std::clamp(e.sustain, 0.0, 1.0)),
          m_decayTime(std::max(1.0, SecondsToSamples(e.decay) / 3.0)),
          m_releaseTime(m_release / 4.0),
          m_levelAtRelease(m_held > 0 ? HeldLevel(m_held - 1) : 0) {}

    int64_t length() const { return m_held + m_release; }

    double At(int64_t n) const {
        if (n < m_held) return HeldLevel(n);
        if (n >= length()) return 0;
        // The release falls exponentially and is pulled to exactly zero at its end.
        return m_levelAtRelease * std::exp(-double(n - m_held) / m_releaseTime) * double(length() - n) /
               double(m_release);
    }

private:
    double HeldLevel(int64_t n) const {
        if (n < m_attack) {
            const double a = double(n + 1) / double(m_attack);
            return a * a * (3 - 2 * a);  // eased so the onset is soft
        }
        return m_sustain + (1 - m_sustain) * std::exp(-double(n - m_attack) / m_decayTime);
    }

    int64_t m_held;
    int64_t m_attack;
    int64_t m_release;
    double m_sustain;
    double m_decayTime;
    double m_releaseTime;
    double m_levelAtRelease;
};

// Multiplies samples by a straight ramp; whole blocks have a fixed length
// so the compiler vectorises them.
inline void Ramp(float* samples, size_t count, float from, float slope) {
    static constexpr auto kSteps = [] {
        std::array<float, kControlBlock> steps{};
        for (size_t i = 0; i < kControlBlock; ++i) steps[i] = float(i);
        return steps;
    }();
    if (count == kControlBlock) {
        for (size_t i = 0; i < kControlBlock; ++i) samples[i] *= from + slope * kSteps[i];
        return;
    }
    for (size_t i = 0; i < count; ++i) samples[i] *= from + slope * kSteps[i];
}

// Applies the envelope and the voice's gain: the curve is sampled once per
// control block and followed linearly within it.
void ApplyEnvelope(float* out, size_t length, const EnvelopeCurve& curve, double gain) {
    for (size_t start = 0; start < length; start += kControlBlock) {
        const size_t count = std::min(kControlBlock, length - start);
        const float from = static_cast<float>(gain * curve.At(static_cast<int64_t>(start)));
        const float to = static_cast<float>(gain * curve.At(static_cast<int64_t>(start + count)));
        Ramp(out + start, count, from, (to - from) / float(count));
    }
}

// out += gain × in, in whole groups of four so the compiler vectorises it.
void AddScaled(float* __restrict out, const float* __restrict in, float gain, size_t count) {
    const size_t groups = count & ~size_t(3);
    for (size_t i = 0; i < groups; ++i) out[i] += gain * in[i];
    for (size_t i = groups; i < count; ++i) out[i] += gain * in[i];
}

inline int16_t ToSample(float value) {
    const float clamped = std::min(32767.0f, std::max(-32767.0f, value));
    return static_cast<int16_t>(clamped + std::copysign(0.5f, clamped));
}

}  // namespace

double NoteHz(double midi) { return 440.0 * std::exp2((midi - 69.0) / 12.0); }

int64_t SecondsToSamples(double seconds) {
    return seconds > 0 ? static_cast<int64_t>(std::llround(seconds * kSampleRate)) : 0;
}

namespace {

// Renders into the front of `out` (grown if needed, never shrunk, so one
// buffer serves many voices); returns the voice's length.
size_t RenderVoiceInto(const Voice& v, std::vector<float>& out) {
    if (v.hz <= 0 || v.gain == 0) return 0;
    const EnvelopeCurve envelope(v.envelope, SecondsToSamples(v.seconds));
    const size_t length = static_cast<size_t>(envelope.length());
    if (out.size() < length) out.resize(length);
    OscillatorState state;
    state.detuneLevel = static_cast<float>(v.detuneLevel);
    const bool detune = v.detuneLevel != 0;
    if (HasFixedTimbre(v)) {
        const BakedWave wave = Bake(v);
        RunOscillators(v, wave, state,
                       detune ? &RenderBlock<BakedWave, false, 0, true> : &RenderBlock<BakedWave, false, 0, false>,
                       out.data(), length);
    } else {
        state.fmIndex = static_cast<float>(FmIndexCycles(v) * kPhaseUnit);
        state.fmFall = static_cast<float>(v.fmDecay > 0 ? std::exp(-v.fmDecay / kSampleRate) : 1.0);
        int overtones = 0;
        for (int k = 0; k < 4; ++k) {
            state.partials[k] = static_cast<float>(v.partials[static_cast<size_t>(k)]);
            if (k > 0 && state.partials[k] != 0) overtones = k;
        }
        RunOscillators(v, Sine(), state, ChooseFmRenderer(overtones, detune), out.data(), length);
    }
    ApplyEnvelope(out.data(), length, envelope, v.gain);
    return length;
}

}  // namespace

std::vector<float> RenderVoice(const Voice& voice) {
    std::vector<float> out;
    out.resize(RenderVoiceInto(voice, out));
    return out;
}

void Score::Add(double startSeconds, const Voice& voice) {
    if (voice.hz > 0 && voice.gain != 0) m_starts[voice].push_back(SecondsToSamples(startSeconds));
}

void Score::RenderInto(Mix& mix) const {
    std::vector<float> rendered;
    for (const auto& [voice, starts] : m_starts) {
        const size_t length = RenderVoiceInto(voice, rendered);
        for (int64_t start : starts) mix.Add(start, rendered.data(), length);
    }
}

void Mix::MakeRoom(int64_t end) {
    if (!m_loop && end > size()) m_samples.resize(static_cast<size_t>(end), 0.0f);
}

void Mix::Add(int64_t startSample, const float* samples, size_t samplesCount, double gain) {
    const int64_t count = static_cast<int64_t>(samplesCount);
    if (count == 0 || startSample < 0) return;
    MakeRoom(startSample + count);
    const int64_t size = this->size();
    if (size == 0) return;
    float* out = m_samples.data();
    // Loops wrap: the run is split into the pieces that fit before the end.
    int64_t at = m_loop ? startSample % size : startSample;
    int64_t done = 0;
    while (done < count && at < size) {
        const int64_t run = std::min(count - done, size - at);
        AddScaled(out + at, samples + done, static_cast<float>(gain), static_cast<size_t>(run));
        done += run;
        at = m_loop ? 0 : size;
    }
}

void Mix::AddVoice(double startSeconds, const Voice& voice) {
    const std::vector<float> rendered = RenderVoice(voice);
    Add(SecondsToSamples(startSeconds), rendered.data(), rendered.size());
}

void Mix::AddNoise(double startSeconds, double seconds, double gain, double smoothing, uint32_t seed) {
    std::vector<float> noise(static_cast<size_t>(SecondsToSamples(seconds)));
    const double keep = std::clamp(smoothing, 0.0, 0.99);
    uint32_t state = seed ? seed : 1;
    double filtered = 0;
    for (size_t n = 0; n < noise.size(); ++n) {
        state = state * 1664525u + 1013904223u;
        const double white = double(state >> 8) / double(1u << 23) - 1.0;
        filtered = keep * filtered + (1 - keep) * white;
        const double fall = 1.0 - double(n) / double(noise.size());
        noise[n] = static_cast<float>(gain * fall * fall * filtered);
    }
    Add(SecondsToSamples(startSeconds), noise.data(), noise.size());
}

void Mix::AddWithEcho(const Mix& other, double gain, double delaySeconds, const std::vector<double>& tapGains) {
    const int64_t delay = SecondsToSamples(delaySeconds);
    const std::vector<float>& source = other.samples();
    Add(0, source.data(), source.size(), gain);
    for (size_t tap = 0; tap < tapGains.size(); ++tap)
        Add(delay * static_cast<int64_t>(tap + 1), source.data(), source.size(), gain * tapGains[tap]);
}

std::shared_ptr<const platform::AudioClip> ToClip(std::string name, const Mix& mix, double peakDb) {
    auto clip = std::make_shared<platform::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = kSampleRate;
    clip->channels = 1;
    const std::vector<float>& samples = mix.samples();
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    const float scale = peak > 0 ? static_cast<float>(std::pow(10.0, peakDb / 20.0) * 32767.0 / peak) : 0.0f;
    clip->samples.resize(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) clip->samples[i] = ToSample(samples[i] * scale);
    // A one-shot ends on an exact zero, whatever its last voice did.
    if (!mix.loop()) {
        const size_t fade = std::min<size_t>(samples.size(), static_cast<size_t>(SecondsToSamples(0.004)));
        for (size_t i = samples.size() - fade; i < samples.size(); ++i)
            clip->samples[i] = static_cast<int16_t>(clip->samples[i] * double(samples.size() - 1 - i) / double(fade));
    }
    return clip;
}

}  // namespace content::synth
