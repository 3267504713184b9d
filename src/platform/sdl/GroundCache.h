#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/Vec2.h"
#include "platform/sdl/GroundPainter.h"
#include "platform/sdl/SdlOwned.h"
#include "platform/sdl/SdlTextures.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class FilledPolygon;

// Keeps the world drawables that never move (track surfaces, kerbs and the props on them)
// as square chunk textures at the view's scale, so a frame copies a few finished pictures
// instead of drawing thousands of shapes. A chunk is painted on the CPU when it first comes
// into view, from only the pieces whose bounds meet it, and uploaded; a bounded number of
// chunks is kept, the least recently seen going first. Every chunk is dropped when the
// scale, the window, the background or any of the pieces changes. The textures for the
// chunks kept are all made within the first frames, a few each frame, so a race that
// drives on into new ground paints into textures it has and makes none.
class GroundCache {
  public:
    static constexpr int kChunkSize = 256;  // pixels a side
    static constexpr int kSpareTexturesPerFrame = 2;

    // A piece of the ground where it lies: a shape, or else a prop's picture with its
    // shadow. All are painted in this order.
    struct Piece {
        const FilledPolygon* polygon = nullptr;
        std::string_view image;  // the prop's picture in sprites/; empty: a placeholder box
        Vec2 size;               // the prop's, in world units
        Color color;
        bool shadow = false;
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

    // Draws the pieces over the whole window (the background colour where none lies).
    // False when no chunk texture can be had: the caller draws them itself.
    bool draw(std::span<const Piece> pieces, const View& view);
    // Forgets every chunk (the next frame paints them anew).
    void clear();
    // Lets go of every chunk texture (the device lost them): they are made again as needed.
    void dropTextures();

    std::size_t chunkCount() const { return chunks_.size(); }
    std::size_t paintedChunkCount() const;
    std::uint64_t chunksBuilt() const { return built_; }  // each one an upload
    std::uint64_t texturesMade() const { return made_; }

  private:
    struct Shape {
        const FilledPolygon* polygon = nullptr;
        const SdlTextures::Pixels* pixels = nullptr;  // the texture, or the prop's picture
        Vec2 size;
        Color color;
        bool shadow = false;
        Vec2 position;
        float rotation = 0.0f;
        float left, top, right, bottom;  // bounds in world pixels (y down)
    };
    struct Chunk {
        long x = 0, y = 0;
        OwnedTexture texture;
        std::uint64_t seen = 0;
        bool valid = false;
    };

    std::uint64_t signature(std::span<const Piece> pieces, const View& view) const;
    void rebuild(std::span<const Piece> pieces, const View& view);
    Chunk* chunkFor(long x, long y, std::size_t capacity);
    bool paint(Chunk& chunk);
    OwnedTexture makeTexture();

    SDL_Renderer* renderer_;
    SdlTextures& textures_;
    std::uint32_t format_;
    std::uint64_t signature_ = 0;
    bool haveSignature_ = false;
    float unit_ = 1.0f;
    Color background_;
    std::vector<Shape> shapes_;
    std::vector<Chunk> chunks_;
    GroundPainter painter_{kChunkSize};
    std::uint64_t frame_ = 0;
    std::uint64_t built_ = 0;
    std::uint64_t made_ = 0;
};

}  // namespace engine
