/*
 * Paints a looping fire seen from above out of layered noise. For each pixel, noise gives a heat
 * value, a colour ramp turns heat into flame, and the flame is composited over a separate smoke
 * layer. The frame number enters only as the noise's z coordinate, so the loop closes because
 * every noise call repeats in z over the whole animation.
 */
#include "assetgen/FireArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "assetgen/Canvas.h"
#include "assetgen/Noise.h"

namespace assetgen {

namespace {

constexpr int kSize = 96;
constexpr int kFrames = 8;
constexpr float kPixelsPerUnit = 64.0f;
// Each frame advances z by 4 / 8 = 0.5, so a ninth frame would land on z = 4, which wraps to 0.
// The last frame therefore runs on into the first without a jump.
constexpr int kTimePeriod = 4;  // noise cells over one loop of the animation

// Heat 0..1 to a flame colour with alpha.
Color flameColour(float heat) {
    struct Stop {
        float at;
        Color c;
    };
    static const Stop kRamp[] = {
        {0.00f, {0.55f, 0.05f, 0.02f, 0.0f}},  {0.18f, {0.70f, 0.10f, 0.03f, 0.75f}},
        {0.40f, {0.95f, 0.38f, 0.05f, 0.95f}}, {0.65f, {1.00f, 0.70f, 0.15f, 1.0f}},
        {0.85f, {1.00f, 0.92f, 0.50f, 1.0f}},  {1.00f, {1.00f, 1.00f, 0.88f, 1.0f}}};
    // Heat can pass 1 near the centre, so it is clamped before the search. A heat of 0.29 falls
    // halfway between the stops at 0.18 and 0.40, giving an alpha of 0.85.
    heat = std::clamp(heat, 0.0f, 1.0f);
    for (std::size_t i = 1; i < std::size(kRamp); ++i) {
        if (heat <= kRamp[i].at) {
            const float t = (heat - kRamp[i - 1].at) / (kRamp[i].at - kRamp[i - 1].at);
            return mix(kRamp[i - 1].c, kRamp[i].c, t);
        }
    }
    return kRamp[std::size(kRamp) - 1].c;
}

Image drawFrame(int frame) {
    Image img(kSize, kSize);
    const float z = static_cast<float>(frame) * kTimePeriod / kFrames;
    const float half = kSize / 2.0f;
    const float twoPi = 2.0f * std::numbers::pi_v<float>;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float angle = std::atan2(dy, dx) / twoPi + 0.5f;  // 0..1 around
            // Tongues of flame: the edge radius wanders with the angle and with time.
            const float tongues =
                fractalNoise(angle * 11.0f, r * 2.5f, z, {11, 0, kTimePeriod}, 4, 11u);
            // The edge stays within 0.24 to 0.94, so the division by it below never meets zero.
            const float edge = 0.24f + 0.70f * std::pow(tongues, 1.5f);
            // Flicker runs through z twice as fast, so its period is doubled as well to end the
            // loop at the same moment.
            const float flicker = fractalNoise(dx * 3.0f + 8.0f, dy * 3.0f + 8.0f, z * 2.0f,
                                               {0, 0, kTimePeriod * 2}, 3, 23u);
            const float heat = (1.0f - r / edge) * 1.25f + (flicker - 0.5f) * 0.55f;
            // Smoke drifts around the flames, thinning outwards.
            const float smokeNoise =
                fractalNoise(dx * 2.2f + 3.0f, dy * 2.2f + 3.0f, z, {0, 0, kTimePeriod}, 4, 37u);
            const float smokeAlpha = std::clamp((smokeNoise - 0.32f) * 1.8f, 0.0f, 1.0f) *
                                     std::clamp((0.98f - r) * 2.5f, 0.0f, 1.0f) * 0.7f;
            Pixel p = premultiply({0.12f, 0.11f, 0.11f, smokeAlpha});
            if (heat > 0.0f) {
                const Pixel f = premultiply(flameColour(heat));
                const float keep = 1.0f - f.a;
                p = {f.r + p.r * keep, f.g + p.g * keep, f.b + p.b * keep, f.a + p.a * keep};
            }
            img.at(x, y) = p;
        }
    }
    return img;
}

}  // namespace

SpriteArt drawFire() {
    SpriteArt art;
    art.name = "fire";
    art.pixelsPerUnit = kPixelsPerUnit;
    AnimationArt anim;
    anim.state = "fire";
    anim.fps = 12.0f;
    anim.loop = true;
    for (int f = 0; f < kFrames; ++f) anim.frames.push_back(drawFrame(f));
    // The still is copied before the move below empties `anim`.
    art.image = anim.frames.front();
    art.animations.push_back(std::move(anim));
    return art;
}

}  // namespace assetgen
