/*
 * Synthesises the game's music loops and interface sounds from sine waves and seeded noise, with
 * no recorded samples. For music, a Loop sized in beats is filled by the instruments, which all
 * mix into it through Loop::add, and finish() then levels the sum before the buffer is moved into
 * a SoundClip. finish() must come after the last instrument, since it rescales the whole buffer.
 * One-shot sounds take another path: tones() mixes into a plain buffer that does not wrap, fades
 * its ends and scales it to a peak.
 */
#include "assetgen/MusicArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

#include "assetgen/Rng.h"

namespace assetgen {

namespace {

constexpr int kMusicRate = 11025;
constexpr int kSfxRate = 22050;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Equal temperament around note 69 at 440 Hz: 12 notes up doubles the frequency, so 57 gives 220
// Hz and 60 about 261.6 Hz.
float midi(int note) {
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

// A loop of `beats` beats at `bpm`, a whole number of samples long.
struct Loop {
    std::vector<float> buf;
    int rate = kMusicRate;
    float beatSamples = 0.0f;

    // The length is rounded to whole samples first and the beat derived from it, so the last beat
    // ends exactly at the buffer's end. 16 beats at 100 bpm give 105840 samples, 6615 a beat; at
    // 140 bpm, 75600 and 4725.
    Loop(int beats, float bpm) {
        const int n =
            static_cast<int>(std::lround(static_cast<float>(beats) * 60.0f / bpm * kMusicRate));
        buf.assign(static_cast<std::size_t>(n), 0.0f);
        beatSamples = static_cast<float>(n) / static_cast<float>(beats);
    }
    int at(float beat) const { return static_cast<int>(std::lround(beat * beatSamples)); }
    // Adds `voice(t)` for `seconds` from `beat`, wrapping round the end.
    template <class Voice>
    void add(float beat, float seconds, Voice voice) {
        // `beat` must not be negative, or the index below would be too. A beat at or past the end
        // is fine: beat 16 of 16 lands on sample 0.
        const int start = at(beat), length = static_cast<int>(seconds * static_cast<float>(rate));
        const int n = static_cast<int>(buf.size());
        // The voice is called once per sample in rising time, which noiseHit relies on because its
        // voice carries state from one call to the next.
        for (int k = 0; k < length; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(rate);
            buf[static_cast<std::size_t>((start + k) % n)] += voice(t);
        }
    }
};

float attack(float t, float seconds) {
    return std::min(1.0f, t / seconds);
}

// Soft-clipped sum, then scaled to `peak`; the loop has no DC to click on.
void finish(std::vector<float>& x, float peak) {
    // Summed in double, since a float total over some 100000 samples would lose small values. The
    // buffer must not be empty.
    double sum = 0.0;
    for (float v : x) sum += v;
    const auto mean = static_cast<float>(sum / static_cast<double>(x.size()));
    float most = 0.0f;
    for (float& v : x) {
        // tanh bends loud sums and leaves quiet ones nearly straight: 0.1 becomes about 0.12,
        // while 1.0 becomes about 0.83. The peak is measured after this, so the final scaling
        // reaches `peak` exactly.
        v = std::tanh((v - mean) * 1.2f);
        most = std::max(most, std::fabs(v));
    }
    if (most > 0.0f)
        for (float& v : x) v *= peak / most;
}

void kick(Loop& loop, float beat, float amp) {
    // By 0.3 s the decay has fallen to about 4 percent of `amp`, so the cut at the end is slight.
    loop.add(beat, 0.3f, [amp](float t) {
        // The pitch falls from 140 Hz to 50 Hz: the phase is its integral.
        const float phase = kTwoPi * (50.0f * t + 90.0f * 0.03f * (1.0f - std::exp(-t / 0.03f)));
        return amp * std::exp(-t / 0.09f) * std::sin(phase) * attack(t, 0.002f);
    });
}

void noiseHit(Loop& loop, float beat, float amp, float decay, std::uint64_t seed, float seconds) {
    Rng rng(seed);
    float last = 0.0f;
    // Captures by reference, so the generator and the previous sample advance across calls; add()
    // is done with the voice before these locals go away.
    loop.add(beat, seconds, [&](float t) {
        const float white = rng.range(-1.0f, 1.0f);
        const float bright = white - last;  // a first difference: the hiss without the rumble
        last = white;
        return amp * std::exp(-t / decay) * bright * attack(t, 0.001f);
    });
}

void pluck(Loop& loop, float beat, int note, float amp, float decay, float seconds,
           std::initializer_list<float> harmonics) {
    const float f = midi(note);
    loop.add(beat, seconds, [=](float t) {
        float v = 0.0f;
        float h = 1.0f;
        // Entry i weighs harmonic i + 1, and a zero skips one: {1, 0, 0.15} sounds the fundamental
        // and the third harmonic only.
        for (float a : harmonics) {
            v += a * std::sin(kTwoPi * f * h * t);
            h += 1.0f;
        }
        // The last factor brings the final 30 ms down to zero. Short notes need it: with a decay
        // of 0.12 s, a note of 0.2 s would otherwise stop at about 19 percent of its level.
        return amp * v * std::exp(-t / decay) * attack(t, 0.004f) *
               std::min(1.0f, (seconds - t) / 0.03f);
    });
}

void pad(Loop& loop, float beat, std::initializer_list<int> notes, float amp, float seconds) {
    for (int note : notes) {
        const float f = midi(note);
        // The detuning of 0.3 percent makes the pair swell and fade slowly, about 0.8 times a
        // second for note 60.
        loop.add(beat, seconds, [=](float t) {
            // Two slightly detuned sines breathe against each other.
            const float v = std::sin(kTwoPi * f * t) +
                            0.6f * std::sin(kTwoPi * f * 1.003f * t + 1.0f) +
                            0.2f * std::sin(kTwoPi * f * 2.0f * t);
            const float env = attack(t, 0.35f) * std::min(1.0f, (seconds - t) / 0.4f);
            return amp * v * env;
        });
    }
}

SoundClip menuMusic() {
    // C - Am - F - G, one bar each at 100 beats a minute.
    Loop loop(16, 100.0f);
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    // Each root lies two octaves below the first note of its chord, such as 36 under 60.
    const int roots[4] = {36, 33, 29, 31};
    for (int bar = 0; bar < 4; ++bar) {
        const float b = static_cast<float>(bar * 4);
        // One bar is 4 * 6615 / 11025 = 2.4 s. The pad runs 0.3 s longer, so its fade overlaps the
        // next chord's rise, and the last bar's pad fades over the first.
        const float barSeconds = 4.0f * loop.beatSamples / kMusicRate;
        pad(loop, b, {chords[bar][0], chords[bar][1], chords[bar][2]}, 0.05f, barSeconds + 0.3f);
        pluck(loop, b, roots[bar], 0.35f, 0.6f, barSeconds, {1.0f, 0.3f, 0.1f});
        pluck(loop, b + 2.5f, roots[bar] + 12, 0.18f, 0.3f, 0.6f, {1.0f, 0.2f});
        // A gentle arpeggio of the chord, up and back, on the off-beats.
        const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int k = 0; k < 8; ++k)
            pluck(loop, b + 0.5f * static_cast<float>(k) + 0.25f, chords[bar][order[k]] + 12, 0.1f,
                  0.25f, 0.5f, {1.0f, 0.0f, 0.15f});
        kick(loop, b, 0.35f);
        kick(loop, b + 2.0f, 0.25f);
        // Seeds 500 to 515 give each of the 16 hits its own noise.
        for (int k = 0; k < 4; ++k)
            noiseHit(loop, b + static_cast<float>(k) + 0.5f, 0.05f, 0.02f,
                     500u + static_cast<unsigned>(bar * 4 + k), 0.1f);
    }
    finish(loop.buf, 0.8f);
    return {"menu_music", kMusicRate, std::move(loop.buf), true};
}

SoundClip raceMusic() {
    // Am - F - C - G at 140 beats a minute, driving eighths in the bass.
    Loop loop(16, 140.0f);
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    const int roots[4] = {33, 29, 36, 31};
    for (int bar = 0; bar < 4; ++bar) {
        const float b = static_cast<float>(bar * 4);
        // Odd eighths jump up an octave, so the bass bounces between root and octave.
        for (int k = 0; k < 8; ++k) {
            const int octave = k % 2 == 1 ? 12 : 0;
            pluck(loop, b + 0.5f * static_cast<float>(k), roots[bar] + octave, 0.3f, 0.12f, 0.2f,
                  {1.0f, 0.0f, 0.33f, 0.0f, 0.2f});
        }
        // A lead riff on sixteenths: the chord's tones climbing.
        const int riff[8] = {0, 1, 2, 1, 2, 0, 2, 1};
        // Even notes fall on the beat and odd ones a sixteenth late, at 0, 0.75, 1, 1.75 and so
        // on, which gives the riff its uneven gait.
        for (int k = 0; k < 8; ++k)
            pluck(loop, b + 0.5f * static_cast<float>(k) + (k % 2 == 0 ? 0.0f : 0.25f),
                  chords[bar][riff[k]] + 12, 0.12f, 0.09f, 0.15f, {1.0f, 0.5f, 0.25f});
        for (int k = 0; k < 4; ++k) {
            kick(loop, b + static_cast<float>(k), 0.55f);
            if (k % 2 == 1)
                noiseHit(loop, b + static_cast<float>(k), 0.3f, 0.06f,
                         900u + static_cast<unsigned>(bar * 4 + k), 0.2f);
        }
        // Shifted by half a beat, so the last hit of a bar falls on the next bar's first beat; in
        // the last bar that is beat 16, which wraps to the loop's start.
        for (int k = 0; k < 8; ++k)
            noiseHit(loop, b + 0.5f * static_cast<float>(k) + 0.5f, 0.08f, 0.015f,
                     1300u + static_cast<unsigned>(bar * 8 + k), 0.06f);
    }
    finish(loop.buf, 0.8f);
    return {"race_music", kMusicRate, std::move(loop.buf), true};
}

// A one-shot of chime or buzz tones, each (start seconds, midi note, length seconds).
SoundClip tones(const char* name, std::initializer_list<std::tuple<float, int, float>> notes,
                bool buzz, float total, float peak) {
    std::vector<float> buf(static_cast<std::size_t>(total * kSfxRate), 0.0f);
    for (auto [start, note, length] : notes) {
        const float f = midi(note);
        const int from = static_cast<int>(start * kSfxRate);
        // Samples past the buffer's end are dropped rather than wrapped, so `total` must cover the
        // last note: the chime's third ends at 0.14 + 0.45 = 0.59 s of 0.6.
        for (int k = 0;
             k < static_cast<int>(length * kSfxRate) && from + k < static_cast<int>(buf.size());
             ++k) {
            const float t = static_cast<float>(k) / kSfxRate;
            float v = 0.0f;
            // Odd harmonics weighted 1/h are the first terms of a square wave.
            if (buzz) {
                // A square-ish tone, low and rough.
                for (int h = 1; h <= 9; h += 2)
                    v += std::sin(kTwoPi * f * static_cast<float>(h) * t) / static_cast<float>(h);
            } else {
                v = std::sin(kTwoPi * f * t) + 0.4f * std::sin(kTwoPi * f * 2.0f * t) +
                    0.2f * std::sin(kTwoPi * f * 3.01f * t);
            }
            // A buzz holds its level and drops in its last 30 ms; a chime decays from the start,
            // to about 8 percent at its end.
            const float env = attack(t, 0.004f) * (buzz ? std::min(1.0f, (length - t) / 0.03f)
                                                        : std::exp(-t / (length * 0.4f)));
            buf[static_cast<std::size_t>(from + k)] += v * env;
        }
    }
    // Quiet ends: no click at the start or the stop.
    const int fade = kSfxRate / 100;
    // Over 220 samples, about 10 ms, the gain starts from 0 at each end, so the first and last
    // samples are exactly zero.
    for (int i = 0; i < fade && i < static_cast<int>(buf.size()); ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        buf[static_cast<std::size_t>(i)] *= g;
        buf[buf.size() - 1 - static_cast<std::size_t>(i)] *= g;
    }
    // Measured after the fades and the mixing, so overlapping notes cannot push the clip past
    // `peak`.
    float most = 0.0f;
    for (float v : buf) most = std::max(most, std::fabs(v));
    if (most > 0.0f)
        for (float& v : buf) v *= peak / most;
    return {name, kSfxRate, std::move(buf), false};
}

}  // namespace

std::vector<SoundClip> composeMusic() {
    std::vector<SoundClip> out;
    out.push_back(menuMusic());
    out.push_back(raceMusic());
    return out;
}

std::vector<SoundClip> interfaceSounds() {
    std::vector<SoundClip> out;
    // The notes start 70 ms apart and ring over one another.
    out.push_back(tones("purchase", {{0.0f, 76, 0.3f}, {0.07f, 79, 0.3f}, {0.14f, 84, 0.45f}},
                        false, 0.6f, 0.55f));
    out.push_back(tones("refusal", {{0.0f, 45, 0.14f}, {0.17f, 41, 0.2f}}, true, 0.4f, 0.45f));
    return out;
}

}  // namespace assetgen
