/*
 * Turns a draw list into SDL_Renderer calls: the ground first, then the world's shapes, then the
 * canvas over both. Requests are told apart by kind and sent to a draw method, which looks for a
 * texture or a ready composed picture in the caches and draws more plainly where there is none.
 * Polygon meshes outlive the frame: drawing marks them and endFrame sweeps the unmarked, so it
 * belongs after the frame's painting. The vertex buffer and the blend modes of textures and
 * renderer are shared, so what one draw method leaves behind meets the next.
 */
#include "platform/sdl/SdlPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/media/FilledPolygon.h"
#include "platform/sdl/SdlPictureCache.h"
#include "platform/sdl/SdlTextCache.h"
#include "platform/sdl/SdlTextures.h"
#include "platform/sdl/SdlTranslucentFills.h"
#include "platform/sdl/SpriteLook.h"

namespace engine {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Clamps before scaling, since 1.2 would become 306 and wrap to 50 in a byte. Rounds to nearest,
// so 0.5 gives 127.5 and then 128.
Uint8 toByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color toSdl(Color c) {
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

// Red lands in the top byte and alpha in the lowest: {255, 128, 0, 255} becomes 0xFF8000FF.
// Different colours never share a value, so it can stand for the colour in a cache key.
std::uint32_t packed(SDL_Color c) {
    return std::uint32_t{c.r} << 24 | std::uint32_t{c.g} << 16 | std::uint32_t{c.b} << 8 | c.a;
}

// Also puts blending back on: ground may have drawn the same texture without it.
void tint(SDL_Texture* texture, Color c) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const SDL_Color s = toSdl(c);
    // Colour and alpha modulation stay on the texture after the draw. The texture is shared
    // through the cache, so every tinted copy has to set both again, even for plain white.
    SDL_SetTextureColorMod(texture, s.r, s.g, s.b);
    SDL_SetTextureAlphaMod(texture, s.a);
}

}  // namespace

// The painter owns neither the renderer nor the caches. Caches is a struct of references, so
// copying it copies no cache, and all of them must outlive the painter.
SdlPainter::SdlPainter(SDL_Renderer* renderer, Caches caches)
    : renderer_(renderer), caches_(caches) {}

SdlPainter::~SdlPainter() = default;

// Uses the same cache call as drawText, so the line count and line height are those of the text as
// it will be drawn. The height is unscaled: shrinkToFit is applied only when drawing. No result
// means the cache could not make the text.
std::optional<TextMeasure::Extent> SdlPainter::measure(const void* key, std::string_view text,
                                                       bool bold, int pixelSize, int wrapWidth) {
    // Kept in the text cache under its key: drawing it later this frame finds it made.
    const SdlTextCache::Text* made = caches_.text.get(key, text, bold, pixelSize, wrapWidth);
    if (made == nullptr) return std::nullopt;
    return Extent{static_cast<int>(made->lines.size()), made->lineHeight};
}

void SdlPainter::paint(const DrawList& list) {
    const SDL_Color bg = toSdl(list.background());
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer_);
    loadPictures(list);
    // The ground from the chunk cache, else shape by shape.
    if (!collectGround(list) || !caches_.ground.draw(ground_, groundView(list)))
        for (const DrawRequest& request : list.ground())
            if (list.inView(request)) paintWorld(list, request);
    // The lists are painted in their own order, later requests over earlier ones, and the canvas
    // comes last so that the UI covers the world.
    for (const DrawRequest& request : list.world()) paintWorld(list, request);
    for (const DrawRequest& request : list.canvas()) paintCanvas(list, request);
    // A clip request may still be in force here. The clip rectangle is renderer state, so leaving
    // it set would cut off the next frame's world.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlPainter::paintAhead(const DrawList& list) {
    loadPictures(list);
    if (collectGround(list)) caches_.ground.paintView(ground_, groundView(list));
}

void SdlPainter::loadPictures(const DrawList& list) {
    // Textures made now, not on the frame that first shows them: the dab of skid marks
    // before the race's first slide, a pooled spark or puff before the first hit or drift.
    if (list.drawablesRevision() == loadedRevision_) return;
    // Noted before loading, so a picture that fails is not tried again here until the revision
    // changes. Zero stands for nothing loaded, which is how dropTextures forces another pass.
    loadedRevision_ = list.drawablesRevision();
    if (list.hasTrails()) caches_.textures.get(kSkidImage, true);
    for (const std::string& image : list.spriteImages()) caches_.textures.get(image);
}

// Refills ground_ from scratch, and both callers pass ground_ to the chunk cache only after this
// returned true. The pieces carry the polygon's pointer, not its points, so they are meant for the
// list at hand and not for keeping.
bool SdlPainter::collectGround(const DrawList& list) {
    ground_.clear();
    if (!groundCacheOn_) return false;
    for (const DrawRequest& request : list.ground()) {
        GroundCache::Piece piece;
        if (const auto* polygon = std::get_if<PolygonDraw>(&request)) {
            piece.polygon = polygon->polygon;
            piece.position = polygon->pose.position;
            piece.rotation = polygon->pose.rotation;
        } else if (const auto* sprite = std::get_if<SpriteDraw>(&request)) {
            piece.image = sprite->image;
            piece.size = sprite->size;
            piece.color = sprite->color;
            piece.shadow = sprite->shadow;
            piece.position = sprite->pose.position;
            piece.rotation = sprite->pose.rotation;
        }
        ground_.push_back(piece);
    }
    return !ground_.empty();
}

// Width and height are cut to whole pixels. The background goes along because it belongs to what
// the chunks' view looks like.
GroundCache::View SdlPainter::groundView(const DrawList& list) const {
    const WorldView& view = list.view();
    return {view.center, view.unit, static_cast<int>(view.width), static_cast<int>(view.height),
            list.background()};
}

// A mesh drawn since the last call loses its mark and stays; one still unmarked is erased. A
// polygon drawn in frame 1 but not in frame 2 thus survives the first call and goes at the second.
void SdlPainter::endFrame() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (!it->second.used) {
            it = meshes_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

// ------------------------------------------------------------------ world

void SdlPainter::paintWorld(const DrawList& list, const DrawRequest& request) {
    if (const auto* polygon = std::get_if<PolygonDraw>(&request))
        drawPolygon(list.view(), *polygon);
    else if (const auto* sprite = std::get_if<SpriteDraw>(&request))
        drawSprite(list.view(), *sprite);
    else if (const auto* trail = std::get_if<TrailDraw>(&request))
        drawTrail(list, *trail);
}

// Draws one polygon as a single batch of triangles, from a mesh built once and reused while the
// polygon's points, texture and tile size stay the same.
void SdlPainter::drawPolygon(const WorldView& view, const PolygonDraw& draw) {
    const FilledPolygon& polygon = *draw.polygon;
    const Pose& pose = draw.pose;
    // Checked before the map lookup, so a polygon with nothing to fill gets no mesh entry.
    if (polygon.triangles().empty()) return;
    Mesh& mesh = meshes_[&polygon];
    mesh.used = true;
    const float tile = polygon.texture().empty() ? 0.0f : polygon.textureScale();
    // The key is only an address: the polygon there may have changed, or a new one may have taken
    // the place of an old one. Comparing the contents catches both, and the empty cell list
    // catches a fresh entry.
    if (mesh.mesh.cells.empty() || mesh.points != polygon.points() ||
        mesh.texture != polygon.texture() || mesh.tile != tile) {
        mesh.points = polygon.points();
        mesh.texture = polygon.texture();
        mesh.tile = tile;
        mesh.mesh = TiledMesh::build(mesh.points, polygon.triangles(), tile);
    }
    SDL_Texture* texture = nullptr;
    if (!polygon.texture().empty()) texture = caches_.textures.get(polygon.texture() + ".png");
    // The colour travels in the vertices, because SDL_RenderGeometry ignores a texture's colour
    // and alpha modulation.
    const SDL_Color color = toSdl(polygon.color());
    const float margin = 2.0f;
    // The polygon's turn, worked out once for all its points.
    const float turn = pose.rotation * kDegToRad;
    const float cos = std::cos(turn), sin = std::sin(turn);
    // Takes a point of the polygon to the screen: turned about the polygon's origin, moved to its
    // position, then converted to pixels.
    const auto placed = [&](Vec2 v) {
        return view.toPixels(pose.position + Vec2{v.x * cos - v.y * sin, v.x * sin + v.y * cos});
    };
    std::vector<SDL_Vertex>& out = vertices_;
    out.clear();
    // Only the cells of the mesh that meet the frame.
    for (const TiledMesh::Cell& cell : mesh.mesh.cells) {
        const Vec2 c = placed(cell.center);
        // Each cell is tested as a circle, which a turn leaves unchanged, so only its centre needs
        // placing. With unit 10 and radius 3, r is 32 pixels: a centre at x = -40 reaches only -8
        // and is skipped, one at -30 reaches 2 and is drawn.
        const float r = cell.radius * view.unit + margin;
        if (c.x + r < 0.0f || c.y + r < 0.0f || c.x - r > view.width || c.y - r > view.height)
            continue;
        for (int i = cell.first; i < cell.first + cell.count; ++i) {
            const TiledMesh::Vertex& v = mesh.mesh.vertices[static_cast<std::size_t>(i)];
            const Vec2 p = placed(v.position);
            out.push_back({{p.x, p.y}, color, {v.uv.x, v.uv.y}});
        }
    }
    if (out.empty()) return;
    // Blending may be left out only when texture and colour are both fully opaque. The mode set
    // here stays on the texture, which is why tint and drawTrail set theirs again.
    const bool solid = texture != nullptr && color.a == 255 && caches_.textures.opaque(texture);
    if (texture != nullptr)
        SDL_SetTextureBlendMode(texture, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture, out.data(), static_cast<int>(out.size()), nullptr, 0);
}

// Joins all segments of a trail into one batch, two triangles each. The points go to SDL as they
// come, so the list must give segments already in pixels, unlike the polygon's points.
void SdlPainter::drawTrail(const DrawList& list, const TrailDraw& trail) {
    const float half = trail.halfWidth;
    std::vector<SDL_Vertex>& out = vertices_;
    out.clear();
    for (const TrailSegment& segment : list.segments(trail)) {
        const Vec2 a = segment.from, b = segment.to;
        const Vec2 d = b - a;
        const float len = d.length();
        const Vec2 n{-d.y / len * half, d.x / len * half};
        SDL_Color ca = toSdl(trail.color), cb = ca;
        // The segment's own alphas replace the trail colour's, one at each end, and SDL blends
        // between them. With 1.0 and 0.5 the mark fades from 255 to 128 along its length.
        ca.a = toByte(segment.fromAlpha);
        cb.a = toByte(segment.toAlpha);
        // Across the mark the dab's middle: dark in the middle, soft at the edges. (Along
        // it a narrow span, not one column: a texture triangle without area is not drawn
        // textured by the software renderer.)
        constexpr float u0 = 0.4f, u1 = 0.6f;
        const SDL_Vertex q[6] = {
            {{a.x + n.x, a.y + n.y}, ca, {u0, 0}}, {{a.x - n.x, a.y - n.y}, ca, {u0, 1}},
            {{b.x + n.x, b.y + n.y}, cb, {u1, 0}}, {{a.x - n.x, a.y - n.y}, ca, {u0, 1}},
            {{b.x - n.x, b.y - n.y}, cb, {u1, 1}}, {{b.x + n.x, b.y + n.y}, cb, {u1, 0}}};
        out.insert(out.end(), std::begin(q), std::end(q));
    }
    if (out.empty()) return;
    SDL_Texture* dab = caches_.textures.get(kSkidImage, true);  // plain marks without it
    if (dab != nullptr) SDL_SetTextureBlendMode(dab, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, dab, out.data(), static_cast<int>(out.size()), nullptr, 0);
}

// Draws the picture centred on its position, over its shadow if it has one. Without a texture it
// draws a tinted rectangle and no shadow.
void SdlPainter::drawSprite(const WorldView& view, const SpriteDraw& sprite) {
    const Pose& pose = sprite.pose;
    const Vec2 size = sprite.size;
    const Color color = sprite.color;
    const Vec2 centre = view.toPixels(pose.position);
    const float w = size.x * view.unit, h = size.y * view.unit;
    SDL_Texture* texture = caches_.textures.get(sprite.image);
    const double angle = -pose.rotation;  // SDL turns clockwise on a y-down screen
    if (texture != nullptr) {
        if (sprite.shadow) {
            // The offset is added in the world and not turned with the sprite, so shadows fall the
            // same way whatever the heading. Black modulation makes a silhouette, and multiplying
            // by color.a fades it together with the sprite.
            const Vec2 s = view.toPixels(pose.position + spritelook::kShadowOffset);
            const SDL_FRect dst{s.x - w * 0.5f, s.y - h * 0.5f, w, h};
            tint(texture, {0.0f, 0.0f, 0.0f, spritelook::kShadowAlpha * color.a});
            SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
        }
        const SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
        tint(texture, color);
        SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
        return;
    }
    // No picture: a plain marker of the right size and turn, so the object is still seen.
    const SDL_Color c = toSdl(color * spritelook::kMissingTint);
    SDL_Vertex v[6];
    const Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    Vec2 p[4];
    for (int i = 0; i < 4; ++i)
        p[i] = view.toPixels(
            pose.position +
            Vec2{corners[i].x * size.x, corners[i].y * size.y}.rotated(pose.rotation));
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) v[i] = {{p[order[i]].x, p[order[i]].y}, c, {0, 0}};
    SDL_RenderGeometry(renderer_, nullptr, v, 6, nullptr, 0);
}

// ------------------------------------------------------------------ canvas

void SdlPainter::paintCanvas(const DrawList& list, const DrawRequest& request) {
    if (const auto* fill = std::get_if<FillDraw>(&request)) {
        fillRoundedRect(fill->rect.x, fill->rect.y, fill->rect.width, fill->rect.height,
                        fill->radius, fill->color);
    } else if (const auto* picture = std::get_if<PictureDraw>(&request)) {
        drawPicture(*picture);
    } else if (const auto* text = std::get_if<TextDraw>(&request)) {
        drawText(*text);
    } else if (const auto* line = std::get_if<LineDraw>(&request)) {
        drawLine(list, *line);
    } else if (const auto* clip = std::get_if<ClipDraw>(&request)) {
        // A clip is a switch, not a shape: it holds for the canvas requests after it until another
        // changes it or paint ends. A null rectangle turns clipping off.
        const SDL_Rect rect{clip->x, clip->y, clip->width, clip->height};
        SDL_RenderSetClipRect(renderer_, clip->on ? &rect : nullptr);
    }
}

// The cases exclude each other in this order: a missing picture becomes a rounded box, a border
// means nine slices with keepAspect ignored, and the rest is stretched.
void SdlPainter::drawPicture(const PictureDraw& picture) {
    const float x = picture.rect.x, y = picture.rect.y, w = picture.rect.width,
                h = picture.rect.height;
    SDL_Texture* texture = picture.image.empty() ? nullptr : caches_.textures.get(picture.image);
    if (texture == nullptr) {
        fillRoundedRect(x, y, w, h, picture.radius, picture.missing);
        return;
    }
    int tw = 0, th = 0;
    SdlTextures::size(texture, tw, th);
    if (picture.border > 0) {
        drawNineSlice(texture, tw, th, picture.border, {x, y, w, h}, picture.corner, picture.color);
        return;
    }
    SDL_FRect dst{x, y, w, h};
    if (picture.keepAspect && tw > 0 && th > 0) {
        // Fitted to the picture's own pixels, centred in its box.
        const float k = std::min(w / static_cast<float>(tw), h / static_cast<float>(th));
        dst = {x + (w - tw * k) * 0.5f, y + (h - th * k) * 0.5f, tw * k, th * k};
    }
    drawStretched(texture, tw, th, dst, picture.color);
}

void SdlPainter::drawLine(const DrawList& list, const LineDraw& line) {
    const std::span<const Vec2> points = list.points(line);
    const std::size_t n = points.size();
    if (n < 2) return;
    const float half = line.halfWidth;
    const SDL_Color c = toSdl(line.color);
    std::vector<SDL_Vertex>& out = vertices_;
    out.clear();
    // A closed line has one more piece, from the last point back to the first, which the modulo
    // below provides. Four points give four pieces closed and three open.
    const std::size_t segments = line.closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const Vec2 a = points[i], b = points[(i + 1) % n];
        const Vec2 d = b - a;
        const float len = d.length();
        // Repeated points have no direction, and dividing by their length would put invalid
        // numbers in the batch.
        if (len <= 0.0f) continue;
        // Each piece runs on by half the width at both ends, so the joints have no gaps.
        const Vec2 along = d / len * half, n2{-along.y, along.x};
        const Vec2 a0 = a - along, b0 = b + along;
        const SDL_Vertex q[6] = {
            {{a0.x + n2.x, a0.y + n2.y}, c, {0, 0}}, {{a0.x - n2.x, a0.y - n2.y}, c, {0, 0}},
            {{b0.x + n2.x, b0.y + n2.y}, c, {0, 0}}, {{a0.x - n2.x, a0.y - n2.y}, c, {0, 0}},
            {{b0.x - n2.x, b0.y - n2.y}, c, {0, 0}}, {{b0.x + n2.x, b0.y + n2.y}, c, {0, 0}}};
        out.insert(out.end(), std::begin(q), std::end(q));
    }
    if (!out.empty())
        SDL_RenderGeometry(renderer_, nullptr, out.data(), static_cast<int>(out.size()), nullptr,
                           0);
}

void SdlPainter::fillRoundedRect(float x, float y, float w, float h, float radius, Color color) {
    if (w <= 0.0f || h <= 0.0f || color.a <= 0.0f) return;
    const SDL_Color c = toSdl(color);
    // No corner may pass the middle of a side: a 100x20 box asking for radius 50 gets 10, which
    // makes its ends half circles.
    radius = std::min({radius, w * 0.5f, h * 0.5f});
    // One span a pixel row, each row once: the software renderer fills spans straight into
    // the frame, where the triangles of a fan each went through a scratch surface of their
    // bounding box (many times the shape's area). Rows never overlap, so a translucent fill
    // blends once everywhere. A pixel is in when its centre is; rows alike make one rect.
    std::vector<SDL_Rect> spans;
    if (radius < 0.75f) {
        // Where the software renderer puts a rectangle given in fractions of a pixel.
        spans.push_back({static_cast<int>(x), static_cast<int>(y), std::max(static_cast<int>(w), 1),
                         std::max(static_cast<int>(h), 1)});
    } else {
        // Room for a span per row of the rounded ends and a few more; the straight rows between
        // them merge into one.
        spans.reserve(static_cast<std::size_t>(2.0f * radius) + 3);
        const int top = static_cast<int>(std::ceil(y - 0.5f));
        const int bottom = static_cast<int>(std::ceil(y + h - 0.5f));
        for (int row = top; row < bottom; ++row) {
            const float centre = static_cast<float>(row) + 0.5f;
            // How far the row's centre lies inside the top or bottom corner band, zero between
            // them. For a 10x4 box at 0,0 with radius 2, row 0 has into 1.5 and inset about 0.68,
            // giving pixels 1 to 8. Rows 1 and 2 have into 0.5 and cover 0 to 9, so they merge;
            // row 3 mirrors row 0. Three rects result.
            const float into = std::max({y + radius - centre, centre - (y + h - radius), 0.0f});
            const float inset =
                into > 0.0f ? radius - std::sqrt(std::max(radius * radius - into * into, 0.0f))
                            : 0.0f;
            const int left = static_cast<int>(std::ceil(x + inset - 0.5f));
            const int right = static_cast<int>(std::ceil(x + w - inset - 0.5f));
            if (right <= left) continue;
            if (!spans.empty() && spans.back().x == left && spans.back().w == right - left &&
                spans.back().y + spans.back().h == row) {
                spans.back().h += 1;
                continue;
            }
            spans.push_back({left, row, right - left, 1});
        }
    }
    if (spans.empty()) return;
    const int count = static_cast<int>(spans.size());
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    if (c.a == 255) {
        // An opaque fill needs no blending, and unblended spans are plain memory fills.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRects(renderer_, spans.data(), count);
        // Put back because translucent spans, lines and markers without a texture blend by the
        // renderer's own mode.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    } else if (!caches_.fills.fill(spans.data(), count, packed(c))) {
        SDL_RenderFillRects(renderer_, spans.data(), count);
    }
}

void SdlPainter::drawNineSlice(SDL_Texture* texture, int tw, int th, int border, SDL_FRect dst,
                               float corner, Color color) {
    // Corners keep their shape, edges stretch one way, the middle both ways.
    const int b = std::min({border, tw / 2, th / 2});
    const float d = std::min({corner, dst.w * 0.5f, dst.h * 0.5f});
    const int sx[4] = {0, b, tw - b, tw};
    const int sy[4] = {0, b, th - b, th};
    // Edges on whole pixels: pieces with fractional edges are rounded one by one and leave
    // hairline seams between them at scales that are not whole numbers.
    const auto px = [](float v) { return static_cast<int>(std::lround(v)); };
    const int dx[4] = {px(dst.x), px(dst.x + d), px(dst.x + dst.w - d), px(dst.x + dst.w)};
    const int dy[4] = {px(dst.y), px(dst.y + d), px(dst.y + dst.h - d), px(dst.y + dst.h)};
    const SDL_Color c = toSdl(color);
    // Sizes and cuts are relative to the left and top edges, so a panel that moves by whole pixels
    // asks for the same composed picture.
    const SdlPictureCache::Look look{texture,       dx[3] - dx[0], dy[3] - dy[0], b,
                                     dx[1] - dx[0], dx[2] - dx[0], dy[1] - dy[0], dy[2] - dy[0],
                                     packed(c)};
    if (const SdlPictureCache::Picture picture = caches_.pictures.get(look);
        picture.texture != nullptr) {
        const SDL_Rect at{dx[0], dy[0], look.width, look.height};
        // Copied without a tint, since the colour is already part of the look.
        SDL_RenderCopy(renderer_, picture.texture, nullptr, &at);
        return;
    }
    tint(texture, color);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const SDL_Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            const SDL_Rect out{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            if (src.w <= 0 || src.h <= 0 || out.w <= 0 || out.h <= 0) continue;
            SDL_RenderCopy(renderer_, texture, &src, &out);
        }
    }
}

void SdlPainter::drawStretched(SDL_Texture* texture, int tw, int th, SDL_FRect dst, Color color) {
    // The pixels the software renderer covers for a rectangle in fractions of a pixel.
    const SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                      static_cast<int>(dst.h)};
    // Less than a whole pixel either way draws nothing here, while fillRoundedRect keeps at least
    // one.
    if (at.w <= 0 || at.h <= 0) return;
    const SDL_Color c = toSdl(color);
    if (at.w == tw && at.h == th && packed(c) == 0xFFFFFFFF) {
        tint(texture, color);  // drawn as it is: already the fast copy
        SDL_RenderCopy(renderer_, texture, nullptr, &at);
        return;
    }
    // The zeros are the border and cuts of a nine-slice look; a plain stretch has none.
    const SdlPictureCache::Look look{texture, at.w, at.h, 0, 0, 0, 0, 0, packed(c)};
    if (const SdlPictureCache::Picture picture = caches_.pictures.get(look);
        picture.texture != nullptr) {
        SDL_RenderCopy(renderer_, picture.texture, nullptr, &at);
        return;
    }
    tint(texture, color);
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
}

// Places the block of lines in its box, then draws each line with its shadow, from glyphs or from
// a composed picture.
void SdlPainter::drawText(const TextDraw& request) {
    const SDL_Color ink = toSdl(request.color);
    if (ink.a == 0) return;
    SdlTextCache::Text* text = caches_.text.get(request.key, request.text, request.bold,
                                                request.pixelSize, request.wrapWidth);
    if (text == nullptr || text->width == 0 || text->lines.empty()) return;
    const float x = request.box.x, y = request.box.y, w = request.box.width, h = request.box.height;
    // Too long for its box: drawn smaller rather than spilling over its neighbours.
    const float fit = request.shrinkToFit
                          ? std::min(1.0f, w > 0.0f ? w / static_cast<float>(text->width) : 1.0f)
                          : 1.0f;
    const float lineHeight = static_cast<float>(text->lineHeight) * fit;
    float top = y;
    if (request.place == TextPlace::Middle) {
        const float blockHeight = lineHeight * static_cast<float>(text->lines.size());
        top = y + (h - blockHeight) * 0.5f;
    } else if (request.place == TextPlace::Bottom) {
        // The last line's own foot on the box's foot.
        const float above = lineHeight * static_cast<float>(text->lines.size() - 1);
        top = y + h - (above + static_cast<float>(text->lines.back().height) * fit);
    }
    SdlTextCache::Look look;
    look.color = ink;
    const bool shadow = request.shadowAlpha > 0.0f;
    if (shadow) look.shadowAlpha = toByte(request.shadowAlpha);
    // Called once for the whole text, before the lines, while the look holds just the ink and
    // shadow strength; size and shadow offset follow line by line.
    if (text->glyphs || text->figures) caches_.text.keepAtlases(*text, look);
    for (SdlTextCache::Line& line : text->lines) {
        const float lw = static_cast<float>(line.width) * fit,
                    lh = static_cast<float>(line.height) * fit;
        float left = x + (w - lw) * 0.5f;
        if (request.align == TextAlign::Left) left = x;
        if (request.align == TextAlign::Right) left = x + w - lw;
        look.width = static_cast<int>(lw);
        look.height = static_cast<int>(lh);
        // Text and shadow on whole pixels each, as when they were copied one by one.
        const int textX = static_cast<int>(std::lround(left)),
                  textY = static_cast<int>(std::lround(top));
        if (shadow) {
            // Both positions are rounded before subtracting, so the offset depends on the
            // fraction. A drop of 1.2 from 10.4 goes from 10 to 12, an offset of 2, but from 10.0
            // only to 11.
            look.shadowX = static_cast<int>(std::lround(left + request.shadowDrop)) - textX;
            look.shadowY = static_cast<int>(std::lround(top + request.shadowDrop)) - textY;
        }
        if (text->glyphs) {
            caches_.text.drawGlyphs(*text, line, look, {textX, textY},
                                    {textX + look.shadowX, textY + look.shadowY}, fit);
        } else if (SDL_Texture* picture = caches_.text.picture(line, look)) {
            // The picture holds text and shadow together, so it is larger by the offset: an 80x20
            // line with a shadow of 2 is copied at 82x22.
            const SDL_Rect d{textX, textY, look.width + look.shadowX, look.height + look.shadowY};
            SDL_RenderCopy(renderer_, picture, nullptr, &d);
        }
        // Lines advance by the common line height, not their own, which keeps the spacing even and
        // matches the block height used for placing.
        top += lineHeight;
    }
}

}  // namespace engine
