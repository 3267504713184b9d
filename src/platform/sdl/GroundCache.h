#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/Vec2.h"
#include "platform/sdl/TiledMesh.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Rect;
union SDL_Event;

namespace engine {

class FilledPolygon;
class SdlTextures;

// Keeps the ground that never moves (track surfaces, kerbs) as square chunk textures at
// the view's scale, so a frame copies a few finished pictures instead of laying thousands
// of textured triangles. A chunk is drawn when it first comes into view, from only the
// shapes whose bounds meet it; a bounded number of chunks is kept, the least recently seen
// going first. Every chunk is dropped when the scale, the window, the background or any of
// the shapes changes.
class GroundCache {
  public:
    static constexpr int kChunkSize = 256;  // pixels a side

    // A shape of the ground where it lies; all are drawn in this order.
    struct Piece {
        const FilledPolygon* polygon = nullptr;
        Vec2 position;
        float rotation = 0.0f;  // degrees, counter-clockwise
    };
    // How the world is seen: pixels per world unit, the world point at the window's middle.
    struct View {
        Vec2 center;
        float unit = 1.0f;
        int width = 0, height = 0;
        Color background;
    };

    GroundCache(SDL_Renderer* renderer, SdlTextures& textures);
    ~GroundCache();
    GroundCache(const GroundCache&) = delete;
    GroundCache& operator=(const GroundCache&) = delete;

    // Draws the pieces over the whole window (the background colour where no shape lies).
    // False when the renderer cannot draw into textures: the caller draws them itself.
    bool draw(std::span<const Piece> pieces, const View& view);
    // Forgets every chunk (the next frame draws them anew).
    void clear();

    std::size_t chunkCount() const { return chunks_.size(); }
    std::uint64_t chunksBuilt() const { return built_; }

  private:
    struct Shape {
        Piece piece;
        float left, top, right, bottom;  // bounds in world pixels (y down)
    };
    struct Chunk {
        long x = 0, y = 0;
        SDL_Texture* texture = nullptr;
        std::uint64_t seen = 0;
        bool valid = false;
    };
    struct Mesh {
        std::uint64_t revision = 0;
        TiledMesh mesh;
    };

    static int onEvent(void* self, SDL_Event* event);
    std::uint64_t signature(std::span<const Piece> pieces, const View& view) const;
    void rebuild(std::span<const Piece> pieces, const View& view);
    Chunk* chunkFor(long x, long y, std::size_t capacity);
    bool paint(Chunk& chunk);
    const TiledMesh& meshOf(const FilledPolygon& polygon);

    SDL_Renderer* renderer_;
    SdlTextures& textures_;
    std::uint32_t format_;
    bool supported_;
    std::atomic<bool> lost_{false};  // the renderer threw away what textures held
    std::uint64_t signature_ = 0;
    bool haveSignature_ = false;
    float unit_ = 1.0f;
    Color background_;
    std::vector<Shape> shapes_;
    std::vector<Chunk> chunks_;
    std::unordered_map<const FilledPolygon*, Mesh> meshes_;
    std::vector<SDL_Vertex> scratch_;
    std::vector<SDL_Rect> squares_;
    std::uint64_t frame_ = 0;
    std::uint64_t built_ = 0;
};

}  // namespace engine
