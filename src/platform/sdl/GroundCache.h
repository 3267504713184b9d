#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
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
//
// Its first frame paints the chunks in view and nothing more: the chunk grid starts at the
// view's top-left corner, so a window of 1280 x 720 meets 15 chunks instead of up to 24,
// and an image is decoded when a chunk being painted needs it. The images of the rest of
// the ground are decoded one a frame after that, so a chunk coming into view later seldom
// waits for a decoder. A frame with several chunks to paint has two helper threads paint
// beside it, each with a painter of its own; the uploads stay on the drawing thread.
class GroundCache {
  public:
    static constexpr int kChunkSize = 256;  // pixels a side
    static constexpr int kSpareTexturesPerFrame = 2;
    // Chunks to paint in one frame from which the helpers join in.
    static constexpr std::size_t kSharedFrom = 4;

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
    // Paints and uploads the chunks of the view that are not painted yet, drawing nothing:
    // a screen's first view made while it loads. False as for draw.
    bool paintView(std::span<const Piece> pieces, const View& view);
    // Forgets every chunk (the next frame paints them anew).
    void clear();
    // Makes now, while a screen loads, the textures for the chunks a first frame in a
    // window this size shows, so that frame only paints them.
    void makeTexturesFor(int width, int height);
    // Lets go of every chunk texture (the device lost them): they are made again as needed.
    void dropTextures();

    std::size_t chunkCount() const { return chunks_.size(); }
    std::size_t paintedChunkCount() const;
    std::uint64_t chunksBuilt() const { return built_; }  // each one an upload
    // Images of the ground not decoded yet (decoded as chunks need them, or one a frame).
    std::size_t imagesWaiting() const;
    std::uint64_t texturesMade() const { return made_; }

  private:
    // An image some shapes are painted with, decoded when first needed.
    struct Image {
        std::string name;  // in sprites/
        const SdlTextures::Pixels* pixels = nullptr;
        bool decoded = false;
    };
    struct Shape {
        const FilledPolygon* polygon = nullptr;
        int image = -1;  // the texture, or the prop's picture, in images_; -1 for none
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
        bool pending = false;  // placed this frame, to be painted
    };

    std::uint64_t signature(std::span<const Piece> pieces, const View& view) const;
    void rebuild(std::span<const Piece> pieces, const View& view);
    // The chunk kept for (x, y), or one placed there to be painted; -1 when no texture.
    long place(long x, long y, std::size_t capacity);
    // Paints and uploads the chunks placed this frame, with the helpers when there are many.
    void paintPlaced();
    // Decodes the images of the shapes that meet the chunk, before it is painted.
    void resolveImagesFor(const Chunk& chunk);
    // Paints a chunk whose images are resolved; safe on any thread while nothing changes.
    void paintInto(GroundPainter& painter, const Chunk& chunk) const;
    void upload(Chunk& chunk, const GroundPainter& painter);
    const SdlTextures::Pixels* pixelsOf(const Shape& shape);
    bool startHelpers();
    void helperLoop(std::size_t me);
    OwnedTexture makeTexture();

    SDL_Renderer* renderer_;
    SdlTextures& textures_;
    std::uint32_t format_;
    std::uint64_t signature_ = 0;
    bool haveSignature_ = false;
    float unit_ = 1.0f;
    Color background_;
    double originX_ = 0.0, originY_ = 0.0;  // world pixels of chunk (0, 0)'s top-left corner
    double gridX_ = 0.0, gridY_ = 0.0;      // window pixels of chunk (0, 0) in the last view
    std::size_t capacity_ = 0;              // chunks kept for the last view's window
    std::vector<Image> images_;
    std::size_t nextImage_ = 0;  // where the search for one not yet decoded goes on
    std::vector<Shape> shapes_;
    std::vector<Chunk> chunks_;
    GroundPainter painter_{kChunkSize};
    std::vector<std::size_t> placed_;  // chunks placed this frame
    std::vector<std::size_t> shown_;   // the chunks of the view, row by row
    std::uint64_t frame_ = 0;
    std::uint64_t built_ = 0;
    std::uint64_t made_ = 0;

    // The helpers: they take chunks in turn from jobs_, each paints one and holds it in its
    // painter until the drawing thread has uploaded it.
    struct Painted {
        std::size_t chunk;
        std::size_t helper;
    };
    std::mutex mutex_;
    std::condition_variable work_;     // a chunk to paint, a painter let go, or stopping
    std::condition_variable painted_;  // a helper painted a chunk
    std::vector<std::size_t> jobs_;
    std::size_t nextJob_ = 0;
    std::deque<Painted> done_;
    std::vector<std::unique_ptr<GroundPainter>> helperPainters_;
    std::vector<char> holding_;  // a helper's painter waits for its upload
    bool stopping_ = false;
    bool triedHelpers_ = false;
    std::vector<std::thread> helpers_;
};

}  // namespace engine
