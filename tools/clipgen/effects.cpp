// Every short sound of the game: interface cues, power jingles, weapons,
// impacts, explosions, voices and pick-ups. Each is a few lines of recipe
// over the synthesiser; they share building blocks so a family (the guns,
// the explosions) sounds like one set.
#include "clipgen.h"

#include <functional>

namespace clipgen {

namespace {

// Which of the three outputs of one filter step noise() keeps.
enum class Pass { Low, Band, High };

// A tone sliding exponentially from f0 to f1 over the clip.
Buffer sweep(double seconds, double f0, double f1, Wave w, double attack, double decay, double gain = 1.0) {
    Buffer out(static_cast<size_t>(frames(seconds)));
    Osc osc(w);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The ratio is raised to the elapsed fraction, so equal times cover equal musical
        // intervals. From 200 to 1200 Hz over 0.8 s, the pitch at 0.4 s is 200 times the root of
        // 6, about 490 Hz, and not 700. Both ends must be above zero.
        double hz = f0 * std::pow(f1 / f0, t / seconds);
        out[i] = static_cast<float>(gain * osc.step(hz) * percEnv(t, attack, decay));
    }
    return out;
}

// Filtered noise whose cut-off slides from c0 to c1.
Buffer noise(Rng& rng, double seconds, double c0, double c1, double q, Pass pass, double attack, double decay,
             double gain = 1.0) {
    Buffer out(static_cast<size_t>(frames(seconds)));
    Svf f;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Slides like the pitch in sweep(). Equal ends, such as the rocket thruster's 900 and 900,
        // give a ratio of 1 and a cut-off that stays put.
        double cut = c0 * std::pow(c1 / c0, t / seconds);
        // Draws from rng once per sample, so a change to this layer's length also changes the
        // random numbers that later layers of the same recipe receive.
        Svf::Out o = f.step(rng.bipolar(), cut, q);
        double v = pass == Pass::Low ? o.low : pass == Pass::Band ? o.band : o.high;
        out[i] = static_cast<float>(gain * v * percEnv(t, attack, decay));
    }
    return out;
}

// Notes one after another, each a soft-edged tone with a touch of its
// octave: the interface jingles.
struct Note {
    // A MIDI note number: 12 more is an octave up, so 72 and 84 are the same note an octave apart.
    double midi;
    // Both in seconds. The length is the held part; the note rings on for three decays after it.
    // Notes may overlap, and notes with the same start make a chord.
    double start, length;
};
Buffer jingle(const std::vector<Note>& notes, Wave w, double decay, double octaveMix = 0.25, double vibrato = 0.0) {
    double end = 0.0;
    // The buffer must reach the end of the note that dies last, whichever place it has in the
    // list. For the coin that is 0.06 + 0.25 + 3 * 0.08 = 0.55 s.
    for (const Note& n : notes) end = std::max(end, n.start + n.length + decay * 3.0);
    Buffer out(static_cast<size_t>(frames(end)));
    for (const Note& n : notes) {
        // A pair of oscillators for each note, so overlapping notes do not disturb each other's
        // phase.
        Osc a(w), b(Wave::Sine);
        double hz = midiHz(n.midi);
        int first = frames(n.start);
        int count = frames(n.length + decay * 3.0);
        // The second test guards the buffer's end: start and length are turned into frames
        // separately here, and rounding can make their sum differ from the single conversion that
        // sized the buffer.
        for (int i = 0; i < count && first + i < static_cast<int>(out.size()); ++i) {
            double t = static_cast<double>(i) / kRate;
            // While held, the note follows a slow envelope. After that it takes the envelope's
            // value at n.length and fades it exponentially. The exponential is 1 at t = n.length,
            // so the two halves meet without a click, and three decays later about 5 percent is
            // left.
            double env = t < n.length ? percEnv(t, 0.004, n.length * 2.0 + decay)
                                      : percEnv(n.length, 0.004, n.length * 2.0 + decay) *
                                            std::exp(-(t - n.length) / decay);
            // The vibrato is a fraction of the pitch, swinging 5.5 times a second: 0.003 moves a
            // 440 Hz note by about 1.3 Hz each way.
            double f = hz * (1.0 + vibrato * std::sin(kTwoPi * 5.5 * t));
            // Added, not assigned, because overlapping notes share these frames.
            out[static_cast<size_t>(first + i)] +=
                static_cast<float>(env * (a.step(f) + octaveMix * b.step(f * 2.0)));
        }
    }
    return out;
}

// A voice: a buzzing throat (saw) through three vowel formants, the pitch
// following a contour from start to end.
Buffer voice(Rng& rng, double seconds, double f0Start, double f0End, const double (&formants)[3], double attack,
             double release, double rasp) {
    Buffer out(static_cast<size_t>(frames(seconds)));
    Osc glottis(Wave::Saw);
    Svf f1, f2, f3;
    double jitter = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double u = t / seconds;
        // Smoothed noise: each sample keeps 0.995 of the old value and takes 0.005 of a new draw,
        // so the pitch wanders slowly instead of hissing. The weights add up to 1, which keeps the
        // jitter within the range of the draws.
        jitter = 0.995 * jitter + 0.005 * rng.bipolar();
        // The contour is a straight line in Hz, unlike the curve in sweep(): a cry from 160 to 85
        // Hz passes 122.5 Hz halfway. Jitter and a 6 Hz wobble of 1 percent ride on top.
        double hz = (f0Start + (f0End - f0Start) * u) * (1.0 + 0.04 * jitter + 0.01 * std::sin(kTwoPi * 6.0 * t));
        // The rasp joins before the formants, so the vowel colours the breath noise as well as the
        // throat.
        double src = glottis.step(hz) + rasp * rng.bipolar();
        // The filters run side by side on the same source, and each needs its own state from
        // sample to sample, so one cannot serve for all three. Higher formants are mixed in more
        // quietly.
        double v = f1.step(src, formants[0], 6.0).band + 0.6 * f2.step(src, formants[1], 8.0).band +
                   0.3 * f3.step(src, formants[2], 10.0).band;
        // Straight fades at both ends, the release counted back from the clip's end. With 0.22 s,
        // an attack of 0.01 and a release of 0.08, the voice is at full level from 0.01 to 0.14 s.
        // Neither time may be zero, since both are divisors.
        double env = std::min(1.0, t / attack) * std::min(1.0, (seconds - t) / release);
        out[i] = static_cast<float>(v * env);
    }
    return out;
}

// A gun: the crack (bright noise), the body (low band noise) and a thump.
Buffer gunshot(Rng& rng, double seconds, double crackHz, double bodyHz, double thumpHz, double tail) {
    Buffer out(static_cast<size_t>(frames(seconds)));
    // The crack fades at the same rate for each gun; the tail argument shapes the body alone.
    mixInto(out, noise(rng, seconds, crackHz, crackHz * 0.5, 0.9, Pass::High, 0.0005, 0.012), 0, 1.0);
    // The band falls to 30 percent of where it starts, for the rifle from 1200 to 360 Hz, and is
    // mixed at over twice the crack's level.
    mixInto(out, noise(rng, seconds, bodyHz, bodyHz * 0.3, 1.4, Pass::Band, 0.001, tail), 0, 2.2);
    mixInto(out, sweep(seconds, thumpHz, thumpHz * 0.4, Wave::Sine, 0.001, 0.03), 0, 0.7);
    return out;
}

// An explosion: a sub thump, a roar of low noise that darkens as it dies,
// and scattered crackle; bigger means lower, longer and rougher.
Buffer explosion(Rng& rng, double size) {
    // The recipes below use sizes from 0 to 1, which last from 0.7 to 2.0 s.
    double seconds = 0.7 + 1.3 * size;
    Buffer out(static_cast<size_t>(frames(seconds)));
    // Size 0 starts at 90 Hz and size 1 at 60; both sink to 28 Hz.
    mixInto(out, sweep(seconds, 90.0 - 30.0 * size, 28.0, Wave::Sine, 0.002, 0.15 + 0.25 * size), 0, 1.2);
    // The cut-off starts at 2500 Hz for size 0 and 1300 Hz for size 1, so a big blast is duller
    // from the outset.
    mixInto(out, noise(rng, seconds, 2500.0 - 1200.0 * size, 150.0, 0.7, Pass::Low, 0.003, 0.18 + 0.35 * size), 0,
            1.8);
    // The opening snap does not depend on the size.
    mixInto(out, noise(rng, 0.08, 6000.0, 2000.0, 0.8, Pass::High, 0.0005, 0.015), 0, 0.6);
    // From 8 crackles to 26. The fraction is cut off: size 0.35 gives 14.3, so 14.
    int crackles = static_cast<int>(8 + 18 * size);
    for (int i = 0; i < crackles; ++i) {
        // Starts fall in the first part of the clip, leaving room for the 0.03 s burst. At size 0
        // the latest is near 0.05 + 0.42 = 0.47 s of 0.7 s. The gain below shrinks with the start
        // time, so late crackles are fainter.
        double at = 0.05 + rng.uniform() * seconds * 0.6;
        mixInto(out, noise(rng, 0.03, 3000.0, 1500.0, 2.0, Pass::Band, 0.0005, 0.006), frames(at),
                0.35 * (1.0 - at / seconds));
    }
    return out;
}

// A loop whose end meets its start: the sound is made longer than needed
// and its tail folded back over the beginning.
Buffer foldLoop(Buffer b, double loopSeconds) {
    size_t n = static_cast<size_t>(frames(loopSeconds));
    Buffer out(n, 0.0f);
    // Frame n lands on frame 0, which is what plays after frame n - 1 when the loop repeats. A 1.3
    // s sound folded to 1.0 s has its last 0.3 s added over the first 0.3 s. The loop must be at
    // least one frame long, or the remainder divides by zero.
    for (size_t i = 0; i < b.size(); ++i) out[i % n] += b[i];
    return out;
}

// Lays parts over one another, each at its own start in seconds; they may overlap, and the clip's
// length is the last argument, not the sum of the parts. A braced list is evaluated from left to
// right, so parts that draw from the same generator do so in the order written, and swapping them
// changes the sound.
Buffer cat(std::initializer_list<std::pair<Buffer, double>> parts, double seconds) {
    Buffer out(static_cast<size_t>(frames(seconds)));
    for (const auto& [b, at] : parts) mixInto(out, b, frames(at));
    return out;
}

// Vowels (first three formants, Hz) for the soldiers' cries.
constexpr double kAh[3] = {750.0, 1200.0, 2600.0};
constexpr double kUh[3] = {600.0, 1000.0, 2400.0};
constexpr double kOh[3] = {500.0, 850.0, 2500.0};
constexpr double kEh[3] = {550.0, 1800.0, 2600.0};
// The two sets ending in F serve the female voices; each formant is higher than in the set of the
// same vowel above, 900 against 750 Hz for the first.
constexpr double kAhF[3] = {900.0, 1400.0, 2900.0};
constexpr double kEhF[3] = {650.0, 2100.0, 3000.0};

struct Recipe {
    // Points at a string literal, so it stays valid after recipes() has returned.
    const char* path;
    // The level handed to finish() for this clip, between 0.6 and 0.89 in the table.
    double peak;
    // Run later, by makeEffects(). Recipes without noise take the generator too and ignore it, so
    // that one signature fits them all.
    std::function<Buffer(Rng&)> make;
};

// The order of the entries matters. makeEffects() draws one seed per entry in this order, so
// inserting, removing or moving one gives those after it other seeds and changes whatever noise
// they contain. A new entry at the end leaves the existing clips as they are.
std::vector<Recipe> recipes() {
    std::vector<Recipe> r;
    auto add = [&r](const char* path, double peak, std::function<Buffer(Rng&)> make) {
        r.push_back({path, peak, std::move(make)});
    };

    // Interface. The tap is played at pitch 0.4, which makes it a low
    // wooden knock.
    add("Sound/2D/tap", 0.6, [](Rng& rng) {
        Buffer out(static_cast<size_t>(frames(0.07)));
        Osc body(Wave::Sine);
        for (size_t i = 0; i < out.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            // At pitch 0.4 the 1400 Hz tone is heard at 560 Hz. The noise dies six times faster
            // than the tone, leaving just a tick at the front.
            double v = 0.8 * body.step(1400.0) * std::exp(-t / 0.012) + 0.35 * rng.bipolar() * std::exp(-t / 0.002);
            // A rise of 2 ms from zero avoids a step at the first sample.
            out[i] = static_cast<float>(std::min(1.0, t / 0.002) * v);
        }
        return out;
    });
    add("Sound/2D/coin", 0.85, [](Rng&) {
        return jingle({{83, 0.0, 0.06}, {88, 0.06, 0.25}}, Wave::Square, 0.08, 0.3);
    });
    add("Sound/2D/award", 0.85, [](Rng&) {
        // The last two notes both start at 0.3 s and sound as a chord.
        return jingle({{72, 0.0, 0.1}, {76, 0.1, 0.1}, {79, 0.2, 0.1}, {84, 0.3, 0.4}, {88, 0.3, 0.4}},
                      Wave::Triangle, 0.2, 0.4);
    });
    add("Sound/2D/level_cleared", 0.85, [](Rng&) {
        // Three notes from 0.88 s form the closing chord. The clip lasts 0.88 + 0.6 + 3 * 0.25 =
        // 2.23 s, past the one second from which clips are written as Vorbis.
        return jingle({{67, 0.0, 0.12}, {72, 0.12, 0.12}, {76, 0.24, 0.12}, {79, 0.36, 0.2}, {76, 0.56, 0.12},
                       {79, 0.68, 0.2}, {84, 0.88, 0.6}, {79, 0.88, 0.6}, {76, 0.88, 0.6}},
                      Wave::Pulse25, 0.25, 0.3);
    });
    add("Sound/2D/victory", 0.89, [](Rng&) {
        // The 48 in the final chord is its bass, two octaves below the 72.
        return jingle({{60, 0.0, 0.15}, {64, 0.15, 0.15}, {67, 0.3, 0.15}, {72, 0.45, 0.3}, {67, 0.75, 0.15},
                       {72, 0.9, 0.9}, {76, 0.9, 0.9}, {79, 0.9, 0.9}, {48, 0.9, 0.9}},
                      Wave::Saw, 0.35, 0.5, 0.004);
    });
    add("Sound/2D/defeat", 0.89, [](Rng&) {
        // Steps down a semitone at a time, from 67 to 64, with two low notes under the last step.
        return jingle({{67, 0.0, 0.3}, {66, 0.3, 0.3}, {65, 0.6, 0.3}, {64, 0.9, 1.0}, {55, 0.9, 1.0},
                       {43, 0.9, 1.0}},
                      Wave::Triangle, 0.5, 0.4, 0.006);
    });
    add("Sound/2D/enter_vehicle", 0.85, [](Rng& rng) {
        return cat({{noise(rng, 0.12, 3000.0, 800.0, 1.5, Pass::Band, 0.001, 0.02), 0.0},
                    {sweep(0.5, 70.0, 110.0, Wave::Saw, 0.05, 0.25, 0.5), 0.08},
                    {noise(rng, 0.1, 2500.0, 900.0, 2.0, Pass::Band, 0.001, 0.015), 0.3}},
                   0.7);
    });
    add("Sound/2D/hostage_rescued", 0.85, [](Rng&) {
        return jingle({{74, 0.0, 0.1}, {78, 0.1, 0.1}, {81, 0.2, 0.35}, {86, 0.2, 0.35}}, Wave::Sine, 0.2, 0.5);
    });
    add("Sound/2D/vision_start", 0.85, [](Rng& rng) {
        return cat({{sweep(0.8, 200.0, 1200.0, Wave::Triangle, 0.2, 0.5), 0.0},
                    {noise(rng, 0.8, 300.0, 3000.0, 3.0, Pass::Band, 0.3, 0.4, 0.8), 0.0}},
                   0.9);
    });
    // The start cue turned round: tone and noise slide down instead of up, and short attacks make
    // it begin at once.
    add("Sound/2D/vision_end", 0.85, [](Rng& rng) {
        return cat({{sweep(0.7, 1200.0, 180.0, Wave::Triangle, 0.02, 0.4), 0.0},
                    {noise(rng, 0.7, 3000.0, 300.0, 3.0, Pass::Band, 0.02, 0.3, 0.8), 0.0}},
                   0.8);
    });
    add("Sound/2D/ability1_ready", 0.8, [](Rng&) {
        return jingle({{79, 0.0, 0.08}, {86, 0.08, 0.25}}, Wave::Triangle, 0.12, 0.5);
    });
    add("Sound/2D/ability2_ready", 0.8, [](Rng&) {
        return jingle({{81, 0.0, 0.08}, {84, 0.08, 0.08}, {88, 0.16, 0.25}}, Wave::Triangle, 0.12, 0.5);
    });

    // Alarms and alerts.
    add("Sound/Characters/alarmBuzzer", 0.8, [](Rng&) {
        Buffer out(static_cast<size_t>(frames(1.2)));
        Osc a(Wave::Square), b(Wave::Square);
        for (size_t i = 0; i < out.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            // One cycle is 0.6 s: 440 Hz up to 0.21 s, 370 Hz up to 0.42 s, then silence. The
            // clip's 1.2 s hold exactly two cycles, so repeating it keeps the rhythm.
            double gate = std::fmod(t, 0.6) < 0.42 ? 1.0 : 0.0;
            double hz = std::fmod(t, 0.6) < 0.21 ? 440.0 : 370.0;
            out[i] = static_cast<float>(gate * (a.step(hz) + 0.5 * b.step(hz * 1.5)) * 0.5);
        }
        // Filtering after the gate softens both the square waves' edges and the hard switching on
        // and off.
        Svf f;
        for (float& v : out) v = static_cast<float>(f.step(v, 2500.0, 0.7).low);
        return out;
    });
    add("Sound/Characters/alert3", 0.85, [](Rng&) {
        return jingle({{88, 0.0, 0.07}, {93, 0.07, 0.12}}, Wave::Square, 0.05, 0.2);
    });
    add("Sound/Characters/alert2", 0.85, [](Rng&) {
        return jingle({{81, 0.0, 0.06}, {81, 0.1, 0.06}, {86, 0.2, 0.14}}, Wave::Pulse25, 0.05, 0.2);
    });

    // Power announcements: each power has its own rising figure and timbre,
    // so a player learns them by ear.
    struct Power {
        const char* path;
        std::vector<Note> notes;
        Wave wave;
    };
    const Power powers[] = {
        {"Sound/powers/Bonus increased", {{72, 0.0, 0.1}, {76, 0.1, 0.1}, {79, 0.2, 0.3}}, Wave::Square},
        {"Sound/powers/Tripple bonus", {{72, 0.0, 0.09}, {72, 0.1, 0.09}, {72, 0.2, 0.09}, {84, 0.3, 0.35}},
         Wave::Square},
        {"Sound/powers/Attack speed", {{76, 0.0, 0.05}, {79, 0.05, 0.05}, {83, 0.1, 0.05}, {88, 0.15, 0.3}},
         Wave::Saw},
        {"Sound/powers/Haste", {{67, 0.0, 0.06}, {71, 0.06, 0.06}, {74, 0.12, 0.06}, {79, 0.18, 0.3}},
         Wave::Triangle},
        {"Sound/powers/Ability power", {{60, 0.0, 0.15}, {67, 0.15, 0.15}, {72, 0.3, 0.4}}, Wave::Saw},
        {"Sound/powers/Invincible", {{72, 0.0, 0.12}, {79, 0.12, 0.12}, {84, 0.24, 0.12}, {91, 0.36, 0.4}},
         Wave::Pulse25},
        {"Sound/powers/Rockets", {{55, 0.0, 0.12}, {62, 0.12, 0.12}, {67, 0.24, 0.4}}, Wave::Saw},
        {"Sound/powers/Penetrate", {{74, 0.0, 0.08}, {69, 0.08, 0.08}, {81, 0.16, 0.35}}, Wave::Square},
        {"Sound/powers/Aim bot", {{84, 0.0, 0.06}, {84, 0.12, 0.06}, {91, 0.24, 0.3}}, Wave::Sine},
        {"Sound/powers/Health", {{65, 0.0, 0.12}, {69, 0.12, 0.12}, {72, 0.24, 0.12}, {77, 0.36, 0.4}},
         Wave::Sine},
        {"Sound/powers/Cooldowns reset", {{84, 0.0, 0.07}, {79, 0.07, 0.07}, {76, 0.14, 0.07}, {84, 0.21, 0.35}},
         Wave::Triangle},
    };
    // Notes and wave are copied into each lambda because the powers array is gone by the time the
    // recipes run; a reference would dangle.
    for (const Power& p : powers)
        add(p.path, 0.85, [notes = p.notes, wave = p.wave](Rng&) { return jingle(notes, wave, 0.15, 0.35, 0.003); });

    // Weapons: shot of each gun, the knife's swish, the launcher's whoosh.
    add("Sound/weapons/pistol", 0.89, [](Rng& rng) { return gunshot(rng, 0.35, 4000.0, 1600.0, 180.0, 0.05); });
    add("Sound/weapons/rifle", 0.89, [](Rng& rng) { return gunshot(rng, 0.4, 5000.0, 1200.0, 140.0, 0.07); });
    // The shortest shot, less than half the rifle's 0.4 s, with the quickest tail.
    add("Sound/weapons/minigun", 0.89, [](Rng& rng) { return gunshot(rng, 0.18, 6000.0, 1500.0, 160.0, 0.025); });
    add("Sound/weapons/sniper", 0.89, [](Rng& rng) {
        Buffer b = gunshot(rng, 1.2, 3500.0, 800.0, 90.0, 0.22);
        // A low, slow rumble behind the shot. It starts at 0.08 s and lasts 1.0 s, so it ends
        // inside the 1.2 s buffer.
        mixInto(b, noise(rng, 1.0, 1200.0, 200.0, 0.8, Pass::Low, 0.05, 0.35, 0.5), frames(0.08));
        return b;
    });
    add("Sound/weapons/rpg", 0.89, [](Rng& rng) {
        return cat({{noise(rng, 0.9, 600.0, 3500.0, 1.2, Pass::Band, 0.01, 0.3, 2.0), 0.0},
                    {sweep(0.9, 120.0, 50.0, Wave::Sine, 0.003, 0.1), 0.0},
                    {noise(rng, 0.06, 5000.0, 2500.0, 0.8, Pass::High, 0.0005, 0.01), 0.0}},
                   0.9);
    });
    add("Sound/weapons/knife", 0.8, [](Rng& rng) {
        // The attack is longer than the decay, so the swish swells before it fades.
        return noise(rng, 0.22, 1500.0, 6000.0, 4.0, Pass::Band, 0.06, 0.04);
    });
    add("Sound/weapons/reload", 0.85, [](Rng& rng) {
        // Two clicks, at 0.0 and 0.32 s, each a noise burst with a short square tone, and a softer
        // slide between them at 0.12 s.
        return cat({{noise(rng, 0.05, 3000.0, 2000.0, 3.0, Pass::Band, 0.0005, 0.008), 0.0},
                    {sweep(0.05, 900.0, 700.0, Wave::Square, 0.0005, 0.01, 0.3), 0.0},
                    {noise(rng, 0.15, 1500.0, 3000.0, 2.0, Pass::Band, 0.02, 0.03, 0.6), 0.12},
                    {noise(rng, 0.05, 4000.0, 2500.0, 3.0, Pass::Band, 0.0005, 0.006, 1.2), 0.32},
                    {sweep(0.05, 1200.0, 900.0, Wave::Square, 0.0005, 0.008, 0.3), 0.32}},
                   0.45);
    });
    add("Sound/weapons/change_weapon", 0.8, [](Rng& rng) {
        return cat({{noise(rng, 0.12, 800.0, 2500.0, 1.5, Pass::Band, 0.02, 0.03), 0.0},
                    {noise(rng, 0.04, 3500.0, 2500.0, 4.0, Pass::Band, 0.0005, 0.006, 1.5), 0.1}},
                   0.2);
    });
    add("Sound/weapons/no_ammo", 0.75, [](Rng& rng) {
        return cat({{noise(rng, 0.04, 2500.0, 2000.0, 5.0, Pass::Band, 0.0003, 0.004), 0.0},
                    {sweep(0.04, 1800.0, 1500.0, Wave::Triangle, 0.0003, 0.005, 0.4), 0.0}},
                   0.08);
    });

    // Projectiles.
    add("Sound/weapons/bullet_hit", 0.85, [](Rng& rng) {
        return cat({{noise(rng, 0.15, 2500.0, 700.0, 1.2, Pass::Band, 0.0005, 0.03), 0.0},
                    {sweep(0.15, 220.0, 90.0, Wave::Sine, 0.001, 0.03, 0.6), 0.0}},
                   0.16);
    });
    add("Sound/weapons/bullet_miss", 0.75, [](Rng& rng) {
        // A ricochet: a thin whine falling after the tick.
        return cat({{noise(rng, 0.03, 5000.0, 3000.0, 2.0, Pass::Band, 0.0003, 0.006), 0.0},
                    {sweep(0.3, 3200.0, 1700.0, Wave::Sine, 0.01, 0.1, 0.35), 0.01}},
                   0.32);
    });
    add("Sound/weapons/rocket_thruster", 0.7, [](Rng& rng) {
        // The huge decay keeps the level flat and the equal cut-offs keep the colour still, as a
        // loop needs. The extra 0.3 s is the tail that foldLoop() lays over the start.
        Buffer b = noise(rng, 1.3, 900.0, 900.0, 1.0, Pass::Band, 0.0, 1e9);
        Buffer rumble = noise(rng, 1.3, 180.0, 180.0, 0.8, Pass::Low, 0.0, 1e9, 2.0);
        mixInto(b, rumble, 0);
        return foldLoop(std::move(b), 1.0);
    });

    // Explosions by size: the effects and bullets pick by what blew up.
    add("Sound/Explosions/small", 0.89, [](Rng& rng) { return explosion(rng, 0.0); });
    add("Sound/Explosions/medium", 0.89, [](Rng& rng) { return explosion(rng, 0.35); });
    add("Sound/Explosions/big", 0.89, [](Rng& rng) { return explosion(rng, 0.7); });
    add("Sound/Explosions/huge", 0.89, [](Rng& rng) { return explosion(rng, 1.0); });
    add("Sound/weapons/grenade_throw", 0.7, [](Rng& rng) {
        return cat({{noise(rng, 0.3, 500.0, 2500.0, 2.5, Pass::Band, 0.08, 0.06), 0.0},
                    {noise(rng, 0.03, 3000.0, 2000.0, 4.0, Pass::Band, 0.0003, 0.005, 1.0), 0.0}},
                   0.32);
    });
    // On the same scale as the explosions above, the grenade at 0.5 and the mine at 0.45 fall
    // between medium and big.
    add("Sound/weapons/grenade_blast", 0.89, [](Rng& rng) { return explosion(rng, 0.5); });
    add("Sound/weapons/mine_beep", 0.6, [](Rng&) {
        // The beep is over after 0.06 + 3 * 0.02 = 0.12 s, and the rest of the half second stays
        // silent, so the clip sets its own pause when repeated.
        Buffer out(static_cast<size_t>(frames(0.5)));
        mixInto(out, jingle({{96, 0.0, 0.06}}, Wave::Sine, 0.02, 0.1), 0);
        return out;
    });
    add("Sound/weapons/mine_blast", 0.89, [](Rng& rng) { return explosion(rng, 0.45); });

    // Abilities.
    add("Sound/Characters/frost_nova", 0.85, [](Rng& rng) {
        Buffer b = noise(rng, 1.2, 6000.0, 1500.0, 3.0, Pass::Band, 0.005, 0.35);
        // Fourteen random high chimes, 0.03 s apart, the last at 0.39 s. Each rings for 0.21 s, so
        // about seven sound together in the middle.
        for (int i = 0; i < 14; ++i)
            mixInto(b, jingle({{96.0 + rng.range(0, 8), 0.0, 0.03}}, Wave::Sine, 0.06, 0.0), frames(0.03 * i), 0.25);
        mixInto(b, sweep(1.0, 400.0, 120.0, Wave::Triangle, 0.005, 0.25, 0.5), 0);
        return b;
    });
    add("Sound/Characters/dodge", 0.8, [](Rng& rng) {
        return noise(rng, 0.35, 400.0, 3000.0, 2.0, Pass::Band, 0.05, 0.1);
    });
    add("Sound/Characters/dodge_fire", 0.85, [](Rng& rng) {
        return cat({{noise(rng, 0.8, 300.0, 2500.0, 1.2, Pass::Band, 0.04, 0.25, 1.5), 0.0},
                    {sweep(0.8, 80.0, 160.0, Wave::Saw, 0.04, 0.25, 0.4), 0.0}},
                   0.8);
    });
    add("Sound/Characters/dodge_fire_short", 0.85, [](Rng& rng) {
        // The layers of dodge_fire with length, attack and decay cut to half or less.
        return cat({{noise(rng, 0.35, 400.0, 2500.0, 1.2, Pass::Band, 0.02, 0.1, 1.5), 0.0},
                    {sweep(0.35, 90.0, 170.0, Wave::Saw, 0.02, 0.1, 0.4), 0.0}},
                   0.35);
    });

    // Soldiers' voices, by the voice index their skin gives them.
    add("Sound/Characters/male_damage_0", 0.85, [](Rng& rng) { return voice(rng, 0.22, 150, 120, kUh, 0.01, 0.08, 0.1); });
    add("Sound/Characters/male_damage_1", 0.85, [](Rng& rng) { return voice(rng, 0.25, 125, 105, kAh, 0.01, 0.09, 0.15); });
    add("Sound/Characters/male_damage_2", 0.85, [](Rng& rng) { return voice(rng, 0.2, 170, 140, kEh, 0.008, 0.07, 0.08); });
    // Against the cries of pain, the death cries last over three times as long, and their pitch
    // falls to little more than half instead of about four fifths.
    add("Sound/Characters/male_death_0", 0.85, [](Rng& rng) { return voice(rng, 0.75, 160, 85, kAh, 0.02, 0.3, 0.15); });
    add("Sound/Characters/male_death_1", 0.85, [](Rng& rng) { return voice(rng, 0.85, 135, 75, kOh, 0.02, 0.35, 0.2); });
    add("Sound/Characters/male_death_2", 0.85, [](Rng& rng) { return voice(rng, 0.7, 185, 95, kUh, 0.02, 0.3, 0.12); });
    add("Sound/Characters/female_damage_0", 0.85, [](Rng& rng) { return voice(rng, 0.2, 290, 240, kEhF, 0.008, 0.07, 0.06); });
    add("Sound/Characters/female_damage_1", 0.85, [](Rng& rng) { return voice(rng, 0.22, 260, 220, kAhF, 0.01, 0.08, 0.08); });
    add("Sound/Characters/female_death_0", 0.85, [](Rng& rng) { return voice(rng, 0.7, 320, 170, kAhF, 0.02, 0.3, 0.08); });
    add("Sound/Characters/female_death_1", 0.85, [](Rng& rng) { return voice(rng, 0.75, 280, 150, kEhF, 0.02, 0.3, 0.1); });
    add("Sound/Characters/splat", 0.85, [](Rng& rng) {
        Buffer b = noise(rng, 0.4, 900.0, 200.0, 1.0, Pass::Low, 0.002, 0.08, 2.0);
        // Six spatters from 0.02 to 0.22 s; the last ends at 0.27 s, well inside the 0.4 s base.
        for (int i = 0; i < 6; ++i)
            mixInto(b, noise(rng, 0.05, 1500.0, 600.0, 3.0, Pass::Band, 0.001, 0.01), frames(0.02 + 0.04 * i), 0.6);
        return b;
    });

    // Pick-ups and obstacles.
    add("Sound/Items/pickup", 0.85, [](Rng&) {
        return jingle({{76, 0.0, 0.05}, {83, 0.05, 0.15}}, Wave::Triangle, 0.08, 0.4);
    });
    add("Sound/Items/pickup_power", 0.85, [](Rng&) {
        // Four rising notes where the plain pick-up has two.
        return jingle({{72, 0.0, 0.05}, {79, 0.05, 0.05}, {84, 0.1, 0.05}, {91, 0.15, 0.2}}, Wave::Square, 0.1, 0.3);
    });
    add("Sound/Obstacles/hit", 0.85, [](Rng& rng) {
        return cat({{noise(rng, 0.25, 1200.0, 400.0, 2.5, Pass::Band, 0.001, 0.05), 0.0},
                    {sweep(0.25, 180.0, 140.0, Wave::Triangle, 0.001, 0.06, 0.5), 0.0}},
                   0.26);
    });
    add("Sound/Obstacles/destroy", 0.89, [](Rng& rng) {
        Buffer b = noise(rng, 0.8, 1500.0, 200.0, 1.0, Pass::Low, 0.002, 0.2, 1.5);
        for (int i = 0; i < 10; ++i)
            mixInto(b, noise(rng, 0.08, 900.0 + 300.0 * rng.uniform(), 400.0, 3.0, Pass::Band, 0.001, 0.02),
                    frames(0.02 + rng.uniform() * 0.4), 0.7);
        return b;
    });
    return r;
}

}  // namespace

std::vector<Clip> makeEffects(uint64_t seed) {
    std::vector<Clip> out;
    Rng rng(seed);
    for (const Recipe& recipe : recipes()) {
        // Each recipe has a generator of its own, seeded by a single draw. A recipe that comes to
        // use more or fewer random numbers therefore leaves the other clips unchanged.
        Rng own(rng.next());
        Buffer b = recipe.make(own);
        // Must come before the push below, which moves the buffer away.
        finish(b, recipe.peak);
        out.push_back({recipe.path, std::move(b), 1});
    }
    return out;
}

}  // namespace clipgen
