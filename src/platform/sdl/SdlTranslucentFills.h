#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sdl/SdlOwned.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Translucent fills for the software renderer. It blends a filled rectangle pixel by pixel
// in plain C, but has a fast blend for a copy of a picture without an alpha channel at one
// alpha: so each colour is kept as a strip of that colour, and a rectangle is covered by
// 1:1 copies of the strip at the fill's alpha (about three times quicker, the same pixels
// within one level). Other renderers blend fills in hardware and are left to do so. A strip
// not used in a frame is dropped at its end.
class SdlTranslucentFills {
  public:
    static constexpr int kStripWidth = 1024;
    static constexpr int kStripHeight = 32;

    explicit SdlTranslucentFills(SDL_Renderer* renderer);
    ~SdlTranslucentFills();
    SdlTranslucentFills(const SdlTranslucentFills&) = delete;
    SdlTranslucentFills& operator=(const SdlTranslucentFills&) = delete;

    // Blends the colour (0xRRGGBBAA) once over each rectangle; they must not overlap. False
    // when the rectangles are left to the caller (not the software renderer, or no strip).
    bool fill(const SDL_Rect* rects, int count, std::uint32_t color);
    // Drops the strips that were not used since the last call.
    void endFrame();
    // Drops every strip (the device lost them): each is made again when next needed.
    void dropTextures() { strips_.clear(); }

    std::size_t stripCount() const { return strips_.size(); }
    int texturesMade() const { return made_; }

  private:
    struct Strip {
        std::uint32_t rgb = 0;
        OwnedTexture texture;
        bool used = true;
    };
    SDL_Texture* stripFor(std::uint32_t rgb);

    SDL_Renderer* renderer_;
    bool software_ = false;
    std::vector<Strip> strips_;
    int made_ = 0;
};

}  // namespace engine
