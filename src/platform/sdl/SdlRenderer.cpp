#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Notices.h"
#include "engine/Screen.h"
#include "engine/media/Animator.h"
#include "engine/media/FilledPolygon.h"
#include "engine/media/Sprite.h"
#include "engine/media/SpriteLibrary.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/media/Trail.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Polyline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scroller.h"
#include "engine/ui/UiSystem.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlPictureCache.h"
#include "platform/sdl/SdlTextCache.h"
#include "platform/sdl/SdlTextures.h"
#include "platform/sdl/SdlTranslucentFills.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/SpriteLook.h"

namespace engine {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// The soft rubber dab that gives skid marks their edge.
constexpr const char* kSkidImage = "skid.png";
constexpr std::size_t kMostNoticesShown = 4;
constexpr float kNoticeFont = 22.0f;
constexpr float kNoticeLine = 30.0f;
constexpr const char* kNoticeHint = "Tap here to close";

Uint8 toByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color toSdl(Color c) {
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

std::uint32_t packed(SDL_Color c) {
    return std::uint32_t{c.r} << 24 | std::uint32_t{c.g} << 16 | std::uint32_t{c.b} << 8 | c.a;
}

Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Vec2 rotate(Vec2 v, float degrees) {
    const float r = degrees * kDegToRad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Also puts blending back on: ground may have drawn the same texture without it.
void tint(SDL_Texture* texture, Color c) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const SDL_Color s = toSdl(c);
    SDL_SetTextureColorMod(texture, s.r, s.g, s.b);
    SDL_SetTextureAlphaMod(texture, s.a);
}

// Sprites with a body's outline stand up off the ground: they cast a shadow.
bool castsShadow(const SpriteRenderer& sprite) {
    return sprite.sprite() != nullptr && !sprite.sprite()->shapes.empty();
}

// The rectangle of the nearest scroller above `object`: its content is seen only through it.
const RectTransform* enclosingScrollArea(const GameObject& object) {
    for (const GameObject* o = object.parent(); o != nullptr; o = o->parent())
        if (o->getComponent<Scroller>() != nullptr)
            if (const auto* rect = o->getComponent<RectTransform>()) return rect;
    return nullptr;
}

}  // namespace

SdlRenderer::SdlRenderer(SdlWindow& window, FileSystem& files, Notices& notices, Options options)
    : window_(window), files_(files) {
    Uint32 flags = options.software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (options.vsync && !options.software) flags |= SDL_RENDERER_PRESENTVSYNC;
    renderer_ = SDL_CreateRenderer(window.raw(), -1, flags);
    if (renderer_ == nullptr && !options.software) {
        // No accelerated driver here: draw in software rather than not at all.
        renderer_ = SDL_CreateRenderer(window.raw(), -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer_ == nullptr) {
        error_ = std::string("could not start drawing: ") + SDL_GetError();
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    fonts_ = std::make_unique<SdlFonts>(files_);
    if (!fonts_->ok())
        notices.post("No font could be loaded, so no text is shown: " + fonts_->error() + ".");
    for (const std::string& warning : fonts_->warnings()) notices.post(warning + ".");
    text_ = std::make_unique<SdlTextCache>(renderer_, *fonts_);
    textures_ = std::make_unique<SdlTextures>(renderer_, files_, notices);
    groundCache_ = std::make_unique<GroundCache>(renderer_, *textures_);
    pictures_ = std::make_unique<SdlPictureCache>(renderer_, *textures_);
    fills_ = std::make_unique<SdlTranslucentFills>(renderer_);
}

SdlRenderer::~SdlRenderer() {
    if (capture_ != nullptr) SDL_FreeSurface(capture_);
    groundCache_.reset();
    fills_.reset();
    pictures_.reset();
    text_.reset();
    textures_.reset();
    fonts_.reset();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
}

std::uint64_t SdlRenderer::texturesMade() const {
    if (renderer_ == nullptr) return 0;
    return static_cast<std::uint64_t>(textures_->texturesMade()) +
           static_cast<std::uint64_t>(text_->texturesMade()) + pictures_->composed() +
           static_cast<std::uint64_t>(fills_->texturesMade()) + groundCache_->texturesMade();
}

std::uint64_t SdlRenderer::textureUploads() const {
    if (renderer_ == nullptr) return 0;
    return groundCache_->chunksBuilt() + static_cast<std::uint64_t>(text_->glyphsUploaded());
}

float SdlRenderer::pixelWidth() const {
    int w = 0, h = 0;
    if (renderer_ == nullptr || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return 0.0f;
    return static_cast<float>(w);
}

float SdlRenderer::pixelHeight() const {
    int w = 0, h = 0;
    if (renderer_ == nullptr || SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return 0.0f;
    return static_cast<float>(h);
}

float SdlRenderer::dpi() const {
    return window_.dpi();
}

float SdlRenderer::windowWidth() const {
    return static_cast<float>(window_.width());
}

float SdlRenderer::windowHeight() const {
    return static_cast<float>(window_.height());
}

Pose SdlRenderer::interpolatedPose(const GameObject& object, float alpha) {
    const GameObject* carrier = &object;
    while (carrier != nullptr && carrier->body() == nullptr) carrier = carrier->parent();
    if (carrier == nullptr) return {object.position(), object.rotation()};
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    const Vec2 from = carrier->previousPosition(), to = carrier->position();
    // The short way round, should a turn have been set in one go past a full circle.
    const float turn = std::remainder(carrier->rotation() - carrier->previousRotation(), 360.0f);
    Pose pose{from + (to - from) * alpha, carrier->previousRotation() + turn * alpha};
    if (carrier == &object) return pose;
    // Ride along: the carrier's motion from now back to the drawn pose, applied to the rider.
    const float back = pose.rotation - carrier->rotation();
    return {pose.position + rotate(object.position() - carrier->position(), back),
            object.rotation() + back};
}

CanvasRect SdlRenderer::noticeArea(Vec2 canvas, std::size_t count) {
    const std::size_t shown = std::min(count, kMostNoticesShown);
    const float width = std::min(canvas.x - 40.0f, 1100.0f);
    const float height = 20.0f + kNoticeLine * static_cast<float>(shown) * 2.0f + 26.0f;
    return {(canvas.x - width) * 0.5f, 16.0f, width, height};
}

void SdlRenderer::render(const Screen& screen, float alpha) {
    if (renderer_ == nullptr) return;
    const SDL_Color bg = toSdl(screen.background());
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer_);

    drawWorld(screen, alpha);
    drawUi(screen);
    drawNotices(screen);
    text_->endFrame();
    pictures_->endFrame();
    fills_->endFrame();
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (!it->second.used) {
            it = meshes_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }

    if (captureRequested_) {
        captureRequested_ = false;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        if (SDL_Surface* shot =
                SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
            if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                     shot->pitch) == 0) {
                if (capture_ != nullptr) SDL_FreeSurface(capture_);
                capture_ = shot;
            } else {
                SDL_FreeSurface(shot);
            }
        }
    }
    SDL_RenderPresent(renderer_);
}

bool SdlRenderer::saveCapture(const std::string& path, std::string& error) const {
    if (capture_ == nullptr) {
        error = "no frame was captured";
        return false;
    }
    if (IMG_SavePNG(capture_, path.c_str()) != 0) {
        error = std::string("could not write ") + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ world

void SdlRenderer::prepare(const Screen& screen) {
    if (renderer_ == nullptr) return;
    SpriteLibrary& library = screen.engine().sprites();
    bool ground = false;
    std::vector<const Label*> labels;
    for (const auto& o : screen.objects()) {
        for (const auto& c : o->components()) {
            const Component* component = c.get();
            if (const auto* polygon = dynamic_cast<const FilledPolygon*>(component)) {
                ground = true;
                if (!polygon->texture().empty()) textures_->prefetch(polygon->texture() + ".png");
            } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component)) {
                textures_->prefetch(sprite->currentImage());
            } else if (const auto* image = dynamic_cast<const Image*>(component)) {
                if (image->sprite.empty()) continue;
                if (const Sprite* picture = library.get(image->sprite))
                    textures_->prefetch(picture->image);
            } else if (dynamic_cast<const Trail*>(component) != nullptr) {
                textures_->prefetch(kSkidImage);
            } else if (const auto* label = dynamic_cast<const Label*>(component)) {
                if (!label->text().empty() && o->activeInHierarchy()) labels.push_back(label);
            }
        }
    }
    // While the decoders work: the labels shown set in their font (drawn, they are only
    // composed), and textures for the ground in view.
    const float scale = pixelHeight() / UiSystem::kReferenceHeight;
    for (const Label* label : labels)
        text_->get(label, label->text(), label->bold,
                   static_cast<int>(std::lround(label->fontSize * scale)), 0);
    if (ground && groundCacheOn_)
        groundCache_->makeTexturesFor(static_cast<int>(pixelWidth()),
                                      static_cast<int>(pixelHeight()));
}

void SdlRenderer::findDrawables(const Screen& screen) {
    drawables_.clear();
    bodies_.clear();
    std::size_t index = 0;
    for (const auto& o : screen.objects()) {
        const GameObject& object = *o;
        if (object.getComponent<RectTransform>() != nullptr) continue;
        if (object.getComponent<RigidBody>() != nullptr) bodies_.push_back(&object);
        const bool animated = object.getComponent<Animator>() != nullptr;
        for (const auto& c : object.components()) {
            const Component* component = c.get();
            if (dynamic_cast<const FilledPolygon*>(component) != nullptr)
                drawables_.push_back(
                    {DrawableKind::Polygon, component, &object, animated, index++});
            else if (dynamic_cast<const SpriteRenderer*>(component) != nullptr)
                drawables_.push_back({DrawableKind::Sprite, component, &object, animated, index++});
            else if (dynamic_cast<const Trail*>(component) != nullptr)
                drawables_.push_back({DrawableKind::Trail, component, &object, animated, index++});
        }
    }
    // Textures made now, not on the frame that first shows them: the dab of skid marks
    // before the race's first slide, a pooled spark or puff before the first hit or drift.
    for (const Drawable& d : drawables_) {
        if (d.kind == DrawableKind::Trail) textures_->get(kSkidImage, true);
        if (d.kind == DrawableKind::Sprite) {
            const std::string_view image =
                static_cast<const SpriteRenderer*>(d.component)->currentImage();
            if (!image.empty()) textures_->get(image);
        }
    }
    drawablesRevision_ = screen.revision();
}

void SdlRenderer::drawWorld(const Screen& screen, float alpha) {
    View view;
    view.width = pixelWidth();
    view.height = pixelHeight();
    const float viewHeight = screen.cameraViewHeight() > 0.0f ? screen.cameraViewHeight() : 40.0f;
    view.unit = view.height / viewHeight;
    view.center = screen.cameraCenter();

    if (screen.revision() != drawablesRevision_) findDrawables(screen);
    // A follow camera sits exactly on its target: follow the target as drawn, so the car
    // glides with the view instead of shaking in it.
    for (const GameObject* object : bodies_)
        if (object->body() != nullptr && object->activeInHierarchy() &&
            object->position() == screen.cameraCenter())
            view.center = interpolatedPose(*object, alpha).position;

    // Drawn by order, those of one order as they were made. The list stays sorted from
    // frame to frame unless an order changes.
    const auto orderOf = [](const Drawable& d) {
        switch (d.kind) {
            case DrawableKind::Polygon:
                return static_cast<const FilledPolygon*>(d.component)->order();
            case DrawableKind::Sprite:
                return static_cast<const SpriteRenderer*>(d.component)->order();
            case DrawableKind::Trail:
                return static_cast<const Trail*>(d.component)->order();
        }
        return 0;
    };
    const auto before = [](const Drawable& a, const Drawable& b) {
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    };
    bool sorted = true;
    for (std::size_t i = 0; i < drawables_.size(); ++i) {
        drawables_[i].order = orderOf(drawables_[i]);
        if (i > 0 && !before(drawables_[i - 1], drawables_[i])) sorted = false;
    }
    if (!sorted) std::sort(drawables_.begin(), drawables_.end(), before);
    shown_.clear();
    for (const Drawable& d : drawables_) {
        if (!d.object->activeInHierarchy()) continue;
        if (d.kind == DrawableKind::Polygon &&
            !static_cast<const FilledPolygon*>(d.component)->visible())
            continue;
        if (d.kind == DrawableKind::Sprite &&
            !static_cast<const SpriteRenderer*>(d.component)->visible())
            continue;
        shown_.push_back(&d);
    }

    // The ground and the props on it, under everything that moves, come from the chunk
    // cache: the run of drawables that never move before the first that may, so the
    // layering stays as drawn.
    std::size_t first = 0;
    ground_.clear();
    for (; first < shown_.size(); ++first) {
        const Drawable& d = *shown_[first];
        if (d.kind == DrawableKind::Trail || (d.kind == DrawableKind::Sprite && d.animated)) break;
        const GameObject* carrier = d.object;
        while (carrier != nullptr && carrier->body() == nullptr) carrier = carrier->parent();
        if (carrier != nullptr) break;
        GroundCache::Piece piece;
        piece.position = d.object->position();
        piece.rotation = d.object->rotation();
        if (d.kind == DrawableKind::Polygon) {
            piece.polygon = static_cast<const FilledPolygon*>(d.component);
        } else {
            const auto& sprite = *static_cast<const SpriteRenderer*>(d.component);
            piece.image = sprite.currentImage();
            piece.size = sprite.size();
            piece.color = sprite.color();
            piece.shadow = castsShadow(sprite);
        }
        ground_.push_back(piece);
    }
    if (!groundCacheOn_ || ground_.empty() ||
        !groundCache_->draw(ground_, {view.center, view.unit, static_cast<int>(view.width),
                                      static_cast<int>(view.height), screen.background()}))
        first = 0;

    const double now = screen.engine().time();
    for (std::size_t i = first; i < shown_.size(); ++i) {
        const Drawable& d = *shown_[i];
        switch (d.kind) {
            case DrawableKind::Polygon:
                drawPolygon(view, *static_cast<const FilledPolygon*>(d.component),
                            interpolatedPose(*d.object, alpha));
                break;
            case DrawableKind::Trail:
                drawTrail(view, *static_cast<const Trail*>(d.component), now);
                break;
            case DrawableKind::Sprite: {
                const auto& sprite = *static_cast<const SpriteRenderer*>(d.component);
                drawImage(view, std::string(sprite.currentImage()),
                          interpolatedPose(*d.object, alpha), sprite.size(), sprite.color(),
                          castsShadow(sprite));
                break;
            }
        }
    }
}

void SdlRenderer::drawPolygon(const View& view, const FilledPolygon& polygon, const Pose& pose) {
    if (polygon.triangles().empty()) return;
    Mesh& mesh = meshes_[&polygon];
    mesh.used = true;
    const float tile = polygon.texture().empty() ? 0.0f : polygon.textureScale();
    if (mesh.mesh.cells.empty() || mesh.points != polygon.points() ||
        mesh.texture != polygon.texture() || mesh.tile != tile) {
        mesh.points = polygon.points();
        mesh.texture = polygon.texture();
        mesh.tile = tile;
        mesh.mesh = TiledMesh::build(mesh.points, polygon.triangles(), tile);
    }
    SDL_Texture* texture = nullptr;
    if (!polygon.texture().empty()) texture = textures_->get(polygon.texture() + ".png");
    const SDL_Color color = toSdl(polygon.color());
    const float margin = 2.0f;
    std::vector<SDL_Vertex> out;
    out.reserve(mesh.mesh.vertices.size());
    for (const TiledMesh::Cell& cell : mesh.mesh.cells) {
        const Vec2 c = view.toPixels(pose.position + rotate(cell.center, pose.rotation));
        const float r = cell.radius * view.unit + margin;
        if (c.x + r < 0.0f || c.y + r < 0.0f || c.x - r > view.width || c.y - r > view.height)
            continue;
        for (int i = cell.first; i < cell.first + cell.count; ++i) {
            const TiledMesh::Vertex& v = mesh.mesh.vertices[static_cast<std::size_t>(i)];
            const Vec2 p = view.toPixels(pose.position + rotate(v.position, pose.rotation));
            out.push_back({{p.x, p.y}, color, {v.uv.x, v.uv.y}});
        }
    }
    if (out.empty()) return;
    const bool solid = texture != nullptr && color.a == 255 && textures_->opaque(texture);
    if (texture != nullptr)
        SDL_SetTextureBlendMode(texture, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture, out.data(), static_cast<int>(out.size()), nullptr, 0);
}

void SdlRenderer::drawTrail(const View& view, const Trail& trail, double now) {
    const float half = std::max(trail.width() * view.unit * 0.5f, 0.5f);
    const Color base = trail.color();
    std::vector<SDL_Vertex> out;
    for (const TrailStroke& stroke : trail.strokes()) {
        for (std::size_t i = 1; i < stroke.size(); ++i) {
            const Vec2 a = view.toPixels(stroke[i - 1].pos), b = view.toPixels(stroke[i].pos);
            if (std::max(a.x, b.x) < -half || std::min(a.x, b.x) > view.width + half ||
                std::max(a.y, b.y) < -half || std::min(a.y, b.y) > view.height + half)
                continue;
            const Vec2 d = b - a;
            const float len = d.length();
            if (len <= 0.0f) continue;
            const Vec2 n{-d.y / len * half, d.x / len * half};
            SDL_Color ca = toSdl(base), cb = ca;
            ca.a = toByte(base.a * trail.opacity(stroke[i - 1], now));
            cb.a = toByte(base.a * trail.opacity(stroke[i], now));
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
    }
    if (out.empty()) return;
    SDL_Texture* dab = textures_->get(kSkidImage, true);  // plain marks without it
    if (dab != nullptr) SDL_SetTextureBlendMode(dab, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, dab, out.data(), static_cast<int>(out.size()), nullptr, 0);
}

void SdlRenderer::drawImage(const View& view, const std::string& image, const Pose& pose, Vec2 size,
                            Color color, bool shadow) {
    const Vec2 centre = view.toPixels(pose.position);
    const float w = size.x * view.unit, h = size.y * view.unit;
    const float reach = std::hypot(w, h) * 0.5f + 4.0f;
    if (centre.x + reach < 0.0f || centre.y + reach < 0.0f || centre.x - reach > view.width ||
        centre.y - reach > view.height)
        return;
    SDL_Texture* texture = textures_->get(image);
    const double angle = -pose.rotation;  // SDL turns clockwise on a y-down screen
    if (texture != nullptr) {
        if (shadow) {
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
    const SDL_Color c = toSdl(times(color, spritelook::kMissingTint));
    SDL_Vertex v[6];
    const Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    Vec2 p[4];
    for (int i = 0; i < 4; ++i)
        p[i] = view.toPixels(pose.position +
                             rotate({corners[i].x * size.x, corners[i].y * size.y}, pose.rotation));
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) v[i] = {{p[order[i]].x, p[order[i]].y}, c, {0, 0}};
    SDL_RenderGeometry(renderer_, nullptr, v, 6, nullptr, 0);
}

// ------------------------------------------------------------------ UI

void SdlRenderer::drawPolyline(const Polyline& line, float x, float y, float w, float h,
                               float scale) {
    const std::size_t n = line.points.size();
    if (n < 2) return;
    const float half = std::max(line.width * scale * 0.5f, 0.5f);
    const SDL_Color c = toSdl(line.color);
    auto at = [&](std::size_t i) {
        const Vec2 p = line.points[i % n];
        return Vec2{x + p.x * w, y + p.y * h};
    };
    std::vector<SDL_Vertex> out;
    out.reserve(n * 12);
    const std::size_t segments = line.closed ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const Vec2 a = at(i), b = at(i + 1);
        const Vec2 d = b - a;
        const float len = d.length();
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

void SdlRenderer::fillRoundedRect(float x, float y, float w, float h, float radius, Color color) {
    if (w <= 0.0f || h <= 0.0f || color.a <= 0.0f) return;
    const SDL_Color c = toSdl(color);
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
        spans.reserve(static_cast<std::size_t>(2.0f * radius) + 3);
        const int top = static_cast<int>(std::ceil(y - 0.5f));
        const int bottom = static_cast<int>(std::ceil(y + h - 0.5f));
        for (int row = top; row < bottom; ++row) {
            const float centre = static_cast<float>(row) + 0.5f;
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
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    } else if (!fills_->fill(spans.data(), count, packed(c))) {
        SDL_RenderFillRects(renderer_, spans.data(), count);
    }
}

void SdlRenderer::drawNineSlice(SDL_Texture* texture, int tw, int th, int border, SDL_FRect dst,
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
    const SdlPictureCache::Look look{texture,       dx[3] - dx[0], dy[3] - dy[0], b,
                                     dx[1] - dx[0], dx[2] - dx[0], dy[1] - dy[0], dy[2] - dy[0],
                                     packed(c)};
    if (const SdlPictureCache::Picture picture = pictures_->get(look); picture.texture != nullptr) {
        const SDL_Rect at{dx[0], dy[0], look.width, look.height};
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

void SdlRenderer::drawStretched(SDL_Texture* texture, int tw, int th, SDL_FRect dst, Color color) {
    // The pixels the software renderer covers for a rectangle in fractions of a pixel.
    const SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                      static_cast<int>(dst.h)};
    if (at.w <= 0 || at.h <= 0) return;
    const SDL_Color c = toSdl(color);
    if (at.w == tw && at.h == th && packed(c) == 0xFFFFFFFF) {
        tint(texture, color);  // drawn as it is: already the fast copy
        SDL_RenderCopy(renderer_, texture, nullptr, &at);
        return;
    }
    const SdlPictureCache::Look look{texture, at.w, at.h, 0, 0, 0, 0, 0, packed(c)};
    if (const SdlPictureCache::Picture picture = pictures_->get(look); picture.texture != nullptr) {
        SDL_RenderCopy(renderer_, picture.texture, nullptr, &at);
        return;
    }
    tint(texture, color);
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
}

void SdlRenderer::drawLabel(const Label& label, const CanvasRect& rect, float scale,
                            Color tintColor) {
    if (label.text().empty()) return;
    const Color color = times(label.color, tintColor);
    const SDL_Color ink = toSdl(color);
    if (ink.a == 0) return;
    const int pixelSize = static_cast<int>(std::lround(label.fontSize * scale));
    SdlTextCache::Text* text = text_->get(&label, label.text(), label.bold, pixelSize, 0);
    if (text == nullptr || text->width == 0) return;
    const float x = rect.x * scale, y = rect.y * scale, w = rect.width * scale,
                h = rect.height * scale;
    // Too long for its box: drawn smaller rather than spilling over its neighbours.
    const float fit = std::min(1.0f, w > 0.0f ? w / static_cast<float>(text->width) : 1.0f);
    const float lineHeight = static_cast<float>(text->lineHeight) * fit;
    const float blockHeight = lineHeight * static_cast<float>(text->lines.size());
    float top = y + (h - blockHeight) * 0.5f;
    SdlTextCache::Look look;
    look.color = ink;
    // Light text gets a soft shadow so it reads over the track and bright panels alike.
    const bool shadow = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b > 0.55f;
    const float drop = std::max(1.0f, static_cast<float>(pixelSize) / 16.0f);
    if (shadow) look.shadowAlpha = toByte(0.45f * color.a);
    if (text->glyphs || text->figures) text_->keepAtlases(*text, look);
    for (SdlTextCache::Line& line : text->lines) {
        const float lw = static_cast<float>(line.width) * fit,
                    lh = static_cast<float>(line.height) * fit;
        float left = x + (w - lw) * 0.5f;
        if (label.align == TextAlign::Left) left = x;
        if (label.align == TextAlign::Right) left = x + w - lw;
        look.width = static_cast<int>(lw);
        look.height = static_cast<int>(lh);
        // Text and shadow on whole pixels each, as when they were copied one by one.
        const int textX = static_cast<int>(std::lround(left)),
                  textY = static_cast<int>(std::lround(top));
        if (shadow) {
            look.shadowX = static_cast<int>(std::lround(left + drop)) - textX;
            look.shadowY = static_cast<int>(std::lround(top + drop)) - textY;
        }
        if (text->glyphs) {
            text_->drawGlyphs(*text, line, look, {textX, textY},
                              {textX + look.shadowX, textY + look.shadowY}, fit);
        } else if (SDL_Texture* picture = text_->picture(line, look)) {
            const SDL_Rect d{textX, textY, look.width + look.shadowX, look.height + look.shadowY};
            SDL_RenderCopy(renderer_, picture, nullptr, &d);
        }
        top += lineHeight;
    }
}

void SdlRenderer::drawUi(const Screen& screen) {
    const float outW = pixelWidth(), outH = pixelHeight();
    const float scale = outH / UiSystem::kReferenceHeight;
    SpriteLibrary& library = screen.engine().sprites();
    for (const auto& o : screen.objects()) {
        const GameObject& object = *o;
        const auto* transform = object.getComponent<RectTransform>();
        if (transform == nullptr || !object.activeInHierarchy()) continue;
        const CanvasRect r = transform->rect();
        const float x = r.x * scale, y = r.y * scale, w = r.width * scale, h = r.height * scale;
        if (x > outW || y > outH || x + w < 0.0f || y + h < 0.0f) continue;

        bool clipped = false;
        if (const RectTransform* area = enclosingScrollArea(object)) {
            // Only across: a lifted card may rise above the strip, but nothing shows past its ends.
            const CanvasRect a = area->rect();
            const SDL_Rect clip{static_cast<int>(std::floor(a.x * scale)), 0,
                                static_cast<int>(std::ceil(a.width * scale)),
                                static_cast<int>(outH)};
            SDL_RenderSetClipRect(renderer_, &clip);
            clipped = true;
        }

        const auto* button = object.getComponent<Button>();
        const Color state = button != nullptr ? button->stateColor() : Color{};
        const auto* image = object.getComponent<Image>();
        const Color color = image != nullptr ? times(image->color, state) : Color{};
        // A clear picture (a cover not in use) shows nothing: not even worth a copy.
        if (image != nullptr && toSdl(color).a > 0) {
            SDL_Texture* texture = nullptr;
            const Sprite* sprite = image->sprite.empty() ? nullptr : library.get(image->sprite);
            if (sprite != nullptr) texture = textures_->get(sprite->image);
            if (texture != nullptr) {
                int tw = 0, th = 0;
                SdlTextures::size(texture, tw, th);
                const int border = image->preserveAspect ? 0 : sprite->border;
                if (border > 0) {
                    // The corner radius decides how big the picture's corners are drawn.
                    const float corner =
                        image->cornerRadius > 0.0f ? image->cornerRadius * scale : border * scale;
                    drawNineSlice(texture, tw, th, border, {x, y, w, h}, corner, color);
                } else {
                    SDL_FRect dst{x, y, w, h};
                    if (image->preserveAspect && tw > 0 && th > 0) {
                        const float k =
                            std::min(w / static_cast<float>(tw), h / static_cast<float>(th));
                        dst = {x + (w - tw * k) * 0.5f, y + (h - th * k) * 0.5f, tw * k, th * k};
                    }
                    drawStretched(texture, tw, th, dst, color);
                }
            } else if (image->sprite.empty()) {
                fillRoundedRect(x, y, w, h, image->cornerRadius * scale, color);
            } else {
                // The picture is missing (already reported): a faint box keeps the layout readable.
                fillRoundedRect(x, y, w, h, image->cornerRadius * scale,
                                times(color, {0.5f, 0.5f, 0.55f, 0.3f}));
            }
        }
        if (const auto* bar = object.getComponent<Bar>()) {
            const float radius = std::min(h * 0.5f, 6.0f * scale);
            fillRoundedRect(x, y, w, h, radius, bar->backColor);
            const float fill = w * std::clamp(bar->fraction(), 0.0f, 1.0f);
            if (fill > 0.0f)
                fillRoundedRect(x, y, fill, h, std::min(radius, fill * 0.5f), bar->fillColor);
        }
        if (const auto* line = object.getComponent<Polyline>())
            drawPolyline(*line, x, y, w, h, scale);
        if (const auto* label = object.getComponent<Label>()) drawLabel(*label, r, scale, Color{});
        if (clipped) SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

void SdlRenderer::drawNotices(const Screen& screen) {
    const auto& pending = screen.engine().notices().pending();
    if (pending.empty()) return;
    const float scale = pixelHeight() / UiSystem::kReferenceHeight;
    const Vec2 canvas = screen.engine().ui().canvasSize();
    const CanvasRect area = noticeArea(canvas, pending.size());
    fillRoundedRect(area.x * scale, area.y * scale, area.width * scale, area.height * scale,
                    14.0f * scale, {0.08f, 0.08f, 0.1f, 0.92f});
    // A line as it is, in one colour: its picture copied where it goes.
    const auto drawLine = [this](SdlTextCache::Line& line, SDL_Color color, float left, float top) {
        SdlTextCache::Look look;
        look.color = color;
        look.width = line.width;
        look.height = line.height;
        if (SDL_Texture* picture = text_->picture(line, look)) {
            const SDL_Rect d{static_cast<int>(std::lround(left)),
                             static_cast<int>(std::lround(top)), line.width, line.height};
            SDL_RenderCopy(renderer_, picture, nullptr, &d);
        }
    };
    const int pixelSize = static_cast<int>(std::lround(kNoticeFont * scale));
    const int wrap = static_cast<int>((area.width - 40.0f) * scale);
    float top = (area.y + 14.0f) * scale;
    const std::size_t first =
        pending.size() > kMostNoticesShown ? pending.size() - kMostNoticesShown : 0;
    for (std::size_t i = first; i < pending.size(); ++i) {
        SdlTextCache::Text* text = text_->get(&pending[i], pending[i], false, pixelSize, wrap);
        if (text == nullptr) return;
        float lineTop = top;
        for (SdlTextCache::Line& line : text->lines) {
            drawLine(line, toSdl({1.0f, 0.92f, 0.75f, 1.0f}), (area.x + 20.0f) * scale, lineTop);
            lineTop += static_cast<float>(text->lineHeight);
        }
        top += std::max(kNoticeLine * scale, lineTop - top) + 4.0f * scale;
    }
    static const char hintKey = 0;
    const int hintSize = static_cast<int>(std::lround(17.0f * scale));
    if (SdlTextCache::Text* hint = text_->get(&hintKey, kNoticeHint, false, hintSize, 0)) {
        if (!hint->lines.empty()) {
            SdlTextCache::Line& line = hint->lines[0];
            drawLine(line, toSdl({0.7f, 0.7f, 0.75f, 1.0f}),
                     (area.x + area.width - 20.0f) * scale - static_cast<float>(line.width),
                     (area.y + area.height - 8.0f) * scale - static_cast<float>(line.height));
        }
    }
}

}  // namespace engine
