/*
 * Checks a track by laying a grid of cells over it, painting the walls in as blocked, and flood
 * filling from the start to learn where a car can get to. Check::run goes through its steps in a
 * fixed order, because the later ones use what the earlier ones leave behind: the reach labels,
 * the samples along the racing line and the word that the gates come in order. The sector check
 * then paints the lap gates into the same grid, so the first fill has to be finished by then.
 * Findings are collected as text in a TrackCheck, and standard exceptions on the way become
 * problems too.
 */
#include "screens/TrackChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <stdexcept>

#include "screens/TrackMap.h"

using engine::Vec2;

namespace {

std::string at(Vec2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", double(p.x), double(p.y));
    return text;
}

// The track's area as cells: blocked by walls, and labelled by flood fills.
class Grid {
  public:
    // The grid spans the walls, the start and the racing line with 2 units to spare on each side,
    // so the outermost cells stay clear of wall clearance and a fill that gets there has leaked
    // out. Walls from x = 0 to 10 give origin -2 and int(14 / 0.25) + 1 = 57 columns. Zones and
    // surfaces do not widen it.
    Grid(const TrackMap& map, float cell) : cell_(cell) {
        Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
        auto grow = [&](Vec2 p) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        };
        for (const auto& w : map.walls)
            for (Vec2 p : w.points) grow(p);
        grow(map.startPosition);
        for (Vec2 p : map.racingLine) grow(p);
        origin_ = lo - Vec2{2, 2};
        width_ = int((hi.x - lo.x + 4) / cell) + 1;
        height_ = int((hi.y - lo.y + 4) / cell) + 1;
        // Multiplied as double, since the product of two ints could overflow. At 0.25 units a cell
        // the limit is 4 million square units; check() turns the exception into a problem.
        if (double(width_) * height_ > 64e6)
            throw std::runtime_error("the track is too large to check");
        blocked_.assign(std::size_t(width_) * std::size_t(height_), 0);
    }

    int width() const { return width_; }
    int height() const { return height_; }
    std::size_t size() const { return blocked_.size(); }
    // The reverse of cellOf: indices run row by row, so the remainder is the column and the
    // quotient the row, and the half moves from the cell's corner to its middle.
    Vec2 centre(std::size_t index) const {
        return origin_ + Vec2{(float(index % std::size_t(width_)) + 0.5f) * cell_,
                              (float(index / std::size_t(width_)) + 0.5f) * cell_};
    }
    // Gives -1 outside the grid, which callers must test before they use the result as an index.
    // The floor matters there: -0.4 cells would truncate to 0 and pass as inside.
    long cellOf(Vec2 p) const {
        const int x = int(std::floor((p.x - origin_.x) / cell_)),
                  y = int(std::floor((p.y - origin_.y) / cell_));
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
        return long(y) * width_ + x;
    }
    std::uint8_t& blocked(std::size_t i) { return blocked_[i]; }

    // Marks every cell whose centre lies within `radius` of the segment.
    void blockSegment(Vec2 a, Vec2 b, float radius) {
        // The box grown by the radius picks the candidates and the exact distance decides. A
        // clearance of 0.3 is more than half a cell's diagonal (about 0.18), so each cell the
        // segment passes through is blocked and a four-way fill cannot slip through a slanted
        // wall.
        forCells(std::min(a.x, b.x) - radius, std::min(a.y, b.y) - radius,
                 std::max(a.x, b.x) + radius, std::max(a.y, b.y) + radius, [&](std::size_t i) {
                     if (trackgeom::distanceToSegment(centre(i), a, b) <= radius) blocked_[i] = 1;
                 });
    }
    // Calls f for the cells whose centres lie inside the polygon.
    template <class F>
    void forPolygon(const std::vector<Vec2>& polygon, F f) const {
        Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
        for (Vec2 p : polygon) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        // Cells count by their centres, so a sliver narrower than a cell may give f nothing at
        // all.
        forCells(lo.x, lo.y, hi.x, hi.y, [&](std::size_t i) {
            if (trackgeom::contains(polygon, centre(i))) f(i);
        });
    }

    // Four-way flood fill over unblocked cells from `seed`, writing `label`. Returns
    // whether it reached the grid's edge.
    bool fill(std::size_t seed, std::vector<int>& labels, int label) const {
        // A label other than 0 doubles as the visited mark, so `label` must not be 0. Cells are
        // labelled when pushed, not when popped, which keeps a cell from being stacked twice. The
        // seed itself is not tested for being blocked; that is up to the caller.
        bool edge = false;
        std::vector<std::size_t> stack{seed};
        labels[seed] = label;
        while (!stack.empty()) {
            const std::size_t i = stack.back();
            stack.pop_back();
            const int x = int(i % std::size_t(width_)), y = int(i / std::size_t(width_));
            // Reaching the edge is noted without stopping, so the whole region still gets its
            // label.
            if (x == 0 || y == 0 || x == width_ - 1 || y == height_ - 1) edge = true;
            auto visit = [&](int nx, int ny) {
                if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) return;
                const std::size_t j = std::size_t(ny) * std::size_t(width_) + std::size_t(nx);
                if (blocked_[j] != 0 || labels[j] != 0) return;
                labels[j] = label;
                stack.push_back(j);
            };
            visit(x + 1, y);
            visit(x - 1, y);
            visit(x, y + 1);
            visit(x, y - 1);
        }
        return edge;
    }

  private:
    template <class F>
    void forCells(float x0, float y0, float x1, float y1, F f) const {
        // Clamped to the grid, so what lies outside is dropped; a box wholly outside leaves the
        // first index above the last and the loops do nothing.
        const int ax = std::max(0, int(std::floor((x0 - origin_.x) / cell_))),
                  ay = std::max(0, int(std::floor((y0 - origin_.y) / cell_)));
        const int bx = std::min(width_ - 1, int(std::floor((x1 - origin_.x) / cell_))),
                  by = std::min(height_ - 1, int(std::floor((y1 - origin_.y) / cell_)));
        for (int y = ay; y <= by; ++y)
            for (int x = ax; x <= bx; ++x) f(std::size_t(y) * std::size_t(width_) + std::size_t(x));
    }

    float cell_;
    Vec2 origin_;
    int width_ = 0, height_ = 0;
    // One byte per cell: 0 is free, 1 is blocked by a wall or, once sectors() has begun, by a lap
    // gate.
    std::vector<std::uint8_t> blocked_;
};

// The racing line walked in small steps from its first point round the closed loop.
std::vector<Vec2> walk(const std::vector<Vec2>& line, float step) {
    std::vector<Vec2> out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Vec2 a = line[i], b = line[(i + 1) % line.size()];
        // At least one step, so an edge of no length still gives its first point. Each edge leaves
        // out its end, which the next one starts with: 0.25 units at step 0.1 makes 3 samples, at
        // 0, 0.083 and 0.167.
        const int n = std::max(1, int(std::ceil((b - a).length() / step)));
        for (int k = 0; k < n; ++k) out.push_back(a + (b - a) * (float(k) / float(n)));
    }
    return out;
}

// In driving order, which line() compares against; sectors() also uses the position here as the
// number of the stretch behind that gate.
const char* const kLapGates[] = {"finishLine", "CheckPoint_1", "CheckPoint_2", "CheckPoint_3",
                                 "CheckPoint_4"};

// The state of one check, good for a single run(), because sectors() changes the grid for good.
// The map and the result are held by reference and must outlive it.
class Check {
  public:
    Check(const TrackMap& map, TrackCheck& out)
        : map_(map), out_(out), grid_(map, TrackChecker::kCell) {}

    void run() {
        for (const auto& w : map_.walls) {
            const std::size_t n = w.points.size();
            // An open wall has one edge fewer than points, a loop as many: 4 points make 3 or 4
            // edges. Adding on the left, instead of taking 1 from n, keeps an empty wall from
            // wrapping round.
            for (std::size_t i = 0; i + (w.loop ? 0 : 1) < n; ++i)
                grid_.blockSegment(w.points[i], w.points[(i + 1) % n],
                                   TrackChecker::kWallClearance);
        }
        const long start = grid_.cellOf(map_.startPosition);
        // Must come before the fill, which does not test its seed. Without a free start cell
        // nothing further can be judged, so the run ends here.
        if (start < 0 || grid_.blocked(std::size_t(start)) != 0) {
            problem("the start", "the car stands against a wall at " + at(map_.startPosition));
            return;
        }
        reach_.assign(grid_.size(), 0);
        // With a leak the outside counts as reachable too, and the checks below would mean little.
        if (grid_.fill(std::size_t(start), reach_, 1)) {
            problem("the walls",
                    "are not closed: a car from the start reaches the edge of the map");
            return;
        }
        startOnRoad();
        line();
        // Needs the samples and lineOk_ that line() sets.
        sectors(std::size_t(start));
        zonesReachable();
    }

  private:
    void problem(const std::string& object, const std::string& what) {
        out_.problems.push_back(map_.file + ": " + object + ": " + what);
    }
    bool reachable(Vec2 p) const {
        const long c = grid_.cellOf(p);
        return c >= 0 && reach_[std::size_t(c)] != 0;
    }
    // Where gates overlap, the first in lap order wins. The pointer leads into the map, so callers
    // can compare gates by address.
    const TrackZone* gateAt(Vec2 p) const {
        for (const char* name : kLapGates)
            if (const TrackZone* z = map_.zone(name);
                z != nullptr && trackgeom::contains(z->points, p))
                return z;
        return nullptr;
    }

    void startOnRoad() {
        const bool onRoad =
            std::any_of(map_.surfaces.begin(), map_.surfaces.end(), [&](const TrackSurface& s) {
                // One road surface under the start is enough; other surfaces lying over it are not
                // looked at.
                return (s.texture == "asphalt" || s.texture == "pit") &&
                       trackgeom::contains(s.points, map_.startPosition);
            });
        if (!onRoad)
            problem("the start",
                    "is not on the road (no asphalt under " + at(map_.startPosition) + ")");
        // A car about 1 x 2 at the start must touch no gate.
        for (const char* name : kLapGates) {
            const TrackZone* z = map_.zone(name);
            if (z == nullptr) continue;
            // Being inside is tested apart from the edge distance, since in a large gate the edges
            // may all be far off. The 1.2 covers half the diagonal of a 1 x 2 car, about 1.12.
            bool touches = trackgeom::contains(z->points, map_.startPosition);
            for (std::size_t i = 0; i < z->points.size() && !touches; ++i)
                touches =
                    trackgeom::distanceToSegment(map_.startPosition, z->points[i],
                                                 z->points[(i + 1) % z->points.size()]) < 1.2f;
            if (touches) problem("the start", std::string("the car at the start touches ") + name);
        }
    }

    void line() {
        const auto& line = map_.racingLine;
        // Facing the way of the lap: the nose against the line's direction near the start.
        std::size_t nearest = 0;
        // The nearest corner of the line, not the nearest place on it; the edge leaving that
        // corner stands for the lap's direction.
        for (std::size_t i = 0; i < line.size(); ++i)
            if ((line[i] - map_.startPosition).length() <
                (line[nearest] - map_.startPosition).length())
                nearest = i;
        const Vec2 dir = line[(nearest + 1) % line.size()] - line[nearest];
        const float a = map_.startAngle * std::numbers::pi_v<float> / 180.0f;
        const Vec2 nose{-std::sin(a), std::cos(a)};
        // The nose has length 1, so scaling the limit by the edge's length saves normalising it.
        // For an edge (0, 10), an angle of 30 gives 8.66 against 7.07 and passes, while 60 gives 5
        // and fails.
        if (nose.dot(dir) < std::cos(45 * std::numbers::pi_v<float> / 180.0f) * dir.length())
            problem("the start", "does not face the way of the lap along the racing line");

        for (std::size_t i = 0; i < line.size(); ++i) {
            const Vec2 a0 = line[i], b0 = line[(i + 1) % line.size()];
            for (const auto& w : map_.walls) {
                const std::size_t n = w.points.size();
                // Tests real crossings, so the message can name the wall; a line that merely
                // touches or grazes one is left to the reachability test below.
                for (std::size_t k = 0; k + (w.loop ? 0 : 1) < n; ++k)
                    if (trackgeom::segmentsCross(a0, b0, w.points[k], w.points[(k + 1) % n])) {
                        problem("the racing line", "crosses " + w.label + " near " + at(a0));
                        return;
                    }
            }
        }
        samples_ = walk(line, 0.1f);
        for (Vec2 p : samples_)
            if (!reachable(p)) {
                problem("the racing line", "runs where the car cannot go, near " + at(p));
                return;
            }
        // Gates met along the line, in order, and how deep each is.
        std::vector<std::string> order;
        std::vector<float> depth;
        // The gate of the previous sample: a gate is entered when this changes. A gate that holds
        // the line's first point is met at both ends of the walk and so fails the order test.
        const TrackZone* inside = nullptr;
        for (Vec2 p : samples_) {
            const TrackZone* z = gateAt(p);
            if (z != nullptr && z != inside) {
                order.push_back(z->name);
                depth.push_back(0);
            }
            // Depth is counted in samples, 12 of them making about 1.2 units.
            if (z != nullptr) depth.back() += 0.1f;
            inside = z;
        }
        const std::vector<std::string> want(std::begin(kLapGates), std::end(kLapGates));
        // Whole lists are compared, so a gate missed or met twice fails as well as a wrong order.
        if (order != want) {
            std::string met;
            for (const auto& name : order) met += (met.empty() ? "" : ", ") + name;
            problem("the racing line",
                    "meets the gates in the order " + (met.empty() ? "(none)" : met) +
                        "; from the start they must come finishLine, CheckPoint_1 to CheckPoint_4");
            return;
        }
        for (std::size_t i = 0; i < order.size(); ++i)
            if (depth[i] < TrackChecker::kMinGateDepth) {
                char d[32];
                std::snprintf(d, sizeof d, "%.1f", double(depth[i]));
                problem(map_.zone(order[i])->label,
                        "is only " + std::string(d) +
                            " deep along the racing line; a fast car could jump it");
            }
        // A shallow gate does not prevent this: sectors() needs the order, not the depth.
        lineOk_ = true;
    }

    // With the five gates closed, the lap falls into five stretches that must not touch.
    void sectors(std::size_t start) {
        // lineOk_ also vouches that the five gates exist, so the zone lookups below cannot be
        // null.
        if (!lineOk_) return;
        for (const char* name : kLapGates)
            grid_.forPolygon(map_.zone(name)->points, [&](std::size_t i) { grid_.blocked(i) = 1; });
        std::vector<int> labels(grid_.size(), 0);
        int next = 1;
        // Stretch k runs from gate k to gate k+1; stretch 0 also holds the start.
        std::vector<int> stretchLabel(5, 0);
        // Regions are numbered when first touched. Two points share a label exactly when the cells
        // connect without entering a gate; 0 means off the grid or blocked.
        auto labelOf = [&](Vec2 p) -> int {
            const long c = grid_.cellOf(p);
            if (c < 0 || grid_.blocked(std::size_t(c)) != 0) return 0;
            if (labels[std::size_t(c)] == 0) grid_.fill(std::size_t(c), labels, next++);
            return labels[std::size_t(c)];
        };
        const int startLabel = labelOf(grid_.centre(start));
        int stretch = -1;  // before the finish line
        const TrackZone* inside = nullptr;
        // The same walk as in line(), whose order test has shown five entries, so `stretch` ends
        // at 4 and stays within stretchLabel.
        for (Vec2 p : samples_) {
            const TrackZone* z = gateAt(p);
            if (z != nullptr && z != inside) ++stretch;
            inside = z;
            if (z != nullptr) continue;
            const int label = labelOf(p);
            // A sample just outside a gate can lie in a cell whose centre is inside it; such cells
            // say nothing about the stretch.
            if (label == 0) continue;
            const int s =
                stretch < 0 ? 4 : stretch;  // the part before the line is the last stretch
            if (stretchLabel[std::size_t(s)] == 0) stretchLabel[std::size_t(s)] = label;
        }
        if (startLabel != stretchLabel[4])
            problem("the start", "is not behind the finish line on the racing line's last stretch");
        // Two stretches with one label are joined by a way round the gates between them. A stretch
        // that found no free cell keeps 0 and is left out.
        for (int a = 0; a < 5; ++a)
            for (int b = a + 1; b < 5; ++b)
                if (stretchLabel[std::size_t(a)] != 0 &&
                    stretchLabel[std::size_t(a)] == stretchLabel[std::size_t(b)]) {
                    problem("the walls", std::string("leave a way from after ") + kLapGates[a] +
                                             " to after " + kLapGates[b] +
                                             " that passes no gate: a car can cut the lap there");
                }
    }

    void zonesReachable() {
        for (const auto& z : map_.zones) {
            bool any = false;
            // reach_ dates from before the gates were blocked, so gates are judged like the other
            // zones; one reached cell is enough.
            grid_.forPolygon(z.points, [&](std::size_t i) { any = any || reach_[i] != 0; });
            if (!any) problem(z.label, "cannot be reached by the car");
        }
    }

    const TrackMap& map_;
    TrackCheck& out_;
    Grid grid_;
    // 1 where a car from the start can get with the gates open, 0 elsewhere.
    std::vector<int> reach_;
    std::vector<Vec2> samples_;
    bool lineOk_ = false;
};

}  // namespace

TrackCheck TrackChecker::check(const TrackMap& map) {
    TrackCheck out;
    out.file = map.file;
    // What the loader refuses is caught here too, for maps made some other way.
    for (const TrackWall& wall : map.walls)
        if (const std::string collapsed = trackgeom::collapsedWallProblem(wall); !collapsed.empty())
            out.problems.push_back(map.file + ": " + wall.label + ": " + collapsed);
    // Ends the check before the grid work, which would go over the same excess of walls.
    if (const std::string costly = trackgeom::physicsCostProblem(map); !costly.empty()) {
        out.problems.push_back(map.file + ": " + costly);
        return out;
    }
    try {
        Check(map, out).run();
    } catch (const std::exception& e) {
        // The file name is added here because messages such as the grid's size limit do not carry
        // it; problems found before the exception are kept.
        out.problems.push_back(map.file + ": " + e.what());
    }
    return out;
}

TrackCheck TrackChecker::checkFile(engine::FileSystem& files, const std::string& file) {
    try {
        return check(loadTrackMap(files, file));
    } catch (const std::exception& e) {
        TrackCheck out;
        out.file = file;
        // No prefix here: the loader's own messages already begin with the file name.
        out.problems.push_back(e.what());
        return out;
    }
}
