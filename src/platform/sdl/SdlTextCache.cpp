#include "platform/sdl/SdlTextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/sdl/SdlFonts.h"

namespace engine {

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, SdlFonts& fonts)
    : renderer_(renderer), fonts_(fonts) {}

SdlTextCache::~SdlTextCache() {
    for (auto& [key, entry] : entries_) release(entry.rendered);
}

void SdlTextCache::release(Text& text) {
    for (Line& line : text.lines)
        if (line.texture != nullptr) SDL_DestroyTexture(line.texture);
    text.lines.clear();
    text.width = 0;
}

const SdlTextCache::Text* SdlTextCache::get(const void* key, unsigned revision,
                                            std::string_view text, bool bold, int pixelSize,
                                            int wrapWidth) {
    TTF_Font* font = fonts_.get(bold, pixelSize);
    if (font == nullptr) return nullptr;
    auto [it, added] = entries_.try_emplace(key);
    Entry& entry = it->second;
    entry.used = true;
    if (added || entry.revision != revision || entry.bold != bold || entry.pixelSize != pixelSize ||
        entry.wrapWidth != wrapWidth || entry.text != text) {
        entry.revision = revision;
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
            out.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            out.width = surface->w;
            out.height = surface->h;
            SDL_FreeSurface(surface);
            if (out.texture != nullptr) {
                ++created_;
                SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
            }
        }
    }
    entry.rendered.width = std::max(entry.rendered.width, out.width);
    entry.rendered.lines.push_back(out);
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
