#include "engine/media/FilledPolygon.h"

#include "engine/media/Triangulate.h"

namespace engine {

void FilledPolygon::setPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    triangles_ = triangulate(points_);
}

}  // namespace engine
