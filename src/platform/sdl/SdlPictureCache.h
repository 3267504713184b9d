#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sdl/SdlOwned.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlTextures;

// Backdrops and stretched images composed once at the pixel size and tint they are drawn
// with, so that a frame copies each one 1:1. The software renderer copies unscaled and
// untinted pictures fast (a memory copy when opaque) but scales and tints pixel by pixel
// in plain C. A picture not drawn in a frame is dropped at its end, and the pixels kept are
// bounded: past that, the caller draws the image itself. So is the number composed in one
// frame: a screen showing many new pictures at once (a race's HUD on its first frame) has
// them composed over the frames that follow, drawn straight from their images until then.
// Only the software renderer composes: a GPU's copies scale and tint for nothing.
class SdlPictureCache {
  public:
    static constexpr int kComposedPerFrame = 2;

    // Everything that decides a picture's pixels.
    struct Look {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // of the picture
        // Nine slices: the source's corner size and where the slices meet in the picture.
        // A border of 0 stretches the image whole.
        int border = 0;
        int left = 0, right = 0, top = 0, bottom = 0;
        std::uint32_t color = 0xFFFFFFFF;  // the tint, 0xRRGGBBAA
        bool operator==(const Look&) const = default;
    };
    struct Picture {
        SDL_Texture* texture = nullptr;
        bool opaque = false;  // copied without blending
    };

    // At most `windowsKept` windows' worth of pixels are kept.
    SdlPictureCache(SDL_Renderer* renderer, SdlTextures& textures, int windowsKept = 4);
    ~SdlPictureCache();
    SdlPictureCache(const SdlPictureCache&) = delete;
    SdlPictureCache& operator=(const SdlPictureCache&) = delete;

    // The picture in that look, composed now when it is new; no texture when it cannot be
    // had (no drawing into textures here, no room left, or this frame has composed its
    // share: asked again on a later frame, it is composed then).
    Picture get(const Look& look);
    // Drops the pictures that were not asked for since the last call.
    void endFrame();
    // Drops every picture (the device or its targets lost them): each is composed again
    // when next asked for.
    void dropTextures();

    std::size_t entryCount() const { return entries_.size(); }
    std::uint64_t composed() const { return composed_; }
    std::int64_t pixelsKept() const { return pixels_; }

  private:
    struct Entry {
        Look look;
        OwnedTexture texture;
        bool opaque = false;
        bool used = true;
    };

    // Draws the look into a new texture; `whole` false when some of it stays clear.
    OwnedTexture compose(const Look& look, bool& whole);

    SDL_Renderer* renderer_;
    SdlTextures& textures_;
    int windowsKept_;
    bool supported_;
    std::vector<Entry> entries_;
    std::int64_t pixels_ = 0;
    std::uint64_t composed_ = 0;
    int composedThisFrame_ = 0;
};

}  // namespace engine
