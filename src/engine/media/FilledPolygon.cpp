/*
 * Replaces the points and re-triangulates them together, then stamps the change with a number from
 * one process-wide counter.
 */
#include "engine/media/FilledPolygon.h"

#include <atomic>

#include "engine/media/Triangulate.h"

namespace engine {

void FilledPolygon::setPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    triangles_ = triangulate(points_);
    touch();
}

void FilledPolygon::touch() {
    // Shared by all instances; the first stamp is 1.
    static std::atomic<std::uint64_t> next{0};
    revision_ = next.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace engine
