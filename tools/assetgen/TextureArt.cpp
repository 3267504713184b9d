/*
 * Paints the ground textures pixel by pixel from layered noise, grain and simple waves. Each maker
 * hands texture() a function that gives the colour at a pixel; it sums or multiplies its layers
 * into a brightness, tints it and clamps it through opaque(). In the square textures the noise
 * periods, wave counts and grid steps all fit the tile, so patterns carry on across its edges; a
 * changed scale needs a matching period. Layers use different seeds so that their patterns do not
 * line up.
 */
#include "assetgen/TextureArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "assetgen/Canvas.h"
#include "assetgen/Noise.h"

namespace assetgen {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

Pixel opaque(float r, float g, float b) {
    return {std::clamp(r, 0.0f, 1.0f), std::clamp(g, 0.0f, 1.0f), std::clamp(b, 0.0f, 1.0f), 1.0f};
}

// Noise sampled so that `cells` lattice cells span the whole tile: seamless by construction.
float tileNoise(int x, int y, int size, int cells, int octaves, std::uint32_t seed) {
    // With 4 cells over 256 pixels, x = 256 would land on lattice position 4, which the period
    // passed below makes the same as position 0.
    const float s = static_cast<float>(cells) / static_cast<float>(size);
    return fractalNoise(static_cast<float>(x) * s, static_cast<float>(y) * s, 0.0f,
                        {cells, cells, 0}, octaves, seed);
}

SpriteArt texture(const char* name, int w, int h, float ppu,
                  const std::function<Pixel(int, int)>& pixel) {
    SpriteArt art;
    art.name = name;
    art.pixelsPerUnit = ppu;
    art.tiles = true;
    art.image = Image(w, h);
    // Calls the function once for each pixel, row by row, with x and y always inside the image.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) art.image.at(x, y) = pixel(x, y);
    return art;
}

SpriteArt asphalt() {
    constexpr int kSize = 256;
    return texture("asphalt", kSize, kSize, 32.0f, [](int x, int y) {
        // Subtracting 0.5 centres a layer, so it both lightens and darkens, and its weight can
        // change without moving the overall brightness much.
        const float blotch = tileNoise(x, y, kSize, 4, 3, 101u) - 0.5f;
        const float mid = tileNoise(x, y, kSize, 32, 2, 102u) - 0.5f;
        const float fine = grain(x, y, {kSize, kSize, 0}, 103u) - 0.5f;
        // Stones of the aggregate: small light and dark chips.
        const float s = 32.0f / kSize;
        const float cell =
            cellDistance(static_cast<float>(x) * s, static_cast<float>(y) * s, {32, 32, 0}, 104u);
        // Integer division gives each 4 by 4 block one value, and the period shrinks to 64 to
        // match. The shade picks between a light and a dark chip.
        const float chipShade = grain(x / 4, y / 4, {kSize / 4, kSize / 4, 0}, 105u);
        float v = 0.30f + blotch * 0.06f + mid * 0.05f + fine * 0.07f;
        if (cell < 0.16f) v += chipShade > 0.5f ? 0.09f : -0.07f;
        return opaque(v * 0.98f, v, v * 1.05f);
    });
}

SpriteArt grass() {
    constexpr int kSize = 256;
    return texture("grass", kSize, kSize, 32.0f, [](int x, int y) {
        // Two mown bands a tile, soft-edged, then patches and blades.
        const float band = 0.5f + 0.5f * std::sin(kTwoPi * 2.0f * static_cast<float>(y) / kSize);
        // The gain of 3 flattens the wave into plateaus; only band values between 1/3 and 2/3 form
        // the soft edge.
        const float mown = std::clamp((band - 0.5f) * 3.0f + 0.5f, 0.0f, 1.0f);
        const float patch = tileNoise(x, y, kSize, 4, 3, 201u) - 0.5f;
        // Blades: noise stretched along y, and grain in short vertical runs.
        const float blades =
            fractalNoise(static_cast<float>(x) * 64.0f / kSize,
                         static_cast<float>(y) * 16.0f / kSize, 0.0f, {64, 16, 0}, 2, 202u);
        const float bladeGrain = grain(x, y / 4, {kSize, kSize / 4, 0}, 203u) - 0.5f;
        const float fine = grain(x, y, {kSize, kSize, 0}, 204u) - 0.5f;
        const float v = 1.0f + patch * 0.22f + (blades - 0.5f) * 0.16f + bladeGrain * 0.12f +
                        fine * 0.10f + (mown - 0.5f) * 0.12f;
        // Stays 0 until the noise passes 0.62, so dry grass comes in patches. It raises red far
        // more than green, which turns the colour yellowish.
        const float dry =
            std::clamp((tileNoise(x, y, kSize, 8, 2, 205u) - 0.62f) * 3.0f, 0.0f, 1.0f);
        const float r = (0.22f + dry * 0.16f) * v, g = (0.50f + dry * 0.04f) * v,
                    b = (0.17f + dry * 0.02f) * v;
        return opaque(r, g, b);
    });
}

SpriteArt sand() {
    constexpr int kSize = 256;
    return texture("sand", kSize, kSize, 32.0f, [](int x, int y) {
        const float warp = tileNoise(x, y, kSize, 4, 2, 301u) - 0.5f;
        // Five whole waves down and two across make slanting ripples that meet at the edges. The
        // warp bends them and repeats with the tile itself.
        const float ripple =
            std::sin(kTwoPi * (5.0f * static_cast<float>(y) / kSize +
                               2.0f * static_cast<float>(x) / kSize + warp * 1.2f));
        const float patch = tileNoise(x, y, kSize, 8, 3, 302u) - 0.5f;
        const float fine = grain(x, y, {kSize, kSize, 0}, 303u) - 0.5f;
        const float s = 48.0f / kSize;
        const float pebble =
            cellDistance(static_cast<float>(x) * s, static_cast<float>(y) * s, {48, 48, 0}, 304u);
        float v = 1.0f + ripple * 0.035f + patch * 0.10f + fine * 0.12f;
        // Only points close to a cell's centre value are darkened, which leaves small separate
        // specks.
        if (pebble < 0.10f) v -= 0.12f;
        return opaque(0.86f * v, 0.74f * v, 0.52f * v);
    });
}

SpriteArt kerb() {
    constexpr int kW = 128, kH = 32;
    return texture("kerb", kW, kH, 64.0f, [](int x, int y) {
        // Four blocks of 32 pixels, red first and white last, so colours still alternate where one
        // tile follows another lengthwise.
        const bool red = (x / 32) % 2 == 0;
        // A bevel across the kerb's width and a darker seam where the blocks meet.
        const float across = (static_cast<float>(y) + 0.5f) / kH;
        // From about 0.90 at the two long edges to 1.04 along the middle.
        const float bevel = 0.90f + 0.14f * std::sin(std::numbers::pi_v<float> * across);
        const int inBlock = x % 32;
        const float seam = inBlock == 0 || inBlock == 31 ? 0.80f : 1.0f;
        const float fine = grain(x, y, {kW, kH, 0}, 401u) - 0.5f;
        const float wear = tileNoise(x, y, kW, 8, 2, 402u) - 0.5f;
        const float v = bevel * seam * (1.0f + fine * 0.08f + wear * 0.10f);
        return red ? opaque(0.82f * v, 0.10f * v, 0.09f * v)
                   : opaque(0.94f * v, 0.94f * v, 0.92f * v);
    });
}

SpriteArt pit() {
    constexpr int kSize = 256;
    constexpr int kSlab = 128;
    return texture("pit", kSize, kSize, 32.0f, [](int x, int y) {
        const float stain = tileNoise(x, y, kSize, 4, 3, 501u) - 0.5f;
        const float mid = tileNoise(x, y, kSize, 16, 2, 502u) - 0.5f;
        const float fine = grain(x, y, {kSize, kSize, 0}, 503u) - 0.5f;
        // Only noise above 0.66 leaves oil, so stains are isolated and the rest of the slab is
        // untouched.
        const float oil =
            std::clamp((tileNoise(x, y, kSize, 8, 3, 504u) - 0.66f) * 4.0f, 0.0f, 1.0f);
        float v = 0.60f + stain * 0.06f + mid * 0.04f + fine * 0.06f - oil * 0.11f;
        // Joints between the slabs, a regular grid that continues across tiles; kept off the
        // tile's edges so that filtering at a tile's border cannot break them up.
        const int jx = (x + kSlab / 2) % kSlab, jy = (y + kSlab / 2) % kSlab;
        // The dark joint is tested first, so it stays unbroken where the lighter slab edge beside
        // another joint crosses it.
        if (jx == 0 || jy == 0)
            v *= 0.55f;
        else if (jx == 1 || jy == 1)
            v *= 1.08f;
        return opaque(v, v * 1.0f, v * 0.97f);
    });
}

}  // namespace

std::vector<SpriteArt> drawTextures() {
    std::vector<SpriteArt> out;
    out.push_back(asphalt());
    out.push_back(grass());
    out.push_back(sand());
    out.push_back(kerb());
    out.push_back(pit());
    return out;
}

}  // namespace assetgen
