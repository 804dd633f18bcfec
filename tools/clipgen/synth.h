// The small synthesiser behind the clip generator: oscillators, noise,
// envelopes and filters over float buffers at one sample rate. Everything
// draws its randomness from one seeded generator, so a run makes the same
// sound every time.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace clipgen {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Buffer = std::vector<float>;

// A plain xorshift: the same numbers on every machine and compiler, unlike
// the standard distributions.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    uint64_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    // [0, 1)
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    // [-1, 1)
    double bipolar() { return uniform() * 2.0 - 1.0; }
    int range(int lo, int hiExclusive) {
        return lo + static_cast<int>(next() % static_cast<uint64_t>(hiExclusive - lo));
    }

private:
    uint64_t state_;
};

inline int frames(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
inline double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

enum class Wave { Sine, Triangle, Saw, Square, Pulse25 };

// Band-limited enough for our purpose: the saw and square get a soft edge
// (polyBLEP), which keeps high leads from fizzing.
inline double polyBlep(double t, double dt) {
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

class Osc {
public:
    explicit Osc(Wave w, double phase = 0.0) : wave_(w), phase_(phase) {}
    double step(double hz) {
        double dt = std::clamp(hz / kRate, 0.0, 0.49);
        double t = phase_;
        double v = 0.0;
        switch (wave_) {
            case Wave::Sine: v = std::sin(kTwoPi * t); break;
            case Wave::Triangle: v = 4.0 * std::abs(t - 0.5) - 1.0; break;
            case Wave::Saw: v = 2.0 * t - 1.0 - polyBlep(t, dt); break;
            case Wave::Square:
            case Wave::Pulse25: {
                double width = wave_ == Wave::Square ? 0.5 : 0.25;
                v = t < width ? 1.0 : -1.0;
                v += polyBlep(t, dt);
                v -= polyBlep(std::fmod(t + 1.0 - width, 1.0), dt);
                break;
            }
        }
        phase_ += dt;
        if (phase_ >= 1.0) phase_ -= 1.0;
        return v;
    }

private:
    Wave wave_;
    double phase_;
};

// Chamberlin state-variable filter: one object gives low, band and high pass.
class Svf {
public:
    struct Out {
        double low, band, high;
    };
    Out step(double in, double cutoffHz, double q) {
        double f = 2.0 * std::sin(kPi * std::clamp(cutoffHz, 10.0, kRate / 6.0) / kRate);
        double damp = 1.0 / std::max(q, 0.5);
        low_ += f * band_;
        double high = in - low_ - damp * band_;
        band_ += f * high;
        return {low_, band_, high};
    }

private:
    double low_ = 0.0, band_ = 0.0;
};

// Attack, then exponential fall to silence: the shape of most hits.
inline double percEnv(double t, double attack, double decay) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Attack, hold at full, release: tones that stop cleanly.
inline double arEnv(double t, double attack, double hold, double release) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    if (t < attack + hold) return 1.0;
    double r = (t - attack - hold) / release;
    return r >= 1.0 ? 0.0 : 0.5 * (1.0 + std::cos(kPi * r));
}

inline void mixInto(Buffer& dst, const Buffer& src, int at, double gain = 1.0) {
    for (size_t i = 0; i < src.size(); ++i) {
        size_t j = static_cast<size_t>(at) + i;
        if (j >= dst.size()) break;
        dst[j] += static_cast<float>(src[i] * gain);
    }
}

inline double peakOf(const Buffer& b) {
    double p = 0.0;
    for (float v : b) p = std::max(p, static_cast<double>(std::abs(v)));
    return p;
}

// Scales to a peak a little under full scale and fades the last few
// milliseconds, so no clip clicks at its end or clips on decoding.
inline void finish(Buffer& b, double peak = 0.89, double fadeOut = 0.004) {
    double p = peakOf(b);
    if (p > 0.0)
        for (float& v : b) v = static_cast<float>(v * peak / p);
    int n = std::min(static_cast<int>(b.size()), frames(fadeOut));
    for (int i = 0; i < n; ++i) b[b.size() - 1 - static_cast<size_t>(i)] *= static_cast<float>(i) / static_cast<float>(n);
}

}  // namespace clipgen
