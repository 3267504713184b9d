/*
 * Turns a screen into one flat list of draw requests, in the order they are to be painted. build()
 * empties the list, then adds the world, the UI and the pending notices, while groundEnd_ and
 * worldEnd_ mark where the ground and the moving world stop. Trail and line requests hold offsets
 * into the shared segments_ and points_, which may therefore grow during the build. The spans
 * handed out view these vectors and hold until the next build(). The world's drawables are cached
 * between frames and gathered again when the screen's revision changes.
 */
#include "engine/media/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Notices.h"
#include "engine/Screen.h"
#include "engine/media/Animator.h"
#include "engine/media/FilledPolygon.h"
#include "engine/media/Sprite.h"
#include "engine/media/SpriteLibrary.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/media/TextMeasure.h"
#include "engine/media/Trail.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Polyline.h"
#include "engine/ui/Scroller.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Pixels a polygon's outline may spill past its points when drawn.
constexpr float kPolygonMargin = 2.0f;
// The notice sizes are in canvas units; addNotices multiplies them by the scale to get pixels.
constexpr float kNoticeFont = 22.0f;
constexpr float kNoticeLine = 30.0f;
constexpr float kHintFont = 17.0f;
constexpr const char* kNoticeHint = "Tap here to close";
constexpr Color kNoticeBanner{0.08f, 0.08f, 0.1f, 0.92f};
constexpr Color kNoticeInk{1.0f, 0.92f, 0.75f, 1.0f};
constexpr Color kHintInk{0.7f, 0.7f, 0.75f, 1.0f};
// A UI picture that cannot be had is a faint box in its colour times this.
constexpr Color kMissingPicture{0.5f, 0.5f, 0.55f, 0.3f};

// Whether a colour's alpha is anything at all once made 8 bits: a clear picture (a cover
// not in use) shows nothing, not even worth a copy.
bool seen(Color c) {
    // The limit lies at half a step: alpha 0.0019 gives 0.48 and rounds to 0, alpha 0.002 gives
    // 0.51 and rounds to 1.
    return std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255.0f) > 0;
}

// Sprites with a body's outline stand up off the ground: they cast a shadow.
bool castsShadow(const SpriteRenderer& sprite) {
    return sprite.sprite() != nullptr && !sprite.sprite()->shapes.empty();
}

// The rectangle of the nearest scroller above `object`: its content is seen only through it.
const RectTransform* enclosingScrollArea(const GameObject& object) {
    // The walk starts at the parent, so a scroller's own picture is not clipped by itself. A
    // scroller without a RectTransform is passed over and the search goes on upwards.
    for (const GameObject* o = object.parent(); o != nullptr; o = o->parent())
        if (o->getComponent<Scroller>() != nullptr)
            if (const auto* rect = o->getComponent<RectTransform>()) return rect;
    return nullptr;
}

// Radius, in the polygon's own units, of the circle around its origin that holds all its points.
// Turning the polygon does not change it, so it can be cached until the points change. A polygon
// without points gives 0.
float farthestPoint(const FilledPolygon& polygon) {
    float reach = 0.0f;
    for (Vec2 p : polygon.points()) reach = std::max(reach, p.length());
    return reach;
}

}  // namespace

// Blends between the last two physics poses: alpha 0 gives the previous one, 1 the current one.
// The motion comes from the nearest body at or above the object, so that a part without a body
// moves rigidly with the object carrying it. With no body on the way up, the object's present pose
// is returned as it is.
Pose DrawList::interpolatedPose(const GameObject& object, float alpha) {
    const GameObject* carrier = &object;
    while (carrier != nullptr && carrier->body() == nullptr) carrier = carrier->parent();
    if (carrier == nullptr) return {object.position(), object.rotation()};
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    const Vec2 from = carrier->previousPosition(), to = carrier->position();
    // The short way round, should a turn have been set in one go past a full circle.
    const float turn = std::remainder(carrier->rotation() - carrier->previousRotation(), 360.0f);
    // From 350 to 10 degrees the difference of -340 becomes a turn of 20, so alpha 0.5 gives 360.
    // The result may lie outside 0..360.
    Pose pose{from + (to - from) * alpha, carrier->previousRotation() + turn * alpha};
    if (carrier == &object) return pose;
    // Ride along: the carrier's motion from now back to the drawn pose, applied to the rider.
    const float back = pose.rotation - carrier->rotation();
    // The rider's offset from its carrier is turned by the same angle as the carrier and added to
    // the drawn position, which keeps their distance. In the 350 to 10 case back is 350, the same
    // turn as -10.
    return {pose.position + (object.position() - carrier->position()).rotated(back),
            object.rotation() + back};
}

// Each shown notice gets room for two lines, and notices beyond kMostNoticesShown add no height.
// On a canvas 1920 wide, two shown notices give a width of 1100, x = (1920 - 1100) / 2 = 410 and a
// height of 20 + 30 * 2 * 2 + 26 = 166.
CanvasRect DrawList::noticeArea(Vec2 canvas, std::size_t count) {
    const std::size_t shown = std::min(count, kMostNoticesShown);
    const float width = std::min(canvas.x - 40.0f, 1100.0f);
    const float height = 20.0f + kNoticeLine * static_cast<float>(shown) * 2.0f + 26.0f;
    return {(canvas.x - width) * 0.5f, 16.0f, width, height};
}

std::span<const DrawRequest> DrawList::ground() const {
    return std::span(requests_).first(groundEnd_);
}

std::span<const DrawRequest> DrawList::world() const {
    // Relies on groundEnd_ <= worldEnd_, which holds because addWorld sets the first before
    // build() records the second.
    return std::span(requests_).subspan(groundEnd_, worldEnd_ - groundEnd_);
}

std::span<const DrawRequest> DrawList::canvas() const {
    return std::span(requests_).subspan(worldEnd_);
}

std::span<const TrailSegment> DrawList::segments(const TrailDraw& trail) const {
    // The offsets fit the build that made the request; a later build() refills segments_ from the
    // start.
    return std::span(segments_).subspan(trail.first, trail.count);
}

std::span<const Vec2> DrawList::points(const LineDraw& line) const {
    return std::span(points_).subspan(line.first, line.count);
}

// Tests a circle around the drawn position, so the answer may be yes for something just outside
// the frame. Requests other than polygons and sprites count as in view; trails have been culled
// segment by segment in addTrail.
bool DrawList::inView(const DrawRequest& request) const {
    const WorldView& v = view_;
    if (const auto* polygon = std::get_if<PolygonDraw>(&request)) {
        const Vec2 c = v.toPixels(polygon->pose.position);
        // A negative reach marks a ground polygon that addWorld did not measure, so it is measured
        // here on demand.
        const float reach =
            polygon->reach >= 0.0f ? polygon->reach : farthestPoint(*polygon->polygon);
        const float r = reach * v.unit + kPolygonMargin;
        return !(c.x + r < 0.0f || c.y + r < 0.0f || c.x - r > v.width || c.y - r > v.height);
    }
    if (const auto* sprite = std::get_if<SpriteDraw>(&request)) {
        const Vec2 centre = v.toPixels(sprite->pose.position);
        const float w = sprite->size.x * v.unit, h = sprite->size.y * v.unit;
        // Half the diagonal covers the sprite at any rotation: 30 by 40 pixels gives 25, plus 4 to
        // spare.
        const float reach = std::hypot(w, h) * 0.5f + 4.0f;
        return !(centre.x + reach < 0.0f || centre.y + reach < 0.0f || centre.x - reach > v.width ||
                 centre.y - reach > v.height);
    }
    return true;
}

void DrawList::build(const Screen& screen, float alpha, Vec2 pixels, TextMeasure& measure) {
    requests_.clear();
    segments_.clear();
    points_.clear();
    background_ = screen.background();
    // Width and height must be set before addWorld, which derives the pixels per world unit from
    // the height and then sets the centre.
    view_ = WorldView{};
    view_.width = pixels.x;
    view_.height = pixels.y;
    addWorld(screen, alpha);
    worldEnd_ = requests_.size();
    // Pixels per canvas unit, taken from the height alone and used for both axes.
    const float scale = pixels.y / UiSystem::kReferenceHeight;
    addUi(screen, scale);
    addNotices(screen, scale, measure);
}

// ------------------------------------------------------------------ world

void DrawList::findDrawables(const Screen& screen) {
    // Gathers what addWorld draws, in creation order. index counts the drawables as they are found
    // and later settles ties between equal orders.
    drawables_.clear();
    bodies_.clear();
    spriteImages_.clear();
    hasTrails_ = false;
    std::size_t index = 0;
    for (const auto& o : screen.objects()) {
        const GameObject& object = *o;
        // Objects with a RectTransform belong to the UI and are drawn by addUi.
        if (object.getComponent<RectTransform>() != nullptr) continue;
        if (object.getComponent<RigidBody>() != nullptr) bodies_.push_back(&object);
        // Noted for the whole object, since an Animator beside a sprite may change its picture and
        // so keeps it out of the ground.
        const bool animated = object.getComponent<Animator>() != nullptr;
        for (const auto& c : object.components()) {
            const Component* component = c.get();
            if (dynamic_cast<const FilledPolygon*>(component) != nullptr) {
                drawables_.push_back({Kind::Polygon, component, &object, animated, index++});
            } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(component)) {
                drawables_.push_back({Kind::Sprite, component, &object, animated, index++});
                if (!sprite->currentImage().empty())
                    spriteImages_.emplace_back(sprite->currentImage());
            } else if (dynamic_cast<const Trail*>(component) != nullptr) {
                drawables_.push_back({Kind::Trail, component, &object, animated, index++});
                hasTrails_ = true;
            }
        }
    }
    // Revisions are not shared between screens, so switching to another screen also causes a new
    // search.
    drawablesRevision_ = screen.revision();
}

void DrawList::addWorld(const Screen& screen, float alpha) {
    // A height of zero or less would divide by zero or flip the view, hence the fallback of 40
    // units. With it, a view 800 pixels high has 20 pixels to the unit.
    const float viewHeight = screen.cameraViewHeight() > 0.0f ? screen.cameraViewHeight() : 40.0f;
    view_.unit = view_.height / viewHeight;
    view_.center = screen.cameraCenter();

    // The cached lists hold plain pointers into the screen's objects. This check has to come
    // before they are read, as a changed revision may mean those objects are gone.
    if (screen.revision() != drawablesRevision_) findDrawables(screen);
    // A follow camera sits exactly on its target: follow the target as drawn, so the car
    // glides with the view instead of shaking in it.
    for (const GameObject* object : bodies_)
        if (object->body() != nullptr && object->activeInHierarchy() &&
            object->position() == screen.cameraCenter())
            view_.center = interpolatedPose(*object, alpha).position;

    // Drawn by order, those of one order as they were made. The list stays sorted from
    // frame to frame unless an order changes.
    const auto orderOf = [](const Drawable& d) {
        switch (d.kind) {
            case Kind::Polygon:
                return static_cast<const FilledPolygon*>(d.component)->order();
            case Kind::Sprite:
                return static_cast<const SpriteRenderer*>(d.component)->order();
            case Kind::Trail:
                return static_cast<const Trail*>(d.component)->order();
        }
        return 0;
    };
    // The index makes the order total, so std::sort, which does not keep equal elements in place,
    // still leaves drawables of one order as they were made.
    const auto before = [](const Drawable& a, const Drawable& b) {
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    };
    // Orders can change without a new revision, so they are read again each frame. Comparing
    // neighbours is enough to prove the whole list sorted, and the sort is skipped when it is.
    bool sorted = true;
    for (std::size_t i = 0; i < drawables_.size(); ++i) {
        drawables_[i].order = orderOf(drawables_[i]);
        if (i > 0 && !before(drawables_[i - 1], drawables_[i])) sorted = false;
    }
    if (!sorted) std::sort(drawables_.begin(), drawables_.end(), before);

    // The ground and the props on it, under everything that moves: the run of drawables
    // that never move before the first that may, so the layering stays as drawn.
    bool still = true;
    // still starts true and, once false, stays false: a motionless prop layered above a mover
    // belongs to the world part, or it would be painted beneath it.
    groundEnd_ = 0;
    const double now = screen.engine().time();
    for (Drawable& d : drawables_) {
        // Hidden drawables are skipped before the test for movement, so a mover that is not shown
        // does not cut the ground short.
        if (!d.object->activeInHierarchy()) continue;
        if (d.kind == Kind::Polygon && !static_cast<const FilledPolygon*>(d.component)->visible())
            continue;
        if (d.kind == Kind::Sprite && !static_cast<const SpriteRenderer*>(d.component)->visible())
            continue;
        if (still) {
            // Trails and animated sprites change without a body; anything else counts as moving
            // when it or an object above it has one.
            still = d.kind != Kind::Trail && !(d.kind == Kind::Sprite && d.animated);
            for (const GameObject* carrier = d.object; still && carrier != nullptr;
                 carrier = carrier->parent())
                if (carrier->body() != nullptr) still = false;
            // Taken before the mover's own request is added, so that request is the first of the
            // world part.
            if (!still) groundEnd_ = requests_.size();
        }
        // addTrail may add nothing. Without this count the culling below would then test, and
        // perhaps remove, the request of an earlier drawable.
        const std::size_t added = requests_.size();
        // On no body: where it is.
        const Pose pose = still ? Pose{d.object->position(), d.object->rotation()}
                                : interpolatedPose(*d.object, alpha);
        switch (d.kind) {
            case Kind::Polygon: {
                const auto& polygon = *static_cast<const FilledPolygon*>(d.component);
                // Only what may move is culled here: the ground's thousands of shapes are
                // not measured unless a backend asks.
                if (!still && d.reachRevision != polygon.revision()) {
                    d.reach = farthestPoint(polygon);
                    // The reach is kept with the drawable and measured again when the polygon's
                    // revision differs.
                    d.reachRevision = polygon.revision();
                }
                requests_.emplace_back(PolygonDraw{&polygon, pose, still ? -1.0f : d.reach});
                break;
            }
            case Kind::Sprite: {
                const auto& sprite = *static_cast<const SpriteRenderer*>(d.component);
                requests_.emplace_back(SpriteDraw{sprite.currentImage(), pose, sprite.size(),
                                                  sprite.color(), castsShadow(sprite)});
                break;
            }
            case Kind::Trail:
                addTrail(d, now);
                break;
        }
        // Past the ground, what is out of the frame is left out.
        if (!still && requests_.size() > added && !inView(requests_.back())) requests_.pop_back();
    }
    // No mover was met, so all requests so far are ground and world() comes out empty.
    if (still) groundEnd_ = requests_.size();
}

void DrawList::addTrail(const Drawable& drawable, double now) {
    const auto& trail = *static_cast<const Trail*>(drawable.component);
    // Half the width in pixels, at least 0.5 so that a thin trail stays visible: 0.02 units at 20
    // pixels each gives 0.2 and is raised to 0.5.
    const float half = std::max(trail.width() * view_.unit * 0.5f, 0.5f);
    const Color base = trail.color();
    const std::size_t first = segments_.size();
    for (const TrailStroke& stroke : trail.strokes()) {
        // Each segment joins a point to the one before it, so a stroke of a single point draws
        // nothing.
        for (std::size_t i = 1; i < stroke.size(); ++i) {
            const Vec2 a = view_.toPixels(stroke[i - 1].pos), b = view_.toPixels(stroke[i].pos);
            if (std::max(a.x, b.x) < -half || std::min(a.x, b.x) > view_.width + half ||
                std::max(a.y, b.y) < -half || std::min(a.y, b.y) > view_.height + half)
                continue;
            // Two points on the same pixel position give a segment without a direction, so it is
            // dropped.
            if ((b - a).length() <= 0.0f) continue;
            // Each end carries its own alpha, taken from its point's opacity at this time, so a
            // segment can fade along its length.
            segments_.push_back({a, b, base.a * trail.opacity(stroke[i - 1], now),
                                 base.a * trail.opacity(stroke[i], now)});
        }
    }
    if (segments_.size() > first)
        requests_.emplace_back(TrailDraw{first, segments_.size() - first, half, base});
}

// ------------------------------------------------------------------ UI

void DrawList::addUi(const Screen& screen, float scale) {
    // Walks the objects in creation order, so later ones lie on top. Within one object the picture
    // comes first, then the bar, the line and the label.
    const float outW = view_.width, outH = view_.height;
    SpriteLibrary& library = screen.engine().sprites();
    for (const auto& o : screen.objects()) {
        const GameObject& object = *o;
        const auto* transform = object.getComponent<RectTransform>();
        if (transform == nullptr || !object.activeInHierarchy()) continue;
        const CanvasRect r = transform->rect();
        const float x = r.x * scale, y = r.y * scale, w = r.width * scale, h = r.height * scale;
        // Drops what lies wholly outside the window before any more of its components are looked
        // up.
        if (x > outW || y > outH || x + w < 0.0f || y + h < 0.0f) continue;

        bool clipped = false;
        if (const RectTransform* area = enclosingScrollArea(object)) {
            // Only across: a lifted card may rise above the strip, but nothing shows past its ends.
            const CanvasRect a = area->rect();
            requests_.emplace_back(ClipDraw{true, static_cast<int>(std::floor(a.x * scale)), 0,
                                            static_cast<int>(std::ceil(a.width * scale)),
                                            static_cast<int>(outH)});
            clipped = true;
        }

        const auto* button = object.getComponent<Button>();
        // The button's state tints the picture by multiplication; without a button the default
        // white leaves the colour as it is.
        const Color state = button != nullptr ? button->stateColor() : Color{};
        const auto* image = object.getComponent<Image>();
        const Color color = image != nullptr ? image->color * state : Color{};
        if (image != nullptr && seen(color)) {
            const float radius = image->cornerRadius * scale;
            // An image that names no sprite is a plain box in its own colour.
            if (image->sprite.empty()) {
                requests_.emplace_back(FillDraw{{x, y, w, h}, radius, color});
            } else {
                const Sprite* sprite = library.get(image->sprite);
                PictureDraw picture;
                picture.rect = {x, y, w, h};
                picture.color = color;
                picture.keepAspect = image->preserveAspect;
                picture.radius = radius;
                // Set whether or not the sprite was found, so a picture without an image still has
                // a colour to be drawn in.
                picture.missing = color * kMissingPicture;
                if (sprite != nullptr) {
                    picture.image = sprite->image;
                    // A picture that keeps its aspect gets no border, so its corners are not
                    // treated apart from the rest.
                    picture.border = image->preserveAspect ? 0 : sprite->border;
                    // The corner radius decides how big the picture's corners are drawn.
                    picture.corner = image->cornerRadius > 0.0f ? radius : picture.border * scale;
                }
                requests_.emplace_back(picture);
            }
        }
        if (const auto* bar = object.getComponent<Bar>()) {
            // Half the height at most, so a low bar ends in half circles.
            const float radius = std::min(h * 0.5f, 6.0f * scale);
            requests_.emplace_back(FillDraw{{x, y, w, h}, radius, bar->backColor});
            const float fill = w * std::clamp(bar->fraction(), 0.0f, 1.0f);
            // An empty bar adds no fill. A short one gets a smaller radius, since two corners must
            // fit its width: a fill 4 pixels wide has a radius of 2.
            if (fill > 0.0f)
                requests_.emplace_back(
                    FillDraw{{x, y, fill, h}, std::min(radius, fill * 0.5f), bar->fillColor});
        }
        if (const auto* line = object.getComponent<Polyline>();
            line != nullptr && line->points.size() >= 2) {
            // Remembered before the points are added, as the request refers to them by offset and
            // count.
            const std::size_t first = points_.size();
            // The points are fractions of the rectangle: (0.5, 1) in a box at (100, 50) of 200 by
            // 80 pixels becomes (200, 130).
            for (Vec2 p : line->points) points_.push_back({x + p.x * w, y + p.y * h});
            requests_.emplace_back(LineDraw{first, line->points.size(), line->closed,
                                            std::max(line->width * scale * 0.5f, 0.5f),
                                            line->color});
        }
        if (const auto* label = object.getComponent<Label>();
            label != nullptr && !label->text().empty() && seen(label->color)) {
            TextDraw text;
            text.key = label;
            text.text = label->text();
            text.bold = label->bold;
            text.pixelSize = static_cast<int>(std::lround(label->fontSize * scale));
            text.box = {x, y, w, h};
            text.align = label->align;
            text.shrinkToFit = true;
            text.color = label->color;
            // Light text gets a soft shadow so it reads over the track and bright panels alike.
            const Color c = label->color;
            // The weights give the perceived brightness: white comes to 1 and gets a shadow, pure
            // red to 0.299 and gets none.
            if (0.299f * c.r + 0.587f * c.g + 0.114f * c.b > 0.55f) {
                text.shadowAlpha = 0.45f * c.a;
                // The drop grows with the text, 3 pixels at size 48, and is at least one pixel.
                text.shadowDrop = std::max(1.0f, static_cast<float>(text.pixelSize) / 16.0f);
            }
            requests_.emplace_back(text);
        }
        // Ends the clip begun for this object, so the next one is not cut to the same strip.
        if (clipped) requests_.emplace_back(ClipDraw{});
    }
}

// Runs last in build(), which puts the notices above the rest of the UI.
void DrawList::addNotices(const Screen& screen, float scale, TextMeasure& measure) {
    const auto& pending = screen.engine().notices().pending();
    if (pending.empty()) return;
    const Vec2 canvas = screen.engine().ui().canvasSize();
    const CanvasRect area = noticeArea(canvas, pending.size());
    requests_.emplace_back(
        FillDraw{{area.x * scale, area.y * scale, area.width * scale, area.height * scale},
                 14.0f * scale,
                 kNoticeBanner});
    // The latest few, one under another, each given at least a line's room.
    const int pixelSize = static_cast<int>(std::lround(kNoticeFont * scale));
    // Leaves 20 canvas units free at either side of the text.
    const int wrap = static_cast<int>((area.width - 40.0f) * scale);
    float top = (area.y + 14.0f) * scale;
    // The comparison comes first because the sizes are unsigned and a smaller count would wrap
    // round. Were three the most shown, five pending notices would start at index 2.
    const std::size_t first =
        pending.size() > kMostNoticesShown ? pending.size() - kMostNoticesShown : 0;
    for (std::size_t i = first; i < pending.size(); ++i) {
        // Measured before it is placed, since the number of wrapped lines decides where the next
        // notice begins.
        const auto extent = measure.measure(&pending[i], pending[i], false, pixelSize, wrap);
        if (!extent) return;  // no font: nothing to show them with
        TextDraw text;
        text.key = &pending[i];
        text.text = pending[i];
        text.pixelSize = pixelSize;
        text.wrapWidth = wrap;
        text.box = {(area.x + 20.0f) * scale, top, 0.0f, 0.0f};
        text.align = TextAlign::Left;
        text.place = TextPlace::Top;
        text.color = kNoticeInk;
        requests_.emplace_back(text);
        float lineTop = top;
        for (int line = 0; line < extent->lines; ++line)
            lineTop += static_cast<float>(extent->lineHeight);
        top += std::max(kNoticeLine * scale, lineTop - top) + 4.0f * scale;
    }
    // Static, so its address stays the same from frame to frame and can serve as the hint's key.
    static const char hintKey = 0;
    TextDraw hint;
    hint.key = &hintKey;
    hint.text = kNoticeHint;
    hint.pixelSize = static_cast<int>(std::lround(kHintFont * scale));
    // In the banner's lower right corner.
    hint.box = {(area.x + area.width - 20.0f) * scale, (area.y + area.height - 8.0f) * scale, 0.0f,
                0.0f};
    hint.align = TextAlign::Right;
    hint.place = TextPlace::Bottom;
    hint.color = kHintInk;
    requests_.emplace_back(hint);
}

}  // namespace engine
