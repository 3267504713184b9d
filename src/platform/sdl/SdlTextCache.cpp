/*
 * Sets text in its font and keeps the result per caller's key, for as long as the key is asked for
 * in each frame. Settled text is rendered once into white line surfaces, from which picture()
 * composes a texture with colour, shadow and size applied. Text that keeps changing is marked as
 * ticking instead: it is only measured, and drawGlyphs() copies it glyph by glyph from an atlas
 * shared by font and colour. A caller goes through get() first, then draws the lines, and
 * endFrame() drops entries and atlases no longer in use.
 */
#include "platform/sdl/SdlTextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlGlyphAtlas.h"

namespace engine {

namespace {

// The line in `look`: the text over its shadow, put together here with a true "over" of
// straight alpha. Blending one into the other in a clear picture would darken the text's
// soft edges; this way the picture laid over the frame once gives the pixels that the
// shadow and then the text laid over it would.
OwnedSurface composeLine(SDL_Surface* ink, const SdlTextCache::Look& look) {
    OwnedSurface resized;
    SDL_Surface* sized = ink;
    if (look.width != ink->w || look.height != ink->h) {
        // Smaller to fit its box: the smoothing a scaled copy of the line would have had.
        resized.reset(SDL_CreateRGBSurfaceWithFormat(0, look.width, look.height, 32,
                                                     SDL_PIXELFORMAT_ARGB8888));
        if (resized == nullptr) return nullptr;
        if (SDL_SoftStretchLinear(ink, nullptr, resized.get(), nullptr) != 0) return nullptr;
        sized = resized.get();
    }
    // picture() refuses negative offsets, so the text stays at the top left and the picture grows
    // right and down: a 100x20 line with a shadow at 2, 3 makes 102x23.
    const int sx = look.shadowX, sy = look.shadowY;
    OwnedSurface out(SDL_CreateRGBSurfaceWithFormat(0, look.width + sx, look.height + sy, 32,
                                                    SDL_PIXELFORMAT_ARGB8888));
    if (out != nullptr) {
        // The ink is white, so its alpha byte alone says how much of a pixel the text covers.
        // Outside the line it is 0, which lets text and shadow be sampled over the whole larger
        // picture.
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
                // With text 128 and shadow 100 the shadow adds (100 * 127 + 127) / 255 = 50, so a
                // is 178, and a white channel becomes (128 * 255 + 89) / 178 = 183. The sum cannot
                // pass 255.
                const int a = text + (shadow * (255 - text) + 127) / 255;
                // Also keeps share() from dividing by zero.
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
    return out;
}

// The code points of UTF-8 text, one at a time; a broken sequence reads as U+FFFD.
std::uint32_t nextCodePoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // `at` must be inside the text, and moves on by at least one byte, so callers' loops end. The
    // bytes C3 A9 give 3 << 6 | 0x29 = 0xE9.
    const unsigned char first = byte(at++);
    if (first < 0x80) return first;
    int more = 0;
    std::uint32_t cp = 0;
    if ((first & 0xE0) == 0xC0) {
        more = 1;
        cp = first & 0x1F;
    } else if ((first & 0xF0) == 0xE0) {
        more = 2;
        cp = first & 0x0F;
    } else if ((first & 0xF8) == 0xF0) {
        more = 3;
        cp = first & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int i = 0; i < more; ++i) {
        // The byte that breaks the sequence is not consumed: E2 82 41 reads as U+FFFD and then as
        // "A".
        if (at >= text.size() || (byte(at) & 0xC0) != 0x80) return 0xFFFD;
        cp = cp << 6 | (byte(at++) & 0x3F);
    }
    return cp;
}

// The texts are the same but for their figures: "Lap Time: 00:01:20" and "Lap Time: 00:01:37",
// "$1,200" and "$12,000".
bool onlyFiguresDiffer(std::string_view a, std::string_view b) {
    const auto figure = [](char c) {
        return (c >= '0' && c <= '9') || c == ',' || c == '.' || c == ':';
    };
    // Each pass skips a run of figures in both texts, possibly an empty one, then needs the same
    // character in both. So "Lap 9" matches "Lap 10", while "Lap 9" and "Run 9" part at the first
    // letter.
    std::size_t i = 0, j = 0;
    while (true) {
        while (i < a.size() && figure(a[i])) ++i;
        while (j < b.size() && figure(b[j])) ++j;
        if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
        if (a[i++] != b[j++]) return false;
    }
}

}  // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, SdlFonts& fonts)
    : renderer_(renderer), fonts_(fonts) {}

SdlTextCache::~SdlTextCache() {
    for (auto& [key, entry] : entries_) release(entry.rendered);
}

void SdlTextCache::release(Text& text) {
    text.lines.clear();
    text.width = 0;
}

// Null when there is no font, and the entry is then not marked as used. The pointer leads into the
// cache's own entry: a later get() with other text refills it in place, and endFrame() frees it
// once the key goes unasked.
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
        // Changing again soon after the last change, or only in its figures (a count, a
        // clock): it will go on changing. Its first text is no change.
        if (!added && wrapWidth == 0 && pixelSize <= kLargestGlyphSize &&
            (frame_ - entry.changedAt <= kTickingFrames || onlyFiguresDiffer(entry.text, text)))
            entry.ticking = true;
        // A first text is dated back so that even a change in the same frame is kTickingFrames + 1
        // frames away, and does not count as a quick one.
        entry.changedAt = added ? frame_ - kTickingFrames - 1 : frame_;
        entry.text = std::string(text);
        entry.bold = bold;
        entry.pixelSize = pixelSize;
        entry.wrapWidth = wrapWidth;
        render(entry);
    }
    return &entry.rendered;
}

// An empty line, or one that fails to render, is still added without ink, so the lines after it
// keep their place. White ink leaves the colour to composeLine(), which needs ARGB8888 to read the
// alpha.
void SdlTextCache::addLine(Entry& entry, const std::string& line) {
    TTF_Font* font = fonts_.get(entry.bold, entry.pixelSize);
    Line out;
    if (!line.empty()) {
        const SDL_Color white{255, 255, 255, 255};
        if (OwnedSurface surface{TTF_RenderUTF8_Blended(font, line.c_str(), white)}) {
            out.ink = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? std::move(surface)
                          : OwnedSurface(SDL_ConvertSurfaceFormat(surface.get(),
                                                                  SDL_PIXELFORMAT_ARGB8888, 0));
            if (out.ink != nullptr) {
                ++rendered_;
                out.width = out.ink->w;
                out.height = out.ink->h;
            }
        }
    }
    entry.rendered.width = std::max(entry.rendered.width, out.width);
    entry.rendered.lines.push_back(std::move(out));
}

SDL_Texture* SdlTextCache::picture(Line& line, const Look& look) {
    if (line.ink == nullptr || look.width <= 0 || look.height <= 0 || look.shadowX < 0 ||
        look.shadowY < 0)
        return nullptr;
    if (line.picture != nullptr && line.look == look) return line.picture.get();
    // A line keeps one picture, for its latest look. Dropping it first means that a failure leaves
    // none, and the next call tries again instead of returning the old look.
    line.picture.reset();
    if (const OwnedSurface composed = composeLine(line.ink.get(), look))
        line.picture.reset(SDL_CreateTextureFromSurface(renderer_, composed.get()));
    if (line.picture == nullptr) return nullptr;
    ++composed_;
    line.look = look;
    SDL_SetTextureBlendMode(line.picture.get(), SDL_BLENDMODE_BLEND);
    return line.picture.get();
}

// Steps through the same code points as drawGlyphs() and needs no atlas. An empty line still takes
// the font's height.
void SdlTextCache::addGlyphLine(Entry& entry, const std::string& text) {
    Line line;
    line.text = text;
    for (std::size_t at = 0; at < text.size();)
        line.width += SdlGlyphAtlas::advance(entry.rendered.font, nextCodePoint(text, at));
    line.height = TTF_FontHeight(entry.rendered.font);
    entry.rendered.width = std::max(entry.rendered.width, line.width);
    entry.rendered.lines.push_back(std::move(line));
}

void SdlTextCache::render(Entry& entry) {
    // Lines are appended and the width only grows below, so both must start from nothing.
    release(entry.rendered);
    TTF_Font* font = fonts_.get(entry.bold, entry.pixelSize);
    entry.rendered.lineHeight = TTF_FontLineSkip(font);
    entry.rendered.font = font;
    entry.rendered.glyphs = entry.ticking;
    // The same wrap and size limits as get() sets for ticking, plus a digit: "Lap 1" may start
    // ticking at its next change.
    entry.rendered.figures = entry.wrapWidth == 0 && entry.pixelSize <= kLargestGlyphSize &&
                             std::any_of(entry.text.begin(), entry.text.end(),
                                         [](char c) { return c >= '0' && c <= '9'; });
    if (entry.ticking) {
        // Laid out here, drawn from the atlas: nothing rendered, nothing made.
        std::size_t start = 0;
        while (true) {
            const std::size_t end = entry.text.find('\n', start);
            std::string line = entry.text.substr(
                start, end == std::string::npos ? std::string::npos : end - start);
            // Drops the rest of a CRLF ending. "a\r\nb" gives "a" and "b", and an empty text gives
            // one empty line.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            addGlyphLine(entry, line);
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return;
    }
    auto fits = [&](const std::string& text) {
        int w = 0;
        // A text that cannot be measured counts as fitting, so a failure does not break the line
        // at each word.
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
                // Two spaces in a row give an empty word, which keeps both when joined; at the
                // start of the line they vanish.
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

void SdlTextCache::drawGlyphs(const Text& text, const Line& line, const Look& look,
                              SDL_Point textAt, SDL_Point shadowAt, float fit) {
    // Invisible text draws no shadow either.
    if (text.font == nullptr || line.text.empty() || look.color.a == 0) return;
    // All the shadows first, then the text over them: as the shadow and then the text of a
    // whole line laid over the frame.
    const auto pass = [&](SDL_Point at, SDL_Color color) {
        // The colour, alpha included, belongs to the atlas, so the shadow and the text use one
        // each.
        SdlGlyphAtlas& atlas = atlasFor(text.font, color);
        int pen = 0;
        for (std::size_t i = 0; i < line.text.size();) {
            const SdlGlyphAtlas::Glyph* glyph = atlas.glyph(nextCodePoint(line.text, i));
            if (glyph == nullptr) continue;
            const SDL_Rect& from = glyph->cell;
            if (from.w > 0 && atlas.texture() != nullptr) {
                if (fit >= 1.0f) {
                    const SDL_Rect to{at.x + pen + glyph->offsetX, at.y, from.w, from.h};
                    SDL_RenderCopy(renderer_, atlas.texture(), &from, &to);
                } else {
                    // The pen counts unscaled pixels: from x 100, a pen of 40 and an offset of 2
                    // at a fit of 0.5 land at 121.
                    const SDL_FRect to{
                        static_cast<float>(at.x) + static_cast<float>(pen + glyph->offsetX) * fit,
                        static_cast<float>(at.y), static_cast<float>(from.w) * fit,
                        static_cast<float>(from.h) * fit};
                    SDL_RenderCopyF(renderer_, atlas.texture(), &from, &to);
                }
            }
            // Moves on even when the cell is empty, so a space keeps its width.
            pen += glyph->advance;
        }
    };
    if (look.shadowAlpha > 0) pass(shadowAt, {0, 0, 0, look.shadowAlpha});
    pass(textAt, look.color);
}

// Makes the atlases a text would need before it ticks, a limited number per frame; the others wait
// for a later call. atlasFor() runs even past the limit, and so keeps atlases already made from
// ageing out.
void SdlTextCache::keepAtlases(const Text& text, const Look& look) {
    if (text.font == nullptr || look.color.a == 0) return;
    const auto keep = [this](SdlGlyphAtlas& atlas) {
        if (atlas.tried()) return;
        if (keptThisFrame_ >= kAtlasesKeptPerFrame) return;
        ++keptThisFrame_;
        atlas.make();
    };
    keep(atlasFor(text.font, look.color));
    if (look.shadowAlpha > 0) keep(atlasFor(text.font, {0, 0, 0, look.shadowAlpha}));
}

// The reference holds until endFrame() or dropTextures() erases the atlas. Red at half alpha, 255,
// 0, 0, 128, has the key 0xFF000080.
SdlGlyphAtlas& SdlTextCache::atlasFor(TTF_Font* font, SDL_Color color) {
    const Uint32 rgba =
        Uint32{color.r} << 24 | Uint32{color.g} << 16 | Uint32{color.b} << 8 | color.a;
    auto [it, added] = atlases_.try_emplace({font, rgba});
    if (added) it->second.glyphs = std::make_unique<SdlGlyphAtlas>(renderer_, font, color);
    it->second.usedAt = frame_;
    return *it->second.glyphs;
}

// Atlases already dropped are counted in atlasesMade_, so the total never falls when one goes.
int SdlTextCache::texturesMade() const {
    int made = composed_ + atlasesMade_;
    for (const auto& [key, atlas] : atlases_) made += atlas.glyphs->texturesMade();
    return made;
}

int SdlTextCache::glyphsUploaded() const {
    int uploaded = atlasesUploaded_;
    for (const auto& [key, atlas] : atlases_) uploaded += atlas.glyphs->glyphsUploaded();
    return uploaded;
}

// The ink stays, being in ordinary memory, so picture() composes again without rendering the font.
// The atlases' counts are saved before they are cleared.
void SdlTextCache::dropTextures() {
    for (auto& [key, entry] : entries_)
        for (Line& line : entry.rendered.lines) line.picture.reset();
    for (const auto& [key, atlas] : atlases_) {
        atlasesMade_ += atlas.glyphs->texturesMade();
        atlasesUploaded_ += atlas.glyphs->glyphsUploaded();
    }
    atlases_.clear();
}

void SdlTextCache::endFrame() {
    ++frame_;
    keptThisFrame_ = 0;
    for (auto it = atlases_.begin(); it != atlases_.end();) {
        // With a limit of 5, an atlas last used in frame 10 goes when frame_ reaches 16.
        if (frame_ - it->second.usedAt > kAtlasFramesKept) {
            atlasesMade_ += it->second.glyphs->texturesMade();
            atlasesUploaded_ += it->second.glyphs->glyphsUploaded();
            it = atlases_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Text gets no such grace: one frame unasked and it is gone. A key that returns starts
        // afresh, no longer ticking.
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
