#include "platform/sdl/SdlPictureCache.h"

#include <SDL.h>

#include <algorithm>

#include "platform/sdl/SdlTextures.h"

namespace engine {

namespace {

// Only the software renderer gains from pictures composed ahead: a GPU scales and tints in
// the copy for nothing, and each switch of render target there flushes the frame's work so
// far (1-3 ms a picture on Mesa's GL). Other renderers draw the images straight.
bool composes(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return renderer != nullptr && SDL_RenderTargetSupported(renderer) == SDL_TRUE &&
           SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace

SdlPictureCache::SdlPictureCache(SDL_Renderer* renderer, SdlTextures& textures, int windowsKept)
    : renderer_(renderer),
      textures_(textures),
      windowsKept_(windowsKept),
      supported_(composes(renderer)) {}

SdlPictureCache::~SdlPictureCache() = default;

void SdlPictureCache::dropTextures() {
    entries_.clear();
    pixels_ = 0;
}

SdlPictureCache::Picture SdlPictureCache::get(const Look& look) {
    if (!supported_ || look.texture == nullptr || look.width <= 0 || look.height <= 0) return {};
    for (Entry& entry : entries_) {
        if (entry.look == look) {
            entry.used = true;
            return {entry.texture.get(), entry.opaque};
        }
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return {};
    const std::int64_t size = std::int64_t{look.width} * look.height;
    if (pixels_ + size > std::int64_t{w} * h * windowsKept_) return {};
    if (composedThisFrame_ >= kComposedPerFrame) return {};
    ++composedThisFrame_;
    bool whole = true;
    OwnedTexture texture = compose(look, whole);
    if (texture == nullptr) return {};
    ++composed_;
    pixels_ += size;
    const bool opaque = whole && (look.color & 0xFF) == 0xFF && textures_.opaque(look.texture);
    SDL_SetTextureBlendMode(texture.get(), opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    entries_.push_back({look, std::move(texture), opaque, true});
    return {entries_.back().texture.get(), opaque};
}

OwnedTexture SdlPictureCache::compose(const Look& look, bool& whole) {
    OwnedTexture picture(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_TARGET, look.width, look.height));
    if (picture == nullptr) return nullptr;
    if (SDL_SetRenderTarget(renderer_, picture.get()) != 0) return nullptr;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    int tw = 0, th = 0;
    SdlTextures::size(look.texture, tw, th);
    // The pieces meet edge to edge, so each is copied as it is, tint and alpha included:
    // no blending into the clear picture, whose pixels then hold exactly what a tinted
    // copy would have laid over the frame.
    SDL_SetTextureBlendMode(look.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(look.texture, static_cast<Uint8>(look.color >> 24),
                           static_cast<Uint8>(look.color >> 16),
                           static_cast<Uint8>(look.color >> 8));
    SDL_SetTextureAlphaMod(look.texture, static_cast<Uint8>(look.color));
    if (look.border <= 0) {
        const SDL_Rect all{0, 0, look.width, look.height};
        SDL_RenderCopy(renderer_, look.texture, nullptr, &all);
    } else {
        const int b = look.border;
        const int sx[4] = {0, b, tw - b, tw};
        const int sy[4] = {0, b, th - b, th};
        const int dx[4] = {0, look.left, look.right, look.width};
        const int dy[4] = {0, look.top, look.bottom, look.height};
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                const SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
                const SDL_Rect dst{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
                if (dst.w <= 0 || dst.h <= 0) continue;
                // A piece the image has no pixels for (a border as wide as half of it)
                // leaves its place clear.
                if (src.w <= 0 || src.h <= 0) {
                    whole = false;
                    continue;
                }
                SDL_RenderCopy(renderer_, look.texture, &src, &dst);
            }
        }
    }
    SDL_SetTextureBlendMode(look.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(look.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(look.texture, 255);
    SDL_SetRenderTarget(renderer_, nullptr);
    return picture;
}

void SdlPictureCache::endFrame() {
    composedThisFrame_ = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->used) {
            pixels_ -= std::int64_t{it->look.width} * it->look.height;
            it = entries_.erase(it);
        } else {
            it->used = false;
            ++it;
        }
    }
}

}  // namespace engine
