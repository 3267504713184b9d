/*
 * Lays a translucent colour over rectangles by copying a solid strip of it, made when the colour
 * is first needed. Each fill marks its strip as used; endFrame(), called once after a frame's
 * fills, drops the unmarked strips and clears the marks.
 */
#include "platform/sdl/SdlTranslucentFills.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

SdlTranslucentFills::SdlTranslucentFills(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    // If the renderer cannot be queried this stays false, and fill() then leaves every rectangle
    // to its caller.
    software_ = renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlTranslucentFills::~SdlTranslucentFills() = default;

SDL_Texture* SdlTranslucentFills::stripFor(std::uint32_t rgb) {
    for (Strip& strip : strips_) {
        if (strip.rgb == rgb) {
            strip.used = true;
            return strip.texture.get();
        }
    }
    // No alpha channel: that is what takes the fast blend.
    const OwnedSurface surface(
        SDL_CreateRGBSurfaceWithFormat(0, kStripWidth, kStripHeight, 32, SDL_PIXELFORMAT_RGB888));
    if (surface == nullptr) return nullptr;
    SDL_FillRect(surface.get(), nullptr,
                 SDL_MapRGB(surface->format, static_cast<Uint8>(rgb >> 16),
                            static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb)));
    OwnedTexture texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (texture == nullptr) return nullptr;
    ++made_;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    // Growing the vector moves the Strip entries but not the SDL textures they own, so the pointer
    // returned stays good.
    strips_.push_back({rgb, std::move(texture), true});
    return strips_.back().texture.get();
}

bool SdlTranslucentFills::fill(const SDL_Rect* rects, int count, std::uint32_t color) {
    if (!software_) return false;
    // 0x11223380 splits into the colour 0x112233 and the alpha 0x80. Strips are kept by colour
    // alone, so one serves every alpha, which therefore has to be set at each fill.
    SDL_Texture* strip = stripFor(color >> 8);
    if (strip == nullptr) return false;
    SDL_SetTextureAlphaMod(strip, static_cast<Uint8>(color));
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        // A rectangle of 1500 by 40 takes four copies: columns of 1024 and 476 pixels, rows of 32
        // and 8. Source and target are the same size, so nothing is scaled; an empty rectangle
        // makes no copy.
        for (int y = 0; y < r.h; y += kStripHeight) {
            for (int x = 0; x < r.w; x += kStripWidth) {
                const SDL_Rect src{0, 0, std::min(kStripWidth, r.w - x),
                                   std::min(kStripHeight, r.h - y)};
                const SDL_Rect dst{r.x + x, r.y + y, src.w, src.h};
                SDL_RenderCopy(renderer_, strip, &src, &dst);
            }
        }
    }
    return true;
}

void SdlTranslucentFills::endFrame() {
    for (auto it = strips_.begin(); it != strips_.end();) {
        if (!it->used) {
            it = strips_.erase(it);
        } else {
            // Cleared for the next frame: a strip survives only if stripFor() marks it again
            // before the next call.
            it->used = false;
            ++it;
        }
    }
}

}  // namespace engine
