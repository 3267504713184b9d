#include "platform/sdl/GroundCache.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "engine/media/FilledPolygon.h"
#include "platform/sdl/SdlTextures.h"

namespace engine {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// Kept beyond the chunks in view: enough for one ring round the window, so a car driving
// along an edge does not draw the same chunks over and over.
constexpr std::size_t kSpareRing = 1;

Uint8 toByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

std::uint64_t bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

long floorDiv(double v, int size) {
    return static_cast<long>(std::floor(v / size));
}

}  // namespace

GroundCache::GroundCache(SDL_Renderer* renderer, SdlTextures& textures)
    : renderer_(renderer), textures_(textures), format_(SDL_PIXELFORMAT_ARGB8888),
      supported_(renderer != nullptr && SDL_RenderTargetSupported(renderer) == SDL_TRUE) {
    SDL_RendererInfo info;
    if (supported_ && SDL_GetRendererInfo(renderer, &info) == 0 && info.num_texture_formats > 0)
        format_ = info.texture_formats[0];
    SDL_AddEventWatch(&GroundCache::onEvent, this);
}

GroundCache::~GroundCache() {
    SDL_DelEventWatch(&GroundCache::onEvent, this);
    for (Chunk& chunk : chunks_) SDL_DestroyTexture(chunk.texture);
}

int GroundCache::onEvent(void* self, SDL_Event* event) {
    // A lost device (Android going to the background, a driver reset) empties every target.
    if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET)
        static_cast<GroundCache*>(self)->lost_ = true;
    return 0;
}

void GroundCache::clear() {
    for (Chunk& chunk : chunks_) chunk.valid = false;
}

std::uint64_t GroundCache::signature(std::span<const Piece> pieces, const View& view) const {
    std::uint64_t h = mix(0, pieces.size());
    h = mix(h, bits(view.unit));
    h = mix(h, static_cast<std::uint64_t>(view.width) << 32 | static_cast<std::uint32_t>(view.height));
    h = mix(h, bits(view.background.r) << 32 | bits(view.background.g));
    h = mix(h, bits(view.background.b));
    for (const Piece& p : pieces) {
        h = mix(h, p.polygon->revision());
        h = mix(h, bits(p.position.x) << 32 | bits(p.position.y));
        h = mix(h, bits(p.rotation));
    }
    return h;
}

void GroundCache::rebuild(std::span<const Piece> pieces, const View& view) {
    clear();
    unit_ = view.unit;
    background_ = view.background;
    shapes_.clear();
    shapes_.reserve(pieces.size());
    for (const Piece& p : pieces) {
        if (p.polygon->triangles().empty() || p.polygon->points().empty()) continue;
        const float r = p.rotation * kDegToRad;
        const float c = std::cos(r), s = std::sin(r);
        Shape shape{p, 0, 0, 0, 0};
        bool first = true;
        for (Vec2 v : p.polygon->points()) {
            const float x = (p.position.x + v.x * c - v.y * s) * unit_;
            const float y = -(p.position.y + v.x * s + v.y * c) * unit_;
            if (first) {
                shape.left = shape.right = x;
                shape.top = shape.bottom = y;
                first = false;
            }
            shape.left = std::min(shape.left, x);
            shape.right = std::max(shape.right, x);
            shape.top = std::min(shape.top, y);
            shape.bottom = std::max(shape.bottom, y);
        }
        shapes_.push_back(shape);
    }
    // Meshes are in world units and outlive a change of scale; only changed shapes lose theirs.
    std::unordered_map<const FilledPolygon*, std::uint64_t> current;
    current.reserve(pieces.size());
    for (const Piece& p : pieces) current[p.polygon] = p.polygon->revision();
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        const auto found = current.find(it->first);
        if (found == current.end() || found->second != it->second.revision)
            it = meshes_.erase(it);
        else
            ++it;
    }
}

const TiledMesh& GroundCache::meshOf(const FilledPolygon& polygon) {
    Mesh& mesh = meshes_[&polygon];
    if (mesh.revision != polygon.revision()) {
        const float tile = polygon.texture().empty() ? 0.0f : polygon.textureScale();
        mesh.mesh = TiledMesh::build(polygon.points(), polygon.triangles(), tile);
        mesh.revision = polygon.revision();
    }
    return mesh.mesh;
}

GroundCache::Chunk* GroundCache::chunkFor(long x, long y, std::size_t capacity) {
    Chunk* stale = nullptr;
    for (Chunk& chunk : chunks_) {
        if (chunk.valid && chunk.x == x && chunk.y == y) {
            chunk.seen = frame_;
            return &chunk;
        }
        // The one to reuse: any dropped chunk, else the one seen longest ago (not this frame).
        if (chunk.seen == frame_ && chunk.valid) continue;
        if (stale == nullptr || (stale->valid && (!chunk.valid || chunk.seen < stale->seen)))
            stale = &chunk;
    }
    if (stale == nullptr || (stale->valid && chunks_.size() < capacity)) {
        SDL_Texture* texture = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_TARGET,
                                                 kChunkSize, kChunkSize);
        if (texture == nullptr) {
            if (stale == nullptr) return nullptr;
        } else {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
            chunks_.push_back({x, y, texture, frame_, false});
            stale = &chunks_.back();
        }
    }
    stale->x = x;
    stale->y = y;
    stale->seen = frame_;
    stale->valid = paint(*stale);
    return stale->valid ? stale : nullptr;
}

bool GroundCache::paint(Chunk& chunk) {
    if (SDL_SetRenderTarget(renderer_, chunk.texture) != 0) return false;
    ++built_;
    SDL_SetRenderDrawColor(renderer_, toByte(background_.r), toByte(background_.g),
                           toByte(background_.b), 255);
    SDL_RenderClear(renderer_);
    const float left = static_cast<float>(chunk.x) * kChunkSize;
    const float top = static_cast<float>(chunk.y) * kChunkSize;
    const float right = left + kChunkSize, bottom = top + kChunkSize;
    const float margin = 2.0f;
    for (const Shape& shape : shapes_) {
        if (shape.right + margin < left || shape.left - margin > right ||
            shape.bottom + margin < top || shape.top - margin > bottom)
            continue;
        const FilledPolygon& polygon = *shape.piece.polygon;
        const TiledMesh& mesh = meshOf(polygon);
        const float r = shape.piece.rotation * kDegToRad;
        const float c = std::cos(r), s = std::sin(r);
        const Vec2 at = shape.piece.position;
        auto toChunk = [&](Vec2 v) {
            return SDL_FPoint{(at.x + v.x * c - v.y * s) * unit_ - left,
                              -(at.y + v.x * s + v.y * c) * unit_ - top};
        };
        const SDL_Color color{toByte(polygon.color().r), toByte(polygon.color().g),
                              toByte(polygon.color().b), toByte(polygon.color().a)};
        SDL_Texture* texture = nullptr;
        if (!polygon.texture().empty()) texture = textures_.get(polygon.texture() + ".png");
        // Squares the shape covers whole, on a shape not turned, are plain copies of the
        // image: far cheaper in software than the two triangles they would be.
        const bool upright = std::abs(std::remainder(shape.piece.rotation, 360.0f)) < 1e-4f;
        const float tile = polygon.textureScale();
        scratch_.clear();
        squares_.clear();
        for (const TiledMesh::Cell& cell : mesh.cells) {
            const SDL_FPoint p = toChunk(cell.center);
            const float reach = cell.radius * unit_ + margin;
            if (p.x + reach < 0.0f || p.y + reach < 0.0f || p.x - reach > kChunkSize ||
                p.y - reach > kChunkSize)
                continue;
            if (cell.full && upright && texture != nullptr) {
                const SDL_FPoint lo = toChunk(cell.center + Vec2{-tile * 0.5f, tile * 0.5f});
                const SDL_FPoint hi = toChunk(cell.center + Vec2{tile * 0.5f, -tile * 0.5f});
                // A pixel is in when its centre is, as for the triangles.
                const int x0 = static_cast<int>(std::ceil(lo.x - 0.5f)),
                          x1 = static_cast<int>(std::ceil(hi.x - 0.5f));
                const int y0 = static_cast<int>(std::ceil(lo.y - 0.5f)),
                          y1 = static_cast<int>(std::ceil(hi.y - 0.5f));
                if (x1 > x0 && y1 > y0) squares_.push_back({x0, y0, x1 - x0, y1 - y0});
                continue;
            }
            for (int i = cell.first; i < cell.first + cell.count; ++i) {
                const TiledMesh::Vertex& v = mesh.vertices[static_cast<std::size_t>(i)];
                scratch_.push_back({toChunk(v.position), color, {v.uv.x, v.uv.y}});
            }
        }
        if (scratch_.empty() && squares_.empty()) continue;
        const bool solid = texture != nullptr && color.a == 255 && textures_.opaque(texture);
        if (texture != nullptr)
            SDL_SetTextureBlendMode(texture, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        if (!scratch_.empty())
            SDL_RenderGeometry(renderer_, texture, scratch_.data(),
                               static_cast<int>(scratch_.size()), nullptr, 0);
        if (!squares_.empty()) {
            // Nearest texels, as the triangles take them: smoothing would blend the image's
            // edge with the colour beyond it and draw the grid.
            SDL_ScaleMode scaling = SDL_ScaleModeNearest;
            SDL_GetTextureScaleMode(texture, &scaling);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
            SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(texture, color.a);
            for (const SDL_Rect& square : squares_)
                SDL_RenderCopy(renderer_, texture, nullptr, &square);
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
            SDL_SetTextureScaleMode(texture, scaling);
        }
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    return true;
}

bool GroundCache::draw(std::span<const Piece> pieces, const View& view) {
    if (!supported_ || view.width <= 0 || view.height <= 0 || !(view.unit > 0.0f) ||
        !std::isfinite(view.unit))
        return false;
    ++frame_;
    if (lost_.exchange(false)) clear();
    const std::uint64_t sig = signature(pieces, view);
    if (!haveSignature_ || sig != signature_) {
        rebuild(pieces, view);
        signature_ = sig;
        haveSignature_ = true;
    }
    // Chunks sit on whole pixels of the window: copies, never resampled.
    const double offsetX = std::round(view.width * 0.5 - static_cast<double>(view.center.x) * unit_);
    const double offsetY =
        std::round(view.height * 0.5 + static_cast<double>(view.center.y) * unit_);
    if (!std::isfinite(offsetX) || !std::isfinite(offsetY)) return false;
    const long x0 = floorDiv(-offsetX, kChunkSize), x1 = floorDiv(view.width - 1 - offsetX, kChunkSize);
    const long y0 = floorDiv(-offsetY, kChunkSize),
               y1 = floorDiv(view.height - 1 - offsetY, kChunkSize);
    const auto across = static_cast<std::size_t>(x1 - x0 + 1),
               down = static_cast<std::size_t>(y1 - y0 + 1);
    const std::size_t capacity =
        (across + 2 * kSpareRing) * (down + 2 * kSpareRing);
    for (long y = y0; y <= y1; ++y) {
        for (long x = x0; x <= x1; ++x) {
            Chunk* chunk = chunkFor(x, y, capacity);
            if (chunk == nullptr) return false;  // no room for textures: draw it directly
            const SDL_Rect dst{static_cast<int>(x * kChunkSize + offsetX),
                               static_cast<int>(y * kChunkSize + offsetY), kChunkSize, kChunkSize};
            SDL_RenderCopy(renderer_, chunk->texture, nullptr, &dst);
        }
    }
    // A window made smaller leaves more chunks than now fit: let the oldest go.
    while (chunks_.size() > capacity) {
        auto oldest = std::min_element(chunks_.begin(), chunks_.end(), [](const Chunk& a, const Chunk& b) {
            return a.seen < b.seen;
        });
        if (oldest->seen == frame_) break;
        SDL_DestroyTexture(oldest->texture);
        chunks_.erase(oldest);
    }
    return true;
}

}  // namespace engine
