/*
 * Draws top-down cars from a table of designs and derives a physics outline for each from the same
 * plan. drawCar picks a design and wraps it in a CarPlan, which turns a position along the car
 * into a half width, pixels, polygons and shaded paints. drawCarImage then lays the parts on a
 * canvas from the wheels up to the wing, each covering what came before, and puts a shadow under
 * the result. carShape samples the same plan in world units, so a change to a design's knots moves
 * both the picture and, except for the open-wheel body, the collision shape.
 */
#include "assetgen/CarArt.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "assetgen/Canvas.h"

namespace assetgen {

namespace {

// The picture has the same size for each design and leaves a margin for outline, mirrors and
// shadow. The longest car, 2.05 units, takes 131.2 of the 152 pixels, and the widest, 1.00 unit,
// takes 64 of the 88.
constexpr int kWidthPx = 88;
constexpr int kHeightPx = 152;
constexpr float kPixelsPerUnit = 64.0f;
// Half of the picture's size. Everything is placed from here, so it has to change together with
// kWidthPx and kHeightPx.
constexpr Vec2 kCentre{44.0f, 76.0f};

// Chooses the parts drawn over the body: a roofed cabin for Saloon and Pickup, a load bed for
// Pickup, an open cockpit for Roadster, and exposed wheels with a front wing for OpenWheel.
enum class Body { Saloon, Roadster, Pickup, OpenWheel };
enum class Stripes { None, Centre, Twin, Sides };

// A point of the body's plan: at `t` along the car (0 nose, 1 tail) the half width is `w`
// times half the car's width.
struct Knot {
    float t, w;
};

// The table in designs() fills this by position, so a member that is moved or inserted here shifts
// the values after it in each row.
struct CarDesign {
    Color paint;
    Color accent;
    std::optional<Color> roof;  // a roof in another colour
    float length, width;        // world units
    std::vector<Knot> plan;
    // Like the glasshouse positions below, these are fractions of the length and not world units:
    // 0.19 on a car 1.80 long is 0.342 units behind the nose.
    float frontAxle, rearAxle;  // t of the wheel centres
    // The glasshouse: windscreen from glassFront to roofFront, roof to roofBack, rear
    // window to glassBack; `cabin` is its half width against the body's.
    float glassFront, roofFront, roofBack, glassBack, cabin;
    Body body;
    Stripes stripes;
    bool spoiler, scoop, roundel;
};

const Color kTyre{0.07f, 0.07f, 0.08f, 1.0f};
const Color kOutline{0.04f, 0.04f, 0.05f, 1.0f};
const Color kGlassDark{0.07f, 0.10f, 0.15f, 1.0f};
const Color kGlassLight{0.30f, 0.40f, 0.52f, 1.0f};
const Color kWhite{0.96f, 0.96f, 0.94f, 1.0f};

// clang-format off
std::vector<CarDesign> designs() {
    // The position in this list is the car's index, and so part of its sprite name and, plus one,
    // the number on its roundel. Reordering the rows renames the cars. The knots of a plan must
    // rise in t from 0 to 1, because halfWidth searches them in order.
    return {
        // 0: little hatchback, white roof
        {{0.86f, 0.14f, 0.12f, 1}, kWhite, Color{0.78f, 0.78f, 0.76f, 1}, 1.80f, 0.92f,
         {{0, 0.70f}, {0.02f, 0.86f}, {0.06f, 0.96f}, {0.15f, 1}, {0.85f, 1}, {0.95f, 0.97f}, {0.99f, 0.88f}, {1, 0.78f}},
         0.19f, 0.80f, 0.27f, 0.39f, 0.80f, 0.91f, 0.86f, Body::Saloon, Stripes::None, false, false, false},
        // 1: rally saloon, twin stripes and a number
        {{0.10f, 0.34f, 0.82f, 1}, kWhite, std::nullopt, 1.95f, 0.98f,
         {{0, 0.78f}, {0.02f, 0.92f}, {0.05f, 0.98f}, {0.5f, 1}, {0.95f, 0.98f}, {0.985f, 0.93f}, {1, 0.82f}},
         0.19f, 0.80f, 0.30f, 0.42f, 0.74f, 0.85f, 0.84f, Body::Saloon, Stripes::Twin, false, false, true},
        // 2: roadster with an open cockpit
        {{0.98f, 0.76f, 0.08f, 1}, {0.10f, 0.10f, 0.10f, 1}, std::nullopt, 1.90f, 0.94f,
         {{0, 0.45f}, {0.03f, 0.70f}, {0.10f, 0.86f}, {0.22f, 0.93f}, {0.45f, 0.86f}, {0.70f, 0.96f}, {0.90f, 0.97f}, {0.98f, 0.86f}, {1, 0.70f}},
         0.18f, 0.79f, 0.38f, 0.44f, 0.68f, 0.70f, 0.80f, Body::Roadster, Stripes::Centre, false, false, false},
        // 3: muscle car, long bonnet with a scoop
        {{0.07f, 0.42f, 0.24f, 1}, {0.96f, 0.86f, 0.55f, 1}, std::nullopt, 2.05f, 1.00f,
         {{0, 0.82f}, {0.02f, 0.94f}, {0.05f, 0.99f}, {0.5f, 0.97f}, {0.8f, 1}, {0.97f, 0.98f}, {1, 0.88f}},
         0.18f, 0.81f, 0.40f, 0.50f, 0.75f, 0.84f, 0.80f, Body::Saloon, Stripes::Twin, false, true, false},
        // 4: pickup with an open load bed
        {{0.95f, 0.47f, 0.10f, 1}, {0.22f, 0.22f, 0.24f, 1}, std::nullopt, 2.05f, 1.00f,
         {{0, 0.85f}, {0.02f, 0.96f}, {0.05f, 1}, {0.95f, 1}, {0.985f, 0.96f}, {1, 0.88f}},
         0.18f, 0.80f, 0.24f, 0.33f, 0.50f, 0.54f, 0.86f, Body::Pickup, Stripes::None, false, false, false},
        // 5: grand tourer, fastback, centre stripe
        {{0.78f, 0.80f, 0.84f, 1}, {0.10f, 0.30f, 0.80f, 1}, std::nullopt, 2.00f, 0.96f,
         {{0, 0.50f}, {0.03f, 0.74f}, {0.10f, 0.88f}, {0.30f, 0.93f}, {0.60f, 0.96f}, {0.85f, 1}, {0.96f, 0.94f}, {1, 0.78f}},
         0.18f, 0.80f, 0.37f, 0.48f, 0.66f, 0.87f, 0.78f, Body::Saloon, Stripes::Centre, false, false, false},
        // 6: low sports prototype with a wing
        {{0.50f, 0.18f, 0.74f, 1}, {0.62f, 0.95f, 0.20f, 1}, std::nullopt, 2.00f, 0.98f,
         {{0, 0.40f}, {0.04f, 0.70f}, {0.12f, 0.86f}, {0.35f, 0.84f}, {0.55f, 0.98f}, {0.85f, 1}, {0.97f, 0.96f}, {1, 0.90f}},
         0.17f, 0.81f, 0.35f, 0.44f, 0.60f, 0.67f, 0.62f, Body::Saloon, Stripes::Sides, true, false, true},
        // 7: open-wheel racer
        {{0.04f, 0.62f, 0.68f, 1}, kWhite, std::nullopt, 2.05f, 0.95f,
         {{0, 0.12f}, {0.05f, 0.16f}, {0.25f, 0.22f}, {0.37f, 0.30f}, {0.45f, 0.60f}, {0.72f, 0.62f}, {0.82f, 0.40f}, {0.95f, 0.30f}, {1, 0.26f}},
         0.17f, 0.83f, 0.36f, 0.40f, 0.52f, 0.52f, 0.6f, Body::OpenWheel, Stripes::Centre, true, false, true},
    };
}
// clang-format on

float smoothstep(float e0, float e1, float x) {
    // Rises from 0 at e0 to 1 at e1 and is flat at both ends. The two edges must differ, or this
    // divides by zero.
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Geometry of one car in pixels.
class CarPlan {
  public:
    // Only a reference to the design is kept, so the design has to outlive the plan.
    explicit CarPlan(const CarDesign& d) : d_(d) {}

    // Half width in world units at t, a smooth curve through the plan's knots.
    float halfWidth(float t) const {
        // Cubic Hermite interpolation between the two knots around t. It needs at least two knots.
        // A t outside 0 to 1 gets the width of the nearer end.
        const auto& k = d_.plan;
        t = std::clamp(t, 0.0f, 1.0f);
        // Stops at the last pair of knots at the latest, so that i + 1 stays a valid index.
        std::size_t i = 0;
        while (i + 2 < k.size() && t > k[i + 1].t) ++i;
        const Knot a = k[i], b = k[i + 1];
        auto slope = [&](std::size_t j) {
            // The end knots have a neighbour on one side only, so the curve starts and finishes
            // flat there. Inner knots take the slope between their two neighbours, which makes
            // adjoining pieces meet without a kink.
            if (j == 0 || j + 1 >= k.size()) return 0.0f;
            return (k[j + 1].w - k[j - 1].w) / (k[j + 1].t - k[j - 1].t);
        };
        const float span = b.t - a.t;
        const float s = span > 0 ? (t - a.t) / span : 0.0f;
        // The Hermite weights: h00 and h01 blend the two widths, h10 and h11 the two slopes. The
        // slopes are per unit of t, while s runs from 0 to 1 within the piece, hence the factor
        // `span` on them.
        const float h00 = 2 * s * s * s - 3 * s * s + 1, h10 = s * s * s - 2 * s * s + s;
        const float h01 = -2 * s * s * s + 3 * s * s, h11 = s * s * s - s * s;
        const float w = h00 * a.w + h10 * span * slope(i) + h01 * b.w + h11 * span * slope(i + 1);
        // The curve can swing below zero between steep knots, hence the floor. At t = 0.5 the
        // rally saloon has a knot with w = 1 and a width of 0.98, so its half width is 0.49 units.
        return std::max(0.0f, w) * d_.width * 0.5f;
    }
    // Image y grows towards the tail: with a length of 2.00 the nose lies at 76 - 64 = 12 and the
    // tail at 140.
    float py(float t) const { return kCentre.y + (t - 0.5f) * d_.length * kPixelsPerUnit; }
    float px(float x) const { return kCentre.x + x * kPixelsPerUnit; }
    // The inverse of py. It is not clamped, so points beyond the nose give values below 0 and
    // points beyond the tail values above 1.
    float tAt(float y) const { return (y - kCentre.y) / (d_.length * kPixelsPerUnit) + 0.5f; }
    Vec2 at(float x, float t) const { return {px(x), py(t)}; }

    // The body outline between t0 and t1 at `factor` of the half width, grown by `grow` px.
    std::vector<Vec2> outline(float t0, float t1, float factor, float grow = 0.0f) const {
        // 48 steps give 49 points a side. The right side runs from front to back and the left side
        // is appended in reverse, so the 98 points form one closed ring that doesn't cross itself.
        constexpr int kSteps = 48;
        std::vector<Vec2> right, left;
        for (int i = 0; i <= kSteps; ++i) {
            const float t = t0 + (t1 - t0) * static_cast<float>(i) / kSteps;
            float y = py(t);
            // Growing widens the sides at each step, but the two ends must also move outwards in
            // y, or the dark rim would be missing at nose and tail.
            if (i == 0) y -= grow;
            if (i == kSteps) y += grow;
            const float w = halfWidth(t) * factor * kPixelsPerUnit + grow;
            right.push_back({kCentre.x + w, y});
            left.push_back({kCentre.x - w, y});
        }
        std::vector<Vec2> out(right);
        out.insert(out.end(), left.rbegin(), left.rend());
        return out;
    }

    // A glasshouse-like section with curved front and back edges (corners set back by
    // `curveFront` / `curveBack` in t).
    std::vector<Vec2> cabin(float tFront, float tBack, float factor, float curveFront,
                            float curveBack) const {
        // Walks the ring in four runs: front edge from left to right, right side backwards, back
        // edge from right to left, left side forwards. That makes 21 + 15 + 21 + 15 = 72 points.
        constexpr int kEdge = 10, kSide = 16;
        std::vector<Vec2> out;
        auto hw = [&](float t) { return halfWidth(t) * factor; };
        for (int i = -kEdge; i <= kEdge; ++i) {
            const float u = static_cast<float>(i) / kEdge;
            // The u * u term bends the edge: the middle stays at tFront while both corners, at u =
            // -1 and u = 1, lie curveFront further back.
            const float t = tFront + curveFront * u * u;
            out.push_back(at(u * hw(t), t));
        }
        // Starts at 1 and ends before kSide because the curved edges have already added the
        // corners; doubled points would give edges of no length.
        for (int i = 1; i < kSide; ++i) {
            const float t =
                tFront + curveFront +
                (tBack - curveBack - tFront - curveFront) * static_cast<float>(i) / kSide;
            out.push_back(at(hw(t), t));
        }
        for (int i = kEdge; i >= -kEdge; --i) {
            const float u = static_cast<float>(i) / kEdge;
            // The back edge bends the other way, with its corners curveBack ahead of the middle.
            const float t = tBack - curveBack * u * u;
            out.push_back(at(u * hw(t), t));
        }
        for (int i = kSide - 1; i >= 1; --i) {
            const float t =
                tFront + curveFront +
                (tBack - curveBack - tFront - curveFront) * static_cast<float>(i) / kSide;
            out.push_back(at(-hw(t), t));
        }
        return out;
    }

    // Body paint with rounded shading: darker towards the sides and the ends, light from
    // the upper left, a soft highlight along the left of the bonnet and boot.
    // `across` is the painted part's half width against the body's (a roof is narrower).
    Paint bodyPaint(Color base, float lift = 0.0f, float across = 1.0f) const {
        // The returned paint keeps a pointer to this plan, so it may only be used while the plan
        // is alive. drawCarImage uses each paint up before it returns.
        return [this, base, lift, across](float x, float y) {
            const float t = std::clamp(tAt(y), 0.0f, 1.0f);
            // At least one pixel, so that a very narrow nose or tail doesn't divide by zero.
            const float hw = std::max(halfWidth(t) * across * kPixelsPerUnit, 1.0f);
            const float u = std::clamp((x - kCentre.x) / hw, -1.0f, 1.0f);
            // u runs from -1 at the left side to 1 at the right. Without lift the brightness is
            // 1.06 in the middle, 0.71 at the left edge and 0.57 at the right.
            float f = 0.64f + 0.42f * std::sqrt(1.0f - u * u) - 0.07f * u + lift;
            // Nose and tail start at 0.82 of the brightness and reach the full value 7% of the
            // length further in.
            f *= 0.82f + 0.18f * smoothstep(0.0f, 0.07f, std::min(t, 1.0f - t));
            Color c = shade(base, f);
            // A narrow bell curve around u = -0.38 that mixes in 22% white at its peak.
            const float spec = 0.22f * std::exp(-std::pow((u + 0.38f) / 0.13f, 2.0f));
            c = mix(c, kWhite, spec);
            // The factor can be above 1, so a strong channel may overshoot: 0.98 * 1.06 is about
            // 1.04. It cannot go below 0, so only the top is cut.
            c.r = std::min(c.r, 1.0f);
            c.g = std::min(c.g, 1.0f);
            c.b = std::min(c.b, 1.0f);
            return c;
        };
    }

    Paint glassPaint() const {
        return [this](float x, float y) {
            const float t = tAt(y);
            // Slanted reflections: the distance along a diagonal repeats every 26 pixels, and the
            // first 4 of each round are brightened. fmod keeps the sign of its input, so without
            // fabs all the glass on the negative side would count as being below 4.
            const float band = std::fmod(
                std::fabs((x - kCentre.x) * 0.8f + (y - py(d_.glassFront)) * 0.9f), 26.0f);
            // Light at the foot of the windscreen and fully dark a quarter of the car's length
            // behind it.
            Color c =
                mix(kGlassLight, kGlassDark, std::clamp((t - d_.glassFront) * 4.0f, 0.0f, 1.0f));
            if (band < 4.0f) c = mix(c, kWhite, 0.25f);
            return c;
        };
    }

    const CarDesign& design() const { return d_; }

  private:
    const CarDesign& d_;
};

void drawTyre(Canvas& canvas, Vec2 centre, float w, float l) {
    // w and l are full sizes, so half of each goes to either side of the centre.
    const float x0 = centre.x - w / 2, x1 = centre.x + w / 2, y0 = centre.y - l / 2,
                y1 = centre.y + l / 2;
    canvas.fill(roundedRect(x0, y0, x1, y1, w * 0.3f),
                linearGradient({x0, 0}, kTyre, {x1, 0}, {0.18f, 0.18f, 0.19f, 1}));
    // Tread: a bar one pixel high every three pixels, kept clear of the rounded ends of the tyre.
    for (float y = y0 + 2.0f; y < y1 - 1.0f; y += 3.0f)
        canvas.fill(roundedRect(x0 + 0.5f, y, x1 - 0.5f, y + 1.0f, 0.3f),
                    Color{0.24f, 0.24f, 0.25f, 0.6f});
}

// A seven-segment digit, strokes of width `stroke`, in a box of w x h at (x, y).
void drawDigit(Canvas& canvas, int digit, float x, float y, float w, float h, float stroke,
               Color c) {
    // Bit s lights stroke s of `seg` below, counted from the lowest bit. Digit 1 is 0b0100100,
    // bits 2 and 5, which are the upper and lower strokes on the right. The digit indexes this
    // table directly, so it has to lie between 0 and 9.
    static const int kSegments[10] = {0b1110111, 0b0100100, 0b1011101, 0b1101101, 0b0101110,
                                      0b1101011, 0b1111011, 0b0100101, 0b1111111, 0b1101111};
    const Vec2 tl{x, y}, tr{x + w, y}, ml{x, y + h / 2}, mr{x + w, y + h / 2}, bl{x, y + h},
        br{x + w, y + h};
    const std::pair<Vec2, Vec2> seg[7] = {{tl, tr}, {tl, ml}, {tr, mr}, {ml, mr},
                                          {ml, bl}, {mr, br}, {bl, br}};
    for (int s = 0; s < 7; ++s)
        if (kSegments[digit] & (1 << s))
            canvas.fill(capsule(seg[s].first, seg[s].second, stroke / 2), c);
}

Image drawCarImage(const CarPlan& plan, int index) {
    const CarDesign& d = plan.design();
    Canvas canvas(kWidthPx, kHeightPx);
    const float ppu = kPixelsPerUnit;
    const bool open = d.body == Body::OpenWheel;

    // Wheels first, so the body covers all but their outer edges.
    const float tyreW = (open ? 0.21f : 0.16f) * ppu;
    // A closed car has the same tyre length on both axles; an open-wheel car has longer ones at
    // the rear, found by its t above 0.5.
    for (float axle : {d.frontAxle, d.rearAxle}) {
        const float tyreL = (open ? (axle > 0.5f ? 0.40f : 0.34f) : 0.33f) * ppu;
        // On an open-wheel car the 0.105 is half of the 0.21 tyre width, so the outer edge meets
        // the car's full width. On a closed car the centre sits 0.36 of a tyre width inside the
        // body, which leaves 0.14 of it, about 1.4 pixels, showing.
        const float offset =
            open ? (d.width * 0.5f - 0.105f) * ppu : plan.halfWidth(axle) * ppu - tyreW * 0.36f;
        for (float side : {-1.0f, 1.0f}) {
            const Vec2 c{kCentre.x + side * offset, plan.py(axle)};
            // The suspension arm comes before the tyre, so that its outer end is hidden under it.
            if (open)
                canvas.fill(capsule({kCentre.x, c.y}, c, 1.3f), Color{0.12f, 0.12f, 0.13f, 1});
            drawTyre(canvas, c, tyreW, tyreL);
        }
    }

    // Outline, then the paint.
    canvas.fill(polygon(plan.outline(0, 1, 1, 1.1f)), kOutline);
    // Kept for later: the stripes start from this region so that they cannot run over the edge of
    // the body.
    const Region body = polygon(plan.outline(0, 1, 1));
    canvas.fill(body, plan.bodyPaint(d.paint));

    // The roof uses the same curve at 86% of the cabin's width and lies inside the glasshouse, so
    // the glass left around it reads as windscreen, side windows and rear window.
    const auto greenhouse = plan.cabin(d.glassFront, d.glassBack, d.cabin, 0.035f, 0.02f);
    const auto roof = plan.cabin(d.roofFront, d.roofBack, d.cabin * 0.86f, 0.02f, 0.01f);
    const Region greenhouseRegion = polygon(greenhouse);
    const Region roofRegion = polygon(roof);

    if (d.body == Body::Saloon || d.body == Body::Pickup) {
        canvas.fill(greenhouseRegion, plan.glassPaint());
        // The roof is shaded on its own width, or its sides would stay as bright as the middle of
        // the body. With a cabin of 0.80 its edge is at 0.688 and the shading's at 0.76, so the
        // roof stops a little before the darkest tone.
        canvas.fill(roofRegion, plan.bodyPaint(d.roof.value_or(d.paint), 0.04f, d.cabin * 0.95f));
        // Mirrors at the foot of the windscreen.
        for (float side : {-1.0f, 1.0f}) {
            const float t = d.glassFront + 0.03f;
            // Just outside the body at this t. The mirrors are drawn after it, so their inner part
            // lies on the paint.
            const float x = side * (plan.halfWidth(t) + 0.035f);
            canvas.fill(ellipse(plan.at(x, t), 0.05f * ppu, 0.035f * ppu), shade(d.paint, 0.55f));
        }
    }

    if (d.body == Body::Pickup) {
        // Begins 0.04 behind the rear window and stops short of the tail, which leaves a strip of
        // body colour as bulkhead and tailgate.
        const auto bed = plan.outline(d.glassBack + 0.04f, 0.955f, 0.80f);
        canvas.fill(polygon(bed), Color{0.16f, 0.16f, 0.17f, 1});
        // Ribs across the floor of the bed. With glassBack at 0.54 they run from t = 0.62 to
        // 0.895, six in all.
        for (float t = d.glassBack + 0.08f; t < 0.94f; t += 0.055f) {
            const float w = plan.halfWidth(t) * 0.74f;
            canvas.fill(capsule(plan.at(-w, t), plan.at(w, t), 0.9f),
                        Color{0.30f, 0.30f, 0.32f, 1});
        }
    }

    if (d.body == Body::Roadster) {
        // Low windscreen, then the open cockpit with two seats and a roll hoop.
        canvas.fill(polygon(plan.cabin(d.glassFront, d.roofFront, d.cabin, 0.03f, 0.0f)),
                    plan.glassPaint());
        // No curve at the front, just as the windscreen has none at its back: both end in the same
        // straight line at roofFront, without a gap or an overlap.
        const Region cockpit = polygon(plan.cabin(d.roofFront, d.roofBack, d.cabin, 0.0f, 0.02f));
        canvas.fill(cockpit, Color{0.13f, 0.11f, 0.10f, 1});
        for (float side : {-1.0f, 1.0f}) {
            // Measured from the body's width, so the seats move apart when the plan gets wider.
            // The second, darker rectangle is the backrest at the rear of each seat.
            const float x = side * plan.halfWidth(0.54f) * 0.42f;
            const Vec2 c = plan.at(x, 0.55f);
            canvas.fill(roundedRect(c.x - 0.14f * ppu, c.y - 0.16f * ppu, c.x + 0.14f * ppu,
                                    c.y + 0.14f * ppu, 4.0f),
                        Color{0.30f, 0.12f, 0.09f, 1});
            canvas.fill(roundedRect(c.x - 0.11f * ppu, c.y + 0.04f * ppu, c.x + 0.11f * ppu,
                                    c.y + 0.12f * ppu, 2.0f),
                        Color{0.22f, 0.08f, 0.06f, 1});
        }
        // The hoop sits slightly ahead of the cockpit's back edge and is drawn after the seats, so
        // it passes over them.
        const float w = plan.halfWidth(d.roofBack) * 0.72f;
        canvas.fill(
            capsule(plan.at(-w, d.roofBack - 0.015f), plan.at(w, d.roofBack - 0.015f), 1.6f),
            Color{0.70f, 0.70f, 0.72f, 1});
    }

    if (open) {
        // Cockpit opening with the driver's helmet.
        const Vec2 seat = plan.at(0, 0.47f);
        // Opening, helmet and visor share the centre line and are laid in this order, each smaller
        // than the one before.
        canvas.fill(ellipse(seat, 0.13f * ppu, 0.20f * ppu), Color{0.08f, 0.08f, 0.09f, 1});
        canvas.fill(circle(plan.at(0, 0.455f), 0.09f * ppu),
                    linearGradient(plan.at(-0.09f, 0.43f), Color{1, 0.92f, 0.30f, 1},
                                   plan.at(0.09f, 0.48f), Color{0.85f, 0.55f, 0.05f, 1}));
        canvas.fill(ellipse(plan.at(0, 0.43f), 0.065f * ppu, 0.025f * ppu),
                    Color{0.10f, 0.12f, 0.18f, 1});
        // Front wing with end plates.
        const float fw = d.width * 0.5f * ppu;
        canvas.fill(
            roundedRect(kCentre.x - fw, plan.py(0.015f), kCentre.x + fw, plan.py(0.07f), 1.5f),
            kOutline);
        // Inset by a pixel on each side, so that the dark wing underneath is left as a rim.
        canvas.fill(roundedRect(kCentre.x - fw + 1, plan.py(0.015f) + 1, kCentre.x + fw - 1,
                                plan.py(0.07f) - 1, 1.0f),
                    plan.bodyPaint(d.accent));
    }

    // Stripes on the paint, also across the roof.
    if (d.stripes != Stripes::None) {
        // The area that stripes must leave out. Open cars have no roof, so it reaches from the
        // windscreen to the end of the cockpit; for the others it is the glasshouse.
        const Region inGlass =
            open || d.body == Body::Roadster
                ? polygon(plan.cabin(d.glassFront, d.roofBack, d.cabin, 0.03f, 0.02f))
                : greenhouseRegion;
        const Region onRoof = roofRegion;
        Region stripe = body;
        // Copying the body keeps its bounding box and replaces only the inside test. plan and d
        // are captured by reference, which holds because the region is used up within this
        // function.
        stripe.contains = [&plan, &d, inGlass, onRoof, bodyTest = body.contains](float x, float y) {
            if (!bodyTest(x, y)) return false;
            // On a saloon the stripes skip the glass but return on the roof. On a pickup the whole
            // cabin stays free of them.
            if (inGlass.contains(x, y) && !(d.body == Body::Saloon && onRoof.contains(x, y)))
                return false;
            const float t = plan.tAt(y);
            const float ax = std::fabs(x - kCentre.x) / kPixelsPerUnit;
            switch (d.stripes) {
                case Stripes::Centre:
                    // ax is the distance from the centre line in world units, so this stripe is
                    // 0.15 units or 9.6 pixels wide at any body width.
                    return ax < 0.075f;
                case Stripes::Twin:
                    // Two bands with a gap of 0.09 units between them, each 0.09 wide, which is
                    // 5.76 pixels.
                    return ax > 0.045f && ax < 0.135f;
                case Stripes::Sides: {
                    // Measured against the local half width, so these stripes follow the curve of
                    // the flanks, unlike the straight ones above. The floor guards the division
                    // where the body narrows to nothing.
                    const float u = ax / std::max(plan.halfWidth(t), 0.01f);
                    return u > 0.66f && u < 0.80f && t > 0.08f && t < 0.92f;
                }
                case Stripes::None:
                    break;
            }
            return false;
        };
        // The accent colour goes through the same shading as the paint, so the stripes look
        // painted on and not laid flat over the car.
        canvas.fill(stripe, plan.bodyPaint(d.accent));
    }

    if (d.scoop) {
        // A raised scoop in the body colour with its dark intake facing forward.
        const Vec2 a = plan.at(0, 0.12f), b = plan.at(0, 0.28f);
        const float w = 0.12f * ppu;
        // A dark rectangle one pixel larger on each side gives the scoop its edge.
        canvas.fill(roundedRect(a.x - w - 1, a.y - 1, a.x + w + 1, b.y + 1, 4.0f),
                    shade(d.paint, 0.4f));
        canvas.fill(
            roundedRect(a.x - w, a.y, a.x + w, b.y, 3.5f),
            linearGradient({0, a.y}, shade(d.paint, 1.25f), {0, b.y}, shade(d.paint, 0.8f)));
        canvas.fill(roundedRect(a.x - w + 2, a.y + 1.5f, a.x + w - 2, a.y + 5.0f, 1.5f),
                    Color{0.04f, 0.04f, 0.04f, 1});
    }

    if (d.roundel) {
        // On a roofed car the roundel goes in the middle of the roof: 0.42 and 0.74 give t = 0.58.
        // An open-wheel car has no roof, so it goes on the tail behind the cockpit.
        const float t = open ? 0.72f : (d.roofFront + d.roofBack) / 2;
        const Vec2 c = plan.at(0, t);
        const float r = 0.15f * ppu;
        canvas.fill(circle(c, r + 1.0f), kOutline);
        canvas.fill(circle(c, r), kWhite);
        // Numbers start at 1, so car 1 wears a 2. One digit is drawn, which limits a car with a
        // roundel to an index of 8.
        drawDigit(canvas, index + 1, c.x - r * 0.32f, c.y - r * 0.55f, r * 0.64f, r * 1.1f, 1.8f,
                  kOutline);
    }

    // Lamps.
    if (!open) {
        for (float side : {-1.0f, 1.0f}) {
            const float tf = 0.03f;
            // Placed at a share of the local half width, so the lamps stay on the body when the
            // nose is narrow.
            const Vec2 head = plan.at(side * plan.halfWidth(tf) * 0.62f, tf);
            canvas.fill(ellipse(head, 0.10f * ppu, 0.045f * ppu), Color{0.2f, 0.2f, 0.2f, 1});
            canvas.fill(ellipse(head, 0.08f * ppu, 0.032f * ppu), Color{1.0f, 0.97f, 0.82f, 1});
            const float tr = 0.985f;
            const Vec2 tail = plan.at(side * plan.halfWidth(tr) * 0.64f, tr);
            canvas.fill(roundedRect(tail.x - 0.09f * ppu, tail.y - 0.035f * ppu,
                                    tail.x + 0.09f * ppu, tail.y + 0.02f * ppu, 1.5f),
                        Color{0.86f, 0.08f, 0.06f, 1});
        }
    }

    if (d.spoiler) {
        // On a closed car the wing reaches 0.03 units beyond the body on each side; on an
        // open-wheel car it takes 90% of the full width. It comes after stripes and lamps because
        // it stands above them.
        const float w = (open ? d.width * 0.45f : plan.halfWidth(0.95f) + 0.03f) * ppu;
        const float y0 = plan.py(open ? 0.925f : 0.935f), y1 = plan.py(open ? 1.0f : 0.99f);
        canvas.fill(roundedRect(kCentre.x - w - 1, y0 - 1, kCentre.x + w + 1, y1 + 1, 2.0f),
                    kOutline);
        canvas.fill(roundedRect(kCentre.x - w, y0, kCentre.x + w, y1, 1.5f),
                    linearGradient({0, y0}, shade(open ? d.paint : d.accent, 1.1f), {0, y1},
                                   shade(open ? d.paint : d.accent, 0.6f)));
    }

    // The shadow is made from the finished car, so it follows wheels, mirrors and wing too. It has
    // to be drawn before the car, or it would darken the paint.
    const Image car = canvas.resolve();
    Image out(kWidthPx, kHeightPx);
    out.drawOver(car.shadow(2.2f, {0, 0, 0, 1}, 0.55f), 2, 3);
    out.drawOver(car);
    return out;
}

// The physics outline: the plan sampled at a few points (and the wheels of an open-wheel
// car), in world units with the nose along +y.
std::vector<engine::Vec2> carShape(const CarPlan& plan) {
    const CarDesign& d = plan.design();
    const float half = d.length / 2;
    std::vector<engine::Vec2> right;
    if (d.body == Body::OpenWheel) {
        const float w = d.width / 2;
        // Written out by hand from nose to tail, because the plan describes only the narrow body
        // and leaves out the wheels. It is wide at both axles and drops to 0.30 in between, so the
        // shape is concave. Length and width come from the design, but the other numbers don't
        // follow a change to it.
        right = {{0.30f, half},         {w, half - 0.03f},     {w, half - 0.55f},
                 {0.30f, half - 0.75f}, {0.30f, -half + 0.8f}, {w, -half + 0.55f},
                 {w, -half + 0.02f},    {0.42f, -half}};
    } else {
        for (float t : {0.0f, 0.05f, 0.2f, 0.5f, 0.8f, 0.95f, 1.0f}) {
            // At least 0.05, so that a pointed nose or tail doesn't put the left and right points
            // on top of each other.
            const float w = std::max(plan.halfWidth(t), 0.05f);
            // World y points the other way from image y: t = 0 gives +half at the nose and t = 1
            // gives -half at the tail.
            right.push_back({w, half - t * d.length});
        }
    }
    std::vector<engine::Vec2> shape;
    // Counter-clockwise in world: right side from tail to nose, then left from nose to tail.
    for (auto it = right.rbegin(); it != right.rend(); ++it) shape.push_back(*it);
    // The left side mirrors the right one, so 7 sampled points become a ring of 14.
    for (const auto& p : right) shape.push_back({-p.x, p.y});
    for (auto& p : shape) {
        p.x = std::round(p.x * 1000.0f) / 1000.0f;
        p.y = std::round(p.y * 1000.0f) / 1000.0f;
    }
    // Points on a straight run add nothing but slivers for the physics: drop them.
    for (bool dropped = true; dropped && shape.size() > 3;) {
        // Goes on until a full pass drops nothing. Each pass removes one point at most and then
        // starts again, since the neighbours have changed and a point kept before may now lie on a
        // straight run. A triangle is left as it is.
        dropped = false;
        for (std::size_t i = 0; i < shape.size(); ++i) {
            const auto& a = shape[(i + shape.size() - 1) % shape.size()];
            const auto& b = shape[i];
            const auto& c = shape[(i + 1) % shape.size()];
            // Twice the area of the triangle a, b, c. Divided by the length from a to c it is the
            // distance of b from that line, and below 0.01 units b is dropped. With a at (0.5,
            // 0.3), b at (0.5, 0) and c at (0.5, -0.3) it is 0, so b goes.
            const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            const float base = std::hypot(c.x - a.x, c.y - a.y);
            // When a and c coincide there is no line to measure from, so the point is kept and
            // nothing is divided by zero.
            if (base > 0.0f && std::fabs(cross) / base < 0.01f) {
                shape.erase(shape.begin() + static_cast<std::ptrdiff_t>(i));
                dropped = true;
                break;
            }
        }
    }
    return shape;
}

}  // namespace

SpriteArt drawCar(int index) {
    // Static, so the table is built on the first call and the reference held by the plan stays
    // valid. `at` throws std::out_of_range for an index without a design.
    static const std::vector<CarDesign> kDesigns = designs();
    const CarDesign& design = kDesigns.at(static_cast<std::size_t>(index));
    const CarPlan plan(design);
    SpriteArt art;
    art.name = "car_" + std::to_string(index);
    art.image = drawCarImage(plan, index);
    art.pixelsPerUnit = kPixelsPerUnit;
    art.shapes.push_back(carShape(plan));
    return art;
}

}  // namespace assetgen
