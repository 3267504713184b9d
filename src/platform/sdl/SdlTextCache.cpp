#include "platform/sdl/SdlTextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/sdl/SdlFonts.h"

namespace engine {

namespace {

// The line in `look`: the text over its shadow, put together here with a true "over" of
// straight alpha. Blending one into the other in a clear picture would darken the text's
// soft edges; this way the picture laid over the frame once gives the pixels that the
// shadow and then the text laid over it would.
SDL_Surface* composeLine(SDL_Surface* ink, const SdlTextCache::Look& look) {
    SDL_Surface* sized = ink;
    if (look.width != ink->w || look.height != ink->h) {
        // Smaller to fit its box: the smoothing a scaled copy of the line would have had.
        sized = SDL_CreateRGBSurfaceWithFormat(0, look.width, look.height, 32,
                                               SDL_PIXELFORMAT_ARGB8888);
        if (sized == nullptr) return nullptr;
        if (SDL_SoftStretchLinear(ink, nullptr, sized, nullptr) != 0) {
            SDL_FreeSurface(sized);
            return nullptr;
        }
    }
    const int sx = look.shadowX, sy = look.shadowY;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, look.width + sx, look.height + sy, 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
    if (out != nullptr) {
        const auto coverage = [sized](int x, int y) -> int {
            if (x < 0 || y < 0 || x >= sized->w || y >= sized->h) return 0;
            const auto* row = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(sized->pixels) + y * sized->pitch);
            return static_cast<int>(row[x] >> 24);
        };
        const SDL_Color c = look.color;
        for (int y = 0; y < out->h; ++y) {
            auto* row =
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
            for (int x = 0; x < out->w; ++x) {
                // Alpha as a tinted copy takes it: coverage times the tint's alpha.
                const int text = coverage(x, y) * c.a / 255;
                const int shadow =
                    look.shadowAlpha > 0 ? coverage(x - sx, y - sy) * look.shadowAlpha / 255 : 0;
                const int a = text + (shadow * (255 - text) + 127) / 255;
                if (a == 0) {
                    row[x] = 0;
                    continue;
                }
                // The shadow is black: the colour is the text's share of the whole.
                const auto share = [&](int v) {
                    return static_cast<Uint32>(std::min(255, (text * v + a / 2) / a));
                };
                row[x] =
                    static_cast<Uint32>(a) << 24 | share(c.r) << 16 | share(c.g) << 8 | share(c.b);
            }
        }
    }
    if (sized != ink) SDL_FreeSurface(sized);
    return out;
}

}  // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, SdlFonts& fonts)
    : renderer_(renderer), fonts_(fonts) {}

SdlTextCache::~SdlTextCache() {
    for (auto& [key, entry] : entries_) release(entry.rendered);
}

void SdlTextCache::release(Text& text) {
    for (Line& line : text.lines) {
        if (line.picture != nullptr) SDL_DestroyTexture(line.picture);
        if (line.ink != nullptr) SDL_FreeSurface(line.ink);
    }
    text.lines.clear();
    text.width = 0;
}

SdlTextCache::Text* SdlTextCache::get(const void* key, std::string_view text, bool bold,
                                      int pixelSize, int wrapWidth) {
    TTF_Font* font = fonts_.get(bold, pixelSize);
    if (font == nullptr) return nullptr;
    auto [it, added] = entries_.try_emplace(key);
    Entry& entry = it->second;
    entry.used = true;
    // The text itself decides, not the label's revision: a label set to other text and back
    // within a frame shows what it showed, and keeps its lines.
    if (added || entry.text != text || entry.bold != bold || entry.pixelSize != pixelSize ||
        entry.wrapWidth != wrapWidth) {
        entry.text = std::string(text);
        entry.bold = bold;
        entry.pixelSize = pixelSize;
        entry.wrapWidth = wrapWidth;
        render(entry);
    }
    return &entry.rendered;
}

void SdlTextCache::addLine(Entry& entry, const std::string& line) {
    TTF_Font* font = fonts_.get(entry.bold, entry.pixelSize);
    Line out;
    if (!line.empty()) {
        const SDL_Color white{255, 255, 255, 255};
        if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), white)) {
            out.ink = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
            if (out.ink != surface) SDL_FreeSurface(surface);
            if (out.ink != nullptr) {
                ++rendered_;
                out.width = out.ink->w;
                out.height = out.ink->h;
            }
        }
    }
    entry.rendered.width = std::max(entry.rendered.width, out.width);
    entry.rendered.lines.push_back(out);
}

SDL_Texture* SdlTextCache::picture(Line& line, const Look& look) {
    if (line.ink == nullptr || look.width <= 0 || look.height <= 0 || look.shadowX < 0 ||
        look.shadowY < 0)
        return nullptr;
    if (line.picture != nullptr && line.look == look) return line.picture;
    if (line.picture != nullptr) SDL_DestroyTexture(line.picture);
    line.picture = nullptr;
    if (SDL_Surface* composed = composeLine(line.ink, look)) {
        line.picture = SDL_CreateTextureFromSurface(renderer_, composed);
        SDL_FreeSurface(composed);
    }
    if (line.picture == nullptr) return nullptr;
    ++composed_;
    line.look = look;
    SDL_SetTextureBlendMode(line.picture, SDL_BLENDMODE_BLEND);
    return line.picture;
}

void SdlTextCache::render(Entry& entry) {
    release(entry.rendered);
    TTF_Font* font = fonts_.get(entry.bold, entry.pixelSize);
    entry.rendered.lineHeight = TTF_FontLineSkip(font);
    auto fits = [&](const std::string& text) {
        int w = 0;
        return TTF_SizeUTF8(font, text.c_str(), &w, nullptr) != 0 || w <= entry.wrapWidth;
    };
    std::size_t start = 0;
    while (true) {
        const std::size_t end = entry.text.find('\n', start);
        std::string line =
            entry.text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (entry.wrapWidth > 0 && !fits(line)) {
            // Greedy: as many words on a line as fit; a single word too long stands alone.
            std::string current;
            std::size_t pos = 0;
            while (pos < line.size()) {
                std::size_t space = line.find(' ', pos);
                if (space == std::string::npos) space = line.size();
                const std::string word = line.substr(pos, space - pos);
                const std::string joined = current.empty() ? word : current + " " + word;
                if (!current.empty() && !fits(joined)) {
                    addLine(entry, current);
                    current = word;
                } else {
                    current = joined;
                }
                pos = space + 1;
            }
            addLine(entry, current);
        } else {
            addLine(entry, line);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

void SdlTextCache::endFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.used) {
            release(it->second.rendered);
            it = entries_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace engine
