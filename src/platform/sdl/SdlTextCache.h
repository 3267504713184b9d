#pragma once

#include <SDL_pixels.h>
#include <SDL_rect.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/SdlOwned.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class SdlFonts;
class SdlGlyphAtlas;

// Rendered text, one picture per line. The font's white ink is kept, and each line is
// composed from it in the colour, size and shadow it is drawn with, so a frame copies it
// 1:1 in one go. The text is rendered again only when its text, weight or pixel size
// changes, a line composed again only when its look changes, and an entry is dropped
// when a frame passes without it being drawn (its label went away).
//
// A label whose text changes on frames close together (a clock, the speed, cash counting
// up) is not rendered line by line any more: from then on its lines are drawn glyph by
// glyph from atlases of its face in its colours (SdlGlyphAtlas), so its changes make no
// texture. The atlases of a label with figures in it are made when the label is first
// drawn: the first change of a count or a clock, whenever it comes, makes nothing either.
class SdlTextCache {
  public:
    // Everything that decides a line's picture besides its text.
    struct Look {
        SDL_Color color{255, 255, 255, 255};
        int width = 0, height = 0;     // the line's own size, or smaller to fit its box
        Uint8 shadowAlpha = 0;         // 0 for no shadow
        int shadowX = 0, shadowY = 0;  // pixels the shadow falls right and down
        bool operator==(const Look& o) const {
            return color.r == o.color.r && color.g == o.color.g && color.b == o.color.b &&
                   color.a == o.color.a && width == o.width && height == o.height &&
                   shadowAlpha == o.shadowAlpha && shadowX == o.shadowX && shadowY == o.shadowY;
        }
    };
    struct Line {
        OwnedSurface ink;  // white, the text's coverage in alpha; null when empty
        std::string text;  // kept for lines drawn from glyphs (no ink)
        int width = 0;
        int height = 0;
        OwnedTexture picture;  // the line in `look`, shadow included
        Look look;
    };
    struct Text {
        std::vector<Line> lines;
        int lineHeight = 0;    // pixels from one baseline to the next
        int width = 0;         // of the widest line
        bool glyphs = false;   // its lines are drawn with drawGlyphs(), not as pictures
        bool figures = false;  // it has figures in it: it may start counting
        TTF_Font* font = nullptr;
        int height() const { return lineHeight * static_cast<int>(lines.size()); }
    };

    SdlTextCache(SDL_Renderer* renderer, SdlFonts& fonts);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // The text for `key` (a label), rendered now if anything about it changed. "\n" breaks
    // lines; a `wrapWidth` above 0 also breaks lines between words to stay within that many
    // pixels. Null when no font is available.
    Text* get(const void* key, std::string_view text, bool bold, int pixelSize, int wrapWidth = 0);
    // The line's picture in `look` (width + shadowX by height + shadowY pixels), composed
    // now when the look is new to it. Null for an empty line or when it cannot be made.
    SDL_Texture* picture(Line& line, const Look& look);
    // Draws a line of a text drawn from glyphs: its shadow (when `look.shadowAlpha` is above
    // 0) with its left edge at `shadowAt`, then the text at `textAt`, `fit` times its size.
    void drawGlyphs(const Text& text, const Line& line, const Look& look, SDL_Point textAt,
                    SDL_Point shadowAt, float fit);
    // Makes (or keeps) the atlases a text with figures would be drawn from in `look`, before
    // it starts to count: its first change then makes nothing. A few a frame; the rest on
    // the frames after (a text that changes before then has its atlas made as it is drawn).
    void keepAtlases(const Text& text, const Look& look);
    // Drops the entries that were not asked for since the last call, and the atlases not
    // used for a while.
    void endFrame();
    // Drops every texture (the device lost them): line pictures are composed again and
    // atlases made again when next drawn; the rendered ink stays.
    void dropTextures();

    // Lines the font rendered so far: a label that keeps its text renders none after its first.
    int linesRendered() const { return rendered_; }
    // Line pictures composed so far: one more each time a line's look changes.
    int picturesComposed() const { return composed_; }
    std::size_t entryCount() const { return entries_.size(); }
    // Textures made so far (line pictures and atlases), and glyphs put into atlases.
    int texturesMade() const;
    int glyphsUploaded() const;
    std::size_t atlasCount() const { return atlases_.size(); }

    // A text that changes again within this many frames of its last change is drawn from
    // glyphs from then on.
    static constexpr long kTickingFrames = 10;
    // Bigger text (a countdown's figures) changes seldom and its atlas would take much
    // room: it keeps its line pictures.
    static constexpr int kLargestGlyphSize = 64;
    // An atlas not drawn from for this many frames is let go.
    static constexpr long kAtlasFramesKept = 120;
    // Atlases made ahead of need (keepAtlases) in one frame: a screen with many counting
    // labels has them made over its first frames, not all in its first.
    static constexpr int kAtlasesKeptPerFrame = 2;

  private:
    struct Entry {
        std::string text;
        bool bold = false;
        int pixelSize = 0;
        int wrapWidth = 0;
        Text rendered;
        bool used = true;
        bool ticking = false;
        long changedAt = 0;  // the frame its text last changed
    };
    struct Atlas {
        std::unique_ptr<SdlGlyphAtlas> glyphs;
        long usedAt = 0;
    };

    void render(Entry& entry);
    void addLine(Entry& entry, const std::string& line);
    void addGlyphLine(Entry& entry, const std::string& line);
    SdlGlyphAtlas& atlasFor(TTF_Font* font, SDL_Color color);
    static void release(Text& text);

    SDL_Renderer* renderer_;
    SdlFonts& fonts_;
    std::map<const void*, Entry> entries_;
    std::map<std::pair<TTF_Font*, Uint32>, Atlas> atlases_;  // by face and colour
    long frame_ = 0;
    int keptThisFrame_ = 0;  // atlases made ahead of need
    int rendered_ = 0;
    int composed_ = 0;
    int atlasesMade_ = 0;      // of atlases let go
    int atlasesUploaded_ = 0;  // glyphs of atlases let go
};

}  // namespace engine
