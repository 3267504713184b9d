#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/Vec2.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Component;
class FilledPolygon;
class GameObject;
class Screen;
class TextMeasure;

// Where and how a world object is drawn this frame.
struct Pose {
    Vec2 position;
    float rotation = 0.0f;  // degrees, counter-clockwise
};

// How the world is seen this frame: the world point at the frame's middle, pixels per
// world unit and the frame's size in pixels (y down).
struct WorldView {
    Vec2 center;
    float unit = 1.0f;
    float width = 0.0f, height = 0.0f;
    Vec2 toPixels(Vec2 world) const {
        return {width * 0.5f + (world.x - center.x) * unit,
                height * 0.5f - (world.y - center.y) * unit};
    }
};

// A rectangle in the frame's pixels.
struct PixelRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

// What a backend is asked to draw. World requests are in world units, seen through the
// list's view; canvas requests are in pixels.

// A filled shape in the pose of its object.
struct PolygonDraw {
    const FilledPolygon* polygon = nullptr;
    Pose pose;
    // World units from the pose to the shape's farthest point; below 0 when not measured.
    float reach = -1.0f;
};
// A sprite's picture centred on its pose, with its shadow when it stands up off the
// ground. An empty image has no picture: a plain marker of its size is drawn instead.
struct SpriteDraw {
    std::string_view image;
    Pose pose;
    Vec2 size;
    Color color;
    bool shadow = false;
};
// A piece of skid mark from one point to the next, in pixels, with each end's opacity.
struct TrailSegment {
    Vec2 from, to;
    float fromAlpha = 0.0f, toAlpha = 0.0f;
};
// Skid marks: the list's segments [first, first + count), `halfWidth` pixels to each side.
struct TrailDraw {
    std::size_t first = 0, count = 0;
    float halfWidth = 0.5f;
    Color color;
};
// A rectangle of one colour with corners rounded by `radius` pixels.
struct FillDraw {
    PixelRect rect;
    float radius = 0.0f;
    Color color;
};
// A UI picture: stretched whole over `rect` (or fitted into it keeping its shape), or in
// nine slices whose corners are `border` pixels of the image drawn `corner` pixels big.
// An image that cannot be had (an unknown sprite, a broken file: already reported) is a
// faint box of `missing` colour, rounded by `radius`, so the layout still reads.
struct PictureDraw {
    std::string_view image;
    PixelRect rect;
    int border = 0;
    float corner = 0.0f;
    bool keepAspect = false;
    Color color;
    float radius = 0.0f;
    Color missing;
};
// A line through the list's points [first, first + count), `halfWidth` pixels to each side.
struct LineDraw {
    std::size_t first = 0, count = 0;
    bool closed = false;
    float halfWidth = 0.5f;
    Color color;
};
// Where a text's lines sit in its box, from top to bottom.
enum class TextPlace { Middle, Top, Bottom };
// Text laid out in a box: "\n" breaks lines, and a `wrapWidth` above 0 breaks them between
// words to stay within that many pixels. `shrinkToFit` draws a text too wide for its box
// smaller. A shadow of `shadowAlpha` (0: none) falls `shadowDrop` pixels right and down.
// `key` is the text's owner (a label), for whatever the backend keeps of it.
struct TextDraw {
    const void* key = nullptr;
    std::string_view text;
    bool bold = false;
    int pixelSize = 0;
    int wrapWidth = 0;
    PixelRect box;
    TextAlign align = TextAlign::Center;
    TextPlace place = TextPlace::Middle;
    bool shrinkToFit = false;
    Color color;
    float shadowAlpha = 0.0f;
    float shadowDrop = 0.0f;
};
// From here on only what lies across the clip rectangle shows (in whole pixels); off
// shows everything again.
struct ClipDraw {
    bool on = false;
    int x = 0, y = 0, width = 0, height = 0;
};

using DrawRequest = std::variant<PolygonDraw, SpriteDraw, TrailDraw, FillDraw, PictureDraw,
                                 LineDraw, TextDraw, ClipDraw>;

// What a frame of a screen shows, worked out without drawing anything, so any backend
// paints it the same and a test can read it: first the world from the screen's camera
// (track surfaces, props, skid marks, sprites; bodies where they were between the last two
// physics steps), drawn by order and then as made, then the UI on the 720-high canvas
// scaled to the frame, then the player's notices on top. What lies outside the frame is
// left out, but for the ground: the run of world drawables that never move, under all
// that may, is given whole, for a backend that keeps it painted.
class DrawList {
  public:
    // The notices shown at most, the oldest first among them.
    static constexpr std::size_t kMostNoticesShown = 4;

    // The list for a frame of `pixels` of the screen at `alpha` between its last two
    // physics steps (0..1). `measure` sets how the notices' text breaks into lines.
    void build(const Screen& screen, float alpha, Vec2 pixels, TextMeasure& measure);

    const WorldView& view() const { return view_; }
    Color background() const { return background_; }
    // The ground (polygons and sprites that never move), in draw order, every one.
    std::span<const DrawRequest> ground() const;
    // The rest of the world in draw order, what is in the frame.
    std::span<const DrawRequest> world() const;
    // The UI and the notices, in draw order, what is in the frame.
    std::span<const DrawRequest> canvas() const;
    std::span<const TrailSegment> segments(const TrailDraw& trail) const;
    std::span<const Vec2> points(const LineDraw& line) const;
    // Whether a world request's pixels may meet the frame: what a backend drawing the
    // ground itself may skip.
    bool inView(const DrawRequest& request) const;

    // The pictures of every sprite on the screen as it was last looked over, drawn now or not
    // (a pooled spark before the first hit), and whether it lays skid marks: a backend can
    // load them before they first show. `drawablesRevision` changes when they do.
    const std::vector<std::string>& spriteImages() const { return spriteImages_; }
    bool hasTrails() const { return hasTrails_; }
    std::uint64_t drawablesRevision() const { return drawablesRevision_; }

    // Where an object is drawn at `alpha` between the last two physics steps: a body
    // between its previous and current transform; an object riding on a body (a wheel, the
    // fire) moved with it; anything else where it is.
    static Pose interpolatedPose(const GameObject& object, float alpha);
    // The notice banner on the canvas while `count` notices wait (a tap there dismisses them).
    static CanvasRect noticeArea(Vec2 canvas, std::size_t count);

  private:
    // What the world draws, kept between frames: the screen's objects change seldom.
    enum class Kind { Polygon, Sprite, Trail };
    struct Drawable {
        Kind kind;
        const Component* component;
        const GameObject* object;
        bool animated;       // the object has an Animator: its sprite's picture changes
        std::size_t index;   // place in the screen's creation order
        int order = 0;       // its draw order when last sorted
        float reach = 0.0f;  // of a polygon, as of its revision below
        std::uint64_t reachRevision = 0;
    };

    // The world drawables of the screen, in creation order, and the objects with a body.
    void findDrawables(const Screen& screen);
    void addWorld(const Screen& screen, float alpha);
    void addTrail(const Drawable& drawable, double now);
    void addUi(const Screen& screen, float scale);
    void addNotices(const Screen& screen, float scale, TextMeasure& measure);

    WorldView view_;
    Color background_;
    std::vector<DrawRequest> requests_;
    std::size_t groundEnd_ = 0, worldEnd_ = 0;
    std::vector<TrailSegment> segments_;
    std::vector<Vec2> points_;
    std::uint64_t drawablesRevision_ = 0;  // the screen's revision they were found at
    std::vector<Drawable> drawables_;      // in draw order (then creation order)
    std::vector<const GameObject*> bodies_;
    std::vector<std::string> spriteImages_;
    bool hasTrails_ = false;
};

}  // namespace engine
