// The four music loops. Each song is a key, a tempo, two four-bar chord
// progressions and a list of eight-bar sections; a seeded motif becomes the
// melody, following the chords, varied phrase by phrase. Everything is
// written into a circular stereo buffer the length of the loop, so release
// tails and echoes that run past the end come back in at the start and the
// loop point cannot be heard.
#include "clipgen.h"

#include <string>

namespace clipgen {

namespace {

constexpr double kMusicPeak = 0.33;

struct Stereo {
    Buffer l, r;
    explicit Stereo(size_t n) : l(n, 0.0f), r(n, 0.0f) {}
    size_t size() const { return l.size(); }
};

// pan: -1 left .. 1 right, equal power.
void place(Stereo& s, const Buffer& mono, double startSeconds, double pan, double gain) {
    double a = (pan + 1.0) * 0.25 * kPi;
    double gl = std::cos(a) * gain, gr = std::sin(a) * gain;
    size_t n = s.size();
    size_t at = static_cast<size_t>(frames(startSeconds)) % n;
    for (size_t i = 0; i < mono.size(); ++i) {
        size_t j = (at + i) % n;
        s.l[j] += static_cast<float>(mono[i] * gl);
        s.r[j] += static_cast<float>(mono[i] * gr);
    }
}

// Feedback echo over the circular buffer: two passes, so the echoes of the
// loop's end fall into its start as they would when it repeats.
void echo(Stereo& wet, double delaySeconds, double feedback, bool pingPong) {
    size_t n = wet.size();
    size_t d = static_cast<size_t>(frames(delaySeconds)) % n;
    Buffer xl = wet.l, xr = wet.r;
    for (size_t i = 0; i < 2 * n; ++i) {
        size_t k = i % n, p = (i + n - d) % n;
        float fl = pingPong ? wet.r[p] : wet.l[p];
        float fr = pingPong ? wet.l[p] : wet.r[p];
        wet.l[k] = xl[k] + static_cast<float>(feedback) * fl;
        wet.r[k] = xr[k] + static_cast<float>(feedback) * fr;
    }
}

// Drums.
Buffer kick(Rng& rng) {
    Buffer out(static_cast<size_t>(frames(0.4)));
    Osc o(Wave::Sine);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double hz = 45.0 + 95.0 * std::exp(-t / 0.03);
        out[i] = static_cast<float>(o.step(hz) * percEnv(t, 0.001, 0.16) + 0.15 * rng.bipolar() * std::exp(-t / 0.003));
    }
    return out;
}

Buffer snare(Rng& rng, double decay) {
    Buffer out(static_cast<size_t>(frames(0.35)));
    Osc o(Wave::Triangle);
    Svf f;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double n = f.step(rng.bipolar(), 2000.0, 0.8).band;
        out[i] = static_cast<float>(1.4 * n * percEnv(t, 0.001, decay) + 0.5 * o.step(185.0) * percEnv(t, 0.001, 0.04));
    }
    return out;
}

Buffer hat(Rng& rng, double decay) {
    Buffer out(static_cast<size_t>(frames(decay * 5.0)));
    Svf f;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        out[i] = static_cast<float>(f.step(rng.bipolar(), 7500.0, 0.9).high * percEnv(t, 0.0005, decay));
    }
    return out;
}

// Pitched voices.
Buffer bass(double midi, double seconds, Wave w, double cutoff) {
    Buffer out(static_cast<size_t>(frames(seconds + 0.05)));
    Osc a(w), sub(Wave::Sine);
    Svf f;
    double hz = midiHz(midi);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double env = arEnv(t, 0.004, std::max(0.0, seconds - 0.03), 0.05);
        double cut = cutoff * (0.5 + 1.5 * std::exp(-t / 0.08));
        double v = f.step(a.step(hz), cut, 1.3).low + 0.6 * sub.step(hz);
        out[i] = static_cast<float>(v * env);
    }
    return out;
}

Buffer pad(const std::vector<double>& notes, double seconds, double cutoff) {
    double release = 0.8;
    Buffer out(static_cast<size_t>(frames(seconds + release)));
    std::vector<Osc> oscs;
    for (size_t k = 0; k < notes.size() * 3; ++k) oscs.emplace_back(Wave::Saw, 0.13 * static_cast<double>(k));
    Svf f;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double v = 0.0;
        for (size_t n = 0; n < notes.size(); ++n) {
            double hz = midiHz(notes[n]);
            v += oscs[n * 3].step(hz) + oscs[n * 3 + 1].step(hz * 1.004) + oscs[n * 3 + 2].step(hz * 0.996);
        }
        double env = arEnv(t, 0.5, std::max(0.0, seconds - 0.5), release);
        double cut = cutoff * (1.0 + 0.2 * std::sin(kTwoPi * 0.25 * t));
        out[i] = static_cast<float>(f.step(v, cut, 0.9).low * env / static_cast<double>(notes.size() * 3));
    }
    return out;
}

Buffer lead(double midi, double seconds, Wave w, double cutoff) {
    double release = 0.12;
    Buffer out(static_cast<size_t>(frames(seconds + release)));
    Osc a(w), b(w, 0.3);
    Svf f;
    double hz = midiHz(midi);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double vib = 1.0 + 0.006 * std::sin(kTwoPi * 5.2 * t) * std::min(1.0, t / 0.25);
        double v = a.step(hz * vib) + 0.5 * b.step(hz * vib * 1.003);
        double env = arEnv(t, 0.012, std::max(0.0, seconds - 0.012), release) * (0.8 + 0.2 * std::exp(-t / 0.1));
        out[i] = static_cast<float>(f.step(v, cutoff * (0.7 + 0.6 * std::exp(-t / 0.15)), 1.0).low * env);
    }
    return out;
}

Buffer pluck(double midi, double decay, double brightness) {
    Buffer out(static_cast<size_t>(frames(decay * 4.0)));
    Osc a(Wave::Saw), b(Wave::Square);
    Svf f;
    double hz = midiHz(midi);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double v = 0.7 * a.step(hz) + 0.3 * b.step(hz * 2.0);
        out[i] = static_cast<float>(f.step(v, 300.0 + brightness * std::exp(-t / 0.05), 1.2).low * percEnv(t, 0.002, decay));
    }
    return out;
}

// Two-operator FM: a soft bell for the calmer songs.
Buffer bell(double midi, double decay) {
    Buffer out(static_cast<size_t>(frames(decay * 4.0)));
    double hz = midiHz(midi);
    double pc = 0.0, pm = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double index = 2.5 * std::exp(-t / (decay * 0.4));
        double v = std::sin(kTwoPi * pc + index * std::sin(kTwoPi * pm));
        pc += hz / kRate;
        pm += hz * 3.5 / kRate;
        pc -= std::floor(pc);
        pm -= std::floor(pm);
        out[i] = static_cast<float>(v * percEnv(t, 0.003, decay));
    }
    return out;
}

enum class Drums { FourOnFloor, Backbeat, HalfTime, Ticking };
enum class BassLine { Eighths, Pulse16, Long, Octaves };

struct Song {
    const char* path;
    double bpm;
    int key;                 // MIDI note of the tonic, bass register + 24
    std::vector<int> scale;  // semitones of the seven degrees
    std::vector<int> progA, progB;  // chord roots per bar, as scale degrees
    std::string sections;    // per eight bars: I intro, A, B, D breakdown, C climax
    Drums drums;
    BassLine bassLine;
    Wave leadWave;
    double leadCutoff;
    double padCutoff;
    bool arp;
    bool bells;  // the melody on the bell instead of the lead
    std::vector<int> rhythm;  // note lengths (16ths) the motif draws from
    double swingRest;         // chance of a rest in the motif
};

struct Event {
    int start, length, offset;  // 16th steps within two bars; degrees above the chord root
};

std::vector<Event> makeMotif(Rng& rng, const Song& s) {
    std::vector<Event> m;
    int step = 0, prev = 2;
    while (step < 32) {
        int len = s.rhythm[static_cast<size_t>(rng.range(0, static_cast<int>(s.rhythm.size())))];
        len = std::min(len, 32 - step);
        if (step > 0 && rng.uniform() < s.swingRest) {
            step += len;
            continue;
        }
        int offset;
        if (step % 4 == 0) {
            static constexpr int kChordTones[] = {0, 2, 4, 7};
            offset = kChordTones[rng.range(0, 4)];
        } else {
            offset = prev + (rng.uniform() < 0.5 ? -1 : 1) * rng.range(1, 3);
        }
        offset = std::clamp(offset, -2, 9);
        m.push_back({step, len, offset});
        prev = offset;
        step += len;
    }
    return m;
}

// The motif varied for the nth phrase of a section: the second phrase
// answers with a new ending, the third moves the contour, the fourth comes
// home to the chord's root.
std::vector<Event> vary(Rng& rng, const std::vector<Event>& motif, int phrase) {
    std::vector<Event> v = motif;
    if (v.empty()) return v;
    if (phrase == 1) {
        for (size_t i = v.size() * 2 / 3; i < v.size(); ++i) v[i].offset = std::clamp(v[i].offset + rng.range(-2, 3), -2, 9);
    } else if (phrase == 2) {
        for (Event& e : v) e.offset = std::clamp(e.offset + 2, -2, 9);
    } else if (phrase == 3) {
        Event& last = v.back();
        last.offset = 0;
        last.length = std::max(last.length, 32 - last.start);
    }
    return v;
}

Stereo render(const Song& s, uint64_t seed) {
    Rng rng(seed);
    const double stepSec = 60.0 / s.bpm / 4.0;
    const int bars = static_cast<int>(s.sections.size()) * 8;
    const double barSec = stepSec * 16.0;
    Stereo dry(static_cast<size_t>(frames(barSec * bars)));
    Stereo wet(dry.size());

    auto degreeMidi = [&](int degree, int base) {
        int oct = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
        int idx = degree - oct * 7;
        return base + 12 * oct + s.scale[static_cast<size_t>(idx)];
    };

    Buffer k = kick(rng), sn = snare(rng, 0.12), hc = hat(rng, 0.025), ho = hat(rng, 0.12);
    std::vector<Event> motifA = makeMotif(rng, s), motifB = makeMotif(rng, s);

    for (int bar = 0; bar < bars; ++bar) {
        char section = s.sections[static_cast<size_t>(bar / 8)];
        int inSection = bar % 8;
        const std::vector<int>& prog = section == 'B' ? s.progB : s.progA;
        int root = prog[static_cast<size_t>(inSection % 4)];
        double t0 = bar * barSec;
        bool full = section == 'A' || section == 'B' || section == 'C';

        // Pad: the chord held for the bar.
        std::vector<double> chord;
        for (int d : {0, 2, 4}) chord.push_back(degreeMidi(root + d, s.key));
        if (section == 'C' || section == 'D') chord.push_back(degreeMidi(root + 6, s.key));
        place(dry, pad(chord, barSec, s.padCutoff), t0, 0.0, 0.55);
        place(wet, pad(chord, barSec, s.padCutoff), t0, 0.0, 0.12);

        // Bass.
        if (section != 'D' || inSection >= 4) {
            int b = degreeMidi(root, s.key - 24);
            switch (s.bassLine) {
                case BassLine::Eighths:
                    for (int i = 0; i < 8; ++i)
                        place(dry, bass(b + (i == 6 ? 12 : 0), stepSec * 1.8, Wave::Saw, 700.0), t0 + i * 2 * stepSec, 0.0, 0.5);
                    break;
                case BassLine::Octaves:
                    for (int i = 0; i < 8; ++i)
                        place(dry, bass(b + (i % 2) * 12, stepSec * 1.6, Wave::Square, 600.0), t0 + i * 2 * stepSec, 0.0, 0.45);
                    break;
                case BassLine::Pulse16:
                    for (int i = 0; i < 16; ++i)
                        place(dry, bass(b, stepSec * 0.7, Wave::Saw, 380.0 + 120.0 * (i % 4 == 0)), t0 + i * stepSec, 0.0,
                              i % 4 == 0 ? 0.55 : 0.38);
                    break;
                case BassLine::Long:
                    place(dry, bass(b, stepSec * 6.0, Wave::Triangle, 500.0), t0, 0.0, 0.6);
                    place(dry, bass(b, stepSec * 5.0, Wave::Triangle, 500.0), t0 + 8 * stepSec, 0.0, 0.5);
                    place(dry, bass(degreeMidi(root + 4, s.key - 24), stepSec * 2.0, Wave::Triangle, 500.0),
                          t0 + 14 * stepSec, 0.0, 0.4);
                    break;
            }
        }

        // Drums, lighter in the intro and the breakdown.
        for (int i = 0; i < 16; ++i) {
            double t = t0 + i * stepSec;
            bool last = inSection == 7 && i >= 12;  // a fill into the next section
            switch (s.drums) {
                case Drums::FourOnFloor:
                    if (i % 4 == 0 && section != 'D') place(dry, k, t, 0.0, 0.9);
                    if ((i == 4 || i == 12) && full) place(dry, sn, t, 0.1, 0.6);
                    if (last && full) place(dry, sn, t, 0.1, 0.25 + 0.08 * (i - 12));
                    if (i % 4 == 2) place(dry, ho, t, 0.3, 0.16);
                    else if (full) place(dry, hc, t, 0.3, 0.1);
                    break;
                case Drums::Backbeat:
                    if ((i == 0 || i == 10 || (i == 7 && inSection % 2)) && section != 'D') place(dry, k, t, 0.0, 0.85);
                    if ((i == 4 || i == 12) && section != 'I') place(dry, sn, t, 0.1, 0.5);
                    if (i % 2 == 0) place(dry, hc, t, 0.3, full ? 0.12 : 0.07);
                    break;
                case Drums::HalfTime:
                    if ((i == 0 || i == 3) && section != 'D') place(dry, k, t, 0.0, 0.8);
                    if (i == 8 && section != 'I') place(dry, sn, t, 0.1, 0.45);
                    if (i % 2 == 0) place(dry, hc, t, -0.3, 0.06 + 0.03 * (i % 4 == 2));
                    break;
                case Drums::Ticking:
                    if (i == 0 && section != 'I') place(dry, k, t, 0.0, 0.7);
                    if (i % 2 == 1) place(dry, hc, t, 0.4, 0.05);
                    if (i == 12 && full) place(dry, sn, t, -0.1, 0.3);
                    break;
            }
        }

        // Arpeggio through the chord.
        if (s.arp && section != 'I') {
            for (int i = 0; i < 16; ++i) {
                static constexpr int kUp[] = {0, 2, 4, 7, 9, 7, 4, 2};
                int d = root + kUp[i % 8];
                Buffer p = pluck(degreeMidi(d, s.key + 12), 0.12, section == 'D' ? 1800.0 : 2600.0);
                place(dry, p, t0 + i * stepSec, i % 2 ? 0.45 : -0.45, 0.16);
                place(wet, p, t0 + i * stepSec, 0.0, 0.05);
            }
        }

        // Melody: two-bar phrases of the section's motif.
        if (full && inSection % 2 == 0) {
            const std::vector<Event>& motif = section == 'B' ? motifB : motifA;
            std::vector<Event> phrase = vary(rng, motif, inSection / 2);
            int lift = section == 'C' ? 7 : 0;
            for (const Event& e : phrase) {
                int barOfNote = inSection + e.start / 16;
                int r = prog[static_cast<size_t>(barOfNote % 4)];
                double midi = degreeMidi(r + e.offset + lift, s.key + 12);
                while (midi > s.key + 31) midi -= 12;
                double len = e.length * stepSec * 0.92;
                Buffer note = s.bells ? bell(midi, std::max(0.25, len)) : lead(midi, len, s.leadWave, s.leadCutoff);
                place(dry, note, t0 + e.start * stepSec, 0.1, s.bells ? 0.3 : 0.28);
                place(wet, note, t0 + e.start * stepSec, 0.0, 0.13);
            }
        }
    }

    echo(wet, stepSec * 3.0, 0.42, true);
    for (size_t i = 0; i < dry.size(); ++i) {
        dry.l[i] += wet.l[i];
        dry.r[i] += wet.r[i];
    }
    return dry;
}

std::vector<Song> songs() {
    const std::vector<int> major = {0, 2, 4, 5, 7, 9, 11};
    const std::vector<int> minor = {0, 2, 3, 5, 7, 8, 10};
    const std::vector<int> dorian = {0, 2, 3, 5, 7, 9, 10};
    const std::vector<int> phrygian = {0, 1, 3, 5, 7, 8, 10};
    return {
        // The menus: unhurried and warm, F major, I-vi-IV-V and ii-V-iii-vi.
        {"Music/TrackMenu", 96.0, 53, major, {0, 5, 3, 4}, {1, 4, 2, 5}, "IABDA", Drums::Backbeat, BassLine::Long,
         Wave::Triangle, 2400.0, 1400.0, false, true, {4, 4, 6, 2, 8}, 0.2},
        // Rifle and tank arcade: driving, A minor, i-VI-III-VII.
        {"Music/Track1", 128.0, 57, minor, {0, 5, 2, 6}, {3, 0, 5, 4}, "IABCDA", Drums::FourOnFloor,
         BassLine::Eighths, Wave::Saw, 3200.0, 1800.0, true, false, {2, 2, 4, 4, 6}, 0.15},
        // First stealth track and the sniper arcade: tense and patient, D dorian.
        {"Music/Track2", 100.0, 50, dorian, {0, 0, 3, 6}, {5, 3, 0, 4}, "IABDA", Drums::HalfTime, BassLine::Pulse16,
         Wave::Square, 1800.0, 1100.0, true, false, {4, 4, 8, 2, 6}, 0.3},
        // Second stealth track: dark, E phrygian, the bell over a ticking pulse.
        {"Music/Track3", 88.0, 52, phrygian, {0, 1, 0, 6}, {5, 6, 1, 0}, "IABDA", Drums::Ticking, BassLine::Octaves,
         Wave::Sine, 2000.0, 900.0, false, true, {4, 8, 4, 6, 12}, 0.35},
    };
}

}  // namespace

std::vector<Clip> makeMusic(uint64_t seed) {
    std::vector<Clip> out;
    Rng rng(seed);
    for (const Song& s : songs()) {
        Stereo st = render(s, rng.next());
        double p = std::max(peakOf(st.l), peakOf(st.r));
        // Music is a bed under the shots and voices: a peak of a third of
        // full scale (the effects peak at 0.89) puts it near -28 dBFS RMS.
        double g = p > 0.0 ? kMusicPeak / p : 1.0;
        Clip c{s.path, Buffer(st.size() * 2), 2};
        for (size_t i = 0; i < st.size(); ++i) {
            c.samples[2 * i] = static_cast<float>(st.l[i] * g);
            c.samples[2 * i + 1] = static_cast<float>(st.r[i] * g);
        }
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace clipgen
