#pragma once

#include <SDL_pixels.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class SdlFonts;

// Rendered text, one picture per line. The font's white ink is kept, and each line is
// composed from it in the colour, size and shadow it is drawn with, so a frame copies it
// 1:1 in one go. The text is rendered again only when its text, weight or pixel size
// changes, a line composed again only when its look changes, and an entry is dropped
// when a frame passes without it being drawn (its label went away).
class SdlTextCache {
  public:
    // Everything that decides a line's picture besides its text.
    struct Look {
        SDL_Color color{255, 255, 255, 255};
        int width = 0, height = 0;  // the line's own size, or smaller to fit its box
        Uint8 shadowAlpha = 0;      // 0 for no shadow
        int shadowX = 0, shadowY = 0;  // pixels the shadow falls right and down
        bool operator==(const Look& o) const {
            return color.r == o.color.r && color.g == o.color.g && color.b == o.color.b &&
                   color.a == o.color.a && width == o.width && height == o.height &&
                   shadowAlpha == o.shadowAlpha && shadowX == o.shadowX && shadowY == o.shadowY;
        }
    };
    struct Line {
        SDL_Surface* ink = nullptr;  // white, the text's coverage in alpha; null when empty
        int width = 0;
        int height = 0;
        SDL_Texture* picture = nullptr;  // the line in `look`, shadow included
        Look look;
    };
    struct Text {
        std::vector<Line> lines;
        int lineHeight = 0;  // pixels from one baseline to the next
        int width = 0;       // of the widest line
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
    // Drops the entries that were not asked for since the last call.
    void endFrame();

    // Lines the font rendered so far: a label that keeps its text renders none after its first.
    int linesRendered() const { return rendered_; }
    // Line pictures composed so far: one more each time a line's look changes.
    int picturesComposed() const { return composed_; }
    std::size_t entryCount() const { return entries_.size(); }

  private:
    struct Entry {
        std::string text;
        bool bold = false;
        int pixelSize = 0;
        int wrapWidth = 0;
        Text rendered;
        bool used = true;
    };
    void render(Entry& entry);
    void addLine(Entry& entry, const std::string& line);
    static void release(Text& text);

    SDL_Renderer* renderer_;
    SdlFonts& fonts_;
    std::map<const void*, Entry> entries_;
    int rendered_ = 0;
    int composed_ = 0;
};

}  // namespace engine
