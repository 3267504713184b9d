#include "platform/sdl/SdlGlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

namespace engine {

namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kLargestSide = 2048;
constexpr int kGlyphsRoomed = 64;  // the atlas is sized for this many glyphs of the face
constexpr int kPad = 1;            // clear pixels round each cell: scaled copies sample them

}  // namespace

SdlGlyphAtlas::SdlGlyphAtlas(SDL_Renderer* renderer, TTF_Font* font, SDL_Color color)
    : renderer_(renderer), font_(font), color_(color) {}

SdlGlyphAtlas::~SdlGlyphAtlas() = default;

int SdlGlyphAtlas::advance(TTF_Font* font, std::uint32_t codePoint) {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (font == nullptr ||
        TTF_GlyphMetrics32(font, codePoint, &minX, &maxX, &minY, &maxY, &advance) != 0)
        return 0;
    return advance;
}

bool SdlGlyphAtlas::make() {
    if (tried_) return texture_ != nullptr;
    tried_ = true;
    rowHeight_ = TTF_FontHeight(font_) + 2 * kPad;
    // Glyphs are about two thirds as wide as the face is high, on average.
    const int cellWidth = TTF_FontHeight(font_) * 2 / 3 + 2 * kPad;
    width_ = std::min(kLargestSide, std::max(kAtlasWidth, cellWidth));
    const int perRow = std::max(1, width_ / cellWidth);
    const int rows = (kGlyphsRoomed + perRow - 1) / perRow;
    height_ = std::min(kLargestSide, rows * rowHeight_);
    if (rowHeight_ > height_) return false;
    texture_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     width_, height_));
    if (texture_ == nullptr) return false;
    ++made_;
    SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeLinear);
    return true;
}

bool SdlGlyphAtlas::place(int width, int height, SDL_Rect& cell) {
    const int room = width + 2 * kPad;
    if (room > width_ || height + 2 * kPad > rowHeight_) return false;
    if (penX_ + room > width_) {
        penX_ = 0;
        penY_ += rowHeight_;
    }
    if (penY_ + rowHeight_ > height_) return false;
    cell = {penX_ + kPad, penY_ + kPad, width, height};
    penX_ += room;
    return true;
}

const SdlGlyphAtlas::Glyph* SdlGlyphAtlas::glyph(std::uint32_t codePoint) {
    if (auto it = glyphs_.find(codePoint); it != glyphs_.end()) return &it->second;
    if (!make()) return nullptr;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font_, codePoint, &minX, &maxX, &minY, &maxY, &advance) != 0)
        return nullptr;
    Glyph glyph;
    glyph.advance = advance;
    // Drawn alone, the glyph's picture starts at its left bearing when that lies left of
    // the pen, and at the pen otherwise.
    glyph.offsetX = minX < 0 ? minX : 0;
    const SDL_Color white{255, 255, 255, 255};
    OwnedSurface ink(TTF_RenderGlyph32_Blended(font_, codePoint, white));
    if (ink != nullptr && ink->format->format != SDL_PIXELFORMAT_ARGB8888)
        ink.reset(SDL_ConvertSurfaceFormat(ink.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (ink != nullptr && ink->w > 0 && ink->h > 0) {
        if (!place(ink->w, ink->h, glyph.cell)) {
            // Full: start again with what is asked for from now on.
            glyphs_.clear();
            penX_ = penY_ = 0;
            if (!place(ink->w, ink->h, glyph.cell)) return nullptr;
        }
        // The cell with its clear border, in one upload.
        const int w = ink->w + 2 * kPad, h = ink->h + 2 * kPad;
        std::vector<Uint32> cells(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        const Uint32 rgb = Uint32{color_.r} << 16 | Uint32{color_.g} << 8 | color_.b;
        for (int y = 0; y < ink->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(ink->pixels) + y * ink->pitch);
            Uint32* out =
                cells.data() + static_cast<std::size_t>(y + kPad) * static_cast<std::size_t>(w);
            // Alpha as a tinted copy of the white ink takes it.
            for (int x = 0; x < ink->w; ++x)
                out[kPad + x] = ((row[x] >> 24) * color_.a / 255) << 24 | rgb;
        }
        const SDL_Rect area{glyph.cell.x - kPad, glyph.cell.y - kPad, w, h};
        if (SDL_UpdateTexture(texture_.get(), &area, cells.data(),
                              w * static_cast<int>(sizeof(Uint32))) != 0)
            return nullptr;
        ++uploaded_;
    }
    return &glyphs_.emplace(codePoint, glyph).first->second;
}

}  // namespace engine
