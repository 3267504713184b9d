/*
 * Synthesises the game's sounds as float samples, from sine waves and noise with fixed seeds. A
 * clip is built up in layers in one buffer and then finished in order: filtering or offset removal
 * first where it is used, fades next for a one-shot, scaling to the peak last, because the earlier
 * steps change the level. Clips marked as loops get no fades; they wrap or fit whole cycles into
 * the buffer, so that the end runs on into the start. synthesizeSounds collects these clips and
 * appends the lists from interfaceSounds and composeMusic. No state passes between clips, so one
 * can be changed without altering the others.
 */
#include "assetgen/SoundArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "assetgen/MusicArt.h"
#include "assetgen/Rng.h"

namespace assetgen {

namespace {

constexpr int kRate = 22050;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

float seconds(int sample) {
    return static_cast<float>(sample) / kRate;
}
int samples(float secs) {
    return static_cast<int>(std::lround(secs * kRate));
}

// One-pole low-pass. Over a loop it runs twice round the buffer so that the filter's state
// at the seam is the one it would have in a endless repeat.
void lowPass(std::vector<float>& x, float cutoff, bool loop) {
    // The share of the gap to the input that the output closes at each sample: a cutoff of 700 Hz
    // gives 1 - exp(-0.199), about 0.18, and a higher cutoff moves it towards 1.
    const float a = 1.0f - std::exp(-kTwoPi * cutoff / kRate);
    float y = 0.0f;
    // This first pass only warms up y and must read the samples before the second pass overwrites
    // them.
    if (loop)
        for (float v : x) y += a * (v - y);
    for (float& v : x) {
        y += a * (v - y);
        v = y;
    }
}

// Subtracts the low-passed signal from the input, so what remains is the part above the cutoff.
// The filtering needs its own copy because lowPass works in place.
void highPass(std::vector<float>& x, float cutoff, bool loop) {
    std::vector<float> low = x;
    lowPass(low, cutoff, loop);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] -= low[i];
}

// Each call starts its own generator, so the same length and seed give the same noise whatever was
// drawn elsewhere.
std::vector<float> whiteNoise(std::size_t n, std::uint64_t seed) {
    Rng rng(seed);
    std::vector<float> out(n);
    for (float& v : out) v = rng.range(-1.0f, 1.0f);
    return out;
}

// Centres the wave on zero. It has to run before fadeEnds: subtracting the mean afterwards would
// lift the faded ends off zero and bring the click back.
void removeDc(std::vector<float>& x) {
    double sum = 0.0;
    for (float v : x) sum += v;
    const auto mean = static_cast<float>(sum / static_cast<double>(x.size()));
    for (float& v : x) v -= mean;
}

void normalise(std::vector<float>& x, float peak) {
    float most = 0.0f;
    for (float v : x) most = std::max(most, std::fabs(v));
    // A silent buffer stays as it is; scaling it would divide by zero.
    if (most > 0.0f)
        for (float& v : x) v *= peak / most;
}

// Short fades at both ends, so a one-shot starts and stops without a click.
void fadeEnds(std::vector<float>& x, float fadeIn, float fadeOut) {
    // The first and last samples are multiplied by exactly 0. A fade that rounds to no samples
    // skips its loop, so nothing is divided by zero, and in a clip shorter than both fades the two
    // gains multiply.
    const int in = samples(fadeIn), out = samples(fadeOut);
    const int n = static_cast<int>(x.size());
    for (int i = 0; i < std::min(in, n); ++i)
        x[static_cast<std::size_t>(i)] *= static_cast<float>(i) / in;
    for (int i = 0; i < std::min(out, n); ++i)
        x[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(i) / out;
}

// One firing of the engine: a decaying burst ringing at two resonances tied to the firing
// rate `f`. Added at `start`; with `wrap` its tail runs on from the start of the buffer.
void addFiring(std::vector<float>& buf, int start, float amp, float f, bool wrap) {
    // The decay is tied to the firing period, so the bursts overlap equally at any revs. The tail
    // lasts six decays, or 2.52 periods: at 31.5 Hz that is 0.08 s against a period of 0.032 s,
    // and it has faded to about 0.25 % when it is cut.
    const float decay = 0.42f / f;
    const float r1 = 3.1f * f + 25.0f, r2 = 6.7f * f + 60.0f;
    const int length = samples(decay * 6.0f);
    const int n = static_cast<int>(buf.size());
    for (int k = 0; k < length; ++k) {
        // The start must not be negative, since neither the modulo nor the bounds check would
        // catch an index below zero.
        int i = start + k;
        if (wrap)
            i %= n;
        else if (i >= n)
            break;
        const float t = seconds(k);
        // The second factor is an attack that reaches 1 after 0.25 ms, about six samples, so that
        // a burst does not begin with a step.
        const float env = std::exp(-t / decay) * std::min(1.0f, t * 4000.0f);
        buf[static_cast<std::size_t>(i)] +=
            amp * env * (std::sin(kTwoPi * r1 * t) + 0.55f * std::sin(kTwoPi * r2 * t + 1.0f));
    }
}

// An engine note that repeats exactly: `cycles` firings of `cycleSamples` each.
SoundClip engineLoop(const char* name, int cycleSamples, int cycles, float lope,
                     std::uint64_t seed) {
    // The length is a whole number of firings: 700 samples by 32 cycles is 22400 samples, just
    // over a second at 31.5 firings a second.
    SoundClip clip{name, kRate, std::vector<float>(static_cast<std::size_t>(cycleSamples * cycles)),
                   true};
    auto& buf = clip.samples;
    const float f = static_cast<float>(kRate) / static_cast<float>(cycleSamples);
    Rng rng(seed);
    for (int c = 0; c < cycles; ++c) {
        // Firings alternate between strong and weak by the lope, with a random part on top: a lope
        // of 0.18 gives about 1.18 and 0.82. The amplitude is drawn before the jitter, and
        // swapping the two draws would change the sound.
        const float amp = 1.0f + (c % 2 == 0 ? lope : -lope) + rng.range(-0.12f, 0.12f);
        const int jitter =
            static_cast<int>(rng.range(-0.02f, 0.02f) * static_cast<float>(cycleSamples));
        // The extra cycleSamples keeps the start positive when the first firing's jitter is
        // negative; the wrap brings the last firings back to the front.
        addFiring(buf, c * cycleSamples + cycleSamples + jitter, amp, f, true);
    }
    // The next seed keeps the rumble from reusing the random numbers that set the firings.
    std::vector<float> rumble = whiteNoise(buf.size(), seed + 1);
    lowPass(rumble, 700.0f, true);
    lowPass(rumble, 700.0f, true);
    for (std::size_t i = 0; i < buf.size(); ++i) buf[i] += rumble[i] * 0.9f;
    lowPass(buf, 3200.0f, true);
    removeDc(buf);
    normalise(buf, 0.62f);
    return clip;
}

// An engine whose firing rate follows `rate(t)` over `secs`, one-shot.
std::vector<float> engineRun(const std::function<float(float)>& rate, float secs,
                             std::uint64_t seed) {
    std::vector<float> buf(static_cast<std::size_t>(samples(secs)));
    Rng rng(seed);
    float t = 0.0f;
    // Steps from firing to firing, each one period of the current rate after the last: at 40 Hz
    // the next comes 25 ms later. The rate must stay above zero or the loop would not advance
    // properly. The level is left to the caller, which normalises the result.
    while (t < secs) {
        const float f = rate(t);
        addFiring(buf, samples(t), 1.0f + rng.range(-0.15f, 0.15f), f, false);
        t += 1.0f / f;
    }
    std::vector<float> rumble = whiteNoise(buf.size(), seed + 1);
    lowPass(rumble, 700.0f, false);
    lowPass(rumble, 700.0f, false);
    for (std::size_t i = 0; i < buf.size(); ++i) buf[i] += rumble[i] * 0.9f;
    lowPass(buf, 3200.0f, false);
    return buf;
}

SoundClip startup() {
    constexpr float kCrank = 0.75f, kTotal = 1.9f;
    SoundClip clip{"startup", kRate, std::vector<float>(static_cast<std::size_t>(samples(kTotal))),
                   false};
    auto& buf = clip.samples;
    // Starter motor: a whine pulsing with the compression strokes.
    std::vector<float> hiss = whiteNoise(buf.size(), 71);
    lowPass(hiss, 1800.0f, false);
    // The starter fades out over its last 83 ms, from about 0.67 s, which is where the engine
    // comes in, so the two cross over without a gap.
    for (int i = 0; i < samples(kCrank); ++i) {
        const float t = seconds(i);
        const float pulse = 0.55f + 0.45f * std::sin(kTwoPi * 8.5f * t);
        const float whine = std::sin(kTwoPi * 170.0f * t) + 0.4f * std::sin(kTwoPi * 340.0f * t) +
                            0.2f * std::sin(kTwoPi * 510.0f * t);
        const float env = std::min(1.0f, t * 30.0f) * std::min(1.0f, (kCrank - t) * 12.0f);
        buf[static_cast<std::size_t>(i)] =
            env * pulse * (0.30f * whine + 0.5f * hiss[static_cast<std::size_t>(i)]);
    }
    // The engine catches, flares and settles towards idle.
    const float catchAt = kCrank - 0.08f;
    // The rate climbs from 18 to 72 firings a second in 0.3 s, then falls back towards 31.5. That
    // is the rate of the "idle" loop, 22050 / 700, so the clip leads into it; change the two
    // together.
    auto rate = [](float t) {
        if (t < 0.3f) return 18.0f + (72.0f - 18.0f) * (t / 0.3f);
        return 31.5f + (72.0f - 31.5f) * std::exp(-(t - 0.3f) / 0.25f);
    };
    std::vector<float> engine = engineRun(rate, kTotal - catchAt, 72);
    // Brought to a known peak first, so that the 0.9 below sets its balance against the starter
    // whatever engineRun returned.
    normalise(engine, 1.0f);
    for (std::size_t i = 0; i < engine.size(); ++i) {
        const std::size_t at = i + static_cast<std::size_t>(samples(catchAt));
        // The offset and the engine's length are rounded separately, so their sum can pass the end
        // of the buffer by a sample.
        if (at < buf.size())
            buf[at] += 0.9f * engine[i] * std::min(1.0f, seconds(static_cast<int>(i)) * 20.0f);
    }
    removeDc(buf);
    fadeEnds(buf, 0.005f, 0.25f);
    normalise(buf, 0.70f);
    return clip;
}

SoundClip accel() {
    constexpr float kTotal = 1.3f;
    // An ease-out from 40 to 108 firings a second: halfway through the 1.1 s climb it is already
    // at 40 + 68 * 0.5 * 1.5 = 91. After that it holds at 108.
    auto rate = [](float t) {
        return 40.0f + 68.0f * std::min(1.0f, t / 1.1f) * (2.0f - std::min(1.0f, t / 1.1f));
    };
    SoundClip clip{"accel", kRate, engineRun(rate, kTotal, 81), false};
    removeDc(clip.samples);
    fadeEnds(clip.samples, 0.01f, 0.15f);
    normalise(clip.samples, 0.65f);
    return clip;
}

SoundClip skid() {
    // Exactly one second long, which is what lets any whole frequency close at the seam.
    SoundClip clip{"skid", kRate, std::vector<float>(kRate), true};
    auto& buf = clip.samples;
    // Rubber hiss: band of noise, then a squeal whose pitch wavers; every frequency a
    // whole number of cycles a second, so the loop closes.
    std::vector<float> hiss = whiteNoise(buf.size(), 91);
    lowPass(hiss, 3500.0f, true);
    highPass(hiss, 700.0f, true);
    normalise(hiss, 1.0f);
    constexpr float kSqueal = 1100.0f, kWaver = 45.0f, kWaverRate = 6.0f;
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const float t = seconds(static_cast<int>(i));
        // The waver is added to the phase, not to the frequency. Its slope makes the pitch swing
        // 45 Hz either side of 1100, six times a second; dividing by the waver rate is what makes
        // kWaver a figure in hertz.
        const float phase =
            kTwoPi * kSqueal * t + (kWaver / kWaverRate) * std::sin(kTwoPi * kWaverRate * t);
        const float swell = 0.75f + 0.25f * std::sin(kTwoPi * 3.0f * t);
        buf[i] = 0.45f * hiss[i] +
                 swell * (0.34f * std::sin(phase) + 0.12f * std::sin(2.0f * phase + 0.5f));
    }
    normalise(buf, 0.55f);
    return clip;
}

SoundClip crash() {
    constexpr float kTotal = 1.2f;
    SoundClip clip{"crash", kRate, std::vector<float>(static_cast<std::size_t>(samples(kTotal))),
                   false};
    auto& buf = clip.samples;
    std::vector<float> crunch = whiteNoise(buf.size(), 101);
    lowPass(crunch, 2600.0f, false);
    std::vector<float> crack = whiteNoise(buf.size(), 102);
    highPass(crack, 2500.0f, false);
    for (std::size_t i = 0; i < buf.size(); ++i) {
        const float t = seconds(static_cast<int>(i));
        // Three layers with their own decays: a 55 Hz thump (90 ms), the crunch that carries the
        // body (200 ms) and a sharp crack (50 ms).
        buf[i] = 1.0f * std::sin(kTwoPi * 55.0f * t) * std::exp(-t / 0.09f) +
                 1.6f * crunch[i] * std::exp(-t / 0.20f) + 0.8f * crack[i] * std::exp(-t / 0.05f);
    }
    // Panels ringing: inharmonic partials struck a few times.
    Rng rng(103);
    // The panels and the debris draw from one generator in turn, so adding a hit or a partial also
    // changes everything drawn after it.
    for (float hit : {0.0f, 0.07f, 0.19f, 0.33f}) {
        const float amp = hit == 0.0f ? 0.5f : rng.range(0.15f, 0.3f);
        for (float partial : {430.0f, 1010.0f, 1710.0f, 2590.0f}) {
            const float f = partial * rng.range(0.9f, 1.1f);
            const float decay = rng.range(0.18f, 0.38f);
            for (int k = 0; k < samples(decay * 5.0f); ++k) {
                const std::size_t i = static_cast<std::size_t>(samples(hit) + k);
                // The longest ring, 5 * 0.38 = 1.9 s, outlasts the 1.2 s clip and is cut here.
                if (i >= buf.size()) break;
                const float t = seconds(k);
                buf[i] += amp * std::exp(-t / decay) * std::sin(kTwoPi * f * t) *
                          std::min(1.0f, t * 3000.0f);
            }
        }
    }
    // Debris tinkling down.
    for (int p = 0; p < 14; ++p) {
        const float at = rng.range(0.10f, 0.85f), f = rng.range(2800.0f, 6000.0f),
                    amp = rng.range(0.05f, 0.16f);
        for (int k = 0; k < samples(0.12f); ++k) {
            const std::size_t i = static_cast<std::size_t>(samples(at) + k);
            if (i >= buf.size()) break;
            const float t = seconds(k);
            buf[i] += amp * std::exp(-t / 0.025f) * std::sin(kTwoPi * f * t);
        }
    }
    removeDc(buf);
    fadeEnds(buf, 0.002f, 0.2f);
    normalise(buf, 0.90f);
    return clip;
}

// A tone of a few harmonics with an attack and a release.
SoundClip tone(const char* name, float f, float secs, float decay,
               std::initializer_list<float> harmonics, float peak) {
    SoundClip clip{name, kRate, std::vector<float>(static_cast<std::size_t>(samples(secs))), false};
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const float t = seconds(static_cast<int>(i));
        float v = 0.0f;
        int h = 1;
        // The position in the list is the multiple of f, so a zero holds a place: {1, 0, 0.22} at
        // 880 Hz sounds 880 and 2640 Hz.
        for (float a : harmonics) v += a * std::sin(kTwoPi * f * static_cast<float>(h++) * t);
        // A decay of zero means a steady tone, shaped by the end fades alone.
        clip.samples[i] = v * (decay > 0.0f ? std::exp(-t / decay) : 1.0f);
    }
    fadeEnds(clip.samples, 0.004f, 0.04f);
    normalise(clip.samples, peak);
    return clip;
}

SoundClip cash() {
    constexpr float kTotal = 0.18f;
    SoundClip clip{"cash", kRate, std::vector<float>(static_cast<std::size_t>(samples(kTotal))),
                   false};
    // Two struck notes 50 ms apart, the second ringing over the first. The overtone at 2.76 times
    // the pitch is off the harmonic series, which gives the metallic ring.
    for (auto [at, f] : {std::pair{0.0f, 2093.0f}, std::pair{0.05f, 2794.0f}}) {
        for (int k = 0; k + samples(at) < static_cast<int>(clip.samples.size()); ++k) {
            const float t = seconds(k);
            clip.samples[static_cast<std::size_t>(k + samples(at))] +=
                std::exp(-t / 0.045f) *
                (std::sin(kTwoPi * f * t) + 0.35f * std::sin(kTwoPi * 2.76f * f * t)) *
                std::min(1.0f, t * 2000.0f);
        }
    }
    fadeEnds(clip.samples, 0.001f, 0.02f);
    normalise(clip.samples, 0.5f);
    return clip;
}

SoundClip click() {
    constexpr float kTotal = 0.04f;
    SoundClip clip{"click", kRate, whiteNoise(static_cast<std::size_t>(samples(kTotal)), 111),
                   false};
    // The clip starts out as raw noise and is filtered in place before the loop mixes it with a
    // short 1800 Hz knock.
    highPass(clip.samples, 3000.0f, false);
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        const float t = seconds(static_cast<int>(i));
        clip.samples[i] = 0.6f * clip.samples[i] * std::exp(-t / 0.002f) +
                          std::sin(kTwoPi * 1800.0f * t) * std::exp(-t / 0.005f);
    }
    fadeEnds(clip.samples, 0.0005f, 0.01f);
    normalise(clip.samples, 0.5f);
    return clip;
}

}  // namespace

std::vector<SoundClip> synthesizeSounds() {
    std::vector<SoundClip> out;
    out.push_back(startup());
    // Besides its own seed, a loop uses the one after it for its rumble, so leave a gap between
    // the seeds of neighbouring sounds.
    out.push_back(engineLoop("idle", 700, 32, 0.18f, 11));
    out.push_back(engineLoop("low_revs", 400, 55, 0.10f, 21));
    out.push_back(engineLoop("high_revs", 225, 98, 0.05f, 31));
    out.push_back(skid());
    out.push_back(accel());
    out.push_back(crash());
    out.push_back(tone("beep", 880.0f, 0.22f, 0.0f, {1.0f, 0.0f, 0.22f}, 0.55f));
    out.push_back(tone("go", 1320.0f, 0.6f, 0.35f, {1.0f, 0.3f, 0.15f}, 0.6f));
    out.push_back(cash());
    out.push_back(click());
    // The returned list lives until the loop ends, so its clips can be moved out rather than have
    // their samples copied.
    for (auto& clip : interfaceSounds()) out.push_back(std::move(clip));
    for (auto& clip : composeMusic()) out.push_back(std::move(clip));
    return out;
}

}  // namespace assetgen
