/*
 * Holds the pixel operations behind every sprite: compositing, shadows, blurring, fading and
 * writing PNG files. Pixels stay premultiplied throughout, which lets layers be blended and
 * blurred component by component without dark or coloured fringes. Only savePng converts back to
 * straight alpha.
 */
#include "assetgen/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Rounds to the nearest step instead of truncating: 0.5 becomes 127.5 and then 128.
std::uint8_t toByte(float v) {
    const float c = std::clamp(v, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(c * 255.0f));
}

// The radius serves as the standard deviation and the kernel reaches two of them to each side, so
// radius 3 gives 13 weights. Dividing by the total makes them sum to 1, which keeps the overall
// brightness unchanged.
std::vector<float> gaussianKernel(float radius) {
    const int reach = std::max(1, static_cast<int>(std::ceil(radius * 2.0f)));
    const float sigma = std::max(radius, 0.1f);
    std::vector<float> kernel(static_cast<std::size_t>(2 * reach + 1));
    float total = 0.0f;
    for (int i = -reach; i <= reach; ++i) {
        const float w = std::exp(-0.5f * static_cast<float>(i * i) / (sigma * sigma));
        kernel[static_cast<std::size_t>(i + reach)] = w;
        total += w;
    }
    for (float& w : kernel) w /= total;
    return kernel;
}

}  // namespace

Pixel premultiply(Color c) {
    return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

// Pixels start at all zeros, so a new image is fully transparent and can be drawn over at once.
Image::Image(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height)) {}

// Parts of `top` that fall outside this image are skipped, so offsets may be negative or hang over
// an edge.
void Image::drawOver(const Image& top, int dx, int dy) {
    for (int y = 0; y < top.height_; ++y) {
        const int ty = y + dy;
        if (ty < 0 || ty >= height_) continue;
        for (int x = 0; x < top.width_; ++x) {
            const int tx = x + dx;
            if (tx < 0 || tx >= width_) continue;
            const Pixel& s = top.at(x, y);
            Pixel& d = at(tx, ty);
            const float keep = 1.0f - s.a;
            d = {s.r + d.r * keep, s.g + d.g * keep, s.b + d.b * keep, s.a + d.a * keep};
        }
    }
}

// The tint is multiplied by the scaled alpha to keep the mask premultiplied, and its own alpha is
// ignored. The result has this image's size, so blur that would spread past the border is cut off.
Image Image::shadow(float blurRadius, Color tint, float opacity) const {
    Image mask(width_, height_);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const float a = pixels_[i].a * opacity;
        mask.pixels_[i] = {tint.r * a, tint.g * a, tint.b * a, a};
    }
    return mask.blurred(blurRadius);
}

// A Gaussian separates into a horizontal and a vertical pass. Radius 5 then costs 21 + 21 samples
// per pixel instead of 21 * 21.
Image Image::blurred(float radius, bool wrap) const {
    const std::vector<float> kernel = gaussianKernel(radius);
    const int reach = static_cast<int>(kernel.size() / 2);
    auto pass = [&](const Image& src, bool horizontal) {
        Image out(src.width_, src.height_);
        const int length = horizontal ? src.width_ : src.height_;
        for (int y = 0; y < src.height_; ++y) {
            for (int x = 0; x < src.width_; ++x) {
                Pixel sum;
                for (int k = -reach; k <= reach; ++k) {
                    int p = (horizontal ? x : y) + k;
                    if (wrap) {
                        // The remainder of a negative number is negative in C++, hence the second
                        // step: -1 with length 10 gives -1, then 9.
                        p = ((p % length) + length) % length;
                    } else if (p < 0 || p >= length) {
                        continue;  // outside counts as transparent
                    }
                    const Pixel& s = horizontal ? src.at(p, y) : src.at(x, p);
                    const float w = kernel[static_cast<std::size_t>(k + reach)];
                    sum.r += s.r * w;
                    sum.g += s.g * w;
                    sum.b += s.b * w;
                    sum.a += s.a * w;
                }
                out.at(x, y) = sum;
            }
        }
        return out;
    };
    return pass(pass(*this, true), false);
}

void Image::fade(float factor) {
    for (Pixel& p : pixels_) p = {p.r * factor, p.g * factor, p.b * factor, p.a * factor};
}

bool Image::savePng(const std::filesystem::path& path, std::string& error) const {
    // RGBA32 means the bytes lie in memory as r, g, b, a on any byte order, which the indexed
    // writes below rely on. Rows are stepped by pitch because a surface may pad them.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = std::string("cannot make a surface: ") + SDL_GetError();
        return false;
    }
    auto* rows = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* row = rows + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < width_; ++x) {
            const Pixel& p = at(x, y);
            // PNG keeps straight alpha.
            const float a = std::clamp(p.a, 0.0f, 1.0f);
            const float inv = a > 0.0f ? 1.0f / a : 0.0f;
            row[x * 4 + 0] = toByte(p.r * inv);
            row[x * 4 + 1] = toByte(p.g * inv);
            row[x * 4 + 2] = toByte(p.b * inv);
            row[x * 4 + 3] = toByte(a);
            // An alpha too small for one step of 255 rounds to 0, so its colour is cleared too and
            // invisible pixels are stored alike.
            if (row[x * 4 + 3] == 0) row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 0;
        }
    }
    const int result = IMG_SavePNG(surface, path.string().c_str());
    // Freed before the result is checked, so both the failing and the successful path release it.
    SDL_FreeSurface(surface);
    if (result != 0) {
        error = "cannot write " + path.string() + ": " + SDL_GetError();
        return false;
    }
    return true;
}

}  // namespace assetgen
