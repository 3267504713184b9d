#pragma once

#include <SDL_pixels.h>
#include <SDL_rect.h>

#include <cstdint>
#include <unordered_map>

#include "platform/sdl/SdlOwned.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

// The glyphs of one face at one size in one colour (a label's, or its shadow's black at the
// shadow's alpha), in a single texture made once. Labels whose text changes every frame (a
// clock, the speed) are drawn from it glyph by glyph, copies neither tinted nor scaled (the
// software renderer's quick way): a new glyph is an upload into the texture, and the
// texture itself is never made again while the atlas lives. When it is full the glyphs
// kept are forgotten and the room reused.
class SdlGlyphAtlas {
  public:
    struct Glyph {
        SDL_Rect cell{0, 0, 0, 0};  // in the atlas; empty for a glyph with no ink (a space)
        int offsetX = 0;            // from the pen to the picture's left edge
        int advance = 0;            // pixels the pen moves on
    };

    SdlGlyphAtlas(SDL_Renderer* renderer, TTF_Font* font, SDL_Color color);
    ~SdlGlyphAtlas();
    SdlGlyphAtlas(const SdlGlyphAtlas&) = delete;
    SdlGlyphAtlas& operator=(const SdlGlyphAtlas&) = delete;

    // Makes the texture now, rather than with the first glyph. False when it cannot be.
    bool make();
    // The glyph of a code point, put into the atlas now when it is new. Null when the font
    // cannot draw it or there is no texture.
    const Glyph* glyph(std::uint32_t codePoint);
    SDL_Texture* texture() const { return texture_.get(); }
    bool tried() const { return tried_; }  // make() was called, or a glyph asked for
    // Textures made (one, or none when it could not be) and glyphs uploaded into it.
    int texturesMade() const { return made_; }
    int glyphsUploaded() const { return uploaded_; }

    // Pixels the pen moves on after a code point in `font` (0 when it has no glyph): what
    // lays a line out without an atlas at hand.
    static int advance(TTF_Font* font, std::uint32_t codePoint);

  private:
    bool place(int width, int height, SDL_Rect& cell);

    SDL_Renderer* renderer_;
    TTF_Font* font_;
    SDL_Color color_;
    OwnedTexture texture_;
    bool tried_ = false;
    int width_ = 0, height_ = 0;
    int rowHeight_ = 0;
    int penX_ = 0, penY_ = 0;  // where the next pair of cells goes
    std::unordered_map<std::uint32_t, Glyph> glyphs_;
    int made_ = 0;
    int uploaded_ = 0;
};

}  // namespace engine
