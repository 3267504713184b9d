/*
 * Builds a track's world from its map file: surfaces, walls, zones and props become screen
 * objects, and the rest of the map goes back to the caller as a TrackLayout. The helpers each make
 * one object and number it in its name, except zones, which keep the name the map gives them. Draw
 * order, not creation order, is what puts props above surfaces.
 */
#include "screens/TrackBuilder.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/media/FilledPolygon.h"
#include "engine/media/Sprite.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/physics/ChainCollider.h"
#include "engine/physics/PolygonCollider.h"
#include "race/IncurrDamage.h"
#include "race/finsh_line.h"
#include "race/in_sand.h"
#include "screens/TrackMap.h"

namespace {

// Surfaces lie under everything else, in map order; props above them, under the cars.
constexpr int kFirstSurfaceOrder = -1000;
constexpr int kPropOrder = -50;

void buildSurface(engine::Screen& screen, const TrackSurface& s, int index) {
    auto& object = screen.createObject("surface_" + std::to_string(index) + "_" + s.texture);
    auto& fill = object.addComponent<engine::FilledPolygon>(s.points);
    fill.setTexture(s.texture);
    fill.setTextureScale(s.textureScale);
    fill.setColor(s.tint);
    // Later surfaces cover earlier ones: index 3 draws at -997. Surfaces stay under the props at
    // -50 as long as a map has no more than 950 of them.
    fill.setOrder(kFirstSurfaceOrder + index);
}

void buildZone(engine::Screen& screen, const TrackZone& z) {
    auto& object = screen.createObject(z.name);
    // The object sits at the zone's centre (collider placement reads it when attached).
    object.setPosition(z.centre);
    std::vector<engine::Vec2> local;
    local.reserve(z.points.size());
    // The map gives points in world coordinates, while the collider wants them relative to its
    // object. With the centre at (10, 5), a corner at (12, 6) becomes (2, 1).
    for (auto p : z.points) local.push_back(p - z.centre);
    object.addComponent<engine::PolygonCollider>(
        std::vector<std::vector<engine::Vec2>>{std::move(local)}, true);
    // The zone's kind decides only which race component joins the collider; the shape is built the
    // same way for all three.
    switch (z.kind) {
        case TrackZoneKind::Gate:
            object.addComponent<finsh_line>();
            break;
        case TrackZoneKind::Damage:
            object.addComponent<IncurrDamage>();
            break;
        case TrackZoneKind::Sand:
            object.addComponent<in_sand>();
            break;
    }
}

void buildProp(engine::Screen& screen, const TrackProp& p, int index) {
    auto& object = screen.createObject("prop_" + std::to_string(index) + "_" + p.sprite);
    object.setPosition(p.position);
    object.setRotation(p.rotation);
    auto& renderer = object.addComponent<engine::SpriteRenderer>(p.sprite);
    renderer.setOrder(kPropOrder);
    // `size` is the length of the longer side, and the sprite keeps its proportions: a 4 by 2
    // sprite with size 6 is scaled by 1.5 to 6 by 3. Zero or less leaves the renderer's size
    // alone.
    if (p.size > 0) {
        // With no sprite loaded, a 1 by 1 shape stands in, so the prop becomes a square of side
        // `size`.
        engine::Vec2 own =
            renderer.sprite() != nullptr ? renderer.sprite()->worldSize() : engine::Vec2{1, 1};
        const float longer = std::max(own.x, own.y);
        // A sprite with no extent would mean dividing by zero, so it gets the square too.
        renderer.setSize(longer > 0 ? own * (p.size / longer) : engine::Vec2{p.size, p.size});
    }
}

}  // namespace

TrackLayout buildTrack(engine::Screen& screen, engine::FileSystem& files, const std::string& file) {
    // Everything is read and checked before the first object is made.
    const TrackMap map = loadTrackMap(files, file);
    // A map without a background leaves the screen's own in place.
    if (map.background) screen.setBackground(*map.background);
    for (std::size_t i = 0; i < map.surfaces.size(); ++i)
        buildSurface(screen, map.surfaces[i], int(i));
    for (std::size_t i = 0; i < map.walls.size(); ++i) {
        auto& object = screen.createObject("wall_" + std::to_string(i));
        object.addComponent<engine::ChainCollider>(map.walls[i].points, map.walls[i].loop);
    }
    for (const auto& zone : map.zones) buildZone(screen, zone);
    for (std::size_t i = 0; i < map.props.size(); ++i) buildProp(screen, map.props[i], int(i));

    // `map` ends with this function, so the layout takes its own copies of what the other builders
    // need.
    TrackLayout layout;
    layout.file = file;
    layout.title = map.title;
    layout.startPosition = map.startPosition;
    layout.startAngle = map.startAngle;
    layout.cameraZoom = map.cameraZoom;
    layout.racingLine = map.racingLine;
    return layout;
}
