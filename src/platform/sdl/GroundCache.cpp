/*
 * Draws ground that does not move as a grid of square textures, painted in memory when needed and
 * afterwards only copied. A hash of the pieces and the view decides whether the prepared shapes
 * still hold; if not, they are rebuilt and the grid is laid anew. The grid squares the window
 * meets are then looked up or placed, painted in piece order, uploaded and copied. Helper threads
 * may share the painting, with the jobs and finished chunks passed under one mutex. SDL calls and
 * image decoding stay on the calling thread, so images must be decoded before a chunk is handed
 * out.
 */
#include "platform/sdl/GroundCache.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <system_error>
#include <unordered_map>

#include "engine/media/FilledPolygon.h"
#include "platform/sdl/SpriteLook.h"

namespace engine {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// Kept beyond the chunks in view: enough for one ring round the window, so a car driving
// along an edge does not draw the same chunks over and over.
constexpr std::size_t kSpareRing = 1;

// Folds v into the running hash. The shifts of h make the result depend on order, so two pieces
// that swap places give another signature, as they must: the later one paints over the earlier.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// The float's exact bit pattern in the low 32 bits with the high half zero, so two floats can be
// packed into one word by shifting the first up by 32.
std::uint64_t bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

// Rounds towards minus infinity, where a plain integer division would round towards zero. Pixel -1
// with size 256 belongs to chunk -1, not to chunk 0 beside it.
long floorDiv(double v, int size) {
    return static_cast<long>(std::floor(v / size));
}

}  // namespace

GroundCache::GroundCache(SDL_Renderer* renderer, SdlTextures& textures)
    : renderer_(renderer), textures_(textures), format_(SDL_PIXELFORMAT_ARGB8888) {
    // The painter's words as they are: the window's own 32-bit layout when the renderer
    // takes it (the copy to the window is then a plain one), else ARGB8888 with its alpha.
    SDL_RendererInfo info;
    // SDL_GetRendererInfo returns 0 on success; on failure info is not filled in, so the format
    // set above is kept.
    if (renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0) {
        SDL_Window* window = SDL_RenderGetWindow(renderer);
        const Uint32 windowFormat = window != nullptr
                                        ? SDL_GetWindowPixelFormat(window)
                                        : static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN);
        for (Uint32 i = 0; i < info.num_texture_formats; ++i)
            if (info.texture_formats[i] == SDL_PIXELFORMAT_RGB888 &&
                windowFormat == SDL_PIXELFORMAT_RGB888)
                format_ = SDL_PIXELFORMAT_RGB888;
    }
}

GroundCache::~GroundCache() {
    {
        // The flag is set under the mutex so that a helper cannot test it, find it false and then
        // miss the wake-up before it falls asleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_.notify_all();
    // A std::thread still joinable when destroyed ends the program. Joining here also keeps the
    // painters and chunks alive until no helper can use them.
    for (std::thread& helper : helpers_) helper.join();
}

std::size_t GroundCache::paintedChunkCount() const {
    return static_cast<std::size_t>(
        std::count_if(chunks_.begin(), chunks_.end(), [](const Chunk& c) { return c.valid; }));
}

std::size_t GroundCache::imagesWaiting() const {
    return static_cast<std::size_t>(
        std::count_if(images_.begin(), images_.end(), [](const Image& i) { return !i.decoded; }));
}

// Decodes on first demand and remembers the result. The decoded flag is set even when the result
// is null, so an image without pixels is not asked for again until the next rebuild.
const SdlTextures::Pixels* GroundCache::pixelsOf(const Shape& shape) {
    if (shape.image < 0) return nullptr;
    Image& image = images_[static_cast<std::size_t>(shape.image)];
    if (!image.decoded) {
        image.pixels = textures_.pixels(image.name);
        image.decoded = true;
    }
    return image.pixels;
}

void GroundCache::makeTexturesFor(int width, int height) {
    if (renderer_ == nullptr || width <= 0 || height <= 0) return;
    // The grid starts at the window's corner on the first frame: it shows this many.
    const auto shown =
        static_cast<std::size_t>(((width - 1) / kChunkSize + 1) * ((height - 1) / kChunkSize + 1));
    while (chunks_.size() < shown) {
        OwnedTexture texture = makeTexture();
        if (texture == nullptr) return;
        // Not valid and last seen in frame 0, so place() takes such a chunk before it gives up a
        // painted one.
        chunks_.push_back({0, 0, std::move(texture), 0, false});
    }
}

// The textures stay and are painted over later. The signature and the shapes stay too, so the next
// view repaints without a rebuild.
void GroundCache::clear() {
    for (Chunk& chunk : chunks_) chunk.valid = false;
}

void GroundCache::dropTextures() {
    // The signature is left alone: the shapes hold no textures and remain usable. The indices in
    // shown_ mean nothing after this until paintView fills it again.
    chunks_.clear();
}

// Hashes what the painted pixels depend on. The view's centre is left out on purpose: moving the
// camera only shifts the copies, and hashing it would repaint the ground on each movement.
// Anything new that changes how a piece looks has to be added here, or old chunks stay on screen.
std::uint64_t GroundCache::signature(std::span<const Piece> pieces, const View& view) const {
    std::uint64_t h = mix(0, pieces.size());
    h = mix(h, bits(view.unit));
    h = mix(h,
            static_cast<std::uint64_t>(view.width) << 32 | static_cast<std::uint32_t>(view.height));
    h = mix(h, bits(view.background.r) << 32 | bits(view.background.g));
    h = mix(h, bits(view.background.b));
    for (const Piece& p : pieces) {
        if (p.polygon != nullptr) {
            // The revision stands for the polygon's own points, colour and texture; its place and
            // turn are hashed below with those of the props.
            h = mix(h, p.polygon->revision());
        } else {
            h = mix(h, std::hash<std::string_view>{}(p.image));
            h = mix(h, bits(p.size.x) << 32 | bits(p.size.y));
            h = mix(h, bits(p.color.r) << 32 | bits(p.color.g));
            h = mix(h, bits(p.color.b) << 32 | bits(p.color.a));
            h = mix(h, p.shadow ? 1 : 2);
        }
        h = mix(h, bits(p.position.x) << 32 | bits(p.position.y));
        h = mix(h, bits(p.rotation));
    }
    return h;
}

// Turns the pieces into shapes with bounds in world pixels, which do not depend on the camera, and
// numbers the images they use. Shapes keep the order of the pieces, since painting relies on it.
// Resetting the images also lets ones that gave no pixels be tried again.
void GroundCache::rebuild(std::span<const Piece> pieces, const View& view) {
    clear();
    unit_ = view.unit;
    background_ = view.background;
    shapes_.clear();
    shapes_.reserve(pieces.size());
    images_.clear();
    nextImage_ = 0;
    std::unordered_map<std::string, int> known;
    const auto imageNamed = [&](std::string name) {
        // The number offered is the index the image will have if it is new, so it must be read
        // before the push_back. The map copies the name as its key, which leaves the name free to
        // be moved afterwards.
        auto [it, added] = known.try_emplace(name, static_cast<int>(images_.size()));
        if (added) images_.push_back({std::move(name), nullptr, false});
        return it->second;
    };
    for (const Piece& p : pieces) {
        Shape shape;
        shape.polygon = p.polygon;
        shape.position = p.position;
        shape.rotation = p.rotation;
        if (p.polygon != nullptr) {
            const FilledPolygon& polygon = *p.polygon;
            if (polygon.triangles().empty() || polygon.points().empty()) continue;
            if (!polygon.texture().empty()) shape.image = imageNamed(polygon.texture() + ".png");
            const float r = p.rotation * kDegToRad;
            const float c = std::cos(r), s = std::sin(r);
            bool first = true;
            for (Vec2 v : polygon.points()) {
                // Turns the point, moves it and scales it; y is negated because world y goes up
                // and pixels go down. With unit 10, position (3, 2) and rotation 90, the point (1,
                // 0) lands at pixel (30, -30).
                const float x = (p.position.x + v.x * c - v.y * s) * unit_;
                const float y = -(p.position.y + v.x * s + v.y * c) * unit_;
                // The bounds have no initial value, so the first point has to set all four before
                // min and max can use them.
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
        } else {
            if (!p.image.empty()) shape.image = imageNamed(std::string(p.image));
            shape.size = p.size;
            shape.color = p.color;
            shape.shadow = p.shadow;
            // Round its centre as far as its corners reach turned any way, and its shadow.
            float reach = 0.5f * std::hypot(p.size.x, p.size.y);
            if (p.shadow)
                reach += std::hypot(spritelook::kShadowOffset.x, spritelook::kShadowOffset.y);
            const float x = p.position.x * unit_, y = -p.position.y * unit_;
            // One pixel more for the blended rim of a turned picture. A prop of 3 x 4 units
            // reaches 2.5 units from its centre, which at 20 pixels a unit gives 2.5 * 20 + 1 = 51
            // pixels each way.
            const float pixels = reach * unit_ + 1.0f;
            shape.left = x - pixels;
            shape.right = x + pixels;
            shape.top = y - pixels;
            shape.bottom = y + pixels;
        }
        shapes_.push_back(shape);
    }
}

// Looks for the chunk at (x, y) and notes on the way which one could be reused. The result is an
// index, not a pointer, because adding a chunk may move the whole vector.
long GroundCache::place(long x, long y, std::size_t capacity) {
    Chunk* stale = nullptr;
    for (Chunk& chunk : chunks_) {
        if (chunk.valid && chunk.x == x && chunk.y == y) {
            chunk.seen = frame_;
            return &chunk - chunks_.data();
        }
        // The one to reuse: any dropped chunk, else the one seen longest ago (not this frame).
        if (chunk.pending || (chunk.seen == frame_ && chunk.valid)) continue;
        // A dropped chunk beats a painted one, and among painted ones the lowest frame number
        // wins. Once a dropped chunk is found it is kept, as nothing is better.
        if (stale == nullptr || (stale->valid && (!chunk.valid || chunk.seen < stale->seen)))
            stale = &chunk;
    }
    // Grows when nothing can be reused, or when reuse would cost a painted chunk while there is
    // still room. If the new texture cannot be made, the old painted chunk is given up instead,
    // and only without one does the call fail.
    if (stale == nullptr || (stale->valid && chunks_.size() < capacity)) {
        OwnedTexture texture = makeTexture();
        if (texture == nullptr) {
            if (stale == nullptr) return -1;
        } else {
            chunks_.push_back({x, y, std::move(texture), frame_, false});
            stale = &chunks_.back();
        }
    }
    stale->x = x;
    stale->y = y;
    stale->seen = frame_;
    stale->valid = false;
    // Until it is painted this chunk looks like a dropped one. The mark stops a later call in the
    // same frame from taking it for another place.
    stale->pending = true;
    const long index = stale - chunks_.data();
    placed_.push_back(static_cast<std::size_t>(index));
    return index;
}

OwnedTexture GroundCache::makeTexture() {
    OwnedTexture texture(
        SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STATIC, kChunkSize, kChunkSize));
    if (texture == nullptr) return nullptr;
    ++made_;
    // The chunk already contains the background, so the copy replaces the window's pixels without
    // blending.
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
    return texture;
}

// The bounds test and its margin must match the one in paintInto. If that one let in a shape this
// one passed over, the shape would be painted as if its image had no pixels.
void GroundCache::resolveImagesFor(const Chunk& chunk) {
    const auto l = static_cast<float>(originX_ + static_cast<double>(chunk.x) * kChunkSize);
    const auto t = static_cast<float>(originY_ + static_cast<double>(chunk.y) * kChunkSize);
    const float r = l + kChunkSize, b = t + kChunkSize, margin = 2.0f;
    for (const Shape& shape : shapes_)
        if (shape.image >= 0 && shape.right + margin >= l && shape.left - margin <= r &&
            shape.bottom + margin >= t && shape.top - margin <= b)
            pixelsOf(shape);
}

void GroundCache::upload(Chunk& chunk, const GroundPainter& painter) {
    ++built_;
    // One row is 256 * 4 = 1024 bytes. A failed upload leaves the chunk not valid, so paintView
    // returns false and a later frame can place and paint it again.
    chunk.valid = SDL_UpdateTexture(chunk.texture.get(), nullptr, painter.pixels(),
                                    kChunkSize * static_cast<int>(sizeof(std::uint32_t))) == 0;
    chunk.pending = false;
}

bool GroundCache::startHelpers() {
    // Only the first call tries to start threads; later ones report how that went. A machine that
    // gives none is not asked again each frame.
    if (triedHelpers_) return !helpers_.empty();
    triedHelpers_ = true;
    constexpr std::size_t kHelpers = 2;
    try {
        for (std::size_t i = 0; i < kHelpers; ++i) {
            helperPainters_.push_back(std::make_unique<GroundPainter>(kChunkSize));
            holding_.push_back(0);
            helpers_.emplace_back([this, i] { helperLoop(i); });
        }
    } catch (const std::system_error&) {
        // As many as could be had; none paints alone, as before.
    }
    return !helpers_.empty();
}

// Each round takes one job, paints it without the lock and reports it. The painter then holds the
// only copy of that picture, so the helper takes no further job until the drawing thread has
// uploaded it and cleared the holding flag.
void GroundCache::helperLoop(std::size_t me) {
    GroundPainter& painter = *helperPainters_[me];
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [&] { return stopping_ || (!holding_[me] && nextJob_ < jobs_.size()); });
        if (stopping_) return;
        const std::size_t job = jobs_[nextJob_++];
        // Painting is the long part; holding the mutex through it would leave the threads to paint
        // one after another.
        lock.unlock();
        paintInto(painter, chunks_[job]);
        lock.lock();
        holding_[me] = 1;
        done_.push_back({job, me});
        painted_.notify_all();
    }
}

void GroundCache::paintPlaced() {
    if (placed_.empty()) return;
    // Decoding fills in images_, which the helpers read without a lock, so it has to be finished
    // for all placed chunks before the first job is published.
    for (std::size_t i : placed_) resolveImagesFor(chunks_[i]);
    // The order of the test matters: threads are not started until a frame first has kSharedFrom
    // chunks to paint.
    if (placed_.size() < kSharedFrom || !startHelpers()) {
        for (std::size_t i : placed_) {
            paintInto(painter_, chunks_[i]);
            upload(chunks_[i], painter_);
        }
        placed_.clear();
        return;
    }
    // The helpers paint beside this thread; it uploads what they painted and paints too
    // while none is waiting. Nothing else touches the chunks or the shapes meanwhile.
    std::unique_lock lock(mutex_);
    jobs_ = placed_;
    nextJob_ = 0;
    work_.notify_all();
    std::size_t uploaded = 0;
    // Counts uploads rather than paintings, so the loop cannot end while a helper still paints or
    // holds a chunk. After it the chunks and shapes may change again.
    while (uploaded < jobs_.size()) {
        // Finished pictures go first, since each upload frees a helper for the next job.
        if (!done_.empty()) {
            const Painted painted = done_.front();
            done_.pop_front();
            lock.unlock();
            // The upload runs without the lock. The helper's pixels stay as they are meanwhile
            // because its holding flag is cleared only afterwards.
            upload(chunks_[painted.chunk], *helperPainters_[painted.helper]);
            lock.lock();
            holding_[painted.helper] = 0;
            work_.notify_all();
            ++uploaded;
        } else if (nextJob_ < jobs_.size()) {
            const std::size_t job = jobs_[nextJob_++];
            lock.unlock();
            paintInto(painter_, chunks_[job]);
            upload(chunks_[job], painter_);
            lock.lock();
            ++uploaded;
        } else {
            // Here each job is taken but some are not uploaded, so a helper is still painting one
            // and will signal when it is done.
            painted_.wait(lock, [&] { return !done_.empty(); });
        }
    }
    jobs_.clear();
    nextJob_ = 0;
    placed_.clear();
}

void GroundCache::paintInto(GroundPainter& painter, const Chunk& chunk) const {
    const double left = originX_ + static_cast<double>(chunk.x) * kChunkSize;
    const double top = originY_ + static_cast<double>(chunk.y) * kChunkSize;
    painter.begin(left, top, unit_, background_);
    const auto l = static_cast<float>(left), t = static_cast<float>(top);
    const float r = l + kChunkSize, b = t + kChunkSize;
    const float margin = 2.0f;
    // Resolved on the drawing thread before (resolveImagesFor): only read here.
    const auto resolved = [this](const Shape& shape) -> const SdlTextures::Pixels* {
        return shape.image < 0 ? nullptr : images_[static_cast<std::size_t>(shape.image)].pixels;
    };
    const auto meets = [&](const Shape& shape) {
        return shape.right + margin >= l && shape.left - margin <= r &&
               shape.bottom + margin >= t && shape.top - margin <= b;
    };
    // Under the last opaque shape that covers the whole chunk nothing shows: start there.
    std::size_t first = 0;
    for (std::size_t i = shapes_.size(); i-- > 0;) {
        const Shape& shape = shapes_[i];
        // The bounds are a cheap first test; only shapes that pass go to the exact one in
        // covers(). Props are left out, as their pictures may have clear parts.
        if (shape.polygon == nullptr || shape.left > l || shape.right < r || shape.top > t ||
            shape.bottom < b || shape.polygon->color().a < 1.0f)
            continue;
        // A polygon whose image gave no pixels is painted in its plain colour, so it still hides
        // what lies below. Only an image with transparent texels rules it out.
        if (const SdlTextures::Pixels* pixels = resolved(shape);
            pixels != nullptr && !pixels->opaque)
            continue;
        if (painter.covers(*shape.polygon, shape.position, shape.rotation)) {
            // If shape 7 of ten covers the chunk, only shapes 7, 8 and 9 are looked at below. If
            // none does, first stays 0 and the background may show.
            first = i;
            break;
        }
    }
    for (std::size_t i = first; i < shapes_.size(); ++i) {
        const Shape& shape = shapes_[i];
        if (!meets(shape)) continue;
        const SdlTextures::Pixels* pixels = resolved(shape);
        if (shape.polygon != nullptr) {
            painter.polygon(*shape.polygon, shape.position, shape.rotation, pixels);
        } else if (pixels != nullptr) {
            // The shadow is the same picture in black, painted first so that it lies beneath. Its
            // offset is added in world units and not turned with the prop, so shadows fall the
            // same way.
            if (shape.shadow)
                painter.image(*pixels, shape.position + spritelook::kShadowOffset, shape.rotation,
                              shape.size,
                              {0.0f, 0.0f, 0.0f, spritelook::kShadowAlpha * shape.color.a});
            painter.image(*pixels, shape.position, shape.rotation, shape.size, shape.color);
        } else {
            // No picture: the box the renderer draws in its place.
            const Vec2 half = shape.size * 0.5f;
            const float turn = shape.rotation * kDegToRad;
            const float c = std::cos(turn), s = std::sin(turn);
            Vec2 corners[4] = {
                {-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
            for (Vec2& v : corners) v = shape.position + Vec2{v.x * c - v.y * s, v.x * s + v.y * c};
            const Color tint = spritelook::kMissingTint;
            painter.fill(corners, {shape.color.r * tint.r, shape.color.g * tint.g,
                                   shape.color.b * tint.b, shape.color.a * tint.a});
        }
    }
}

bool GroundCache::paintView(std::span<const Piece> pieces, const View& view) {
    // Written as a negated comparison so that a unit that is not a number is refused as well.
    if (renderer_ == nullptr || view.width <= 0 || view.height <= 0 || !(view.unit > 0.0f) ||
        !std::isfinite(view.unit))
        return false;
    // Counting starts at 1, so textures made ahead with seen 0 count as older than any chunk of a
    // view.
    ++frame_;
    // Chunks sit on whole pixels of the window: copies, never resampled. The window's
    // pixel (offsetX, offsetY) shows world pixel (0, 0).
    const double offsetX =
        std::round(view.width * 0.5 - static_cast<double>(view.center.x) * view.unit);
    // The sign is plus because world y goes up. With height 720, centre y 10 and unit 20, world y
    // 0 lies on row 360 + 200 = 560.
    const double offsetY =
        std::round(view.height * 0.5 + static_cast<double>(view.center.y) * view.unit);
    if (!std::isfinite(offsetX) || !std::isfinite(offsetY)) return false;
    const std::uint64_t sig = signature(pieces, view);
    if (!haveSignature_ || sig != signature_) {
        rebuild(pieces, view);
        signature_ = sig;
        haveSignature_ = true;
        // The grid starts where the window does now: its first frame paints the fewest.
        originX_ = -offsetX;
        originY_ = -offsetY;
    }
    // Zero in the frame of a rebuild, then it follows the camera. After 300 pixels to the right
    // gridX_ is -300, and a window 1280 wide meets columns floor(300 / 256) = 1 to floor(1579 /
    // 256) = 6.
    gridX_ = offsetX + originX_;  // chunk (0, 0)
    gridY_ = offsetY + originY_;
    const long x0 = floorDiv(-gridX_, kChunkSize),
               x1 = floorDiv(view.width - 1 - gridX_, kChunkSize);
    const long y0 = floorDiv(-gridY_, kChunkSize),
               y1 = floorDiv(view.height - 1 - gridY_, kChunkSize);
    // Room for the most chunks a window this size can meet, however the chunks fall: the
    // room kept does not change as the camera moves.
    const auto across = static_cast<std::size_t>((view.width - 1) / kChunkSize + 2),
               down = static_cast<std::size_t>((view.height - 1) / kChunkSize + 2);
    // For 1280 x 720 at most 6 x 4 chunks can be met; a ring round them makes 8 x 6 = 48.
    capacity_ = (across + 2 * kSpareRing) * (down + 2 * kSpareRing);
    shown_.clear();
    placed_.clear();
    bool room = true;
    for (long y = y0; y <= y1 && room; ++y)
        for (long x = x0; x <= x1 && room; ++x) {
            const long index = place(x, y, capacity_);
            room = index >= 0;
            if (room) shown_.push_back(static_cast<std::size_t>(index));
        }
    if (room) paintPlaced();
    // When room ran out nothing was painted, and chunks already placed still carry the mark. Left
    // set, it would keep them from being reused in later frames.
    for (std::size_t i : placed_) chunks_[i].pending = false;
    placed_.clear();
    // No room for textures, or one could not be filled: the caller draws the ground itself.
    if (!room) return false;
    for (std::size_t i : shown_)
        if (!chunks_[i].valid) return false;
    return true;
}

bool GroundCache::draw(std::span<const Piece> pieces, const View& view) {
    if (!paintView(pieces, view)) return false;
    for (std::size_t i : shown_) {
        const Chunk& chunk = chunks_[i];
        // The offsets were rounded and chunks are whole pixels wide, so these casts drop no
        // fraction and neighbours meet without a seam.
        const SDL_Rect dst{static_cast<int>(static_cast<double>(chunk.x) * kChunkSize + gridX_),
                           static_cast<int>(static_cast<double>(chunk.y) * kChunkSize + gridY_),
                           kChunkSize, kChunkSize};
        SDL_RenderCopy(renderer_, chunk.texture.get(), nullptr, &dst);
    }
    // One image of the ground not needed yet, so a chunk coming into view seldom waits.
    for (; nextImage_ < images_.size(); ++nextImage_) {
        Image& image = images_[nextImage_];
        if (image.decoded) continue;
        image.pixels = textures_.pixels(image.name);
        image.decoded = true;
        // Leaving the loop here skips the increment; the next frame finds this image decoded and
        // steps past it.
        break;
    }
    // The rest of the room kept, a few textures a frame: made now, while little else is.
    for (int i = 0; i < kSpareTexturesPerFrame && chunks_.size() < capacity_; ++i) {
        OwnedTexture texture = makeTexture();
        if (texture == nullptr) break;
        chunks_.push_back({0, 0, std::move(texture), 0, false});
    }
    // A window made smaller leaves more chunks than now fit: let the oldest go.
    while (chunks_.size() > capacity_) {
        auto oldest =
            std::min_element(chunks_.begin(), chunks_.end(),
                             [](const Chunk& a, const Chunk& b) { return a.seen < b.seen; });
        // If even the oldest was seen in this frame, each one is on screen, and none may go.
        if (oldest->seen == frame_) break;
        // Erasing shifts the indices after it, so this has to come after the copies above that use
        // shown_.
        chunks_.erase(oldest);
    }
    return true;
}

}  // namespace engine
