#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlFonts;

// Rendered text, one texture per line, drawn in white so that a colour change costs only a
// tint. An entry is remade only when its text revision, text, weight or pixel size changes,
// and dropped when a frame passes without it being drawn (its label went away).
class SdlTextCache {
  public:
    struct Line {
        SDL_Texture* texture = nullptr;  // null for an empty line
        int width = 0;
        int height = 0;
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
    const Text* get(const void* key, unsigned revision, std::string_view text, bool bold,
                    int pixelSize, int wrapWidth = 0);
    // Drops the entries that were not asked for since the last call.
    void endFrame();

    // Line textures made so far: a label that keeps its text makes none after its first.
    int texturesCreated() const { return created_; }
    std::size_t entryCount() const { return entries_.size(); }

  private:
    struct Entry {
        unsigned revision = 0;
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
    int created_ = 0;
};

}  // namespace engine
